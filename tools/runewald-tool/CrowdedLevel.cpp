/*
 * Writes generated test games as XML text, built by concatenation and snprintf. writeCrowdedGame
 * creates the directories, one 16 by 16 picture, game.xml with the shared templates, and two
 * crowded levels. writeLargeLevel adds a much bigger level for loading benchmarks into the same
 * data/levels directory, so it needs writeCrowdedGame to have run first. Every random choice comes
 * from Numbers seeded by the caller, so one seed always yields the same files; each generator
 * draws in a fixed order, and moving or adding a draw changes every later object.
 */
#include "CrowdedLevel.h"

#include "core/platform/PngWriter.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <vector>

namespace {

// With floorSpacing 5, the 46 rows give floors at rows 5, 10 … 45, nine in all; columns 0 and 79
// are walls.
constexpr int columns = 80;
constexpr int rows = 46;
constexpr int floorSpacing = 5;  // a floor every fifth row, from row 5
constexpr int cell = 32;         // world units

// A small deterministic generator (the same numbers on every machine).
class Numbers {
public:
    // Multiplying spreads neighbouring small seeds apart, and the +1 keeps seed 0 from starting at
    // state 0.
    explicit Numbers(uint32_t seed) : state_(seed * 2654435761u + 1u) {}
    uint32_t next()
    {
        state_ = state_ * 1664525u + 1013904223u;
        // The low bits of a power-of-two modulus congruential generator repeat with short periods,
        // so only the upper 24 bits are handed out.
        return state_ >> 8;
    }
    // limit must be positive (0 divides by zero); below(3) yields 0, 1 or 2, with a slight bias
    // toward low values when limit does not divide 2^24.
    int below(int limit) { return static_cast<int>(next() % static_cast<uint32_t>(limit)); }

private:
    uint32_t state_;
};

std::string animation(const char* name)
{
    return std::string("<animation name=\"") + name + "\"><frame>box.png</frame></animation>";
}

// Every animation shows box.png as its only frame; extra is pasted after the animations, just
// before the closing tag.
std::string templateXml(const char* cls, const char* name, const char* box,
                        const std::vector<const char*>& properties,
                        const std::vector<const char*>& animations, const char* extra = "")
{
    std::string text = std::string("<template class=\"") + cls + "\"><name>" + name +
                       "</name><boundary " + box + "/>";
    for (const char* word : properties)
        text += std::string("<property>") + word + "</property>";
    for (const char* name : animations)
        text += animation(name);
    return text + extra + "</template>\n";
}

std::string gameXml()
{
    // Both generated levels are listed here; the templates below are the ones their levelobjects
    // name, except those each level declares itself.
    std::string text = "<game><blocksize>32</blocksize><tilesize>32</tilesize>"
                       "<level>crowded.xml</level><level>floors.xml</level>\n";
    text += templateXml("RuneObject", "rune", "x1=\"16\" y1=\"16\"", {"rune"},
                        {"default", "killer"});
    text += templateXml("Player", "player", "x0=\"4\" y0=\"2\" x1=\"22\" y1=\"40\"",
                        {"solid", "heavy", "player", "stoppable", "magic"},
                        {"default", "climbing", "attack_left", "attack_right", "left", "right",
                         "standing_left", "standing_right", "standing_attack_left",
                         "standing_attack_right", "jump_left", "jump_right", "dying"},
                        "<magic><rune>rune</rune><rune>rune</rune><rune>rune</rune></magic>");
    text += templateXml("EnemyGroundObject", "walker", "x0=\"2\" y0=\"4\" x1=\"26\" y1=\"28\"",
                        {"solid", "heavy", "enemy"}, {"default", "left", "right", "dying"});
    text += templateXml("MovingGroundObject", "mover", "x1=\"24\" y1=\"24\"",
                        {"solid", "heavy"}, {"default"});
    text += templateXml("ManaJar", "manajar", "x1=\"16\" y1=\"20\"", {"givemagic"}, {"default"});
    text += templateXml("FallingBlock", "fallingblock", "x1=\"32\" y1=\"32\"", {"solid"},
                        {"default"});
    text += templateXml("MovingFlyingObject", "platform", "x1=\"64\" y1=\"16\"",
                        {"solid", "unstoppable", "sticky", "moving block"}, {"default"});
    text += templateXml("PowerBar", "manabar", "x1=\"100\" y1=\"16\"", {}, {"default"});
    text += "<hud><powerbar>manabar</powerbar></hud></game>\n";
    return text;
}

std::string route(Numbers& numbers, bool vertical)
{
    // Speed 1 to 3 and 20 to 79 ticks; both points share them with opposite directions, so each
    // leg undoes the other.
    int speed = 1 + numbers.below(3);
    int ticks = 20 + numbers.below(60);
    int there = vertical ? 90 : 0;
    int back = vertical ? 270 : 180;
    char text[256];
    snprintf(text, sizeof text,
             "<route><point speed=\"%d\" direction=\"%d\" ticks=\"%d\"/>"
             "<point speed=\"%d\" direction=\"%d\" ticks=\"%d\"/></route>",
             speed, there, ticks, speed, back, ticks);
    return text;
}

std::string levelXml(int objects, uint32_t seed)
{
    std::string layout;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            bool wall = column == 0 || column == columns - 1;
            bool floor = row > 0 && row % floorSpacing == 0;
            layout += wall || floor ? '#' : '.';
        }
        if (row + 1 < rows)
            layout += '\n';
    }
    std::string text = "<level><layout>" + layout + "</layout>\n";
    text += templateXml("BlockObject", "earth", "x1=\"32\" y1=\"32\"", {"solid"}, {"default"},
                        "<blockkey>#</blockkey><layer>0</layer>");
    text += templateXml("ThrowerObject", "thrower", "x0=\"3\" y0=\"2\" x1=\"23\" y1=\"36\"",
                        {"solid", "heavy", "enemy"}, {"default", "left", "right"});
    text += templateXml("BulletObject", "badfruit", "x1=\"12\" y1=\"12\"", {"heavy", "bullet"},
                        {"default"});
    // 46 / 5 - 1 = 8: objects go on the floors of rows 5 to 40, none on the bottom floor at row
    // 45.
    const int floors = rows / floorSpacing - 1;
    // The player stands on the middle floor, in the middle.
    int middleFloor = (floors / 2 + 1) * floorSpacing * cell;
    char line[512];
    // middleFloor is (8/2 + 1) * 5 * 32 = 800; y = 759 with the player's boundary reaching y1 40
    // puts its bottom at 799, one unit above the floor.
    snprintf(line, sizeof line, "<levelobject type=\"player\" x=\"%d\" y=\"%d\"/>\n",
             columns / 2 * cell, middleFloor - 41);
    text += line;
    Numbers numbers(seed);
    for (int i = 0; i < objects; ++i) {
        // Objects take floors in turn: i = 0 on row 5, i = 7 on row 40, i = 8 back on row 5.
        int floorTop = (i % floors + 1) * floorSpacing * cell;
        // Column 2 to 76 plus 0 to 31 units, so x runs from 64 to 2463, clear of the wall at
        // column 79.
        int x = (2 + numbers.below(columns - 5)) * cell + numbers.below(cell);
        // Out of ten: 4 walkers, 2 jars, and one each of falling block, platform, thrower and
        // mover.
        int kind = numbers.below(10);
        const char* type = "walker";
        int height = 28;
        std::string body;
        if (kind < 4) {
            body = route(numbers, false);
        } else if (kind < 6) {
            type = "manajar";
            // A jar is 20 to 59 units tall here while its boundary is 20, so most jars start above
            // their floor.
            height = 20 + numbers.below(40);
        } else if (kind < 7) {
            type = "fallingblock";
            height = 32;
        } else if (kind < 8) {
            type = "platform";
            height = 40 + numbers.below(60);
            body = route(numbers, numbers.below(2) == 0);
        } else if (kind < 9) {
            type = "thrower";
            height = 36;
        } else {
            type = "mover";
            height = 24;
            body = route(numbers, false);
        }
        // The object's bottom, at y + height, lands one unit above floorTop, as with the player.
        int y = floorTop - height - 1;
        if (body.empty()) {
            snprintf(line, sizeof line, "<levelobject type=\"%s\" x=\"%d\" y=\"%d\"/>\n", type, x,
                     y);
            text += line;
        } else {
            snprintf(line, sizeof line, "<levelobject type=\"%s\" x=\"%d\" y=\"%d\">", type, x, y);
            text += line + body + "</levelobject>\n";
        }
    }
    return text + "</level>\n";
}

