/*
 * Implements the "new" command. It parses one level file name plus size and source-level options,
 * then loads the source level through a headless game. From that level it takes the most used
 * solid and finish blocks, the player template, the background and the music, and builds the new
 * level's XML text from them. The text is written below data/levels/ only when nothing is there
 * yet. It is then loaded again and linted, and a file that fails to load or draws any warning is
 * removed. The option handlers write straight into the NewOptions they were built from, so that
 * struct must outlive the table.
 */
#include "NewCommand.h"

#include "ExitStatus.h"
#include "LevelLint.h"
#include "SdlSetup.h"
#include "ToolOptions.h"

#include "core/Game.h"
#include "level/Level.h"
#include "objects/BlockObject.h"
#include "objects/PlayerObject.h"
#include "resources/SafeFile.h"
#include "resources/TextNumbers.h"
#include "resources/XmlTag.h"

#include <cstdio>
#include <filesystem>
#include <map>

namespace {

// Prefix of every message this command prints to stderr.
const char* const commandName = "runewald-tool new";
// Room for the player, a few cells to walk and the finish.
constexpr uint64_t smallestWidth = 8;
constexpr uint64_t smallestHeight = 4;
// Beyond this a level is no longer something to edit by hand.
constexpr uint64_t largestSide = 10000;

// Builds the handler for --width or --height. The lambda keeps a reference to side, so the
// NewOptions field must still exist when parseOptions calls it. A value counts only when
// parseUnsigned accepts it with largestSide as the limit and it is at least smallest: for
// --height, "3" fails and leaves the default 15 untouched.
std::function<bool(const std::string&)> sideOption(const char* name, uint64_t smallest,
                                                   int32_t& side)
{
    return [name, smallest, &side](const std::string& value) {
        uint64_t number = 0;
        if (!parseUnsigned(value, largestSide, number) || number < smallest) {
            fprintf(stderr, "%s: %s '%s' is not a whole number of cells from %lu to %lu\n",
                    commandName, name, value.c_str(), static_cast<unsigned long>(smallest),
                    static_cast<unsigned long>(largestSide));
            return false;
        }
        // Cannot overflow, since number is at most largestSide here.
        side = static_cast<int32_t>(number);
        return true;
    };
}

// A handler returning false makes parseOptions fail. The --like value is taken as given and only
// checked when that level loads.
std::vector<ToolOption> newOptionTable(NewOptions& options)
{
    return {
        {"--width", "W", "columns (default 40)", sideOption("--width", smallestWidth, options.width)},
        {"--height", "H", "rows (default 15)", sideOption("--height", smallestHeight, options.height)},
        {"--like", "OTHER", "take blocks, background and music from this level (default: the first of game.xml)",
         [&options](const std::string& value) {
             options.like = value;
             return true;
         }},
        {"--help", "", "show this help",
         [&options](const std::string&) {
             options.help = true;
             return true;
         }},
    };
}

// The block template of the level whose key fills the most cells among those
// with the property; null when none has it.
const BlockObject* commonBlock(const Level& level, const char* property)
{
    // Number of cells for each layout byte; keys that never occur read as zero through operator[]
    // below.
    std::map<unsigned char, size_t> counts;
    for (unsigned char cell : level.tiles().cells())
        ++counts[cell];
    const BlockObject* best = nullptr;
    size_t bestCount = 0;
    for (const auto& [name, object] : level.templates()) {
        auto* block = dynamic_cast<const BlockObject*>(object);
        // Only templates whose class is exactly BlockObject, whose key is non-zero and which carry
        // the property take part. A subclass of BlockObject is skipped even if its key fills many
        // cells.
        if (block == nullptr || object->className() != "BlockObject" || block->blockKey() == 0 ||
            !object->hasProperty(property))
            continue;
        size_t count = counts[static_cast<unsigned char>(block->blockKey())];
        // On a tie, the strict comparison keeps the earliest template in the order templates()
        // yields. The first candidate wins even with a count of zero, so a block that is defined
        // but unused in the layout can still be chosen.
        if (best == nullptr || count > bestCount) {
            best = block;
            bestCount = count;
        }
    }
    return best;
}

std::string element(const std::string& name, const std::string& value)
{
    return "<" + name + ">" + value + "</" + name + ">\n";
}

// The new level's text; empty after a message when other lacks a piece.
std::string newLevelText(const NewOptions& options, const Level& other, const TemplateMap& globals)
{
    const BlockObject* floor = commonBlock(other, "solid");
    const BlockObject* finish = commonBlock(other, "finish");
    const PlayerObject* player = other.player();
    if (floor == nullptr || finish == nullptr || player == nullptr) {
        // Names only the first missing piece, checked in the order solid block, finish block,
        // player.
        fprintf(stderr, "%s: %s has no %s to take\n", commandName, options.like.c_str(),
                floor == nullptr ? "solid block" : finish == nullptr ? "finish block" : "player");
        return "";
    }
    int32_t blockSize = other.tiles().blockSize();
    std::string layout;
    // With --width 8 --height 4, rows 0 and 1 are "........", row 2 holds the finish key in column
    // 5 (width minus 3), and row 3 is eight floor keys.
    for (int32_t row = 0; row < options.height; ++row) {
        std::string cells(static_cast<size_t>(options.width), '.');
        if (row == options.height - 1)
            cells.assign(cells.size(), static_cast<char>(floor->blockKey()));
        else if (row == options.height - 2)
            cells[static_cast<size_t>(options.width - 3)] = static_cast<char>(finish->blockKey());
        layout += cells + "\n";
    }
    std::string text = "<?xml version=\"1.0\"?>\n<!-- Made by runewald-tool new from " +
                       options.like + ". -->\n<level>\n";
    text += element("width", std::to_string(options.width));
    text += element("height", std::to_string(options.height));
    text += "<layout>\n" + layout + "</layout>\n";
    std::string background = other.tiles().backgroundName();
    if (!background.empty())
        text += element("background", xmlEscape(background));
    if (other.musicName() != nullptr)
        text += element("music", xmlEscape(other.musicName()));
    for (const BlockObject* block : {floor, finish}) {
        // The game's own templates serve every level already.
        auto global = globals.find(block->name());
        // A block is written into the new level only when the game has no global template of that
        // name, or that name maps to a different object, so a block defined by the source level
        // itself is carried over.
        if (global == globals.end() || global->second != block)
            text += block->toXml(false);
    }
    // In the third column, one unit above the floor as in the bundled levels: a
    // body that starts touching the floor counts as hitting it and cannot walk.
    double x = 2.0 * blockSize;
    // With height 15 and blockSize 32 the floor row starts at 14 * 32 = 448, so y is 447 minus the
    // player's y1, which puts the player's y1 edge at 447, one unit above the floor.
    double y = static_cast<double>(options.height - 1) * blockSize - player->y1() - 1.0;
    text += "<levelobject type=\"" + xmlEscape(player->name()) + "\" x=\"" + formatDecimal(x) +
            "\" y=\"" + formatDecimal(y) + "\"/>\n</level>\n";
    return text;
}

}  // namespace

