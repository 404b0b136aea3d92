#include "Trace.h"

#include "core/Game.h"
#include "editor/LevelEditor.h"
#include "level/Level.h"
#include "objects/PlayerObject.h"
#include "objects/RuneObject.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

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

namespace {

// Significant digits and the power of ten of the first: digits d1 d2 d3 ... and
// exponent e stand for d1.d2d3... x 10^e.
struct Decimal {
    std::string digits;
    int exponent = 0;
};

Decimal decimalOf(double magnitude, int precision)
{
    char text[40];
    snprintf(text, sizeof text, "%.*e", precision, magnitude);
    Decimal decimal;
    const char* cursor = text;
    for (; *cursor && *cursor != 'e'; ++cursor) {
        if (*cursor >= '0' && *cursor <= '9') {
            decimal.digits += *cursor;
        }
    }
    decimal.exponent = *cursor == 'e' ? std::atoi(cursor + 1) : 0;
    return decimal;
}

bool readsBackAs(const Decimal& decimal, double magnitude)
{
    std::string text = decimal.digits.substr(0, 1) + "." + decimal.digits.substr(1) + "e" +
                       std::to_string(decimal.exponent);
    return std::strtod(text.c_str(), nullptr) == magnitude;
}

// The decimal one unit of the last digit up or down, of as many digits.
Decimal nextDecimal(Decimal decimal, bool up)
{
    std::string& digits = decimal.digits;
    size_t place = digits.size();
    while (place > 0) {
        --place;
        if (up ? digits[place] < '9' : digits[place] > '0') {
            digits[place] = static_cast<char>(digits[place] + (up ? 1 : -1));
            break;
        }
        digits[place] = up ? '0' : '9';
        if (place == 0) {
            // 9.99 up is 1.00 of the next power; nothing below 0.00 is asked for.
            digits.insert(digits.begin(), '1');
            digits.pop_back();
            ++decimal.exponent;
        }
    }
    if (digits[0] == '0' && digits.size() > 1) {
        digits.erase(digits.begin());
        digits += '9';
        --decimal.exponent;
    }
    return decimal;
}

}  // namespace