// Walkers alone on long floors every second row of a 92 by 92 grid, spread
// evenly along them and walking to and fro, so that nearly every probe meets
// the floor's cells and few meet another walker. The player stands alone on
// a floor with room above it, placed so that the camera, following it, keeps
// the whole grid in play.
std::string floorsLevelXml(int walkers, uint32_t seed)
{
    constexpr int size = 92;        // columns and rows
    constexpr int playerFloor = 56;  // its row; the floor above is left out
    constexpr int walkerHeight = 28;
    std::string layout;
    for (int row = 0; row < size; ++row) {
        for (int column = 0; column < size; ++column) {
            bool wall = column == 0 || column == size - 1;
            // Row 54 (playerFloor - 2) is left open so the player has room above its floor.
            bool floor = row > 0 && row % 2 == 0 && row != playerFloor - 2;
            layout += wall || floor ? '#' : '.';
        }
        if (row + 1 < size)
            layout += '\n';
    }
    std::string text = "<level><layout>" + layout + "</layout>\n";
    text += templateXml("BlockObject", "earth", "x1=\"32\" y1=\"32\"", {"solid"}, {"default"},
                        "<blockkey>#</blockkey><layer>0</layer>");
    char line[512];
    snprintf(line, sizeof line, "<levelobject type=\"player\" x=\"%d\" y=\"%d\"/>\n",
             playerFloor * cell, playerFloor * cell - 41);
    text += line;
    std::vector<int> floors;
    for (int row = 2; row < size; row += 2) {
        // Rows 2 to 90 give 45 even rows; without the player's row 56 and the open row 54, 43
        // floors take walkers.
        if (row != playerFloor && row != playerFloor - 2)
            floors.push_back(row);
    }
    const int count = static_cast<int>(floors.size());
    // Each walker's share of its floor, in world units.
    const int perFloor = std::max(1, (walkers + count - 1) / count);
    const int share = std::max(1, (size - 4) * cell / perFloor);
    Numbers numbers(seed);
    for (int i = 0; i < walkers; ++i) {
        // Walker i takes slot i / 43 on floor i % 43, with a jitter of up to share - 25 units; for
        // i = 1999, x = 64 + 46 * 59 + at most 34 = 2812, below the wall at 2912.
        int x = 2 * cell + i / count * share + numbers.below(std::max(1, share - 24));
        snprintf(line, sizeof line, "<levelobject type=\"walker\" x=\"%d\" y=\"%d\">", x,
                 floors[i % count] * cell - walkerHeight - 1);
        text += line + route(numbers, false) + "</levelobject>\n";
    }
    return text + "</level>\n";
}

