#pragma once

#include "objects/TemplateStore.h"

#include <cstddef>
#include <cstdint>
#include <string>

class Level;

namespace fuzzing {

// Makes a scratch working directory that looks like the game's (its images and
// sounds are the bundled ones, its game.xml a copy of the bundled one, its
// levels directory empty), starts SDL's dummy video and audio, and enters it.
// Ends the process with a message when that fails: nothing can be fuzzed then.
void enterScratchGame();

// The templates of the bundled game.xml, read once.
const TemplateStore& bundledTemplates();

// Writes the bytes to a file of the scratch directory.
void writeFile(const std::string& relativePath, const uint8_t* data, size_t size);
void writeFile(const std::string& relativePath, const std::string& text);

// The level saved as the editor should: layout, the level's own templates (those
// named like a global one too), its objects.
std::string savedForm(const Level& level, const TemplateStore& globals);

}  // namespace fuzzing
