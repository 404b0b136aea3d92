/*
 * Checks GameMenu in two fixtures. The first looks at its settings on an unbuilt menu: the logo,
 * the opening music, the global menuBackground and the backdrop, whose images load through
 * imageCache from data/images in a scratch directory. The second builds the menu from a
 * key-binding map. It then plays the menu frame's part by selecting an item, raising its page's
 * activation and calling update(). It checks the pages "start page", "pause", "options" and
 * "controls", the controls labels that read the bindings each time they are shown, and the drawn
 * layout: text lines, the background piece, the logo and the drifting backdrop.
 */
#include "menu/GameMenu.h"
#include "menu/MenuTestSupport.h"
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
    // An empty name clears the music to null rather than keeping an empty string.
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
    // The menu background goes into the global menuBackground, not into the menu object, and
    // imageCache can still name it.
    EXPECT_EQ(imageCache.nameOf(menuBackground), std::optional<std::string>("menu-bg.png"));

    // A missing picture leaves none behind, after the image cache's message.
    CaptureStderr();
    menu.setLogo("menu-missing.png");
    std::string written = GetCapturedStderr();
    EXPECT_EQ(menu.logo(), nullptr);
    // rfind with position 0 checks only that the message starts with the image cache's text, which
    // builds the path as "./data/images/" followed by the name.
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
    // The backdrop is a 1 x 1 map with block and tile size 1, and cellAt finds nothing because
    // there are no cells.
    EXPECT_EQ(backdrop.width(), 1);
    EXPECT_EQ(backdrop.height(), 1);
    EXPECT_EQ(backdrop.blockSize(), 1);
    EXPECT_EQ(backdrop.tileSize(), 1);
    EXPECT_EQ(backdrop.cellAt(0, 0), std::nullopt);
}

}  // namespace

namespace {

// A built game menu with the default bindings, drawn for real.
class GameMenuTest : public MenuDrawingTest {
protected:
    void SetUp() override
    {
        MenuDrawingTest::SetUp();
        // These codes show on the controls page as w, s, a, d, Space, "," and ".".
        bindings = {{"climb up", 119}, {"climb down", 115}, {"left", 97}, {"right", 100},
                    {"jump", 32},      {"attack", 46},      {"scroll", 44}};
        // build() keeps pointers into this map, and pendingKey() points at an entry, so the map
        // must outlive the menu.
        menu.build(bindings);
    }

    // Chooses the item at index on the current page, as the menu frame would.
    void choose(uint32_t index)
    {
        MenuPage* page = menu.currentPage();
        page->setSelected(index);
        page->setActivated(true);
        menu.update();
    }

    std::vector<std::string> shownLabels() const
    {
        std::vector<std::string> labels;
        for (const auto& item : menu.currentPage()->items()) {
            labels.push_back(item->shownLabel());
        }
        return labels;
    }

