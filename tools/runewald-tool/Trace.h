#pragma once

#include <cstdint>
#include <string>

class Game;

// One JSON object on one line, fields in the order they were added.
class TraceLine {
public:
    TraceLine& add(const std::string& key, int64_t value);
    TraceLine& add(const std::string& key, const std::string& value);
    TraceLine& add(const std::string& key, const char* value);
    TraceLine& addFlag(const std::string& key, bool value);
    // "{...}" without a line feed.
    std::string text() const;

private:
    void addRaw(const std::string& key, const std::string& json);

    std::string fields_;
};

// A JSON string literal with the quotes.
std::string jsonString(const std::string& text);

// The trace line of the game after frame ran: frame, mode, quit and game flags.
std::string traceLine(Game& game, uint64_t frame);
