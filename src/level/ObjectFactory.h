#pragma once

#include "objects/BaseObject.h"

#include <memory>
#include <string>
#include <string_view>

// The one table from class word to class. It lives with the level because it
// names the HUD's classes besides those of the objects.

// Where an object is being made: a template of the game configuration, a
// template of a level file, a level's "levelobject", or a spawn request.
enum class CreationPath { GlobalTemplate, LevelTemplate, LevelObject, Spawn };

// A new object of the class the word names, or null when that path does not
// accept the word (callers write their own message). Comparisons are exact.
std::unique_ptr<BaseObject> createObject(const std::string& classWord, CreationPath path);
bool isAcceptedClassWord(const std::string& classWord, CreationPath path);
// Whether a level object of this class reads a route from its element (and
// the editor draws one for it).
bool readsRoute(std::string_view classWord);
