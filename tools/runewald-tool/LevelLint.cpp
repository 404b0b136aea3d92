/*
 * Produces designer warnings for a level the loader has already accepted, and missing-file
 * warnings for game.xml. lintLevel reopens the level file with libxml2 to gather what the loaded
 * Level drops (layout rows, raw block keys, rune names, and named image and sound files) into a
 * LevelSource. LevelLinter then checks that against the loaded Level and the global templates. run
 * calls its checks in a fixed order, each appending to one vector, so warnings come grouped:
 * finish, player, objects, layout, templates, then files.
 */
#include "LevelLint.h"

#include "level/Level.h"
#include "objects/BaseObject.h"
#include "objects/BlockObject.h"
#include "objects/MovingObject.h"
#include "objects/PlayerObject.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <sys/stat.h>

#include <cstdarg>
#include <cstdio>
#include <map>
#include <memory>
#include <set>

namespace {

// The thrower's fruit is spawned by this template name, not placed.
const char* const thrownTemplate = "badfruit";

// The attribute lets the compiler check each call's arguments against its pattern.
std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* pattern, ...)
{
    // Text longer than 511 characters is cut off; vsnprintf still ends the buffer with a
    // terminator.
    char buffer[512];
    va_list arguments;
    va_start(arguments, pattern);
    vsnprintf(buffer, sizeof buffer, pattern, arguments);
    va_end(arguments);
    return buffer;
}

// A layout byte as a designer reads it.
std::string showByte(unsigned char byte)
{
    // Printable ASCII other than space is shown quoted; space, control bytes and bytes of 127 and
    // up are shown as numbers, so 'A' gives "'A'" and 32 gives "byte 32".
    if (byte >= 33 && byte < 127) {
        return format("'%c'", byte);
    }
    return format("byte %u", byte);
}

