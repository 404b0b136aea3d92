#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The bench on the bundled game, as small as it goes: a few frames, a small
// crowd and a small level to load.
ProcessResult shortBench(const ScratchDir& scratch, const std::vector<std::string>& extra)
{
    std::vector<std::string> arguments = {
        "bench", "--frames", "30", "--replay",
        "0:" + sourcePath("tests/replays/level1.txt"), "--crowd", "40", "--crowd-frames", "3",
        "--load-bytes", "40000", "--load-repeat", "2", "--work-dir", scratch.path() + "/made"};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return runProcess(RUNEWALD_TOOL_PATH, arguments, sourcePath("game"));
}

}  // namespace

TEST(BenchCommand, PrintsOneWellFormedLinePerFigure)
{
    ScratchDir scratch;
    ProcessResult result = shortBench(scratch, {});
    ASSERT_EQ(result.status, 0) << result.err;

    // Without valgrind the unit is nanoseconds; a run under callgrind counts
    // instructions.
    const std::regex line(
        "([A-Za-z0-9. ]+): ([0-9]+) ((?:ns|instructions)(?:/frame)?), "
        "floor ([0-9]+) \\3, ratio ([0-9]+\\.[0-9]{3})");
    std::vector<std::string> names;
    std::istringstream out(result.out);
    for (std::string text; std::getline(out, text);) {
        std::smatch match;
        ASSERT_TRUE(std::regex_match(text, match, line)) << "not a figure: " << text;
        names.push_back(match[1]);
        // How many nanoseconds a thing takes is the machine's business; the
        // ratio must follow from the two figures printed, and a floor that
        // rounds to nothing on a fast machine gives the ratio 0.
        double ratio = std::stod(match[5]);
        double floor = std::stod(match[4]);
        double value = floor > 0.0 ? std::stod(match[2]) / floor : 0.0;
        EXPECT_NEAR(ratio, value, 0.0006) << text;
    }
    std::vector<std::string> expected;
    for (const std::string& level : bundledLevels()) {
        expected.push_back("simulation " + level);
        expected.push_back("drawing " + level);
    }
    expected.push_back("simulation crowded 40 objects");
    ASSERT_EQ(names.size(), expected.size() + 1) << result.out;
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(names[i], expected[i]);
    EXPECT_EQ(names.back().rfind("loading large.xml 0.0", 0), 0u) << names.back();
    // The generated game stays in the directory given.
    EXPECT_FALSE(scratch.read("made/data/levels/large.xml").empty());
}

TEST(BenchCommand, RefusesBadOptionsBeforeMeasuring)
{
    ScratchDir scratch;
    const std::vector<std::vector<std::string>> bad = {
        {"--frames", "0"}, {"--replay", "level1.txt"}, {"--replay", "0:no-such-script.txt"},
        {"--crowd", "many"}};
    for (const auto& options : bad) {
        ProcessResult result = shortBench(scratch, options);
        EXPECT_EQ(result.status, 2) << options[0] << " " << options[1];
        EXPECT_EQ(result.out, "") << options[0] << " " << options[1];
    }
}
