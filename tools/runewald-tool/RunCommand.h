#pragma once

#include "ExitStatus.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct RunOptions {
    std::optional<uint64_t> frames;  // none: until the game ends
    std::string inputPath;
    std::optional<uint64_t> randomSeed;  // play generated from this seed instead of a script
    std::string tracePath;
    uint64_t traceEvery = 1;  // trace frames 0, N, 2N, ... and the last one
    std::string recordPath;
    std::optional<std::string> editorLevel;
    std::optional<uint32_t> startLevel;  // index into game.xml's level list
    std::map<uint64_t, std::vector<std::string>> shots;  // frame -> PNG files
    bool window = false;
    bool realtime = false;
    bool ignoreQuit = false;  // go on after the game asks to quit (long random runs)
    bool broadPhase = true;  // collision candidates from the grid (same play either way)
    bool fastPaths = true;   // images kept in SDL's fastest form (same pictures either way)
    bool help = false;
};

// False after a one-line message on stderr.
bool parseRunOptions(const std::vector<std::string>& arguments, RunOptions& options);
std::string runUsage();

// "runewald-tool run [options]": runs the real game headless (or in a window)
// from an input script, writing traces and screenshots. Returns the exit status.
int runCommand(const std::vector<std::string>& arguments);
