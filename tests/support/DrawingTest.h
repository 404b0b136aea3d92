#pragma once

#include "core/platform/Screen.h"
#include "objects/BaseObject.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

// Draws into a real screen surface; images are solid white so that every drawn
// pixel differs from the black background.
class DrawingTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(screen_->surface(), nullptr);
        SDL_FillRect(screen_->surface(), nullptr, 0);
        BaseObject::setScale(1.0);
    }

    void TearDown() override { BaseObject::setScale(1.0); }

    // Gives the object a "default" animation showing a white image of that size.
    void show(BaseObject& object, int width, int height)
    {
        std::string name = "drawing-test-" + std::to_string(width) + "x" +
                           std::to_string(height) + ".png";
        dir_.writeImage("data/images/" + name, width, height, 0xffffffff);
        object.animations().addAnimation("default");
        ASSERT_TRUE(object.animations().addFrame("default", name, 1));
        object.animations().select("default");
    }

    bool drawn(int x, int y) const { return pixelAt(screen_->surface(), x, y) != 0; }

    // True when exactly the rectangle (x, y, width, height) is drawn, checked
    // at its corners and just outside them.
    void expectRectangle(int x, int y, int width, int height) const
    {
        EXPECT_TRUE(drawn(x, y));
        EXPECT_TRUE(drawn(x + width - 1, y + height - 1));
        EXPECT_FALSE(drawn(x - 1, y));
        EXPECT_FALSE(drawn(x, y - 1));
        EXPECT_FALSE(drawn(x + width, y));
        EXPECT_FALSE(drawn(x, y + height));
    }

    Screen* screen_ = &sharedScreen();
    ScratchDir dir_;
};