bool writeText(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    // Checked after close so that a failed final flush is reported too.
    if (!out) {
        fprintf(stderr, "cannot write '%s'\n", path.c_str());
        return false;
    }
    return true;
}

// Level templates of the large level: blocks for the layout's characters and
// walkers and platforms of a few shapes, each with a set of animations.
std::string largeTemplates()
{
    std::string text;
    // Eighteen keys, one block template each; writeLargeLevel indexes the same string with
    // below(18), so both must list the same characters.
    const char keys[] = "#=%K+*$@ABCDEFGHIJ";
    for (int i = 0; keys[i] != '\0'; ++i) {
        std::string name = std::string("block") + std::to_string(i);
        std::string extra = std::string("<blockkey>") + keys[i] + "</blockkey><layer>" +
                            std::to_string(i % 2) + "</layer>";
        text += templateXml("BlockObject", name.c_str(), "x1=\"32\" y1=\"32\"",
                            {i % 3 == 0 ? "climbable" : "solid"}, {"default"}, extra.c_str());
    }
    for (int i = 0; i < 24; ++i) {
        std::string name = std::string("walker") + std::to_string(i);
        // Walker i spans x0 of 1 to 4 up to x1 = 20 + i; lift i is 48 + 4 i wide, giving 24
        // distinct shapes of each.
        std::string box = "x0=\"" + std::to_string(1 + i % 4) + "\" y0=\"2\" x1=\"" +
                          std::to_string(20 + i) + "\" y1=\"28\"";
        text += templateXml("EnemyGroundObject", name.c_str(), box.c_str(),
                            {"solid", "heavy", "enemy"}, {"default", "left", "right", "dying"});
        name = std::string("lift") + std::to_string(i);
        box = "x1=\"" + std::to_string(48 + 4 * i) + "\" y1=\"16\"";
        text += templateXml("MovingFlyingObject", name.c_str(), box.c_str(),
                            {"solid", "unstoppable", "sticky", "moving block"}, {"default"});
    }
    return text;
}

}  // namespace

