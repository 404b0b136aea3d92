/*
 * Tests the tool's solve command from the outside, running the built tool as a process. The
 * fixture builds a scratch game directory whose game.xml keeps the bundled game's text but has its
 * level list replaced by the small solve fixtures, with the bundled images and sounds linked in.
 * The test for each solvable level reads the frame count from the script the search wrote, checks
 * the replay command and the closing message, then replays that script with a trace. Every traced
 * frame must keep three lives and change level only at the end. Other tests cover a repeated
 * search, a sealed level, an unreadable level and check --solve.
 */
#include "support/TestSupport.h"
#include "support/TraceFields.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The small levels of tests/fixtures/solve, each asking for one skill, in the
// order the test's game.xml lists them.
const char* const fixtureLevels[] = {
    "walk.xml",  "pit.xml",  "ladder.xml", "swim.xml",
    "platform.xml", "enemy.xml", "cast.xml", "sealed.xml",
};
// The number of names in the array, eight here, found from its size in bytes.
constexpr int fixtureCount = sizeof fixtureLevels / sizeof fixtureLevels[0];

// Far more than any of the small levels needs; the search ends when it finds a way.
const char* const generousSeconds = "300";

// The last line of a text, without its line feed.
std::string lastLine(const std::string& text)
{
    // When the text is empty or only line feeds, find_last_not_of gives npos and npos + 1 wraps to
    // 0, so trimmed is empty; "a\nb\n\n" trims to "a\nb".
    std::string trimmed = text.substr(0, text.find_last_not_of('\n') + 1);
    // With no line feed left, rfind gives npos and the + 1 wraps to 0, so the whole trimmed text
    // is the last line; "a\nb" gives "b".
    return trimmed.substr(trimmed.rfind('\n') + 1);
}

