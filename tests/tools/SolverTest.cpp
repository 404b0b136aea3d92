#include "Solver.h"
#include "support/TestSupport.h"

#include "core/Game.h"
#include "level/Level.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// The search on the bundled game's first level from its start.
SolveResult solveFirstLevel(Game& game, const SolveLimits& limits)
{
    testing::internal::CaptureStderr();
    bool started = game.startAtLevel(0);
    SolveResult result = started ? solveLevel(*game.level(), limits) : SolveResult();
    std::string messages = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(started) << messages;
    return result;
}

// States whose snapshot was let go are played again from further up; play is
// exact, so a search with little memory for snapshots takes longer but finds
// the same way through the same states.
TEST(Solver, LittleMemoryForSnapshotsChangesOnlyTheWorkNotTheWay)
{
    ScratchDir scratch;
    scratch.copyFromSource("game/game.xml", "game.xml");
    std::filesystem::create_directory_symlink(sourcePath("game/data"), scratch.path() + "/data");
    Game game;
    testing::internal::CaptureStderr();
    bool initialised = game.init();
    std::string messages = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(initialised) << messages;

    SolveLimits roomy;
    SolveResult plenty = solveFirstLevel(game, roomy);
    ASSERT_TRUE(plenty.found);

    SolveLimits tight;
    tight.snapshotBytes = 1;  // the start's snapshot and one more
    SolveResult scarce = solveFirstLevel(game, tight);
    ASSERT_TRUE(scarce.found);
    EXPECT_EQ(scarce.frames, plenty.frames);
    EXPECT_EQ(scarce.states, plenty.states);
    EXPECT_LT(scarce.snapshots, plenty.snapshots) << plenty.snapshots;
    EXPECT_GT(scarce.replayedSteps, 2 * plenty.replayedSteps) << plenty.replayedSteps;
}

}  // namespace