    // Declared before menu, so it is destroyed after the menu that points into it.
    GameMenu::KeyBindings bindings;
    GameMenu menu;
};

TEST_F(GameMenuTest, PagesHoldTheirItems)
{
    struct Case {
        std::string page;
        int32_t y;
        std::vector<std::string> labels;
        std::vector<std::string> actions;
        std::vector<std::string> firstArguments;  // "" for none
    };
    // "controls" has no items until it is entered, and it sits at y 312 rather than 288. "Set
    // Volume" points at "blah", which is no page.
    const std::vector<Case> cases = {
        {"start page", 288, {"New Game", "Options", "Quit"}, {"start", "goto page", "quit"},
         {"", "options", ""}},
        {"pause", 288, {"Continue", "New Game", "Options", "Quit"},
         {"continue", "start", "goto page", "quit"}, {"", "", "options", ""}},
        {"options", 288, {"Set Volume", "Controls", "Return"}, {"goto page", "goto page", "return"},
         {"blah", "controls", ""}},
        {"controls", 312, {}, {}, {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.page);
        MenuPage* page = menu.page(test.page);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->x(), 320);
        EXPECT_EQ(page->y(), test.y);
        ASSERT_EQ(page->items().size(), test.labels.size());
        for (size_t i = 0; i < test.labels.size(); ++i) {
            const MenuItem& item = *page->items()[i];
            EXPECT_EQ(item.label(), test.labels[i]);
            EXPECT_EQ(item.action(), test.actions[i]);
            EXPECT_EQ(item.firstArgument() ? item.firstArgument() : "", test.firstArguments[i]);
        }
    }
    EXPECT_EQ(menu.currentPage()->name(), "start page");
    EXPECT_EQ(menu.currentPage()->selected(), 0u);
    EXPECT_TRUE(menu.history().empty());
    EXPECT_EQ(menu.pendingKey(), nullptr);
}

TEST_F(GameMenuTest, MissingBindingsAreCreatedWithZero)
{
    GameMenu::KeyBindings few{{"jump", 32}};
    GameMenu other;
    other.build(few);
    // build() adds the six missing names with value 0 to the caller's map: 1 + 6 = 7.
    EXPECT_EQ(few.size(), 7u);
    EXPECT_EQ(few["jump"], 32);
    EXPECT_EQ(few["scroll"], 0);
}

TEST_F(GameMenuTest, ControlsPageShowsTheKeysOfNow)
{
    choose(1);  // Options
    choose(1);  // Controls
    ASSERT_EQ(menu.currentPage()->name(), "controls");
    EXPECT_EQ(shownLabels(),
              (std::vector<std::string>{"Climb up:   w", "Climb down: s", "Walk left:  a",
                                        "Walk right: d", "Jump:       Space", "Scroll runes: ,",
                                        "Rune Attack:  .", "Return"}));
    EXPECT_EQ(menu.currentPage()->spacing(), 0u);
    // Eight lines of 17 pixels with no spacing give 136. The widest stored label, "Rune Attack:
    // %e", has 16 characters at 12 pixels each, which gives 192.
    EXPECT_EQ(menu.currentPage()->totalHeight(), 136u);
    EXPECT_EQ(menu.currentPage()->maxWidth(), 192u);
    // The controls page's spacing of 0 is its own; "options" keeps the default 3.
    EXPECT_EQ(menu.page("options")->spacing(), 3u);

    // Choosing a line zeroes its binding until the frame stores a key.
    choose(0);
    ASSERT_EQ(menu.pendingKey(), &bindings["climb up"]);
    EXPECT_EQ(bindings["climb up"], 0);
    // A zeroed binding shows as nothing after the padding.
    EXPECT_EQ(shownLabels()[0], "Climb up:   ");
    EXPECT_TRUE(menu.currentPage()->activated()) << "left for the menu frame";
    menu.currentPage()->setActivated(false);
    *menu.pendingKey() = SDLK_UP;
    menu.clearPendingKey();
    EXPECT_EQ(shownLabels()[0], "Climb up:   Up");
    bindings["left"] = SDLK_k;
    // Only the low byte is shown, so 0x100 + 'z' shows as "z".
    bindings["right"] = 0x100 + 'z';  // only the low byte is shown
    EXPECT_EQ(shownLabels()[2], "Walk left:  k");
    EXPECT_EQ(shownLabels()[3], "Walk right: z");

    // Back to options and in again: the first line, nothing pending.
    menu.currentPage()->setSelected(4);
    choose(7);  // Return
    EXPECT_EQ(menu.currentPage()->name(), "options");
    // Entering again builds the page afresh: the first line is selected, there is no activation
    // and no pending key, and there are still 8 items rather than 16.
    choose(1);
    EXPECT_EQ(menu.currentPage()->name(), "controls");
    EXPECT_EQ(menu.currentPage()->selected(), 0u);
    EXPECT_FALSE(menu.currentPage()->activated());
    EXPECT_EQ(menu.pendingKey(), nullptr);
    EXPECT_EQ(menu.currentPage()->items().size(), 8u);
}

TEST_F(GameMenuTest, SetVolumeGoesNowhere)
{
    choose(1);
    ASSERT_EQ(menu.currentPage()->name(), "options");
    choose(0);
    EXPECT_EQ(menu.currentPage()->name(), "options");
    EXPECT_EQ(menu.currentPage()->selected(), 0u);
    EXPECT_FALSE(menu.currentPage()->activated());
    // The single history entry comes from the step from "start page" to "options"; the failed step
    // to "blah" adds none.
    EXPECT_EQ(menu.history().size(), 1u);
}

TEST_F(GameMenuTest, FrameWordsAreLeftRaised)
{
    // The words "start" and "quit" are left for the frame, so the page stays current and
    // activated.
    for (uint32_t index : {0u, 2u}) {  // "start", "quit"
        choose(index);
        EXPECT_EQ(menu.currentPage()->name(), "start page");
        EXPECT_TRUE(menu.currentPage()->activated());
        menu.currentPage()->setActivated(false);
    }
}

TEST_F(GameMenuTest, ControlsPageLayout)
{
    choose(1);
    choose(1);
    menu.currentPage()->setSelected(4);
    CaptureStderr();
    menu.drawScreen(*screen_, false);
    // With no logo set, drawScreen writes "bad image" to stderr.
    EXPECT_EQ(GetCapturedStderr(), "bad image\n") << "no logo was given";
    // 136 pixels of lines centred on y 312: from 244 to 363 + 16, 17 apart.
    for (size_t line = 0; line < 8; ++line) {
        const MenuItem& item = *menu.currentPage()->items()[line];
        SCOPED_TRACE(item.label());
        EXPECT_EQ(item.y(), 244u + 17u * line);
        // Each line is centred on x 320 by its width, which comes from the stored label and not
        // from the shown one.
        EXPECT_EQ(item.x(), 320u - item.width() / 2);
    }
    // "Jump:       Space" (14 stored characters, 17 shown) in blue.
    expectText(236, 244 + 4 * 17, 17, 'b');
    expectText(236, 244, 13, 'r');
    // "Return" right under the line above it: no gap, and nothing below.
    EXPECT_EQ(colourAt(284, 362), 'r');
    EXPECT_EQ(colourAt(284, 363), 'r');
    // "Return" is 6 * 12 = 72 wide at 320 - 36 = 284, so its last column is 355.
    EXPECT_EQ(colourAt(284 + 71, 379), 'r');
    EXPECT_EQ(colourAt(283, 370), 'g');
    EXPECT_EQ(colourAt(284, 380), 'g');
    // The background piece: 288 x 204 at (176, 210).
    EXPECT_EQ(colourAt(176, 210), 'g');
    EXPECT_EQ(colourAt(176 + 287, 210 + 203), 'g');
    EXPECT_EQ(colourAt(175, 210), 'k');
    EXPECT_EQ(colourAt(176, 209), 'k');
    EXPECT_EQ(colourAt(176 + 288, 300), 'k');
    EXPECT_EQ(colourAt(300, 210 + 204), 'k');
}

TEST_F(GameMenuTest, LogoIsCentredOnLine120)
{
    struct Case {
        int width;
        int height;
        int x;
        int y;
    };
    // An odd width rounds the left edge down (101 lands at 269, from 269.5), while an odd height
    // rounds the top up (41 lands at 100, from 99.5); height 2 lands at 119.
    const std::vector<Case> cases = {{100, 40, 270, 100}, {101, 41, 269, 100}, {600, 2, 20, 119}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.width);
        SDL_FillRect(screen_->surface(), nullptr, 0);
        std::string name = "logo-" + std::to_string(test.width) + ".png";
        dir_.writeImage("data/images/" + name, test.width, test.height, 0xffffffff);
        menu.setLogo(name);
        menu.showPage("controls");  // empty: no page is drawn
        menu.drawScreen(*screen_, false);
        expectRectangle(test.x, test.y, test.width, test.height);
    }
}

