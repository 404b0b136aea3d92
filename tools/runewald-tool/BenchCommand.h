#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct BenchOptions {
    uint64_t frames = 600;       // frames played on each level of game.xml
    std::map<uint32_t, std::string> replays;  // level index -> input script
    uint64_t crowd = 2000;       // objects of each generated crowded level
    uint64_t crowdFrames = 10;
    uint64_t loadBytes = 1000000;  // size of the generated level that is loaded
    uint64_t loadRepeat = 5;
    bool loadingOnly = false;  // skip the bundled levels and the crowd
    bool snapshotsOnly = false;  // only the snapshots of the bundled levels
    std::string callgrindOut;  // valgrind's --callgrind-out-file, when given
    std::string countFile;     // the armcount plugin's out=FILE: the handheld's figures
    std::string workDirectory;  // for generated files; empty: a temporary one
    bool help = false;
};

// False after a one-line message on stderr.
bool parseBenchOptions(const std::vector<std::string>& arguments, BenchOptions& options);
std::string benchUsage();

// "runewald-tool bench [options]": measures play, drawing and loading against
// what the libraries alone cost, one line per figure
//   NAME: VALUE UNIT, floor FLOOR UNIT, ratio R
// Returns the exit status.
int benchCommand(const std::vector<std::string>& arguments);
