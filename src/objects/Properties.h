#pragma once

#include <string>
#include <string_view>
#include <vector>

// Property words in the order they were added; a word may occur more than once.
using PropertyList = std::vector<std::string>;

// A view, so that asking with a literal builds no string (play asks many times
// per object and sub-step).
bool hasProperty(const PropertyList& list, std::string_view word);
// Appends even when the word is present already.
void addProperty(PropertyList& list, const std::string& word);
// Removes the first equal entry only; a word added twice needs two removals.
void removeProperty(PropertyList& list, const std::string& word);
