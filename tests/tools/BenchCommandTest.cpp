#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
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

#ifdef RUNEWALD_ARMCOUNT_PATH
// The handheld's figures: the same bench counted by the plugin of tools/armcount
// in qemu's user mode, here the one for this machine (the ARM build is
// scripts/bench.sh --handheld). Every level: the mean and the worst frame of
// the update, the drawing and both together, each against SDL's own blits.
TEST(BenchCommand, UnderTheCountingPluginGivesEachLevelsMeanAndWorstFrame)
{
#if !defined(__x86_64__)
    GTEST_SKIP() << "the test runs this machine's tool in qemu-x86_64";
#endif
    if (system("command -v qemu-x86_64 >/dev/null") != 0)
        GTEST_SKIP() << "no qemu-x86_64 (Debian's qemu-user)";
    ScratchDir scratch;
    const std::string countFile = scratch.path() + "/count.txt";
    const int frames = 12;
    ProcessResult result = runProcess(
        "qemu-x86_64",
        {"-plugin", std::string(RUNEWALD_ARMCOUNT_PATH) + ",out=" + countFile,
         RUNEWALD_TOOL_PATH, "bench", "--count-file", countFile, "--frames",
         std::to_string(frames), "--replay", "0:" + sourcePath("tests/replays/level1.txt")},
        sourcePath("game"));
    ASSERT_EQ(result.status, 0) << result.err;

    const std::regex line("handheld (worst )?(update|drawing|frame) ([a-z0-9.]+)(?: frame ([0-9]+))?: "
                          "([0-9]+) (instructions(?:/frame)?), floor ([0-9]+) \\6, ratio "
                          "([0-9]+\\.[0-9]{3})");
    std::istringstream out(result.out);
    std::vector<std::smatch> figures;
    std::vector<std::string> texts;
    for (std::string text; std::getline(out, text);)
        texts.push_back(text);
    std::vector<std::string> levels = bundledLevels();
    ASSERT_EQ(texts.size(), 6 * levels.size()) << result.out;
    for (size_t level = 0; level < levels.size(); ++level) {
        double mean[3] = {};
        for (size_t part = 0; part < 3; ++part) {
            std::smatch average;
            std::smatch worst;
            const std::string& meanText = texts[6 * level + 2 * part];
            const std::string& worstText = texts[6 * level + 2 * part + 1];
            ASSERT_TRUE(std::regex_match(meanText, average, line)) << meanText;
            ASSERT_TRUE(std::regex_match(worstText, worst, line)) << worstText;
            const char* names[] = {"update", "drawing", "frame"};
            EXPECT_EQ(average[1], "") << meanText;
            EXPECT_EQ(average[2], names[part]) << meanText;
            EXPECT_EQ(average[3], levels[level]) << meanText;
            EXPECT_EQ(average[6], "instructions/frame") << meanText;
            EXPECT_EQ(worst[1], "worst ") << worstText;
            EXPECT_EQ(worst[2], names[part]) << worstText;
            EXPECT_EQ(worst[6], "instructions") << worstText;
            EXPECT_LT(std::stoi(worst[4]), frames) << worstText;
            mean[part] = std::stod(average[5]);
            // Counted work, and the worst frame is no better than the mean.
            EXPECT_GT(mean[part], 1000.0) << meanText;
            EXPECT_GE(std::stod(worst[5]), mean[part]) << worstText;
            EXPECT_GT(std::stod(average[7]), 1000.0) << meanText;
            EXPECT_NEAR(std::stod(average[8]), mean[part] / std::stod(average[7]), 0.0006)
                << meanText;
        }
        // A frame is its update and its drawing (each mean rounded on its own).
        EXPECT_NEAR(mean[2], mean[0] + mean[1], 1.0) << levels[level];
    }
}
#endif
