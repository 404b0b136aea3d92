/*
 * Replaces the global operator new and delete with counting versions, then starts the game
 * headless, with a clock that never really sleeps and an event source that is always empty. Each
 * bundled level is played from its recorded replay, or with no input when there is none. Counting
 * is switched on only around each frame's drawLevelAndHud call, so level logic and the test's own
 * checks go uncounted. Every level must be drawn for more than 100 counted frames with no
 * allocation at all.
 */
#include "core/Game.h"
#include "level/Level.h"
#include "objects/PlayerObject.h"

#include "InputScript.h"
#include "ScriptPlayer.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <new>
#include <string>

// A level frame's drawing must not allocate: every operator new while the
// bundled levels are drawn along their replays is counted, after one frame of
// warm-up (a first frame may still size its queues).
namespace {

// True only inside a counted draw call; allocations anywhere else in the process, gtest's
// included, pass uncounted.
bool counting = false;
long allocations = 0;

}  // namespace

// Serves the whole test binary; a zero-byte request still asks malloc for one byte, and failure
// throws bad_alloc as operator new must.
void* operator new(std::size_t size)
{
    if (counting) {
        ++allocations;
    }
    void* memory = std::malloc(size ? size : 1);
    if (!memory) {
        throw std::bad_alloc();
    }
    return memory;
}

void operator delete(void* memory) noexcept
{
    std::free(memory);
}

// The sized form is replaced as well, so every block from the operator new above goes back through
// free.
void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}

namespace {

// Headless time: a flip's sleep only moves this clock on.
class TestClock : public FrameClock {
public:
    uint32_t ticks() override { return now_; }
    // A flip's wait only advances the clock; no real time passes.
    void delay(uint32_t milliseconds) override { now_ += milliseconds; }

private:
    uint32_t now_ = 0;
};

class NoEvents : public EventSource {
public:
    bool next(SDL_Event&) override { return false; }
};

// The game's own directory as the working directory for one test.
class InGameDirectory {
public:
    // The previous directory is kept so the destructor can return to it.
    InGameDirectory()
    {
        char* here = getcwd(nullptr, 0);
        previous_ = here ? here : ".";
        std::free(here);
        EXPECT_EQ(chdir(sourcePath("game").c_str()), 0);
    }
    ~InGameDirectory()
    {
        if (chdir(previous_.c_str()) != 0) {
            ADD_FAILURE() << "cannot go back to " << previous_;
        }
    }

private:
    std::string previous_;
};

TEST(LevelDrawAllocations, DrawingABundledLevelAllocatesNothing)
{
    InGameDirectory inGame;
    NoEvents noEvents;
    TestClock clock;
    Game game;
    ASSERT_TRUE(game.init());
    constexpr uint64_t warmUpFrames = 1;
    constexpr uint64_t frames = 400;
    // Levels count from 0 but replays from 1: level 0 reads level1.txt.
    for (uint32_t level = 0; level < game.levelFiles().size(); ++level) {
        std::vector<ScriptEvent> script;
        std::string replay =
            sourcePath("tests/replays/level" + std::to_string(level + 1) + ".txt");
        if (std::ifstream(replay)) {
            ASSERT_TRUE(loadInputScript(replay, script));
        }
        ScriptPlayer player(script, &noEvents, nullptr);
        game.setPlatform(&player, &player, &clock);
        ASSERT_TRUE(game.startAtLevel(level));
        long counted = 0;
        uint64_t countedFrames = 0;
        for (uint64_t frame = 0; frame < frames && game.mode() == GameMode::Playing; ++frame) {
            player.beginFrame(frame);
            ASSERT_TRUE(game.levelFrame());
            if (game.mode() != GameMode::Playing || !game.level()->player()) {
                break;
            }
            // Frame 0 is warm-up: counting stays off and its allocations are not added.
            counting = frame >= warmUpFrames;
            allocations = 0;
            game.drawLevelAndHud(*game.level()->player());
            counting = false;
            counted += allocations;
            countedFrames += frame >= warmUpFrames ? 1 : 0;
        }
        // Guards against a level ending early and passing with nearly nothing drawn.
        EXPECT_GT(countedFrames, 100u) << "level " << level + 1;
        EXPECT_EQ(counted, 0) << "allocations while drawing level " << level + 1 << " over "
                              << countedFrames << " frames";
    }
    // The last ScriptPlayer is already destroyed by now, so the game's platform is cleared before
    // the game itself is destroyed.
    game.setPlatform(nullptr, nullptr, nullptr);
}

}  // namespace
