/*
 * Runs Game::menuFrame over scripted input and checks the menu page, the selected line, the game
 * mode, the quit request and the number of drawn frames. MenuDriver writes a small game with the
 * bundled fonts and either one level or none. It wires in queued events, a joystick of held
 * buttons and a clock that stands still, and starts in the menus. frame() queues one FrameInput,
 * runs one menu frame, then queues the matching releases so the next frame sees those keys and the
 * click go up. EdgeCases builds a fresh driver for each table row; two further tests cover
 * starting without levels and pointer selection.
 */
#include "core/Game.h"

#include "support/QueuedEvents.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <bitset>
#include <functional>
#include <string>
#include <vector>

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

namespace {

class HeldButtons : public Joystick {
public:
    void open() override {}
    bool buttonDown(int button) override
    {
        // Button numbers outside 0..31 read as up.
        return button >= 0 && button < 32 && held[static_cast<size_t>(button)];
    }
    std::bitset<32> held;
};

// Counts flips: with the clock standing still every flip sleeps once.
class CountingClock : public FrameClock {
public:
    uint32_t ticks() override { return 0; }
    void delay(uint32_t) override { ++flips; }
    int flips = 0;
};

// One frame's input.
struct FrameInput {
    // All arguments have defaults, so {} is a frame with no keys, no buttons and the pointer at
    // (0, 0) without a click.
    FrameInput(std::vector<int> keys = {}, std::vector<int> buttons = {}, int mouseX = 0,
               int mouseY = 0, bool click = false)
        : keys(std::move(keys)), buttons(std::move(buttons)), mouseX(mouseX), mouseY(mouseY),
          click(click)
    {
    }

    std::vector<int> keys;     // pressed in this frame
    std::vector<int> buttons;  // joystick buttons held in this frame
    int mouseX;
    int mouseY;
    bool click;  // mouse button pressed at (mouseX, mouseY)
};

// A game on a minimal game.xml with the bundled fonts and one loadable level
// (or none), in the menus, driven frame by frame.
class MenuDriver {
public:
    void start(bool withLevel)
    {
        // Without the withLevel flag, game.xml lists no level at all, so New Game has nothing to
        // load.
        std::string levels = withLevel ? "<level>one.xml</level>" : "";
        scratch.write("game.xml",
                      "<game><blocksize>32</blocksize><tilesize>32</tilesize>" + levels +
                          "<template class=\"Player\"><name>hero</name>"
                          "<boundary x1=\"10\" y1=\"20\"/></template>"
                          "<hud><font name=\"white\">font_white.png</font>"
                          "<font name=\"blue\">font_blue.png</font></hud></game>");
        // The real font images are copied so the menu lays its text out with real glyph sizes; the
        // pointer test depends on the line positions this produces.
        scratch.copyFromSource("game/data/images/font_white.png", "data/images/font_white.png");
        scratch.copyFromSource("game/data/images/font_blue.png", "data/images/font_blue.png");
        scratch.write("data/levels/one.xml",
                      "<level><layout>ab\ncd</layout>"
                      "<levelobject type=\"hero\" x=\"40\" y=\"6\"/></level>");
        game.setPlatform(&events, &joystick, &clock);
        CaptureStderr();
        // start is given no arguments, so the game begins on the start page of the menus.
        bool initialised = game.init() && game.start({});
        std::string messages = GetCapturedStderr();
        ASSERT_TRUE(initialised) << messages;
    }

    // Runs one menu frame with this input; its result.
    bool frame(const FrameInput& input)
    {
        // The buttons are rebuilt from this input alone, so a button held over several frames must
        // be listed in each of them.
        joystick.held.reset();
        for (int button : input.buttons) {
            joystick.held.set(static_cast<size_t>(button));
        }
        Uint16 x = static_cast<Uint16>(input.mouseX);
        Uint16 y = static_cast<Uint16>(input.mouseY);
        // A motion event is queued in every frame, so the pointer always sits at the input's
        // position, which is (0, 0) when none is given.
        events.motion(x, y, 0, 0);
        if (input.click) {
            events.mouseButton(true, SDL_BUTTON_LEFT, x, y);
        }
        for (int key : input.keys) {
            events.key(true, key);
        }
        CaptureStderr();
        bool goOn = game.menuFrame();
        // Without menu pictures every frame reports its missing images.
        GetCapturedStderr();
        // The releases are queued after the frame, so they are read at the start of the next one;
        // each key therefore counts as pressed for exactly one frame.
        for (int key : input.keys) {
            events.key(false, key);
        }
        if (input.click) {
            events.mouseButton(false, SDL_BUTTON_LEFT, x, y);
        }
        return goOn;
    }

    std::string pageName() const
    {
        const MenuPage* page = menu().currentPage();
        // Returns an empty string when no page is open, so comparisons still work.
        return page ? page->name() : "";
    }
    // This dereferences currentPage() without a check, so it is valid only while a page is open.
    uint32_t selected() const { return menu().currentPage()->selected(); }
    // The const_cast lets the const helpers above reach the menu.
    GameMenu& menu() const { return const_cast<Game&>(game).menu(); }

