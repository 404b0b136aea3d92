/*
 * Keeps an object's property words as a plain list and gives each word the game knows one bit;
 * texts must stay in the enumeration's order, since a word's place there is both its lookup index
 * and its bit.
 */
#include "objects/Properties.h"

#include <algorithm>
#include <array>

namespace {

// In the order of the enumeration.
constexpr std::array<std::string_view, static_cast<size_t>(Property::count)> texts = {
    "bullet",       "climbable", "dead",         "dying",  "enemy",
    "fall",         "finish",    "Finished level", "givemagic", "heavy",
    "invulnerable", "killer",    "magic",        "moving block", "player",
    "rune",         "solid",     "spikes",       "I have been stepped on", "sticky",
    "stoppable",    "unstoppable", "water",
};

}  // namespace

bool hasProperty(const PropertyList& list, std::string_view word)
{
    return std::find(list.begin(), list.end(), word) != list.end();
}

void addProperty(PropertyList& list, const std::string& word)
{
    list.push_back(word);
}

void removeProperty(PropertyList& list, const std::string& word)
{
    auto found = std::find(list.begin(), list.end(), word);
    if (found != list.end())
        list.erase(found);
}

std::string_view propertyText(Property word)
{
    return texts[static_cast<size_t>(word)];
}

PropertyBits knownPropertyBit(std::string_view text)
{
    // A linear, case-sensitive search: "solid" at index 16 gives 1 << 16, "Solid" gives 0.
    for (size_t index = 0; index < texts.size(); ++index) {
        if (texts[index] == text)
            return propertyBit(static_cast<Property>(index));
    }
    return 0;
}
