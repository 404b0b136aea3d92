/*
 * Tests the line format of input scripts. A line holds a frame, a device, an action and numbers,
 * with an optional mouse button. Runs of spaces or tabs separate fields, and # starts a comment.
 * The tests check what parseInputScript reads, the ranges it rejects, the file:line message it
 * prints to stderr for each bad line, and that formatScriptEvent output reads back unchanged.
 */
#include "InputScript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace {

using Kind = ScriptEvent::Kind;

// The file name passed here is the prefix every error message is expected to start with.
std::vector<ScriptEvent> parse(const std::string& text, bool& ok)
{
    std::istringstream in(text);
    std::vector<ScriptEvent> events;
    ok = parseInputScript(in, "script.txt", events);
    return events;
}

}  // namespace

TEST(InputScript, ReadsEveryKindOfLine)
{
    struct Case {
        std::string line;
        ScriptEvent event;
    };
    // Fields run frame, kind, code, x, y, button. Five-value entries leave button at its default,
    // which is what a mouse line without a button must parse to. Key and joystick lines carry
    // their number in code, and mouse lines carry theirs in x and y.
    const Case cases[] = {
        {"0 key down 27", {0, Kind::KeyDown, 27, 0, 0}},
        {"12 key up 282", {12, Kind::KeyUp, 282, 0, 0}},
        // Past SDL's named keys, still inside what SDLKey holds.
        {"3 key down 511", {3, Kind::KeyDown, 511, 0, 0}},
        {"4 mouse move 639 479", {4, Kind::MouseMove, 0, 639, 479}},
        {"5 mouse down 10 20", {5, Kind::MouseDown, 0, 10, 20}},
        {"6 mouse up 0 0", {6, Kind::MouseUp, 0, 0, 0}},
        {"6 mouse down 10 20 3", {6, Kind::MouseDown, 0, 10, 20, 3}},
        {"6 mouse up 10 20 2", {6, Kind::MouseUp, 0, 10, 20, 2}},
        {"7 joy down 31", {7, Kind::JoyDown, 31, 0, 0}},
        {"  8\tjoy   up 0   # let go", {8, Kind::JoyUp, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        bool ok = false;
        // A line that parses must also print nothing to stderr.
        testing::internal::CaptureStderr();
        std::vector<ScriptEvent> events = parse(c.line + "\n", ok);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << c.line;
        ASSERT_TRUE(ok) << c.line;
        ASSERT_EQ(events.size(), 1u) << c.line;
        EXPECT_EQ(events[0].frame, c.event.frame) << c.line;
        EXPECT_EQ(events[0].kind, c.event.kind) << c.line;
        EXPECT_EQ(events[0].code, c.event.code) << c.line;
        EXPECT_EQ(events[0].x, c.event.x) << c.line;
        EXPECT_EQ(events[0].y, c.event.y) << c.line;
        EXPECT_EQ(events[0].button, c.event.button) << c.line;
    }
}

TEST(InputScript, CommentsAndBlankLinesAreSkippedAndOrderIsKept)
{
    bool ok = false;
    // The last line has no newline and is still read. The two frame-2 events keep their file
    // order.
    std::vector<ScriptEvent> events = parse(
        "# a whole comment line\n"
        "\n"
        "   \n"
        "2 key down 119\n"
        "2 key down 115 # same frame, later\n"
        "5 key up 119",
        ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].code, 119);
    EXPECT_EQ(events[1].code, 115);
    EXPECT_EQ(events[2].kind, Kind::KeyUp);
    EXPECT_EQ(events[2].frame, 5u);
}

TEST(InputScript, MalformedLinesNameTheFileAndLine)
{
    struct Case {
        std::string text;
        std::string messageStart;
    };
    const Case cases[] = {
        {"x key down 27\n", "script.txt:1: "},
        {"-1 key down 27\n", "script.txt:1: "},
        {"# fine\n1 key\n", "script.txt:2: "},
        {"1 key press 27\n", "script.txt:1: "},
        {"1 pad down 3\n", "script.txt:1: "},
        {"1 key down\n", "script.txt:1: "},
        {"1 key down 27 28\n", "script.txt:1: "},
        {"1 key down 512\n", "script.txt:1: "},
        {"1 key down 1000\n", "script.txt:1: "},
        {"1 key down 65536\n", "script.txt:1: "},
        {"1 key down 2x\n", "script.txt:1: "},
        {"1 mouse move 10\n", "script.txt:1: "},
        {"1 mouse move 10 70000\n", "script.txt:1: "},
        {"1 mouse move 10 20 3\n", "script.txt:1: "},
        {"1 mouse down 10 20 0\n", "script.txt:1: "},
        {"1 mouse down 10 20 6\n", "script.txt:1: "},
        {"1 mouse up 10 20 right\n", "script.txt:1: "},
        {"1 mouse up 10 20 3 4\n", "script.txt:1: "},
        {"1 joy down 32\n", "script.txt:1: "},
        {"\n\n5 key down 1\n4 key up 1\n", "script.txt:4: "},
        {"1\n", "script.txt:1: "},
    };
    for (const Case& c : cases) {
        bool ok = true;
        testing::internal::CaptureStderr();
        std::vector<ScriptEvent> events = parse(c.text, ok);
        std::string message = testing::internal::GetCapturedStderr();
        // Each message must name the file and line, add text of its own, and end after exactly one
        // line.
        EXPECT_FALSE(ok) << c.text;
        EXPECT_EQ(message.substr(0, c.messageStart.size()), c.messageStart) << c.text;
        EXPECT_GT(message.size(), c.messageStart.size() + 1) << "says what is wrong: " << c.text;
        EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << c.text;
    }
}

TEST(InputScript, FormattedLinesReadBackTheSame)
{
    // The last entry differs from the fourth only in its button, 3. That button must show in the
    // text, while the default button is left out.
    const std::vector<ScriptEvent> events = {
        {0, Kind::KeyDown, 27, 0, 0},    {1, Kind::KeyUp, 322, 0, 0},
        {2, Kind::MouseMove, 0, 5, 6},   {2, Kind::MouseDown, 0, 7, 8},
        {3, Kind::MouseUp, 0, 639, 479}, {4, Kind::JoyDown, 15, 0, 0},
        {9, Kind::JoyUp, 15, 0, 0},      {9, Kind::MouseDown, 0, 7, 8, 3},
    };
    std::string text;
    for (const ScriptEvent& event : events) {
        text += formatScriptEvent(event) + "\n";
    }
    EXPECT_EQ(formatScriptEvent(events[0]), "0 key down 27");
    EXPECT_EQ(formatScriptEvent(events[3]), "2 mouse down 7 8");
    EXPECT_EQ(formatScriptEvent(events[5]), "4 joy down 15");
    EXPECT_EQ(formatScriptEvent(events[7]), "9 mouse down 7 8 3");
    bool ok = false;
    std::vector<ScriptEvent> readBack = parse(text, ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(readBack.size(), events.size());
    for (size_t index = 0; index < events.size(); ++index) {
        EXPECT_EQ(formatScriptEvent(readBack[index]), formatScriptEvent(events[index]));
    }
}
