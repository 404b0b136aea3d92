#pragma once

#include "objects/TemplateStore.h"

#include <string>
#include <vector>

class Level;

// Warnings a level designer wants before playing, one line each (no line
// feed), each naming the file and the cell or object. They do not stop a load;
// `runewald-tool check` writes them after the loader's own lines.

// A level that loaded: fileName as given below data/levels, globals the game's
// templates. Reads the file once more for what the loader keeps no trace of
// (the raw block keys, the row lengths, the names of files).
std::vector<std::string> lintLevel(const std::string& fileName, const Level& level,
                                   const TemplateMap& globals);

// game.xml in the working directory: images and sounds it names but that are
// missing.
std::vector<std::string> lintGameFile();
