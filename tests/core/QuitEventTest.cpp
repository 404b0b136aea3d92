#include "core/Game.h"

#include "support/QueuedEvents.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <string>
#include <thread>
#include <vector>

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

namespace {

class NoButtons : public Joystick {
public:
    void open() override {}
    bool buttonDown(int) override { return false; }
};

// Counts flips: with the clock standing still every flip sleeps once.
class CountingClock : public FrameClock {
public:
    uint32_t ticks() override { return 0; }
    void delay(uint32_t) override { ++flips; }
    int flips = 0;
};

// A game on a minimal game.xml with one small level, driven frame by frame.
// A game of one small level with a player: enough for every mode.
void writeSmallGame(const ScratchDir& scratch)
{
    scratch.write("game.xml",
                  "<game><blocksize>32</blocksize><tilesize>32</tilesize>"
                  "<level>one.xml</level>"
                  "<template class=\"Player\"><name>hero</name>"
                  "<boundary x1=\"10\" y1=\"20\"/></template></game>");
    scratch.write("data/levels/one.xml",
                  "<level><layout>....\n....</layout>"
                  "<levelobject type=\"hero\" x=\"40\" y=\"6\"/></level>");
}

struct QuitDriver {
    void start(const std::vector<std::string>& arguments)
    {
        writeSmallGame(scratch);
        game.setPlatform(&events, &joystick, &clock);
        CaptureStderr();
        bool started = game.init() && game.start(arguments);
        std::string messages = GetCapturedStderr();
        ASSERT_TRUE(started) << messages;
    }

    // One frame of the current mode, as the main loop would run it.
    bool frame()
    {
        CaptureStderr();
        bool goOn = game.mode() == GameMode::Playing  ? game.levelFrame()
                    : game.mode() == GameMode::Editor ? game.editorFrame()
                                                      : game.menuFrame();
        GetCapturedStderr();
        return goOn;
    }

    void tap(int key)
    {
        events.key(true, key);
        frame();
        events.key(false, key);
    }

    ScratchDir scratch;
    QueuedEvents events;
    NoButtons joystick;
    CountingClock clock;
    Game game;
};

}  // namespace

TEST(QuitEvent, InputReportsItForOnePoll)
{
    QueuedEvents events;
    Input input;
    input.setEventSource(&events);
    events.other(SDL_QUIT).key(true, SDLK_p);
    input.poll();
    EXPECT_TRUE(input.quitEvent());
    EXPECT_TRUE(input.wasPressed(SDLK_p));
    input.poll();
    EXPECT_FALSE(input.quitEvent());
}

// The window system's quit request in every mode: it ends the program as the
// menus' "Quit" does, and nothing is drawn in that frame. A test-play hands it
// to the editor, which answers it as it answers escape.
TEST(QuitEvent, EndsTheGameInEveryMode)
{
    struct Case {
        const char* what;
        std::vector<std::string> arguments;
        std::function<void(QuitDriver&)> before;
        bool endOnQuitEvent;
        GameMode mode;  // after the quit frame
        int32_t quit;   // after the quit frame
        int32_t quitAfterNextFrame;
    };
    auto newGame = [](QuitDriver& test) { test.tap(SDLK_SPACE); };
    auto paused = [](QuitDriver& test) {
        test.tap(SDLK_SPACE);
        test.tap(SDLK_ESCAPE);
    };
    auto testPlay = [](QuitDriver& test) { test.tap(SDLK_t); };
    const std::vector<Case> cases = {
        {"start page", {}, nullptr, true, GameMode::Menu, 1, 1},
        {"pause page", {}, paused, true, GameMode::Menu, 1, 1},
        {"play", {}, newGame, true, GameMode::Playing, 1, 1},
        {"editor", {"--lvledit", "one.xml"}, nullptr, true, GameMode::Editor, 1, 1},
        {"test-play: back to the editor, which then ends", {"--lvledit", "one.xml"}, testPlay,
         true, GameMode::Editor, 0, 1},
        {"handheld: ignored in the menus", {}, nullptr, false, GameMode::Menu, 0, 0},
        {"handheld: ignored in play", {}, newGame, false, GameMode::Playing, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QuitDriver test;
        test.game.setEndOnQuitEvent(c.endOnQuitEvent);
        test.start(c.arguments);
        if (testing::Test::HasFatalFailure()) {
            return;
        }
        if (c.before) {
            c.before(test);
        }
        GameMode before = test.game.mode();
        ASSERT_EQ(test.game.quitRequested(), 0);
        int flips = test.clock.flips;
        test.events.other(SDL_QUIT);
        EXPECT_TRUE(test.frame());
        EXPECT_EQ(test.game.mode(), c.mode);
        EXPECT_EQ(test.game.quitRequested(), c.quit);
        if (c.quit || c.mode != before) {
            EXPECT_EQ(test.clock.flips, flips) << "drawn in the quit frame";
        }
        if (!c.quit) {
            test.frame();
        }
        EXPECT_EQ(test.game.quitRequested(), c.quitAfterNextFrame);
    }
}

namespace {

struct Ended {
    bool exited = false;  // on its own, with a status
    int status = -1;
    std::string err;
};

std::string readFile(const std::string& path)
{
    std::string text;
    int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0) {
        return text;
    }
    char buffer[4096];
    for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<size_t>(got));
    }
    close(fd);
    return text;
}

