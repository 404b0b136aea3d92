#pragma once

#include "Solver.h"

#include <string>
#include <vector>

struct CheckOptions {
    std::vector<std::string> levels;  // empty: every level game.xml lists
    bool strict = false;  // warnings fail the file
    bool solve = false;   // also search a way to each level's finish
    double solveSeconds = SolveLimits().seconds;  // of searching, per level
    bool help = false;
};

// False after a one-line message on stderr.
bool parseCheckOptions(const std::vector<std::string>& arguments, CheckOptions& options);
std::string checkUsage();

// "runewald-tool check [LEVEL...]": reads game.xml and the levels in the
// working directory as the game does, letting the game's own messages through
// to stderr, then the linter's warnings, and prints "<file>: ok" or
// "<file>: failed" per file on stdout. Returns the exit status.
int checkCommand(const std::vector<std::string>& arguments);