    ScratchDir scratch;
    QueuedEvents events;
    HeldButtons joystick;
    CountingClock clock;
    Game game;
};

struct FrameCase {
    const char* what;
    // The setup runs after start and before the counted frames, so its own frames are not counted
    // in flips.
    std::function<void(MenuDriver&)> before;  // brings the game where the case starts
    std::vector<FrameInput> frames;
    bool result;        // of the last frame
    std::string page;   // afterwards
    uint32_t selected;  // on that page
    GameMode mode;
    // The value quitRequested() must report after the last frame.
    int32_t quit;
    int flips;  // during the frames of the case
    std::function<void(MenuDriver&)> check;  // more checks, or null
};

const int escape = SDLK_ESCAPE;

// From New Game on the start page: s selects Options and space opens it; s then selects Controls
// and space opens that page.
void toControls(MenuDriver& test)
{
    test.frame({{SDLK_s}});      // Options
    test.frame({{SDLK_SPACE}});  // to options
    test.frame({{SDLK_s}});      // Controls
    test.frame({{SDLK_SPACE}});  // to controls
}

void rebindJump(MenuDriver& test)
{
    toControls(test);
    for (int i = 0; i < 4; ++i) {
        test.frame({{SDLK_s}});
    }
    test.frame({{SDLK_SPACE}});  // "Jump" waits for its key
}

// Space starts level 0, and changeMode("pause") then opens the pause page directly.
void startAndPause(MenuDriver& test)
{
    test.frame({{SDLK_SPACE}});
    test.game.changeMode("pause");
}

}  // namespace

TEST(MenuFrame, EdgeCases)
{
    const std::vector<FrameCase> cases = {
        {"escape on the first page before a game quits without drawing", nullptr,
         {{{escape}}}, true, "start page", 0, GameMode::Menu, 1, 0, nullptr},
        {"start button acts as escape", nullptr, {{{}, {8}}}, true, "start page", 0,
         GameMode::Menu, 1, 0, nullptr},
        {"escape on a later page goes back and draws", toControls, {{{escape}}}, true, "options",
         0, GameMode::Menu, 0, 1, nullptr},
        {"w once per press, wrapping to the last", nullptr, {{{SDLK_w}}, {{}}}, true,
         "start page", 2, GameMode::Menu, 0, 2, nullptr},
        {"s moves to the next", nullptr, {{{SDLK_s}}}, true, "start page", 1, GameMode::Menu, 0,
         1, nullptr},
        {"button 0 held moves in every frame", nullptr, {{{}, {0}}, {{}, {0}}}, true,
         "start page", 1, GameMode::Menu, 0, 2, nullptr},
        {"button 4 held moves in every frame", nullptr, {{{}, {4}}, {{}, {4}}, {{}, {4}}}, true,
         "start page", 0, GameMode::Menu, 0, 3, nullptr},
        {"space chooses Options", nullptr, {{{SDLK_s}}, {{SDLK_SPACE}}}, true, "options", 0,
         GameMode::Menu, 0, 2, nullptr},
        {"button 13 chooses", nullptr, {{{SDLK_s}}, {{}, {13}}}, true, "options", 0,
         GameMode::Menu, 0, 2, nullptr},
        {"activation and moves in one frame: the move comes first", nullptr,
         {{{SDLK_SPACE, SDLK_s}}}, true, "options", 0, GameMode::Menu, 0, 1, nullptr},
        {"quit ends the loop after drawing", nullptr, {{{SDLK_w}}, {{SDLK_SPACE}}}, true,
         "start page", 2, GameMode::Menu, 1, 2, nullptr},
        {"New Game starts level 0", nullptr, {{{SDLK_SPACE}}}, true, "start page", 0,
         GameMode::Playing, 0, 1,
         [](MenuDriver& base) {
             auto& test = base;
             // Choosing New Game leaves the menus, marks the game as started and loads level 0.
             EXPECT_EQ(test.game.gameStarted(), 1);
             ASSERT_NE(test.game.level(), nullptr);
             EXPECT_EQ(test.game.levelIndex(), 0u);
         }},
        {"escape on the pause page continues", [](MenuDriver& base) {
             startAndPause(base);
         },
         {{{escape}}}, true, "pause", 0, GameMode::Playing, 0, 0, nullptr},
        {"Continue on the pause page", [](MenuDriver& base) {
             startAndPause(base);
         },
         {{{SDLK_SPACE}}}, true, "pause", 0, GameMode::Playing, 0, 1, nullptr},
        {"New Game on the pause page starts level 0 again", [](MenuDriver& base) {
             startAndPause(base);
         },
         {{{SDLK_s}}, {{SDLK_SPACE}}}, true, "pause", 1, GameMode::Playing, 0, 2,
         [](MenuDriver& base) {
             EXPECT_EQ(base.game.levelIndex(), 0u);
         }},
        {"a key while a rebinding waits is stored and moves nothing",
         rebindJump, {{{SDLK_s, SDLK_k}}}, true, "controls", 4, GameMode::Menu, 0, 1,
         [](MenuDriver& base) {
             auto& test = base;
             // The waiting rebinding takes k, while the s pressed in the same frame moves nothing,
             // so the selection stays on "Jump".
             EXPECT_EQ(test.game.keyBindings().at("jump"), SDLK_k);
             EXPECT_EQ(test.game.menu().pendingKey(), nullptr);
         }},
        {"no key: the rebinding keeps waiting and the buttons move nothing", rebindJump,
         {{{}, {0, 13}}}, true, "controls", 4, GameMode::Menu, 0, 1,
         [](MenuDriver& base) {
             auto& test = base;
             // While a rebinding waits, the action's binding reads 0, and held buttons 0 and 13
             // neither move nor choose.
             EXPECT_EQ(test.game.keyBindings().at("jump"), 0);
             EXPECT_NE(test.game.menu().pendingKey(), nullptr);
         }},
        {"escape while waiting goes back, then binds escape", rebindJump, {{{escape}}}, true,
         "options", 0, GameMode::Menu, 0, 1,
         [](MenuDriver& base) {
             auto& test = base;
             // Escape first leaves the page, and the waiting rebinding then takes escape itself,
             // so jump ends bound to 27, the code of SDLK_ESCAPE.
             EXPECT_EQ(test.game.keyBindings().at("jump"), 27);
             EXPECT_EQ(test.game.menu().pendingKey(), nullptr);
         }},
        {"Start while waiting goes back and the action keeps its key", rebindJump,
         {{{}, {8}}}, true, "options", 0, GameMode::Menu, 0, 1,
         [](MenuDriver& base) {
             auto& test = base;
             // The Start button leaves the page without binding anything, so jump keeps the space
             // key it had before.
             EXPECT_EQ(test.game.keyBindings().at("jump"), SDLK_SPACE);
             EXPECT_EQ(test.game.menu().pendingKey(), nullptr);
         }},
    };
    // Each case gets a fresh driver and game, so no page, binding or quit request carries over
    // from the case before.
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(c.what);
        MenuDriver test;
        test.start(true);
        // An ASSERT inside start() only returns from start(), so a failed start has to be caught
        // here to stop the test.
        if (testing::Test::HasFatalFailure()) {
            return;
        }
        if (c.before) {
            c.before(test);
        }
        int flipsBefore = test.clock.flips;
        // true is the result if a case has no frames.
        bool result = true;
        for (const FrameInput& input : c.frames) {
            result = test.frame(input);
        }
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(test.pageName(), c.page);
        EXPECT_EQ(test.selected(), c.selected);
        EXPECT_EQ(test.game.mode(), c.mode);
        EXPECT_EQ(test.game.quitRequested(), c.quit);
        EXPECT_EQ(test.clock.flips - flipsBefore, c.flips);
        if (c.check) {
            c.check(test);
        }
    }
}

