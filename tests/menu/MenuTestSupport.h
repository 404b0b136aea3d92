#pragma once

#include "menu/MenuBackground.h"
#include "resources/ImageCache.h"
#include "support/DrawingTest.h"
#include "text/Fonts.h"

#include <SDL.h>

#include <gtest/gtest.h>

// Menus drawn for real: the font "white" is a solid red sheet, "blue" a solid
// blue one, and the menu background solid green, so that every pixel tells
// which of them reached it.
class MenuDrawingTest : public DrawingTest {
protected:
    void SetUp() override
    {
        DrawingTest::SetUp();
        // 16 glyph cells of 12.55 x 27 pixels per row, 14 rows.
        dir_.writeImage("data/images/menu-test-white.png", 208, 384, 0xff0000ff);
        dir_.writeImage("data/images/menu-test-blue.png", 208, 384, 0x0000ffff);
        dir_.writeImage("data/images/menu-test-bg.png", 640, 480, 0x00ff00ff);
        ASSERT_TRUE(fonts_.addFont("white", "menu-test-white.png"));
        ASSERT_TRUE(fonts_.addFont("blue", "menu-test-blue.png"));
        menuBackground = imageCache.load("menu-test-bg.png", true);
        ASSERT_NE(menuBackground, nullptr);
    }

    void TearDown() override
    {
        menuBackground = nullptr;
        DrawingTest::TearDown();
    }

    // 'r' (white font), 'b' (blue font), 'g' (menu background), 'k' (nothing)
    // or '?' for any other colour.
    char colourAt(int x, int y) const
    {
        uint32_t pixel = pixelAt(screen_->surface(), x, y);
        switch (pixel) {
        case 0:
            return 'k';
        default:
            break;
        }
        uint32_t red = pixel >> 16, green = (pixel >> 8) & 0xff, blue = pixel & 0xff;
        if (red > 0x80 && green == 0 && blue == 0)
            return 'r';
        if (blue > 0x80 && red == 0 && green == 0)
            return 'b';
        if (green > 0x80 && red == 0 && blue == 0)
            return 'g';
        return '?';
    }

    // A text of `characters` glyphs at (x, y) in that colour: its corners inside,
    // the pixels just left of and above it not.
    void expectText(int x, int y, int characters, char colour) const
    {
        EXPECT_EQ(colourAt(x, y), colour) << "at " << x << "," << y;
        EXPECT_EQ(colourAt(x + 12 * characters - 1, y + 16), colour) << "at " << x << "," << y;
        EXPECT_NE(colourAt(x - 1, y), colour) << "left of " << x << "," << y;
        EXPECT_NE(colourAt(x, y - 1), colour) << "above " << x << "," << y;
    }

    Fonts fonts_;
};
