/*
 * Unit tests of the tool's option parsing, called in process. parseUnsigned reads only plain
 * digits up to a maximum and leaves its output at 0 when it refuses. parseRunOptions fills
 * RunOptions and refuses bad words or bad combinations, each with a single stderr line that names
 * the command. The table-driven parseOptions takes plain words as operands only when it is given a
 * vector to collect them in. parseCheckOptions takes level names and --help, and nothing else.
 * Stderr is captured around every refused parse so that the exact message can be compared.
 */
#include "CheckCommand.h"
#include "RunCommand.h"
#include "ToolOptions.h"

#include <gtest/gtest.h>

#include <algorithm>

TEST(ToolOptions, UnsignedNumbersAreStrict)
{
    struct Case {
        std::string text;
        uint64_t maximum;
        bool ok;
        uint64_t value;
    };
    // A sign, a trailing space or letter, an empty text and a number over the maximum are all
    // refused, and each refusal leaves value at 0.
    const Case cases[] = {
        {"0", 10, true, 0},
        {"10", 10, true, 10},
        {"11", 10, false, 0},
        {"", 10, false, 0},
        {"-1", 10, false, 0},
        {"+1", 10, false, 0},
        {"1 ", 10, false, 0},
        {"3x", 10, false, 0},
        {"18446744073709551615", UINT64_MAX, false, 0},
        {"9999999999999999999", UINT64_MAX, true, 9999999999999999999ull},
    };
    for (const Case& c : cases) {
        uint64_t value = 0;
        EXPECT_EQ(parseUnsigned(c.text, c.maximum, value), c.ok) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

TEST(ToolOptions, RunOptionsAreReadFromTheTable)
{
    RunOptions options;
    // A shot is "frame:path", split at its first colon: "0:c:d.png" gives frame 0 and the path
    // "c:d.png", and the two shots of frame 3 are kept in the order given.
    ASSERT_TRUE(parseRunOptions({"--frames", "12", "--input", "in.txt", "--trace", "t.jsonl",
                                 "--shot", "3:a.png", "--shot", "3:b.png", "--shot", "0:c:d.png",
                                 "--lvledit", "one.xml", "--realtime"},
                                options));
    // Without --start-level the start level stays unset, and without --window the run has no
    // window.
    EXPECT_FALSE(options.startLevel);
    EXPECT_EQ(options.frames, 12u);
    EXPECT_EQ(options.inputPath, "in.txt");
    EXPECT_EQ(options.tracePath, "t.jsonl");
    EXPECT_EQ(options.shots[3], (std::vector<std::string>{"a.png", "b.png"}));
    EXPECT_EQ(options.shots[0], (std::vector<std::string>{"c:d.png"}));
    EXPECT_EQ(options.editorLevel, "one.xml");
    EXPECT_TRUE(options.realtime);
    EXPECT_FALSE(options.window);
}

TEST(ToolOptions, BadRunOptionsAreRefusedWithOneLine)
{
    // Besides bad numbers and missing values, this list covers combinations: --record without
    // --window, --start-level together with --lvledit in either order, --random-input without
    // --frames or with --input, and --ignore-quit on its own.
    const std::vector<std::vector<std::string>> cases = {
        {"--bogus"},
        {"frames"},
        {"--frames"},
        {"--frames", "ten"},
        {"--frames", "-1"},
        {"--input"},
        {"--shot", "a.png"},
        {"--shot", "x:a.png"},
        {"--shot", "3:"},
        {"--record", "out.txt"},
        {"--start-level"},
        {"--start-level", "-1"},
        {"--start-level", "first"},
        {"--start-level", "4294967296"},
        {"--start-level", "0", "--lvledit", "one.xml"},
        {"--lvledit", "one.xml", "--start-level", "0"},
        {"--random-input"},
        {"--random-input", "seven", "--frames", "10"},
        {"--random-input", "7"},
        {"--random-input", "7", "--frames", "10", "--input", "in.txt"},
        {"--trace-every", "0"},
        {"--trace-every", "often"},
        {"--ignore-quit"},
    };
    for (const std::vector<std::string>& arguments : cases) {
        RunOptions options;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(parseRunOptions(arguments, options)) << testing::PrintToString(arguments);
        std::string message = testing::internal::GetCapturedStderr();
        EXPECT_EQ(message.rfind("runewald-tool run: ", 0), 0u) << message;
        // Every refusal is one line that starts with "runewald-tool run: ", so a script sees
        // exactly one message per bad call.
        EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
    }
    RunOptions windowed;
    EXPECT_TRUE(parseRunOptions({"--window", "--record", "out.txt"}, windowed));
}

TEST(ToolOptions, RandomInputCombinesWithFramesAndAStartOrTheEditor)
{
    RunOptions playing;
    // The seed takes 4294967296, the very number --start-level refuses, so the seed is read as
    // wider than 32 bits.
    ASSERT_TRUE(parseRunOptions({"--random-input", "4294967296", "--frames", "5",
                                 "--start-level", "1"},
                                playing));
    EXPECT_EQ(playing.randomSeed, 4294967296u);
    RunOptions editing;
    ASSERT_TRUE(
        parseRunOptions({"--random-input", "0", "--frames", "5", "--lvledit", "one.xml"}, editing));
    EXPECT_EQ(editing.randomSeed, 0u);
}

TEST(ToolOptions, StartLevelTakesAnyThirtyTwoBitIndex)
{
    // 4294967295 is the largest 32-bit value, the top of the range --start-level takes.
    for (uint32_t index : {0u, 1u, 4294967295u}) {
        RunOptions options;
        ASSERT_TRUE(parseRunOptions({"--start-level", std::to_string(index)}, options)) << index;
        EXPECT_EQ(options.startLevel, index);
    }
}

TEST(ToolOptions, OperandsAreCollectedOnlyWhenWanted)
{
    bool flag = false;
    const std::vector<ToolOption> table = {
        {"--flag", "", "a flag",
         [&flag](const std::string&) {
             flag = true;
             return true;
         }},
    };
    std::vector<std::string> operands;
    // The empty word after --flag becomes an operand, so --flag takes no value; after "--" every
    // word, even "--flag" and "-", is an operand.
    ASSERT_TRUE(parseOptions("cmd", {"a.xml", "--flag", "", "b.xml", "--", "--flag", "-"},
                             table, &operands));
    EXPECT_TRUE(flag);
    EXPECT_EQ(operands, (std::vector<std::string>{"a.xml", "", "b.xml", "--flag", "-"}));

    testing::internal::CaptureStderr();
    // Without an operands vector a plain word is not accepted at all; it is reported as an unknown
    // option.
    EXPECT_FALSE(parseOptions("cmd", {"a.xml"}, table));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "cmd: unknown option 'a.xml'\n");
    operands.clear();
    testing::internal::CaptureStderr();
    // A word that starts with a dash before "--" is always read as an option, so "-x" is refused
    // even when operands are wanted.
    EXPECT_FALSE(parseOptions("cmd", {"a.xml", "-x"}, table, &operands));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "cmd: unknown option '-x'\n");
}

TEST(ToolOptions, CheckTakesLevelNamesAndHelp)
{
    CheckOptions options;
    // --help may come between the level names, and the names keep their order around it.
    ASSERT_TRUE(parseCheckOptions({"one.xml", "--help", "two.xml"}, options));
    EXPECT_TRUE(options.help);
    EXPECT_EQ(options.levels, (std::vector<std::string>{"one.xml", "two.xml"}));

    CheckOptions none;
    ASSERT_TRUE(parseCheckOptions({}, none));
    EXPECT_FALSE(none.help);
    EXPECT_TRUE(none.levels.empty());

    CheckOptions bad;
    testing::internal::CaptureStderr();
    // Options that belong to run, such as --frames, are unknown to check.
    EXPECT_FALSE(parseCheckOptions({"one.xml", "--frames", "3"}, bad));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "runewald-tool check: unknown option '--frames'\n");
}