TEST(MenuFrame, StartWithoutLevelsEndsTheLoop)
{
    MenuDriver test;
    test.start(false);
    // Starting without a level to load makes the frame return false, even though the game is
    // already marked as started and in play mode.
    EXPECT_FALSE(test.frame({{SDLK_SPACE}}));
    EXPECT_EQ(test.game.gameStarted(), 1);
    EXPECT_EQ(test.game.mode(), GameMode::Playing);
}

TEST(MenuFrame, PointerSelectsAndAClickChooses)
{
    MenuDriver test;
    test.start(true);
    // The first frame lays the page out, and the steps below rely on the line positions it
    // produces.
    test.frame({});  // lays the start page out: lines at y 258, 278 and 298
    struct Step {
        const char* what;
        FrameInput input;
        std::string page;
        uint32_t selected;
        bool hovered;
    };
    const std::vector<Step> steps = {
        {"over Options", {{}, {}, 300, 280}, "start page", 1, true},
        {"bottom-right corner of Quit", {{}, {}, 296 + 48, 298 + 17}, "start page", 2, true},
        {"click outside every item", {{}, {}, 10, 10, true}, "start page", 2, false},
        {"the key still moves while outside", {{SDLK_w}, {}, 10, 10}, "start page", 1, false},
        {"click on Options", {{}, {}, 280, 260 + 20, true}, "options", 0, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        test.frame(step.input);
        EXPECT_EQ(test.pageName(), step.page);
        EXPECT_EQ(test.selected(), step.selected);
        // Hovering is checked only on the start page, because the last step leaves it.
        if (step.page == "start page") {
            EXPECT_EQ(test.menu().currentPage()->hovered(), step.hovered);
        }
    }
    EXPECT_EQ(test.game.quitRequested(), 0);
}
