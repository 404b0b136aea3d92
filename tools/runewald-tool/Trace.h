#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Game;

// One JSON object on one line, fields in the order they were added.
class TraceLine {
public:
    TraceLine& add(const std::string& key, int64_t value);
    TraceLine& add(const std::string& key, const std::string& value);
    // null for a null pointer.
    TraceLine& add(const std::string& key, const char* value);
    TraceLine& addFlag(const std::string& key, bool value);
    // Round-trip exact and locale-independent; null for NaN and infinities,
    // which JSON cannot hold.
    TraceLine& addDouble(const std::string& key, double value);
    TraceLine& addIntegers(const std::string& key, const std::vector<int64_t>& values);
    TraceLine& addStrings(const std::string& key, const std::vector<std::string>& values);
    // A nested object.
    TraceLine& addObject(const std::string& key, const TraceLine& value);
    TraceLine& addNull(const std::string& key);
    // A value that is JSON text already (an array of objects, for example).
    TraceLine& addRaw(const std::string& key, const std::string& json);
    // "{...}" without a line feed.
    std::string text() const;

private:
    std::string fields_;
};

// A JSON string literal with the quotes.
std::string jsonString(const std::string& text);
// A JSON number that reads back as exactly value; "null" when it is not finite.
std::string jsonNumber(double value);

// The trace line of the game after frame ran: frame, mode, quit and game flags,
// in the editor its pointer, chosen template and camera ("editor"), then the
// current level: its index, camera (world units), player (with mana, animation
// and rune positions), the counts of its objects and of those in play, and
// every object in play; last the action names of the sound effects played in
// this frame ("sounds").
std::string traceLine(Game& game, uint64_t frame);
