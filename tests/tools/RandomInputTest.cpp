/*
 * Checks the random input script generator in three ways. The same seed and frame count always
 * give the same text, a longer run begins with a shorter one's events, and zero frames give no
 * events. A long script parses back through parseInputScript, and each key or joystick button is
 * pressed at most once before it is released. The tool, driven by the same random seed, writes
 * identical traces on two runs. Scripts are compared as text, one formatted event per line.
 */
#include "RandomInput.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>

namespace {

using Kind = ScriptEvent::Kind;

// Joins the formatted events one per line, so two scripts can be compared with plain string
// equality and the same text can be fed back to the parser.
std::string asText(const std::vector<ScriptEvent>& script)
{
    std::string text;
    for (const ScriptEvent& event : script)
        text += formatScriptEvent(event) + "\n";
    return text;
}

TEST(RandomInput, SameSeedSameScriptOtherSeedOtherScript)
{
    EXPECT_EQ(asText(randomScript(7, 3000)), asText(randomScript(7, 3000)));
    EXPECT_NE(asText(randomScript(7, 3000)), asText(randomScript(8, 3000)));
    // A longer run starts with the shorter one's events.
    std::string longer = asText(randomScript(7, 6000));
    std::string shorter = asText(randomScript(7, 3000));
    EXPECT_EQ(longer.substr(0, shorter.size()), shorter);
    EXPECT_TRUE(randomScript(7, 0).empty());
}

TEST(RandomInput, ScriptIsValidAndReleasesWhatItPresses)
{
    const uint64_t frames = 20000;
    std::vector<ScriptEvent> script = randomScript(12345, frames);
    // It reads back as a script: frames in order, codes, buttons and positions in range.
    std::istringstream in(asText(script));
    std::vector<ScriptEvent> reread;
    ASSERT_TRUE(parseInputScript(in, "random", reread));
    ASSERT_EQ(reread.size(), script.size());

    std::map<std::pair<int, int>, int> held;  // (device, code) -> presses minus releases
    std::set<Kind> kinds;
    for (const ScriptEvent& event : script) {
        ASSERT_LT(event.frame, frames);
        kinds.insert(event.kind);
        if (event.kind == Kind::KeyDown || event.kind == Kind::JoyDown)
            ++held[{event.kind == Kind::KeyDown ? 0 : 1, event.code}];
        if (event.kind == Kind::KeyUp || event.kind == Kind::JoyUp)
            --held[{event.kind == Kind::KeyUp ? 0 : 1, event.code}];
        // Every held entry is checked after each event, so a second press without a release (count
        // 2) or a release with nothing held (count -1) fails at the very event that caused it.
        for (const auto& [key, count] : held)
            ASSERT_TRUE(count == 0 || count == 1) << formatScriptEvent(event);
    }
    // Every kind of event shows up in a run this long, escape among the keys.
    EXPECT_EQ(kinds.size(), 7u);
    // count() only shows that the pair entered the map, meaning escape was pressed or released at
    // least once; joystick button 9 is checked the same way.
    EXPECT_EQ(held.count({0, SDLK_ESCAPE}), 1u);
    EXPECT_EQ(held.count({1, 9}), 1u);  // Select
}

TEST(RandomInput, RunsThroughTheGameTheSameEveryTime)
{
    ScratchDir scratch;
    std::string traces[2];
    // Each pass runs the tool in the game source directory with seed 99 for 400 frames and
    // overwrites the same trace path, so both passes read a fresh file.
    for (std::string& trace : traces) {
        std::string path = scratch.path() + "/trace.jsonl";
        ProcessResult result =
            runProcess(RUNEWALD_TOOL_PATH,
                       {"run", "--start-level", "0", "--random-input", "99", "--frames", "400",
                        "--trace", path},
                       sourcePath("game"));
        ASSERT_EQ(result.status, 0) << result.err;
        std::ifstream in(path);
        std::stringstream content;
        content << in.rdbuf();
        trace = content.str();
    }
    // Without this check, two empty traces would still compare equal.
    EXPECT_FALSE(traces[0].empty());
    EXPECT_EQ(traces[0], traces[1]);
}

}  // namespace