std::string jsonNumber(double value)
{
    if (!std::isfinite(value)) {
        return "null";
    }
    // The fewest significant digits that read back as the same double; of those,
    // the nearest to the value. The correctly rounded digits are the nearest, but
    // where a double's neighbours lie unevenly they may miss while one unit of
    // the last digit up or down still reads back.
    bool negative = std::signbit(value);
    double magnitude = std::fabs(value);
    Decimal decimal;
    for (int precision = 0; precision <= 16; ++precision) {
        decimal = decimalOf(magnitude, precision);
        if (readsBackAs(decimal, magnitude) || magnitude == 0) {
            break;
        }
        Decimal up = nextDecimal(decimal, true);
        Decimal down = nextDecimal(decimal, false);
        if (readsBackAs(up, magnitude)) {
            decimal = up;
            break;
        }
        if (readsBackAs(down, magnitude)) {
            decimal = down;
            break;
        }
    }
    const std::string& digits = decimal.digits;
    int exponent = decimal.exponent;
    // Laid out as std::to_chars does (which not every C++ library has for
    // doubles): plain or scientific, whichever is shorter, plain on a tie, with a
    // '.' whatever the C locale says.
    std::string scientific = digits.substr(0, 1);
    if (digits.size() > 1) {
        scientific += "." + digits.substr(1);
    }
    std::string power = std::to_string(exponent < 0 ? -exponent : exponent);
    scientific += std::string(exponent < 0 ? "e-" : "e+") + (power.size() < 2 ? "0" : "") + power;
    std::string plain;
    int count = static_cast<int>(digits.size());
    if (exponent >= count - 1) {
        // A whole number is written with all its digits, the exact value.
        char whole[400];
        snprintf(whole, sizeof whole, "%.0f", magnitude);
        plain = whole;
    } else if (exponent >= 0) {
        plain = digits.substr(0, static_cast<size_t>(exponent) + 1) + "." +
                digits.substr(static_cast<size_t>(exponent) + 1);
    } else {
        plain = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    }
    std::string sign = negative ? "-" : "";
    return sign + (scientific.size() < plain.size() ? scientific : plain);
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

TraceLine& TraceLine::addDouble(const std::string& key, double value)
{
    addRaw(key, jsonNumber(value));
    return *this;
}

TraceLine& TraceLine::addIntegers(const std::string& key, const std::vector<int64_t>& values)
{
    std::string json;
    for (int64_t value : values) {
        json += (json.empty() ? "" : ",") + std::to_string(value);
    }
    addRaw(key, "[" + json + "]");
    return *this;
}

TraceLine& TraceLine::addStrings(const std::string& key, const std::vector<std::string>& values)
{
    std::string json;
    for (const std::string& value : values) {
        json += (json.empty() ? "" : ",") + jsonString(value);
    }
    addRaw(key, "[" + json + "]");
    return *this;
}

TraceLine& TraceLine::addObject(const std::string& key, const TraceLine& value)
{
    addRaw(key, value.text());
    return *this;
}

TraceLine& TraceLine::addNull(const std::string& key)
{
    addRaw(key, "null");
    return *this;
}

std::string TraceLine::text() const
{
    return "{" + fields_ + "}";
}

TraceLine& TraceLine::addRaw(const std::string& key, const std::string& json)
{
    if (!fields_.empty()) {
        fields_ += ",";
    }
    fields_ += jsonString(key) + ":" + json;
    return *this;
}

namespace {

// [[x, y], ...] of the runes shown in the ring, in order.
std::string runePositions(const PlayerObject& player)
{
    std::string json;
    for (const RuneObject* rune : player.magic().activeRunes()) {
        json += json.empty() ? "[" : ",[";
        json += jsonNumber(rune->x()) + "," + jsonNumber(rune->y()) + "]";
    }
    return "[" + json + "]";
}

TraceLine playerFields(const PlayerObject& player)
{
    TraceLine fields;
    fields.addDouble("x", player.x())
        .addDouble("y", player.y())
        .addDouble("vx", player.vx())
        .addDouble("vy", player.vy())
        .addStrings("properties", player.properties())
        .add("lives", int64_t{player.lives()})
        .addDouble("mana", player.magic().mana())
        .add("animation", player.animations().currentName())
        .addRaw("runes", runePositions(player));
    return fields;
}

// Every object in play, in the order of the level's active list.
std::string inPlayFields(const Level& level)
{
    std::string json;
    for (const BaseObject* object : level.activeObjects()) {
        TraceLine fields;
        fields.add("class", object->className())
            .add("name", object->name())
            .addDouble("x", object->x())
            .addDouble("y", object->y())
            .addDouble("vx", object->vx())
            .addDouble("vy", object->vy())
            .addStrings("properties", object->properties())
            .add("animation", object->animations().currentName());
        json += (json.empty() ? "" : ",") + fields.text();
    }
    return "[" + json + "]";
}

// The key bindings in every frame; in the menus also the current page as shown:
// its name, the selected index, the labels with their escapes filled in and
// whether a rebinding waits for its key.
void addMenuFields(TraceLine& line, Game& game)
{
    if (game.mode() == GameMode::Menu) {
        TraceLine menu;
        const MenuPage* page = game.menu().currentPage();
        if (page) {
            std::vector<std::string> labels;
            for (const auto& item : page->items()) {
                labels.push_back(item->shownLabel());
            }
            menu.add("page", page->name())
                .add("selected", int64_t{page->selected()})
                .addStrings("items", labels);
        } else {
            menu.addNull("page").add("selected", int64_t{0}).addStrings("items", {});
        }
        menu.addFlag("pending", game.menu().pendingKey() != nullptr);
        line.addObject("menu", menu);
    }
    TraceLine bindings;
    for (const auto& binding : game.keyBindings()) {
        bindings.add(binding.first, int64_t{binding.second});
    }
    line.addObject("bindings", bindings);
}

// In the editor: the pointer in screen pixels and world units, the template
// chosen in the panel (null: erase), the camera, the number of objects, the
// steps that can be undone and redone, whether there are unsaved changes, and
// the selected object's place in the level's list.
void addEditorFields(const Game& game, TraceLine& line)
{
    if (game.mode() != GameMode::Editor) {
        return;
    }
    const LevelEditor& editor = game.editor();
    const BaseObject* chosen = editor.menu().chosen();
    TraceLine fields;
    fields.addIntegers("cursor", {editor.cursorX(), editor.cursorY()})
        .addIntegers("world", {editor.worldX(), editor.worldY()})
        .add("chosen", chosen ? chosen->name().c_str() : nullptr)
        .addIntegers("camera", {editor.cameraX(), editor.cameraY()})
        .add("objects", static_cast<int64_t>(editor.objects().size()))
        .add("undo", static_cast<int64_t>(editor.undoCount()))
        .add("redo", static_cast<int64_t>(editor.redoCount()))
        .addFlag("unsaved", editor.unsaved());
    if (std::optional<size_t> selected = editor.selectedIndex())
        fields.add("selected", static_cast<int64_t>(*selected));
    else
        fields.addNull("selected");
    line.addObject("editor", fields);
}

}  // namespace

std::string traceLine(Game& game, uint64_t frame)
{
    TraceLine line;
    line.add("frame", static_cast<int64_t>(frame))
        .add("mode", gameModeName(game.mode()))
        .addFlag("quit", game.quitRequested() != 0)
        .addFlag("started", game.gameStarted() != 0);
    addMenuFields(line, game);
    addEditorFields(game, line);
    const Level* level = game.level();
    if (!level) {
        line.addNull("level").addNull("camera").addNull("player").add("objects", int64_t{0})
            .add("active", int64_t{0}).addRaw("inplay", "[]");
    } else {
        line.add("level", int64_t{game.levelIndex()})
            .addIntegers("camera", {level->cameraX(), level->cameraY()});
        if (level->player()) {
            line.addObject("player", playerFields(*level->player()));
        } else {
            line.addNull("player");
        }
        line.add("objects", static_cast<int64_t>(level->objects().size()))
            .add("active", static_cast<int64_t>(level->activeObjects().size()))
            .addRaw("inplay", inPlayFields(*level));
    }
    // The effects heard in this frame, by action name (the observer forgets
    // the last frame's before each frame).
    line.addStrings("sounds", game.sound().played());
    return line.text();
}
