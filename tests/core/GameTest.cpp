/*
 * Tests Game's command-line parsing, mode requests, level list and main loop without a real
 * keyboard, joystick or clock. FramePlatform supplies scripted key presses per frame, held
 * joystick buttons and a clock fixed at 0. It also records every requested sleep and the game's
 * mode after each frame. StartedGame plugs that fake into an initialised game in a scratch
 * directory. Tests then either run the whole loop with run, or call one frame method directly
 * after setting the frame with beforeFrame.
 */
#include "core/CommandLine.h"
#include "core/Game.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <bitset>
#include <cstring>
#include <map>
#include <vector>

namespace {

// Input, joystick and time for a game under test, scripted per frame, and a
// record of the mode after every frame.
class FramePlatform : public EventSource, public Joystick, public FrameClock, public FrameObserver {
public:
    // afterFrame stops the loop when frame + 1 reaches the limit, so a run lasts at most
    // frameLimit frames.
    explicit FramePlatform(uint64_t frameLimit = 100) : frameLimit_(frameLimit) {}

    // Keys given for the same frame are delivered in the order they were added.
    void keyDown(uint64_t frame, int code) { keys_[frame].push_back(code); }
    void holdButton(int button) { buttons_.set(static_cast<size_t>(button)); }
    void watch(Game& game) { game_ = &game; }

    // Serves one key per call from the current frame's queue, removing it; an empty queue ends the
    // polling for that frame.
    bool next(SDL_Event& event) override
    {
        std::vector<int>& codes = keys_[frame_];
        if (codes.empty()) {
            return false;
        }
        // Zeroing first leaves every field other than type and key code defined.
        std::memset(&event, 0, sizeof event);
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = static_cast<SDLKey>(codes.front());
        codes.erase(codes.begin());
        return true;
    }
    void open() override { ++opens; }
    bool buttonDown(int button) override
    {
        // Out-of-range buttons read as up, since bitset's operator[] does not check its index.
        return button >= 0 && button < 32 && buttons_[static_cast<size_t>(button)];
    }
    // The clock never advances, so the loop always asks to sleep for the whole frame time.
    uint32_t ticks() override { return 0; }
    void delay(uint32_t milliseconds) override { sleeps.push_back(milliseconds); }
    // The loop calls this before each frame; tests that call frame methods directly call it
    // themselves to choose which keys are served.
    void beforeFrame(uint64_t frame) override { frame_ = frame; }
    bool afterFrame(uint64_t frame) override
    {
        // A platform not watching a game records Menu.
        modes.push_back(game_ ? game_->mode() : GameMode::Menu);
        return frame + 1 < frameLimit_;
    }

    std::vector<GameMode> modes;
    std::vector<uint32_t> sleeps;
    int opens = 0;

private:
    std::map<uint64_t, std::vector<int>> keys_;
    std::bitset<32> buttons_;
    uint64_t frame_ = 0;
    uint64_t frameLimit_;
    Game* game_ = nullptr;
};

// A started game in a scratch directory with a minimal game.xml.
class StartedGame : public testing::Test {
protected:
    void SetUp() override
    {
        scratch.write("game.xml", "<game><blocksize>32</blocksize><tilesize>32</tilesize></game>");
        // The one fake serves all three roles.
        game.setPlatform(&platform, &platform, &platform);
        // Watched before init so every mode recorded comes from this game.
        platform.watch(game);
        testing::internal::CaptureStderr();
        initialised = game.init();
        initMessages = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(initialised) << initMessages;
    }

    ScratchDir scratch;
    FramePlatform platform;
    Game game;
    bool initialised = false;
    std::string initMessages;
};

}  // namespace

