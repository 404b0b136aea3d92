#include "support/TestSupport.h"
#include "support/TraceFields.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One recorded playthrough of a bundled level: it must reach the next level
// without the player ever being hurt. Its comments name the level (--start-level N) and, when
// it needs more than the default, the frames to play (--frames F).
struct Replay {
    std::string script;  // below tests/replays
    int startLevel = -1;
    int nextLevel = -1;  // the level the game goes on with after the finish
    int frames = 600;    // more than the playthrough needs
};

// Named by its script in test output.
void PrintTo(const Replay& replay, std::ostream* out)
{
    *out << replay.script;
}

// The number after `option ` in a comment line, or -1.
int numberAfter(const std::string& line, const std::string& option)
{
    size_t at = line.find(option + " ");
    if (at == std::string::npos)
        return -1;
    return std::atoi(line.c_str() + at + option.size() + 1);
}

int bundledLevelCount()
{
    return static_cast<int>(bundledLevels().size());
}

// Every replay under tests/replays that starts in a level; the whole-game replay,
// which starts on the start page, has a test of its own.
std::vector<Replay> bundledReplays()
{
    std::vector<Replay> replays;
    int levels = bundledLevelCount();
    for (const auto& entry : std::filesystem::directory_iterator(sourcePath("tests/replays"))) {
        if (entry.path().extension() != ".txt")
            continue;
        Replay replay;
        replay.script = entry.path().filename().string();
        std::ifstream in(entry.path());
        for (std::string line; std::getline(in, line) && !line.empty() && line[0] == '#';) {
            if (replay.startLevel < 0)
                replay.startLevel = numberAfter(line, "--start-level");
            int frames = numberAfter(line, "--frames");
            if (frames > 0)
                replay.frames = frames;
        }
        if (replay.startLevel < 0)
            continue;
        replay.nextLevel = levels > 0 ? (replay.startLevel + 1) % levels : 0;
        replays.push_back(replay);
    }
    std::sort(replays.begin(), replays.end(),
              [](const Replay& a, const Replay& b) { return a.script < b.script; });
    return replays;
}

// Checks one trace line of play: a hurt leaves the player invulnerable for a
// while (or dying) and takes 10 mana, where a cast takes a quarter; losing no
// life is not enough. mana carries the player's mana from line to line
// (NaN before the first).
void expectUnhurt(const std::string& line, int frame, double& mana)
{
    std::string player = trace::object(line, "player");
    EXPECT_EQ(trace::number(player, "lives"), 3) << "a life was lost in frame " << frame;
    EXPECT_EQ(player.find("\"invulnerable\""), std::string::npos)
        << "the player was hurt in frame " << frame << ": " << player;
    EXPECT_EQ(player.find("\"dying\""), std::string::npos) << frame << ": " << player;
    double now = trace::number(player, "mana");
    if (!std::isnan(mana)) {
        EXPECT_GT(now, mana - 0.25 - 1e-9) << "mana lost in frame " << frame << ": " << player;
    }
    mana = now;
}

class BundledLevelReplay : public testing::TestWithParam<Replay> {};

TEST(BundledLevelReplays, EveryBundledLevelHasOne)
{
    std::vector<bool> covered(bundledLevelCount(), false);
    for (const Replay& replay : bundledReplays()) {
        ASSERT_GE(replay.startLevel, 0);
        ASSERT_LT(replay.startLevel, static_cast<int>(covered.size())) << replay.script;
        covered[replay.startLevel] = true;
    }
    for (size_t level = 0; level < covered.size(); ++level)
        EXPECT_TRUE(covered[level]) << "no replay plays level " << level;
}

TEST_P(BundledLevelReplay, ReachesTheNextLevelUnhurt)
{
    const Replay& replay = GetParam();
    ScratchDir scratch;
    std::string trace = scratch.path() + "/trace.jsonl";
    ProcessResult result = runProcess(
        RUNEWALD_TOOL_PATH,
        {"run", "--start-level", std::to_string(replay.startLevel), "--input",
         sourcePath(std::string("tests/replays/") + replay.script), "--trace", trace, "--frames",
         std::to_string(replay.frames)},
        sourcePath("game"));
    ASSERT_EQ(result.status, 0) << result.err;

    std::ifstream in(trace);
    int finishedAt = -1;
    int frame = 0;
    double mana = std::nan("");
    for (std::string line; std::getline(in, line); ++frame) {
        ASSERT_EQ(trace::text(line, "mode"), "Playing") << line;
        double level = trace::number(line, "level");
        expectUnhurt(line, frame, mana);
        if (HasFailure())
            return;
        if (level == replay.nextLevel && finishedAt < 0)
            finishedAt = frame;
        if (finishedAt < 0) {
            ASSERT_EQ(level, replay.startLevel) << line;
        }
    }
    EXPECT_EQ(frame, replay.frames);
    EXPECT_GE(finishedAt, 0) << replay.script << " did not reach level " << replay.nextLevel;
}

// game.txt starts on the start page, chooses "New Game" and plays every level of
// game.xml in order until the first one starts again (tools/make_game_replay.py).
TEST(WholeGameReplay, PlaysEveryLevelInOrderUnhurt)
{
    std::string script = sourcePath("tests/replays/game.txt");
    std::ifstream header(script);
    ASSERT_TRUE(header.good()) << script;
    int frames = -1;
    for (std::string line; std::getline(header, line) && !line.empty() && line[0] == '#';) {
        ASSERT_LT(numberAfter(line, "--start-level"), 0) << "game.txt starts on the start page";
        if (numberAfter(line, "--frames") > 0)
            frames = numberAfter(line, "--frames");
    }
    ASSERT_GT(frames, 0) << "game.txt names no --frames";

    ScratchDir scratch;
    std::string trace = scratch.path() + "/trace.jsonl";
    ProcessResult result =
        runProcess(RUNEWALD_TOOL_PATH,
                   {"run", "--input", script, "--trace", trace, "--frames", std::to_string(frames)},
                   sourcePath("game"));
    ASSERT_EQ(result.status, 0) << result.err;

    std::vector<long> order;  // each level as it comes into play
    std::ifstream in(trace);
    int frame = 0;
    double mana = std::nan("");
    for (std::string line; std::getline(in, line); ++frame) {
        if (line.find("\"mode\":\"Playing\"") == std::string::npos)
            continue;
        long level = static_cast<long>(trace::number(line, "level"));
        if (order.empty() || order.back() != level)
            order.push_back(level);
        expectUnhurt(line, frame, mana);
        if (testing::Test::HasFailure())
            return;
    }
    EXPECT_EQ(frame, frames);
    std::vector<long> expected;
    for (int level = 0; level < bundledLevelCount(); ++level)
        expected.push_back(level);
    expected.push_back(0);
    EXPECT_EQ(order, expected) << "the levels in the order the whole game played them";
}

INSTANTIATE_TEST_SUITE_P(Bundled, BundledLevelReplay, testing::ValuesIn(bundledReplays()),
                         [](const testing::TestParamInfo<Replay>& info) {
                             std::string name = info.param.script;
                             return name.substr(0, name.find('.'));
                         });

}  // namespace