// Starts the game program with SDL's dummy drivers in directory, waits until it
// has started SDL (its message after the screen is up), sends it the signal and
// waits for it to end. A program that does not end within the wait is killed.
Ended signalTheGame(const std::vector<std::string>& arguments, const std::string& directory,
                    int signalNumber)
{
    Ended ended;
    std::string errPath = directory + "/stderr.txt";
    pid_t child = fork();
    if (child == 0) {
        if (chdir(directory.c_str()) != 0) {
            _exit(127);
        }
        int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int null = open("/dev/null", O_WRONLY);
        if (err < 0 || null < 0) {
            _exit(127);
        }
        dup2(null, 1);
        dup2(err, 2);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // A shell may have started the tests with the interrupt ignored, and SDL
        // only takes over signals left at their default.
        signal(SIGINT, SIG_DFL);
        signal(SIGTERM, SIG_DFL);
        std::vector<std::string> words = {RUNEWALD_GAME_PATH};
        words.insert(words.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& word : words) {
            argv.push_back(word.data());
        }
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    if (child < 0) {
        return ended;
    }
    using Clock = std::chrono::steady_clock;
    const auto patience = std::chrono::seconds(60);
    int status = 0;
    auto waitFor = [&](const std::function<bool()>& done) {
        for (auto start = Clock::now(); Clock::now() - start < patience;) {
            if (done()) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    };
    bool gone = false;
    auto hasEnded = [&] {
        gone = gone || waitpid(child, &status, WNOHANG) == child;
        return gone;
    };
    // SDL is up, with its signal handlers, before the game reads game.xml.
    waitFor([&] {
        return hasEnded() ||
               readFile(errPath).find("Loading global templates\n") != std::string::npos;
    });
    if (!gone) {
        kill(child, signalNumber);
        if (!waitFor(hasEnded)) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            ended.err = readFile(errPath);
            return ended;
        }
    }
    ended.exited = WIFEXITED(status);
    ended.status = ended.exited ? WEXITSTATUS(status) : -1;
    ended.err = readFile(errPath);
    return ended;
}

}  // namespace

// Ctrl+C, kill and a desktop session ending reach the game as SDL's quit
// request: the game ends normally, in the menus and in the editor.
TEST(QuitEvent, SignalsEndTheRealProgram)
{
    if (RUNEWALD_HAND_OVER) {
        GTEST_SKIP() << "the handheld build has no window system and keeps ignoring the request";
    }
    struct Case {
        const char* what;
        std::vector<std::string> arguments;
        int signalNumber;
    };
    const std::vector<Case> cases = {
        {"SIGTERM in the menus", {}, SIGTERM},
        {"SIGINT in the menus", {}, SIGINT},
        {"SIGTERM in the editor", {"--lvledit", "one.xml"}, SIGTERM},
        {"SIGINT in the editor", {"--lvledit", "one.xml"}, SIGINT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir scratch;
        writeSmallGame(scratch);
        Ended ended = signalTheGame(c.arguments, scratch.path(), c.signalNumber);
        EXPECT_TRUE(ended.exited) << "still running or killed by the signal\n" << ended.err;
        EXPECT_EQ(ended.status, 0) << ended.err;
    }
}

// With unsaved changes the editor answers the first request as it answers the
// first escape: the notice, and the next request quits.
TEST(QuitEvent, InTheEditorWithUnsavedChangesWarnsFirst)
{
    QuitDriver test;
    test.game.setEndOnQuitEvent(true);
    test.start({"--lvledit", "one.xml"});
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    ASSERT_TRUE(test.game.editor().resizeLevel(1, 0));
    ASSERT_TRUE(test.game.editor().unsaved());

    test.events.other(SDL_QUIT);
    EXPECT_TRUE(test.frame());
    EXPECT_EQ(test.game.quitRequested(), 0);
    EXPECT_TRUE(test.game.editor().quitNoticeShown());

    test.events.other(SDL_QUIT);
    test.frame();
    EXPECT_EQ(test.game.quitRequested(), 1);
}
