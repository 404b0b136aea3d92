#pragma once

#include <string>
#include <vector>

struct NewOptions {
    std::string level;   // file name below data/levels/
    int32_t width = 40;  // cells
    int32_t height = 15;
    std::string like;  // empty: the first level of game.xml
    bool help = false;
};

// False after a one-line message on stderr.
bool parseNewOptions(const std::vector<std::string>& arguments, NewOptions& options);
std::string newUsage();

// "runewald-tool new LEVEL": writes data/levels/LEVEL, a level to start from:
// a floor, the player near the left, the finish near the right, with the floor
// and finish blocks, background and music of another level. Never replaces a
// file. Returns the exit status.
int newCommand(const std::vector<std::string>& arguments);
