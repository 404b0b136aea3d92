#pragma once

#include <string>
#include <vector>

// Property words in the order they were added; a word may occur more than once.
using PropertyList = std::vector<std::string>;

bool hasProperty(const PropertyList& list, const std::string& word);
// Appends even when the word is present already.
void addProperty(PropertyList& list, const std::string& word);
// Removes the first equal entry only; a word added twice needs two removals.
void removeProperty(PropertyList& list, const std::string& word);
