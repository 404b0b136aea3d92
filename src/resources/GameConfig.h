#pragma once

#include <string>
#include <vector>

class Fonts;
class GameMenu;
class PowerBar;
class TemplateStore;

// What the game configuration fills in. The cell sizes and the scale, the menu
// background and the fonts are program-wide and set directly.
struct ConfigTarget {
    std::vector<std::string>& levelFiles;
    TemplateStore& templates;
    GameMenu& menu;
    PowerBar& powerBar;
    Fonts& fonts;
};

// Reads the game configuration file (root element "game") in one pass. False,
// after a one-line message, when a required piece is missing or unusable; what
// was read before the failure stays in the target.
bool readGameConfig(const std::string& fileName, ConfigTarget& target);