bool parseNewOptions(const std::vector<std::string>& arguments, NewOptions& options)
{
    std::vector<std::string> operands;
    // --help stops the remaining checks, so it works without a level name.
    if (!parseOptions(commandName, arguments, newOptionTable(options), &operands))
        return false;
    if (options.help)
        return true;
    if (operands.size() != 1) {
        fprintf(stderr, "%s: name one level file (for example level4.xml)\n", commandName);
        return false;
    }
    options.level = operands[0];
    // Keeps the target directly inside data/levels/ by refusing any slash and the names "." and
    // "..".
    if (options.level.find('/') != std::string::npos || options.level == "." ||
        options.level == "..") {
        fprintf(stderr, "%s: '%s' is not a file name below data/levels/\n", commandName,
                options.level.c_str());
        return false;
    }
    return true;
}

std::string newUsage()
{
    // Only gives the option table something to bind to for its text; its values are never read.
    NewOptions unused;
    return "usage: runewald-tool new [options] LEVEL\n"
           "Writes data/levels/LEVEL: a floor, the player near the left and the finish\n"
           "near the right, with the floor and finish blocks, background and music of\n"
           "another level. An existing file is never replaced.\n" +
           optionUsage(newOptionTable(unused));
}

int newCommand(const std::vector<std::string>& arguments)
{
    NewOptions options;
    if (!parseNewOptions(arguments, options))
        return exitUsage;
    if (options.help) {
        fputs(newUsage().c_str(), stdout);
        return exitSuccess;
    }
    std::string target = "data/levels/" + options.level;
    std::error_code error;
    // symlink_status looks at a link itself, so a dangling symbolic link also counts as existing
    // and is left alone.
    if (std::filesystem::exists(std::filesystem::symlink_status(target, error))) {
        fprintf(stderr, "%s: %s exists already; it is left as it is\n", commandName, target.c_str());
        return exitRunFailed;
    }
    Game game;
    if (!initHeadless(game)) {
        fprintf(stderr, "%s: the game did not start\n", commandName);
        return exitRunFailed;
    }
    if (options.like.empty()) {
        if (game.levelFiles().empty()) {
            fprintf(stderr, "%s: game.xml lists no level to take the blocks from; name one with --like\n",
                    commandName);
            return exitRunFailed;
        }
        // The default source is only known once the game has loaded its list of levels, which is
        // why this comes after initHeadless.
        options.like = game.levelFiles().front();
    }
    Level other;
    if (!other.load(options.like, &game.templates().map()))
        return exitRunFailed;
    std::string text = newLevelText(options, other, game.templates().map());
    if (text.empty())
        return exitRunFailed;
    SafeFile file;
    // The three steps run in order and stop at the first failure, with no message of their own
    // here.
    if (!file.open(target) || !file.write(text) || !file.commit())
        return exitRunFailed;
    // What was written loads as a level and draws no warning; otherwise it goes.
    Level made;
    // Loaded by the bare file name, as the game loads its levels. This only finds the file after
    // commit has put it in place.
    bool loaded = made.load(options.level, &game.templates().map());
    std::vector<std::string> warnings;
    if (loaded)
        warnings = lintLevel(options.level, made, game.templates().map());
    for (const std::string& warning : warnings)
        fprintf(stderr, "%s\n", warning.c_str());
    // Any error from remove goes into error and is not reported.
    if (!loaded || !warnings.empty()) {
        std::filesystem::remove(target, error);
        fprintf(stderr, "%s: %s would not pass a strict check; not written\n", commandName,
                target.c_str());
        return exitRunFailed;
    }
    printf("%s: written\n", target.c_str());
    return exitSuccess;
}
