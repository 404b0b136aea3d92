#include "support/TestSupport.h"
#include "support/TraceFields.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One recorded playthrough of a bundled level: it must reach the next level
// without the player ever being hurt.
struct Replay {
    const char* script;  // below tests/replays
    int startLevel;
    int nextLevel;  // the level the game goes on with after the finish
    int frames;     // more than the playthrough needs
};

const Replay replays[] = {
    {"level1.txt", 0, 1, 600},
    {"level2.txt", 1, 0, 600},
};

// Named by its script in test output.
void PrintTo(const Replay& replay, std::ostream* out)
{
    *out << replay.script;
}

class BundledLevelReplay : public testing::TestWithParam<Replay> {};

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
    double mana = 0.0;
    for (std::string line; std::getline(in, line); ++frame) {
        ASSERT_EQ(trace::text(line, "mode"), "Playing") << line;
        double level = trace::number(line, "level");
        std::string player = trace::object(line, "player");
        ASSERT_EQ(trace::number(player, "lives"), 3) << "a life was lost in frame " << frame;
        // A hurt leaves the player invulnerable for a while (or dying) and
        // takes 10 mana; a cast takes only a quarter.
        ASSERT_EQ(player.find("\"invulnerable\""), std::string::npos)
            << "the player was hurt in frame " << frame << ": " << player;
        ASSERT_EQ(player.find("\"dying\""), std::string::npos) << frame << ": " << player;
        double now = trace::number(player, "mana");
        if (frame > 0) {
            ASSERT_GT(now, mana - 0.25 - 1e-9) << "mana lost in frame " << frame << ": " << player;
        }
        mana = now;
        if (level == replay.nextLevel && finishedAt < 0)
            finishedAt = frame;
        if (finishedAt < 0) {
            ASSERT_EQ(level, replay.startLevel) << line;
        }
    }
    EXPECT_EQ(frame, replay.frames);
    EXPECT_GE(finishedAt, 0) << replay.script << " did not reach level " << replay.nextLevel;
}

INSTANTIATE_TEST_SUITE_P(Bundled, BundledLevelReplay, testing::ValuesIn(replays),
                         [](const testing::TestParamInfo<Replay>& info) {
                             std::string name = info.param.script;
                             return name.substr(0, name.find('.'));
                         });

}  // namespace