// Only exactly two arguments, the first being "--lvledit", yield the editor file; even an empty
// name is passed on.
TEST(CommandLine, OnlyExactlyLvleditAndAFileOpenTheEditor)
{
    struct Case {
        std::vector<std::string> arguments;
        std::optional<std::string> editorFile;
    };
    const Case cases[] = {
        {{}, std::nullopt},
        {{"level1.xml"}, std::nullopt},
        {{"--lvledit"}, std::nullopt},
        {{"--lvledit", "level1.xml"}, "level1.xml"},
        {{"--lvledit", "level1.xml", "extra"}, std::nullopt},
        {{"--edit", "level1.xml"}, std::nullopt},
        {{"level1.xml", "--lvledit"}, std::nullopt},
        {{"--lvledit", ""}, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(editorFileFromArguments(c.arguments), c.editorFile)
            << testing::PrintToString(c.arguments);
    }
}

// Requests in before are applied with their results ignored. Then the request under test is
// checked for its result, the resulting mode and the started flag, and no request may ask to quit.
TEST(GameModes, RequestsSetModeAndFlags)
{
    struct Case {
        std::vector<std::string> before;  // requests that set up the state
        std::string request;
        bool result;
        GameMode mode;
        int32_t gameStarted;
    };
    // Unknown requests, including "Pause" with a capital letter, return true and change nothing.
    // "intro" returns to the menu and clears the started flag.
    const Case cases[] = {
        {{}, "no such request", true, GameMode::Menu, 0},
        {{"continue"}, "no such request", true, GameMode::Playing, 0},
        {{"continue"}, "Pause", true, GameMode::Playing, 0},
        {{"continue"}, "pause", true, GameMode::Menu, 0},
        {{}, "continue", true, GameMode::Playing, 0},
        {{"pause"}, "continue", true, GameMode::Playing, 0},
        // With no level files a new game cannot start, but the mode and flag
        // are already set.
        {{}, "start game", false, GameMode::Playing, 1},
        {{"start game"}, "pause", true, GameMode::Menu, 1},
        {{"start game", "pause"}, "continue", true, GameMode::Playing, 1},
        {{"start game"}, "intro", true, GameMode::Menu, 0},
        {{"continue"}, "intro", true, GameMode::Menu, 0},
    };
    for (const Case& c : cases) {
        Game game;
        for (const std::string& request : c.before) {
            game.changeMode(request);
        }
        EXPECT_EQ(game.changeMode(c.request), c.result) << c.request;
        EXPECT_EQ(game.mode(), c.mode) << c.request;
        EXPECT_EQ(game.gameStarted(), c.gameStarted) << c.request;
        EXPECT_EQ(game.quitRequested(), 0) << c.request;
    }
}

// The mode is Editor even though the file could not be opened and the request failed.
TEST(GameModes, EditorThatCannotOpenItsFileFailsInEditorMode)
{
    Game game;
    game.setEditorFile("no-such-level.xml");
    EXPECT_FALSE(game.changeMode("editor"));
    EXPECT_EQ(game.mode(), GameMode::Editor);
}

TEST(GameLevelList, AddsNamesAndRefusesIndexesPastTheEnd)
{
    Game game;
    // An empty list refuses index 0.
    EXPECT_FALSE(game.loadLevel(0));
    EXPECT_FALSE(game.addLevelFile(nullptr));
    EXPECT_TRUE(game.addLevelFile("one.xml"));
    EXPECT_TRUE(game.addLevelFile("two.xml"));
    EXPECT_EQ(game.levelFiles(), (std::vector<std::string>{"one.xml", "two.xml"}));
    EXPECT_FALSE(game.loadLevel(2));
    // Indexes from the list size up to UINT32_MAX are refused and leave the index at 0.
    EXPECT_FALSE(game.loadLevel(UINT32_MAX));
    EXPECT_EQ(game.levelIndex(), 0u);
}

TEST_F(StartedGame, InitStartsInTheMenuWithTheDefaultBindings)
{
    const std::string screenMessages = "Initialising SDL video...\nSetting SDL video mode...\n";
    // Init prints the video lines first, before the template loading checked next.
    EXPECT_EQ(initMessages.substr(0, screenMessages.size()), screenMessages);
    EXPECT_NE(initMessages.find("Loading global templates\n"), std::string::npos);
    const std::map<std::string, int32_t> defaults = {
        {"climb up", 119}, {"climb down", 115}, {"left", 97},  {"right", 100},
        {"jump", 32},      {"attack", 46},      {"scroll", 44},
    };
    EXPECT_EQ(game.keyBindings(), defaults);
    EXPECT_EQ(game.mode(), GameMode::Menu);
    EXPECT_EQ(game.quitRequested(), 0);
    EXPECT_EQ(game.gameStarted(), 0);
}

// "--lvledit" without a file keeps the menu; with a file the editor is entered even though
// mine.xml does not exist, and the call's result is not checked.
TEST_F(StartedGame, StartFollowsTheCommandLine)
{
    EXPECT_TRUE(game.start({}));
    EXPECT_EQ(game.mode(), GameMode::Menu);
    EXPECT_TRUE(game.start({"--lvledit"}));
    EXPECT_EQ(game.mode(), GameMode::Menu);
    EXPECT_EQ(game.editorFile(), "");
    game.start({"--lvledit", "mine.xml"});
    EXPECT_EQ(game.mode(), GameMode::Editor);
    EXPECT_EQ(game.editorFile(), "mine.xml");
}

TEST_F(StartedGame, EscapeOnTheFirstMenuPageEndsTheLoopWithoutDrawing)
{
    ASSERT_TRUE(game.start({}));
    // With escape at frame 3, the run records frames 0 to 3, four modes, and opens the joystick
    // once per frame.
    platform.keyDown(3, SDLK_ESCAPE);
    game.run(&platform);
    EXPECT_EQ(platform.modes.size(), 4u);
    EXPECT_EQ(game.quitRequested(), 1);
    // Frames 0 to 2 flip and sleep the full frame time; the quitting frame does not.
    EXPECT_EQ(platform.sleeps, (std::vector<uint32_t>{25, 25, 25}));
    EXPECT_EQ(platform.opens, 4);
}

TEST_F(StartedGame, ObserverCanStopTheLoop)
{
    // The five-frame platform replaces the fixture's one for both setPlatform and run, so the
    // observer alone ends the loop, without a quit request.
    FramePlatform limited(5);
    limited.watch(game);
    game.setPlatform(&limited, &limited, &limited);
    ASSERT_TRUE(game.start({}));
    game.run(&limited);
    EXPECT_EQ(limited.modes.size(), 5u);
    EXPECT_EQ(game.quitRequested(), 0);
}

TEST_F(StartedGame, StartButtonInTheMenuActsAsEscape)
{
    ASSERT_TRUE(game.start({}));
    // Button 8 is held from the first frame, so the loop quits after one frame.
    platform.holdButton(8);
    game.run(&platform);
    EXPECT_EQ(platform.modes.size(), 1u);
    EXPECT_EQ(game.quitRequested(), 1);
}

TEST_F(StartedGame, PauseInPlayAndEscapeInTheMenuHandOverBetweenFrames)
{
    ASSERT_TRUE(game.changeMode("continue"));
    // Escape at frame 1 pauses play. Escape at frame 3 in the menu quits, because no game was
    // started with "start game".
    platform.keyDown(1, SDLK_ESCAPE);
    platform.keyDown(3, SDLK_ESCAPE);
    game.run(&platform);
    EXPECT_EQ(platform.modes, (std::vector<GameMode>{GameMode::Playing, GameMode::Menu,
                                                     GameMode::Menu, GameMode::Menu}));
    EXPECT_EQ(game.quitRequested(), 1);
}

TEST_F(StartedGame, SelectButtonPausesPlay)
{
    ASSERT_TRUE(game.changeMode("continue"));
    platform.holdButton(9);
    // Button 9 pauses play, and the play frame requests no sleep.
    EXPECT_TRUE(game.levelFrame());
    EXPECT_EQ(game.mode(), GameMode::Menu);
    EXPECT_TRUE(platform.sleeps.empty());
}

TEST_F(StartedGame, EscapeInTheMenuOfAStartedGameContinuesIt)
{
    game.changeMode("start game");
    ASSERT_TRUE(game.changeMode("pause"));
    platform.keyDown(0, SDLK_ESCAPE);
    // Once a game was started, escape in the menu continues it instead of quitting.
    EXPECT_TRUE(game.menuFrame());
    EXPECT_EQ(game.mode(), GameMode::Playing);
    EXPECT_EQ(game.quitRequested(), 0);
    EXPECT_EQ(game.gameStarted(), 1);
}

TEST_F(StartedGame, EscapeInTheEditorQuitsAndTheJoystickIsNotRead)
{
    game.changeMode("editor");
    ASSERT_EQ(game.mode(), GameMode::Editor);
    platform.holdButton(8);
    platform.holdButton(9);
    // The held buttons have no effect because the editor frame does not open the joystick; a
    // normal editor frame sleeps once.
    EXPECT_TRUE(game.editorFrame());
    EXPECT_EQ(game.quitRequested(), 0);
    EXPECT_EQ(platform.opens, 0);
    EXPECT_EQ(platform.sleeps.size(), 1u);
    // Advancing the frame by hand makes the escape queued for frame 1 the next key served.
    platform.beforeFrame(1);
    platform.keyDown(1, SDLK_ESCAPE);
    EXPECT_TRUE(game.editorFrame());
    EXPECT_EQ(game.quitRequested(), 1);
    // The quitting editor frame adds no sleep.
    EXPECT_EQ(platform.sleeps.size(), 1u);
}

TEST_F(StartedGame, F1TogglesFullScreenInEveryMode)
{
    // One request each for the menu, play and the editor.
    const std::vector<std::string> requests = {"intro", "continue", "editor"};
    uint64_t frame = 0;
    for (const std::string& request : requests) {
        game.changeMode(request);
        platform.beforeFrame(frame);
        platform.keyDown(frame, SDLK_F1);
        testing::internal::CaptureStderr();
        bool goOn = false;
        // Calls the frame method for whatever mode the request produced.
        switch (game.mode()) {
        case GameMode::Playing:
            goOn = game.levelFrame();
            break;
        case GameMode::Editor:
            goOn = game.editorFrame();
            break;
        default:
            goOn = game.menuFrame();
            break;
        }
        EXPECT_TRUE(goOn) << request;
        // Without fonts and menu pictures the menu's drawing adds its own warnings.
        EXPECT_EQ(testing::internal::GetCapturedStderr().rfind("Toggle full screen\n", 0), 0u)
            << request;
        ++frame;
    }
}
