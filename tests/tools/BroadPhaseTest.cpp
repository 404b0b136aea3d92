/*
 * Checks that switching the broad phase on or off leaves play unchanged. Each test runs the tool
 * twice on the same input, once per setting, and writes a JSON-lines trace each time. It then
 * requires the two trace files to be byte-for-byte equal. The inputs are a generated crowded level
 * driven by seeded random keys, and the two bundled replays.
 */
#include "CrowdedLevel.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string readFile(const std::string& path)
{
    // Binary mode keeps the bytes exactly as written, so the two traces are compared byte for byte
    // and not after any line-ending translation.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Keys pressed and released at random (seeded): walking both ways, jumping,
// climbing, casting and turning the ring, and now and then the skip key.
std::string randomScript(uint32_t seed, int frames)
{
    const int keys[] = {100, 97, 32, 119, 115, 46, 44};
    bool down[7] = {};
    uint32_t state = seed;
    std::string script;
    for (int frame = 0; frame < frames; frame += 3) {
        // A linear congruential step that wraps modulo 2^32, so the same seed always yields the
        // same script and both runs get identical input.
        state = state * 1664525u + 1013904223u;
        // The bits above the lowest eight pick one of the seven keys.
        int which = static_cast<int>((state >> 8) % 7);
        // Each event toggles the chosen key, so a key's next event is always the opposite of its
        // last one. With frames = 2000 and a step of 3 there are 667 events, at frames 0 to 1998.
        down[which] = !down[which];
        script += std::to_string(frame) + (down[which] ? " key down " : " key up ") +
                  std::to_string(keys[which]) + "\n";
    }
    return script;
}

// Runs the tool in directory with the broad phase on or off; the trace file.
std::string play(const std::string& directory, const std::vector<std::string>& options,
                 const char* broadPhase)
{
    // The setting is part of the file name, so the "on" and "off" runs in one directory do not
    // overwrite each other's trace.
    std::string trace = directory + "/trace-" + broadPhase + ".jsonl";
    std::vector<std::string> arguments = {"run", "--broad-phase", broadPhase, "--trace", trace};
    arguments.insert(arguments.end(), options.begin(), options.end());
    ProcessResult result = runProcess(RUNEWALD_TOOL_PATH, arguments, directory);
    // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
    // returning void.
    EXPECT_EQ(result.status, 0) << result.err;
    return trace;
}

TEST(BroadPhase, CrowdedLevelPlaysTheSameWithAndWithoutIt)
{
    ScratchDir scratch;
    ASSERT_TRUE(writeCrowdedGame(scratch.path(), 90, 5));
    const int frames = 2000;
    scratch.write("random.txt", randomScript(17, frames));
    std::vector<std::string> options = {"--start-level", "0", "--input", "random.txt",
                                        "--frames", std::to_string(frames)};
    std::string with = readFile(play(scratch.path(), options, "on"));
    std::string without = readFile(play(scratch.path(), options, "off"));
    ASSERT_FALSE(with.empty());
    // The crowd is in play and moving, so the comparison means something.
    EXPECT_NE(with.find("\"active\":91"), std::string::npos);
    EXPECT_NE(with.find("\"name\":\"badfruit\""), std::string::npos);
    EXPECT_TRUE(with == without) << "the traces differ";
}

TEST(BroadPhase, ReplaysPlayTheSameWithAndWithoutIt)
{
    ScratchDir scratch;
    const struct {
        const char* script;
        const char* level;
    } replays[] = {{"level1.txt", "0"}, {"level2.txt", "1"}};
    for (const auto& replay : replays) {
        std::vector<std::string> options = {
            "--start-level", replay.level, "--frames", "600", "--input",
            sourcePath(std::string("tests/replays/") + replay.script)};
        std::string directory = sourcePath("game");
        std::string with = scratch.path() + "/on.jsonl";
        std::string without = scratch.path() + "/off.jsonl";
        // This run passes no --broad-phase, so it compares the tool's default setting against
        // "off".
        std::vector<std::string> on = {"run", "--trace", with};
        std::vector<std::string> off = {"run", "--broad-phase", "off", "--trace", without};
        on.insert(on.end(), options.begin(), options.end());
        off.insert(off.end(), options.begin(), options.end());
        // The tool runs in the bundled game directory, but the traces go to scratch. They are
        // overwritten on the second replay, which is safe because each pair is read right after
        // both runs.
        ASSERT_EQ(runProcess(RUNEWALD_TOOL_PATH, on, directory).status, 0);
        ASSERT_EQ(runProcess(RUNEWALD_TOOL_PATH, off, directory).status, 0);
        std::string first = readFile(with);
        EXPECT_FALSE(first.empty());
        EXPECT_TRUE(first == readFile(without)) << replay.script;
    }
}

}  // namespace