bool writeLargeLevel(const std::string& directory, size_t bytes, uint32_t seed)
{
    constexpr int largeColumns = 600;
    constexpr int largeRows = 90;
    Numbers numbers(seed);
    std::string text = "<?xml version=\"1.0\"?>\n<level>\n<layout>\n";
    for (int row = 0; row < largeRows; ++row) {
        for (int column = 0; column < largeColumns; ++column) {
            char key = '.';
            // The bottom row is all blocks; rows 5, 11 … 83 have a block in about three cells out
            // of four.
            if (row == largeRows - 1 || (row % 6 == 5 && numbers.below(4) != 0))
                key = "#=%K+*$@ABCDEFGHIJ"[numbers.below(18)];
            text += key;
        }
        text += '\n';
    }
    text += "</layout>\n<background>box.png</background>\n<music>none.ogg</music>\n";
    text += largeTemplates();
    char line[512];
    snprintf(line, sizeof line, "<levelobject type=\"player\" x=\"%d\" y=\"%d\"/>\n", 64,
             (largeRows - 1) * cell - 41);
    text += line;
    const char* const end = "</level>\n";
    // Objects are added until the text comes within 532 bytes of the target; a target smaller than
    // the layout and templates gives a level with the player alone.
    while (text.size() + sizeof line + 20 < bytes) {
        bool lift = numbers.below(3) == 0;
        std::string type = std::string(lift ? "lift" : "walker") +
                           std::to_string(numbers.below(24));
        int x = numbers.below(largeColumns * cell);
        // 90 / 6 - 1 = 14, so y = k * 192 - 40 for k from 1 to 14.
        int y = (1 + numbers.below(largeRows / 6 - 1)) * 6 * cell - 40;
        // y and each point's speed carry a fractional part, and directions take any whole degree
        // from 0 to 359.
        snprintf(line, sizeof line, "<levelobject type=\"%s\" x=\"%d\" y=\"%d.%d\" vx=\"%d\">\n",
                 type.c_str(), x, y, numbers.below(100), numbers.below(3));
        text += line;
        text += "  <route>\n";
        int points = 2 + numbers.below(3);
        for (int i = 0; i < points; ++i) {
            snprintf(line, sizeof line,
                     "    <point speed=\"%d.%d\" direction=\"%d\" ticks=\"%d\"/>\n",
                     1 + numbers.below(3), numbers.below(10), numbers.below(360),
                     10 + numbers.below(90));
            text += line;
        }
        text += "  </route>\n</levelobject>\n";
    }
    return writeText(directory + "/data/levels/large.xml", text + end);
}

bool writeCrowdedGame(const std::string& directory, int objects, uint32_t seed)
{
    for (const char* sub : {"/data", "/data/levels", "/data/images", "/data/sounds"})
        mkdir((directory + sub).c_str(), 0755);
    std::vector<uint32_t> pixels(16 * 16, 0x8a6a3aff);
    if (!writeRgbaPng(directory + "/data/images/box.png", 16, 16, pixels)) {
        fprintf(stderr, "cannot write '%s/data/images/box.png'\n", directory.c_str());
        return false;
    }
    // Each write runs only if the previous one succeeded, so the first failure stops the rest;
    // both levels get the same seed and object count.
    return writeText(directory + "/game.xml", gameXml()) &&
           writeText(directory + "/data/levels/crowded.xml", levelXml(objects, seed)) &&
           writeText(directory + "/data/levels/floors.xml", floorsLevelXml(objects, seed));
}