// A game directory with the bundled game's templates, images and sounds, and
// the fixture levels as its level list.
class SolveFixture : public testing::Test {
protected:
    void SetUp() override
    {
        std::ifstream in(sourcePath("game/game.xml"));
        std::string game((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        size_t first = game.find("<level>");
        // 8 is the length of "</level>", so the span runs from the first opening tag to the end of
        // the last closing tag and all of the old list is replaced at once.
        size_t end = game.rfind("</level>") + 8;
        ASSERT_NE(first, std::string::npos);
        std::string list;
        for (const char* level : fixtureLevels) {
            list += std::string("<level>") + level + "</level>\n";
            // Each fixture is copied under the name the list gives it, so the level index in
            // game.xml and the index into fixtureLevels agree.
            scratch.copyFromSource(std::string("tests/fixtures/solve/") + level,
                                   std::string("data/levels/") + level);
        }
        // replace changes game in place and returns it, so the written file is the bundled config
        // with only its level list swapped.
        scratch.write("game.xml", game.replace(first, end - first, list));
        // Only images and sounds are linked; the levels directory must hold real copies so that a
        // test can add a file of its own there.
        for (const char* dir : {"images", "sounds"})
            std::filesystem::create_directory_symlink(sourcePath(std::string("game/data/") + dir),
                                                      scratch.path() + "/data/" + dir);
    }

    ProcessResult tool(const std::vector<std::string>& arguments)
    {
        return runProcess(RUNEWALD_TOOL_PATH, arguments, scratch.path());
    }

    ProcessResult solve(const std::string& level, const char* seconds = generousSeconds)
    {
        return tool({"solve", level, "--out", "way.txt", "--seconds", seconds});
    }

    ScratchDir scratch;
};

// The parameter is an index into fixtureLevels, and so also the level's position for
// --start-level.
class SolvableLevel : public SolveFixture, public testing::WithParamInterface<int> {};

TEST_P(SolvableLevel, ItsWayFinishesTheLevelInTheRealGameWithoutLosingALife)
{
    const int index = GetParam();
    ProcessResult solved = solve(fixtureLevels[index]);
    ASSERT_EQ(solved.status, 0) << solved.err;
    std::string script = scratch.read("way.txt");
    // "# walk.xml: to the finish in 50 frames, ..."
    size_t in = script.find(": to the finish in ");
    ASSERT_NE(in, std::string::npos) << script;
    // 19 is the length of ": to the finish in ", so strtol reads the number right after it: 50 in
    // the example line.
    long frames = std::strtol(script.c_str() + in + 19, nullptr, 10);
    ASSERT_GT(frames, 0);
    // The script must name a replay one frame longer than the way, so that the frame in which the
    // game moves on is part of it.
    EXPECT_NE(script.find("runewald-tool run --start-level " + std::to_string(index) +
                          " --frames " + std::to_string(frames + 1) + " --input way.txt\n"),
              std::string::npos)
        << script;
    EXPECT_NE(lastLine(solved.err).find(std::to_string(frames) + " frames to the finish"),
              std::string::npos)
        << solved.err;

    // The replay goes through the ordinary run command, so the way is checked against the real
    // game and not against the search.
    ProcessResult replay = tool({"run", "--start-level", std::to_string(index), "--input",
                                 "way.txt", "--trace", "trace.jsonl", "--frames",
                                 std::to_string(frames + 1)});
    ASSERT_EQ(replay.status, 0) << replay.err;
    std::ifstream trace(scratch.path() + "/trace.jsonl");
    long frame = 0;
    for (std::string line; std::getline(trace, line); ++frame) {
        ASSERT_EQ(trace::playerNumber(line, "lives"), 3) << line;
        // The game moves on in the frame after the one that touched the gate.
        long expected = frame < frames ? index : index + 1;
        ASSERT_EQ(trace::number(line, "level"), expected) << line;
    }
    // The trace holds frames + 1 lines: the replay neither stopped early nor ran on.
    EXPECT_EQ(frame, frames + 1);
}

// Range leaves out its end, so indexes 0 to fixtureCount - 2 run and sealed.xml, the last, is not
// among them; a test's name is the file name up to its dot, "walk" for "walk.xml".
INSTANTIATE_TEST_SUITE_P(Fixtures, SolvableLevel, testing::Range(0, fixtureCount - 1),
                         [](const testing::TestParamInfo<int>& info) {
                             std::string name = fixtureLevels[info.param];
                             return name.substr(0, name.find('.'));
                         });

TEST_F(SolveFixture, TheSameLevelSolvedTwiceGivesTheSameScript)
{
    ASSERT_EQ(solve("platform.xml").status, 0);
    std::string first = scratch.read("way.txt");
    ASSERT_EQ(solve("platform.xml").status, 0);
    EXPECT_EQ(scratch.read("way.txt"), first);
}

TEST_F(SolveFixture, AWalledInGateEndsTheSearchWithinItsTime)
{
    ProcessResult sealed = solve("sealed.xml", "2");
    EXPECT_EQ(sealed.status, 1);
    std::string last = lastLine(sealed.err);
    // rfind from position 0 finds the text only at the start; the 30 characters of that prefix are
    // then skipped and stod reads the seconds spent, which may be at most half a second over the
    // limit of 2.
    ASSERT_EQ(last.rfind("no way to the finish found in ", 0), 0u) << sealed.err;
    EXPECT_LE(std::stod(last.substr(30)), 2.5) << last;
    // Why, for the designer: the grid has no way to the gate at all.
    EXPECT_NE(last.find("); no open cells lead to a finish"), std::string::npos) << last;
    EXPECT_FALSE(std::filesystem::exists(scratch.path() + "/way.txt"));
}

TEST_F(SolveFixture, ALevelThatCannotBeReadFailsWithTheLoadersMessage)
{
    scratch.write("data/levels/broken.xml", "<level><layout>GG</layout></level>");
    ProcessResult broken = solve("broken.xml");
    // A level that fails to load ends with status 2, apart from the status 1 of a search that
    // finds no way.
    EXPECT_EQ(broken.status, 2);
    EXPECT_EQ(lastLine(broken.err), "Level width not specified") << broken.err;
    EXPECT_FALSE(std::filesystem::exists(scratch.path() + "/way.txt"));
}

TEST_F(SolveFixture, CheckWithSolveWarnsOfALevelWithoutAWay)
{
    ProcessResult checked =
        tool({"check", "--strict", "--solve", "--seconds", "2", "walk.xml", "sealed.xml"});
    EXPECT_EQ(checked.status, 1);
    EXPECT_NE(checked.out.find("walk.xml: ok\n"), std::string::npos) << checked.err;
    EXPECT_NE(checked.out.find("sealed.xml: failed\n"), std::string::npos);
    EXPECT_NE(checked.err.find("sealed.xml: warning: no way to the finish found in "),
              std::string::npos)
        << checked.err;
    EXPECT_EQ(checked.err.find("walk.xml: warning"), std::string::npos) << checked.err;
}

}  // namespace
