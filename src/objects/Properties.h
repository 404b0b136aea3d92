#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Property words in the order they were added; a word may occur more than once.
using PropertyList = std::vector<std::string>;

// A view, so that asking with a literal builds no string.
bool hasProperty(const PropertyList& list, std::string_view word);
// Appends even when the word is present already.
void addProperty(PropertyList& list, const std::string& word);
// Removes the first equal entry only; a word added twice needs two removals.
void removeProperty(PropertyList& list, const std::string& word);

// The words the game itself asks about. Play asks many times per object and
// sub-step, so objects keep one bit per known word beside their list.
enum class Property : uint8_t {
    bullet,
    climbable,
    dead,
    dying,
    enemy,
    fall,
    finish,
    finishedLevel,  // "Finished level"
    givemagic,
    heavy,
    invulnerable,
    killer,
    magic,
    movingBlock,  // "moving block"
    player,
    rune,
    solid,
    spikes,
    steppedOn,  // "I have been stepped on"
    sticky,
    stoppable,
    unstoppable,
    water,
    count
};

// One bit per known word.
using PropertyBits = uint32_t;
static_assert(static_cast<unsigned>(Property::count) <= 32, "one bit per known word");

constexpr PropertyBits propertyBit(Property word)
{
    return PropertyBits{1} << static_cast<unsigned>(word);
}

// The text of a known word.
std::string_view propertyText(Property word);
// The bit of the known word a text is, or 0 for any other text.
PropertyBits knownPropertyBit(std::string_view text);
