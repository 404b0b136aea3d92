#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct RenderOptions {
    std::string level;   // file name below data/levels
    std::string output;  // PNG path
    uint32_t shrink = 1;  // both sides of the picture are divided by this
    bool help = false;
};

// False after a one-line message on stderr.
bool parseRenderOptions(const std::vector<std::string>& arguments, RenderOptions& options);
std::string renderUsage();

// "runewald-tool render LEVEL --out FILE.png [--scale N]": draws the whole level
// as one picture, as the game draws it through a camera that sees everything:
// background, tile layer 0, every object at its start with its "default"
// animation, tile layer 1, and each route as a line from its object's start.
// Returns the exit status.
int renderCommand(const std::vector<std::string>& arguments);
