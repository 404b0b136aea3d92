#pragma once

#include "Solver.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct SolveOptions {
    std::string level;    // below data/levels
    std::string outPath;  // empty: standard output
    double seconds = SolveLimits().seconds;
    bool help = false;
};

// The value of --seconds: a whole number of seconds, one to a day. False after
// a one-line message on stderr, naming command.
constexpr uint64_t maximumSearchSeconds = 86400;
bool parseSearchSeconds(const char* command, const std::string& value, double& seconds);

// False after a one-line message on stderr.
bool parseSolveOptions(const std::vector<std::string>& arguments, SolveOptions& options);
std::string solveUsage();

// The input script of a way the solver found: a comment header naming the
// level, the frames to the finish and the command that replays it up to the
// frame in which the game moves on (with the level's index in game.xml's list,
// or -1 when it is not listed), then key
// events at the frames where the held actions change (the keys of bindings;
// joystick buttons for actions without a key). Every key goes up at the frame
// in which the game moves on.
std::string solutionScript(const std::string& level, int levelIndex, const std::string& scriptName,
                           const std::vector<HeldActions>& frames,
                           const std::map<std::string, int32_t>& bindings);

// "runewald-tool solve LEVEL [--out SCRIPT] [--seconds N]": searches the inputs
// that finish the level without losing a life and writes them as an input
// script. 0: found; 1: no way found in the time; 2: the level cannot be read
// or the command line is wrong.
int solveCommand(const std::vector<std::string>& arguments);