bool isFile(const std::string& path)
{
    struct stat status;
    // Only regular files count, so a directory at the named path is reported missing.
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

std::string trimmed(const std::string& text)
{
    const char* space = " \t\r\n";
    // Strips spaces, tabs, carriage returns and line feeds from both ends only; an all-blank
    // string gives an empty one.
    std::string::size_type first = text.find_first_not_of(space);
    if (first == std::string::npos) {
        return "";
    }
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

std::string textOf(xmlNode* node)
{
    // xmlNodeGetContent returns a newly allocated copy of the text of the node and everything
    // below it, so the copy is freed once it is in a std::string.
    xmlChar* content = xmlNodeGetContent(node);
    std::string text = content ? reinterpret_cast<const char*>(content) : "";
    xmlFree(content);
    return text;
}

std::string name(xmlNode* node)
{
    return reinterpret_cast<const char*>(node->name);
}

// Owns one parsed document; doc stays null when the file cannot be read or parsed, and root then
// returns null. Network access and libxml2's own error and warning output are turned off. Copying
// is deleted so that the document is freed once.
struct XmlDocument {
    explicit XmlDocument(const std::string& path)
        : doc(xmlReadFile(path.c_str(), nullptr,
                          XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING))
    {
    }
    ~XmlDocument() { xmlFreeDoc(doc); }
    XmlDocument(const XmlDocument&) = delete;
    XmlDocument& operator=(const XmlDocument&) = delete;
    xmlNode* root() const { return doc ? xmlDocGetRootElement(doc) : nullptr; }
    xmlDoc* doc;
};

// Names of the files a document's elements refer to, with where they are looked for.
struct NamedFiles {
    std::set<std::string> images;
    std::set<std::string> sounds;
};

// Walks the tree depth first; an image or sound element with non-empty trimmed text is recorded
// and not descended into, while any other element, including an empty image or sound element, is
// searched for nested ones. The sets drop repeats, so each missing file is warned about once per
// document.
void collectFiles(xmlNode* node, NamedFiles& files)
{
    static const std::set<std::string> imageElements = {"frame",  "background", "logo",
                                                         "menubg", "openingbg",  "font"};
    static const std::set<std::string> soundElements = {"sound", "music", "openingmusic"};
    for (xmlNode* child = node->children; child; child = child->next) {
        if (child->type != XML_ELEMENT_NODE) {
            continue;
        }
        std::string element = name(child);
        std::string text = trimmed(textOf(child));
        if (!text.empty() && imageElements.count(element)) {
            files.images.insert(text);
        } else if (!text.empty() && soundElements.count(element)) {
            files.sounds.insert(text);
        } else {
            collectFiles(child, files);
        }
    }
}

// Paths are relative to the working directory.
void lintFiles(const std::string& fileName, const NamedFiles& files,
               std::vector<std::string>& warnings)
{
    for (const std::string& image : files.images) {
        if (!isFile("data/images/" + image)) {
            warnings.push_back(format("%s: warning: image \"%s\" is missing from data/images",
                                      fileName.c_str(), image.c_str()));
        }
    }
    for (const std::string& sound : files.sounds) {
        if (!isFile("data/sounds/" + sound)) {
            warnings.push_back(format("%s: warning: sound \"%s\" is missing from data/sounds",
                                      fileName.c_str(), sound.c_str()));
        }
    }
}

// What the level file says that the loaded level no longer shows.
struct LevelSource {
    // The first layout element's trimmed text split at line feeds, one entry per row.
    std::vector<std::string> layoutRows;
    std::vector<std::pair<std::string, std::string>> blockKeys;  // template name, raw key
    // Names listed under any template's magic element; templates with these names are not reported
    // as unused.
    std::set<std::string> runeNames;
    NamedFiles files;
};

// Only direct children of the root are searched for layout and template; a second layout element
// is ignored, as are later name and blockkey elements within one template. A block key is kept
// only when the class attribute is exactly BlockObject and the trimmed key is non-empty.
LevelSource readSource(xmlNode* root)
{
    LevelSource source;
    bool layoutSeen = false;
    for (xmlNode* child = root->children; child; child = child->next) {
        if (child->type != XML_ELEMENT_NODE) {
            continue;
        }
        if (name(child) == "layout" && !layoutSeen) {
            layoutSeen = true;
            std::string text = trimmed(textOf(child));
            std::string::size_type from = 0;
            for (;;) {
                std::string::size_type end = text.find('\n', from);
                // When end is npos, end - from reaches past the text and substr stops at its end,
                // so the last row needs no line feed: "ab\ncd" gives rows "ab" and "cd".
                source.layoutRows.push_back(text.substr(from, end - from));
                if (end == std::string::npos) {
                    break;
                }
                from = end + 1;
            }
        } else if (name(child) == "template") {
            xmlChar* classWord = xmlGetProp(child, reinterpret_cast<const xmlChar*>("class"));
            bool block = classWord && xmlStrcmp(classWord, reinterpret_cast<const xmlChar*>(
                                                               "BlockObject")) == 0;
            xmlFree(classWord);
            std::string templateName;
            std::string key;
            bool hasKey = false;
            for (xmlNode* item = child->children; item; item = item->next) {
                if (item->type != XML_ELEMENT_NODE) {
                    continue;
                }
                if (name(item) == "name" && templateName.empty()) {
                    templateName = trimmed(textOf(item));
                } else if (name(item) == "blockkey" && !hasKey) {
                    hasKey = true;
                    key = trimmed(textOf(item));
                } else if (name(item) == "magic") {
                    for (xmlNode* rune = item->children; rune; rune = rune->next) {
                        if (rune->type == XML_ELEMENT_NODE && name(rune) == "rune") {
                            source.runeNames.insert(trimmed(textOf(rune)));
                        }
                    }
                }
            }
            if (block && hasKey && !key.empty()) {
                source.blockKeys.emplace_back(templateName, key);
            }
        }
    }
    collectFiles(root, source.files);
    return source;
}

bool overlaps(double left, double top, double right, double bottom, double otherLeft,
              double otherTop, double otherRight, double otherBottom)
{
    // Strict comparisons: boxes that only touch along an edge do not overlap.
    return left < otherRight && otherLeft < right && top < otherBottom && otherTop < bottom;
}

// file_ points into the caller's fileName and the other members are references, so a linter must
// not outlive the arguments lintLevel gives it.
class LevelLinter {
public:
    LevelLinter(const std::string& fileName, const Level& level, const TemplateMap& globals,
                const LevelSource& source)
        : file_(fileName.c_str()), level_(level), globals_(globals), source_(source)
    {
        // Counts the cells holding each layout byte once, for shown and for the counts in layout
        // warnings.
        const TileMap& tiles = level.tiles();
        for (unsigned char byte : tiles.cells()) {
            ++cellCounts_[byte];
        }
    }

    // Meant to be called once: warnings_ is never cleared, so a second call would repeat every
    // warning.
    std::vector<std::string> run()
    {
        finish();
        player();
        objects();
        layout();
        templates();
        lintFiles(file_, source_.files, warnings_);
        return warnings_;
    }

private:
    void warn(const std::string& text) { warnings_.push_back(std::string(file_) + ": warning: " + text); }

    // The byte shows its block somewhere in the grid.
    bool shown(unsigned char byte) const
    {
        auto count = cellCounts_.find(byte);
        return count != cellCounts_.end() && count->second > 0;
    }

    double levelWidth() const
    {
        return static_cast<double>(level_.width()) * level_.tiles().blockSize();
    }
    double levelHeight() const
    {
        return static_cast<double>(level_.height()) * level_.tiles().blockSize();
    }

    // Satisfied by a finish block prototype whose byte is drawn somewhere in the grid, or by any
    // placed finish object; a finish template never drawn in the layout does not count.
    void finish()
    {
        for (const auto& entry : level_.tiles().blockPrototypes()) {
            if (entry.second->hasProperty("finish") && shown(entry.first)) {
                return;
            }
        }
        for (const auto& object : level_.objects()) {
            if (object->hasProperty("finish")) {
                return;
            }
        }
        warn("no way to finish: no \"finish\" tile or object");
    }

    // Warns once for each solid cell the player's start box overlaps; a level without a player, or
    // with a block size of zero or less, is skipped.
    void player()
    {
        const BaseObject* hero = static_cast<const BaseObject*>(level_.player());
        if (!hero) {
            return;
        }
        const TileMap& tiles = level_.tiles();
        double size = tiles.blockSize();
        if (size <= 0) {
            return;
        }
        // The box is the start position plus the object's own x0/x1 and y0/y1 offsets.
        double left = hero->startX() + hero->x0(), right = hero->startX() + hero->x1();
        double top = hero->startY() + hero->y0(), bottom = hero->startY() + hero->y1();
        // The scan starts one cell before the box's first row and column (size 32 and top 70 give
        // row 1 first); negative indices are skipped below, and the upper bounds stop at the
        // grid's last row and column.
        for (int64_t row = static_cast<int64_t>(top / size) - 1;
             row <= static_cast<int64_t>(bottom / size) && row < level_.height(); ++row) {
            for (int64_t column = static_cast<int64_t>(left / size) - 1;
                 column <= static_cast<int64_t>(right / size) && column < level_.width();
                 ++column) {
                if (row < 0 || column < 0) {
                    continue;
                }
                std::optional<unsigned char> byte = tiles.cellAt(column, row);
                const BlockObject* block = byte ? tiles.prototypeFor(*byte) : nullptr;
                if (!block || !block->hasProperty("solid")) {
                    continue;
                }
                double cellX = static_cast<double>(column) * size;
                double cellY = static_cast<double>(row) * size;
                // Tested against the block's own box inside the cell, so a block thinner than its
                // cell only warns where it really meets the player.
                if (overlaps(left, top, right, bottom, cellX + block->x0(), cellY + block->y0(),
                             cellX + block->x1(), cellY + block->y1())) {
                    warn(format("the player starts inside the solid cell (%lld, %lld)",
                                static_cast<long long>(column), static_cast<long long>(row)));
                }
            }
        }
    }

    bool outside(const BaseObject& object) const
    {
        // A start exactly on the far edge, such as startX equal to levelWidth, counts as inside.
        return object.startX() < 0 || object.startX() > levelWidth() || object.startY() < 0 ||
               object.startY() > levelHeight();
    }

    void objects()
    {
        const BaseObject* hero = static_cast<const BaseObject*>(level_.player());
        int number = 0;
        for (const auto& object : level_.objects()) {
            ++number;
            // number counts from 1 in the order level_.objects() yields the objects.
            std::string who = format("levelobject %d \"%s\"", number, object->name().c_str());
            if (outside(*object)) {
                if (object.get() == hero) {
                    warn(format("the player (%s) starts outside the level, at (%g, %g)",
                                who.c_str(), object->startX(), object->startY()));
                } else {
                    warn(format("%s stands outside the level, at (%g, %g)", who.c_str(),
                                object->startX(), object->startY()));
                }
            }
            // Only movers have routes; dynamic_cast gives null for every other object.
            const MovingObject* mover = dynamic_cast<const MovingObject*>(object.get());
            if (!mover) {
                continue;
            }
            int point = 0;
            for (const RoutePoint& step : mover->route()) {
                ++point;
                // Each point with zero or fewer ticks is reported; in a three-point route whose
                // second point has 0, the warning names route point 2.
                if (step.ticks <= 0) {
                    warn(format("%s: route point %d has ticks %d; the route stops there for ever",
                                who.c_str(), point, step.ticks));
                }
            }
        }
    }

    void layout()
    {
        const TileMap& tiles = level_.tiles();
        // Rows of another length shift every later cell (only the first row sets the width).
        if (source_.layoutRows.size() > 1) {
            size_t width = source_.layoutRows.front().size();
            for (size_t row = 1; row < source_.layoutRows.size(); ++row) {
                if (source_.layoutRows[row].size() != width) {
                    // row is zero-based, so the layout's second line is reported as row 1.
                    warn(format("layout row %zu has %zu cells, the first row %zu; later rows "
                                "shift",
                                row, source_.layoutRows[row].size(), width));
                }
            }
        }
        // Each unknown byte is reported once, at its first cell in reading order, with its total
        // count over the grid.
        std::set<unsigned char> reported;
        const std::vector<unsigned char>& cells = tiles.cells();
        for (size_t index = 0; index < cells.size(); ++index) {
            unsigned char byte = cells[index];
            // "." is the editor's empty cell; 0 fills a layout shorter than its grid.
            if (byte == '.' || byte == 0 || tiles.prototypeFor(byte) || reported.count(byte)) {
                continue;
            }
            reported.insert(byte);
            // index splits into column and row by the tile map's width: width 20 and index 45 give
            // cell (5, 2).
            warn(format("cell (%zu, %zu): layout character %s has no block template (%u cells)",
                        index % static_cast<size_t>(tiles.width()),
                        index / static_cast<size_t>(tiles.width()), showByte(byte).c_str(),
                        cellCounts_[byte]));
        }
        for (const auto& key : source_.blockKeys) {
            const std::string& text = key.second;
            // Checked on the raw text because the loaded template keeps a single char; "ab" or a
            // two-byte UTF-8 character is reported, while an empty key never gets here.
            if (text.size() != 1 || static_cast<unsigned char>(text[0]) >= 128) {
                warn(format("template \"%s\": block key \"%s\" is not one ASCII character",
                            key.first.c_str(), text.c_str()));
            }
        }
    }

    // A level template counts as used when it equals the global entry of its name, names a placed
    // object or a rune, is the thrown fruit while a thrower is placed, or is a plain block whose
    // key is drawn and whose prototype carries its name.
    void templates()
    {
        std::set<std::string> placed;
        bool throwers = false;
        for (const auto& object : level_.objects()) {
            placed.insert(object->name());
            throwers = throwers || object->className() == "ThrowerObject";
        }
        for (const auto& entry : level_.templates()) {
            auto global = globals_.find(entry.first);
            // A level template that shares a global's name but does not compare equal to the
            // global's entry is still checked.
            if (global != globals_.end() && global->second == entry.second) {
                continue;  // the game's own templates serve every level
            }
            const BaseObject& candidate = *entry.second;
            if (placed.count(entry.first) || source_.runeNames.count(entry.first) ||
                (throwers && entry.first == thrownTemplate)) {
                continue;
            }
            const BlockObject* block = dynamic_cast<const BlockObject*>(&candidate);
            // The className test leaves out subclasses of BlockObject, so those pass only by
            // placement or as a rune.
            if (block && candidate.className() == "BlockObject") {
                unsigned char key = static_cast<unsigned char>(block->blockKey());
                // The key's prototype is a copy of the last template with that key.
                const BlockObject* prototype = level_.tiles().prototypeFor(key);
                // When two templates share a key, only the one whose name the prototype carries is
                // spared, so the other is reported.
                if (shown(key) && prototype && prototype->name() == candidate.name()) {
                    continue;
                }
            }
            warn(format("template \"%s\" is used by no object and no layout character",
                        entry.first.c_str()));
        }
    }

    const char* file_;
    const Level& level_;
    const TemplateMap& globals_;
    const LevelSource& source_;
    std::map<unsigned char, unsigned> cellCounts_;
    std::vector<std::string> warnings_;
};

}  // namespace

std::vector<std::string> lintLevel(const std::string& fileName, const Level& level,
                                   const TemplateMap& globals)
{
    // Read again relative to the working directory.
    XmlDocument document("./data/levels/" + fileName);
    if (!document.root()) {
        return {};  // it loaded a moment ago; the loader has the last word
    }
    LevelSource source = readSource(document.root());
    return LevelLinter(fileName, level, globals, source).run();
}

// A game.xml that is missing or cannot be parsed gives no warnings.
std::vector<std::string> lintGameFile()
{
    std::vector<std::string> warnings;
    XmlDocument document("game.xml");
    if (document.root()) {
        NamedFiles files;
        collectFiles(document.root(), files);
        lintFiles("game.xml", files, warnings);
    }
    return warnings;
}
