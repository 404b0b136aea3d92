#include "menu/GameMenu.h"
#include "menu/MenuBackground.h"
#include "resources/ImageCache.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

namespace {

class GameMenuSettingsTest : public testing::Test {
protected:
    void SetUp() override { ensureVideo(); }

    ScratchDir dir;
    GameMenu menu;
};

TEST_F(GameMenuSettingsTest, NewMenuHasNoPicturesAndNoMusic)
{
    EXPECT_EQ(menu.logo(), nullptr);
    EXPECT_EQ(menu.musicName(), nullptr);
    EXPECT_EQ(menu.backdrop().background(), nullptr);
    EXPECT_EQ(menu.backdropX(), 0);
    EXPECT_EQ(menu.backdropY(), 0);
}

TEST_F(GameMenuSettingsTest, OpeningMusicIsNoneWhenEmpty)
{
    menu.setOpeningMusic("intro.ogg");
    EXPECT_STREQ(menu.musicName(), "intro.ogg");
    menu.setOpeningMusic("");
    EXPECT_EQ(menu.musicName(), nullptr);
}

TEST_F(GameMenuSettingsTest, ImagesAreRememberedByTheImageCache)
{
    dir.writeImage("data/images/menu-logo.png", 50, 20, 0xff0000ff);
    dir.writeImage("data/images/menu-bg.png", 60, 60, 0x00ff00ff);
    menu.setLogo("menu-logo.png");
    menu.setMenuBackground("menu-bg.png");
    ASSERT_NE(menu.logo(), nullptr);
    EXPECT_EQ(menu.logo()->w, 50);
    EXPECT_EQ(imageCache.nameOf(menu.logo()), std::optional<std::string>("menu-logo.png"));
    EXPECT_EQ(imageCache.nameOf(menuBackground), std::optional<std::string>("menu-bg.png"));

    // A missing picture leaves none behind, after the image cache's message.
    CaptureStderr();
    menu.setLogo("menu-missing.png");
    std::string written = GetCapturedStderr();
    EXPECT_EQ(menu.logo(), nullptr);
    EXPECT_EQ(written.rfind("Couldn't load ./data/images/menu-missing.png: ", 0), 0u);
}

TEST_F(GameMenuSettingsTest, BackdropIsATileMapWithoutCells)
{
    dir.writeImage("data/images/menu-backdrop.png", 20, 20, 0x0000ffff);
    menu.setBackdrop("menu-backdrop.png");
    const TileMap& backdrop = menu.backdrop();
    EXPECT_EQ(imageCache.nameOf(backdrop.background()),
              std::optional<std::string>("menu-backdrop.png"));
    EXPECT_TRUE(backdrop.cells().empty());
    EXPECT_EQ(backdrop.width(), 1);
    EXPECT_EQ(backdrop.height(), 1);
    EXPECT_EQ(backdrop.blockSize(), 1);
    EXPECT_EQ(backdrop.tileSize(), 1);
    EXPECT_EQ(backdrop.cellAt(0, 0), std::nullopt);
}

}  // namespace
