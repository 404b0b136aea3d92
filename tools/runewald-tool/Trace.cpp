#include "Trace.h"

#include "core/Game.h"

#include <cstdio>

std::string jsonString(const std::string& text)
{
    std::string quoted = "\"";
    for (unsigned char character : text) {
        switch (character) {
        case '"':
            quoted += "\\\"";
            break;
        case '\\':
            quoted += "\\\\";
            break;
        case '\n':
            quoted += "\\n";
            break;
        case '\t':
            quoted += "\\t";
            break;
        default:
            if (character < 0x20) {
                char escape[8];
                snprintf(escape, sizeof escape, "\\u%04x", character);
                quoted += escape;
            } else {
                quoted += static_cast<char>(character);
            }
        }
    }
    return quoted + "\"";
}

TraceLine& TraceLine::add(const std::string& key, int64_t value)
{
    addRaw(key, std::to_string(value));
    return *this;
}

TraceLine& TraceLine::add(const std::string& key, const std::string& value)
{
    addRaw(key, jsonString(value));
    return *this;
}

TraceLine& TraceLine::add(const std::string& key, const char* value)
{
    addRaw(key, value ? jsonString(value) : std::string("null"));
    return *this;
}

TraceLine& TraceLine::addFlag(const std::string& key, bool value)
{
    addRaw(key, value ? "true" : "false");
    return *this;
}

std::string TraceLine::text() const
{
    return "{" + fields_ + "}";
}

void TraceLine::addRaw(const std::string& key, const std::string& json)
{
    if (!fields_.empty()) {
        fields_ += ",";
    }
    fields_ += jsonString(key) + ":" + json;
}

std::string traceLine(Game& game, uint64_t frame)
{
    TraceLine line;
    line.add("frame", static_cast<int64_t>(frame))
        .add("mode", gameModeName(game.mode()))
        .addFlag("quit", game.quitRequested() != 0)
        .addFlag("started", game.gameStarted() != 0);
    return line.text();
}