TEST_F(GameMenuTest, BackdropDriftsOneAndAHalfPixelsPerFrame)
{
    // 200 x 10 pixels: the left half white, the right half black.
    SDL_Surface* picture = SDL_CreateRGBSurface(SDL_SWSURFACE, 200, 10, 32, 0xff0000, 0xff00,
                                                0xff, 0);
    ASSERT_NE(picture, nullptr);
    SDL_Rect white{0, 0, 100, 10};
    SDL_FillRect(picture, &white, SDL_MapRGB(picture->format, 255, 255, 255));
    ASSERT_EQ(SDL_SaveBMP(picture, (dir_.path() + "/data/images/halves.bmp").c_str()), 0);
    SDL_FreeSurface(picture);
    menu.setBackdrop("halves.bmp");
    menu.showPage("controls");  // an empty page: no background piece
    struct Case {
        int updates;
        int shift;  // pixels the picture has moved left
    };
    // 3 backdrop units per frame, drawn at half. After 134 frames (402 units,
    // past two picture widths) the picture stands as after 2 units.
    const std::vector<Case> cases = {{0, 0},     {1, 1},   {1, 3}, {1, 4},
                                     {128, 196}, {1, 198}, {1, 199}, {1, 1}};
    for (const Case& test : cases) {
        for (int i = 0; i < test.updates; ++i) {
            menu.update();
        }
        SCOPED_TRACE(std::to_string(test.shift) + " at " + std::to_string(menu.backdropX()));
        SDL_FillRect(screen_->surface(), nullptr, 0);
        CaptureStderr();
        menu.drawScreen(*screen_, true);
        // This swallows the "bad image" message about the missing logo.
        GetCapturedStderr();
        // The copy that starts at 200 - shift.
        int left = 200 - test.shift;
        // The white half spans left to left + 99, and the columns on either side of it must stay
        // black.
        EXPECT_TRUE(drawn(left, 0));
        EXPECT_TRUE(drawn(left + 99, 9));
        EXPECT_FALSE(drawn(left - 1, 0));
        EXPECT_FALSE(drawn(left + 100, 0));
        EXPECT_FALSE(drawn(left, 10)) << "the picture is 10 pixels high";
        EXPECT_LT(menu.backdropX(), 400) << "held below two picture widths";
    }
}

TEST_F(GameMenuTest, BundledBackdropCoversTheScreenWhileItScrolls)
{
    dir_.copyFromSource("game/data/images/opening.png", "data/images/opening.png");
    menu.setBackdrop("opening.png");
    ASSERT_NE(menu.backdrop().background(), nullptr);
    menu.showPage("controls");  // an empty page: only the backdrop and the logo
    // One whole period of the drift: two picture widths of scroll, 3 per frame.
    int frames = 2 * menu.backdrop().background()->w / 3 + 1;
    int bare = 0;
    for (int frame = 0; frame < frames; ++frame) {
        SDL_FillRect(screen_->surface(), nullptr, 0);
        CaptureStderr();
        menu.drawScreen(*screen_, true);
        GetCapturedStderr();
        for (int x : {0, 320, 639}) {
            // A bare edge is counted when the top or bottom pixel in any of the three columns is
            // left undrawn.
            bare += !drawn(x, 479) || !drawn(x, 0);
        }
        menu.update();
    }
    EXPECT_EQ(bare, 0) << "screen edges left bare by the backdrop";
}

}  // namespace
