/*
 * Loads a level from a file under ./data/levels/ or from text, always in the same order: the
 * layout grid, the background, the music, then the tile map is set up. After that the global
 * templates are copied in, the level's own templates are read, and the reader is rewound so the
 * placed objects can be read. Templates read here are owned by the level through LevelTemplates,
 * while its name map may also point at global ones; block templates with a usable key also become
 * prototypes of the tile map. Each placed object is made from its template's class word, given a
 * route when its class reads one, and owned by the level's object list. spawn reuses the same
 * placement for objects made during play.
 */
#include "level/Level.h"

#include "core/platform/Units.h"
#include "level/ObjectFactory.h"
#include "objects/BlockObject.h"
#include "objects/FollowEnemyGroundObject.h"
#include "objects/MovingObject.h"
#include "objects/ObjectPlacement.h"
#include "objects/PlayerObject.h"
#include "objects/TemplateReader.h"
#include "resources/BatchedStderr.h"
#include "resources/TextNumbers.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string_view>
#include <utility>

namespace {

// Binds the level-template path, so the template reader can only make classes the factory accepts
// for level templates; any other word yields null.
std::unique_ptr<BaseObject> createLevelTemplate(const std::string& classWord)
{
    return createObject(classWord, CreationPath::LevelTemplate);
}

const TemplateReadRules levelTemplateRules{
    createLevelTemplate,
    true,  // a template without class is passed over
    "No name for template specified\n",
    "No name for template specified\n",
    "No name for template specified\n",
    "No boundary template specified\n",
    "Warning: <property> tag empty\n",
    false,  // a rune without text is passed over
};

// A missing attribute reads as 0.0 rather than failing the load.
double decimalAttribute(const XmlReader& reader, const char* name)
{
    std::optional<std::string_view> value = reader.attributeView(name);
    return value ? parseDecimal(*value) : 0.0;
}

// Same rule for whole numbers: a missing attribute gives 0.
int32_t integerAttribute(const XmlReader& reader, const char* name)
{
    std::optional<std::string_view> value = reader.attributeView(name);
    return value ? parseInteger(*value) : 0;
}

}  // namespace

// The level's templates as the template reader fills them: the level owns what
// it reads, and block templates also become prototypes of the tile map.
class Level::LevelTemplates : public TemplateTable {
public:
    explicit LevelTemplates(Level& level) : level_(level) {}

    // Searches the level's name map, which after readLevel copies in the globals also holds global
    // templates; gives null when the name is unknown.
    BaseObject* lookup(const std::string& name) const override
    {
        auto found = level_.templates_.find(name);
        return found == level_.templates_.end() ? nullptr : found->second;
    }

    // The reference is taken before the move, because the unique_ptr is empty afterwards. The
    // level's list owns the object and the name map only points at it, so a later template of the
    // same name replaces the map entry while the earlier object stays in the list.
    BaseObject& store(const std::string& name, std::unique_ptr<BaseObject> object) override
    {
        BaseObject& stored = *object;
        level_.ownedTemplates_.push_back(std::move(object));
        level_.templates_[name] = &stored;
        return stored;
    }

    bool readClassItems(XmlReader& reader, BaseObject& object) override
    {
        // Only templates whose class word is BlockObject and that really are BlockObjects read
        // block items; every other template passes through with true.
        auto* block = dynamic_cast<BlockObject*>(&object);
        if (object.className() != "BlockObject" || block == nullptr)
            return true;
        bool keyed = false;
        if (reader.find("blockkey")) {
            std::optional<std::string> key = reader.text();
            // An empty key would be byte 0, the filler of short layouts: those
            // cells must stay empty, so an empty key counts as none.
            if (!key || key->empty()) {
                fprintf(stderr, "Warning: no key for block specified\n");
            } else if (static_cast<unsigned char>((*key)[0]) >= 0x80) {
                // A layout cell is one byte, and a lone byte above 127 cannot be
                // saved as XML text: such a key could never be drawn or saved.
                fprintf(stderr, "Warning: block key '%s' is not an ASCII character\n",
                        key->c_str());
            } else {
                // Only the first byte of the key is used: a key "ab" gives the block key 'a'.
                block->setBlockKey((*key)[0]);
                keyed = true;
            }
        }
        // A layer tag without text leaves the block's layer as it was.
        if (reader.find("layer")) {
            if (std::optional<std::string> layer = reader.text()) {
                block->setLayer(parseInteger(*layer));
                fprintf(stderr, "LAYER: %i\n", block->layer());
            }
        }
        // Added only after the layer is read, so the prototype is registered with its layer
        // already set; a block without a usable key is not added.
        if (keyed)
            level_.tiles_.addBlockPrototype(*block);
        return true;
    }

private:
    Level& level_;
};

Level::Level() = default;

Level::~Level() = default;

// Returns false if the file cannot be opened, before any level data is read.
bool Level::load(const std::string& fileName, const TemplateMap* globals)
{
    BatchedStderr batched;
    if (!reader_.open("./data/levels/" + fileName, "level"))
        return false;
    return readLevel(globals);
}

// Same as load, but the level comes from a string instead of a file.
bool Level::loadText(const std::string& text, const TemplateMap* globals)
{
    BatchedStderr batched;
    if (!reader_.openText(text, "level"))
        return false;
    return readLevel(globals);
}

// The layout must be read before the tile map is set up, since init takes the cells, width_ and
// height_ that readLayout fills in.
bool Level::readLevel(const TemplateMap* globals)
{
    std::vector<unsigned char> cells;
    if (!readLayout(cells))
        return false;
    std::optional<std::string> backgroundName;
    if (!readBackground(backgroundName))
        return false;
    readMusic();
    tiles_.init(std::move(cells), backgroundName ? backgroundName->c_str() : nullptr, width_,
                height_, units::blockSize(), units::tileSize());
    // Assigning replaces the whole name map with the globals, so a level template read afterwards
    // under the same name overrides the global entry.
    if (globals != nullptr)
        templates_ = *globals;
    if (!readTemplates())
        return false;
    // Rewinds so the levelobject search starts from the beginning of the document rather than
    // where the template search ended.
    reader_.rewind();
    return readObjects();
}

// Worked example: the text "ab\ncd\n" gives the cells a, b, c, d, a width of 2 from the first line
// and a height of 3 (two line feeds plus one); the grid then needs 6 cells, so two zero bytes are
// appended.
bool Level::readLayout(std::vector<unsigned char>& cells)
{
    if (!reader_.find("layout")) {
        fprintf(stderr, "Level layout not specified\n");
        return false;
    }
    std::optional<std::string> layout = reader_.text();
    if (!layout) {
        fprintf(stderr, "No level layout specified\n");
        return false;
    }
    int64_t told = static_cast<int64_t>(width_) * height_;
    fprintf(stderr, "level size: %lld, told %lld\n", static_cast<long long>(layout->size()),
            static_cast<long long>(told));

    // A line feed ends a row; every other byte is a cell. Counted in 64 bits, so
    // that no text can wrap the sizes.
    int64_t width = 0;
    int64_t height = 0;
    cells.reserve(layout->size());
    for (char byte : *layout) {
        if (byte == '\n') {
            // Only the first line feed fixes the width; later rows may be shorter or longer, and
            // all their bytes go into one flat list.
            if (width == 0)
                width = static_cast<int64_t>(cells.size());
            ++height;
        } else {
            cells.push_back(static_cast<unsigned char>(byte));
        }
    }
    // The last row has no line feed after it, so one more row is counted; text without any line
    // feed gives height 1.
    ++height;

    // A layout with no line feed, or with an empty first row, leaves the width at 0, and the width
    // tag must then supply it.
    if (width <= 0) {
        if (!reader_.find("width")) {
            fprintf(stderr, "Level width not specified\n");
            return false;
        }
        std::optional<std::string> text = reader_.text();
        if (!text) {
            fprintf(stderr, "No level width specified\n");
            return false;
        }
        width = parseInteger(*text);
    }
    // A height of 1 counts as unknown, so a one-row layout also needs a height tag.
    if (height <= 1) {
        if (!reader_.find("height")) {
            fprintf(stderr, "Level height not specified\n");
            return false;
        }
        std::optional<std::string> text = reader_.text();
        if (!text) {
            fprintf(stderr, "No level hieght specified\n");
            return false;
        }
        height = parseInteger(*text);
    }

    // Only values read from tags can be negative; the counts taken from the layout never are.
    if (width < 0 || height < 0) {
        fprintf(stderr, "Level size %lld x %lld is invalid\n", static_cast<long long>(width),
                static_cast<long long>(height));
        return false;
    }
    // The limit is on cells, so a side of 0 makes any other 32-bit side fine.
    // Both sides are within the limit before they are multiplied, so the
    // product cannot overflow.
    bool empty = width == 0 || height == 0;
    bool tooLarge = empty ? std::max(width, height) > INT32_MAX
                          : width > maximumCells || height > maximumCells ||
                                width * height > maximumCells;
    if (tooLarge) {
        fprintf(stderr, "Level size %lld x %lld is too large\n", static_cast<long long>(width),
                static_cast<long long>(height));
        return false;
    }
    width_ = static_cast<int32_t>(width);
    height_ = static_cast<int32_t>(height);
    // Cannot overflow: either the product was checked against the limit above or one side is 0.
    size_t gridCells = static_cast<size_t>(width * height);
    // The cells the text leaves out hold byte 0; cells beyond the grid stay
    // stored but are never addressed.
    if (cells.size() < gridCells)
        cells.resize(gridCells, 0);
    fprintf(stderr, "%i, %i\n", height_, width_);
    return true;
}

// A missing background tag only warns and leaves the name unset, so the tiles get null; a tag that
// is present but has no text fails the load.
bool Level::readBackground(std::optional<std::string>& backgroundName)
{
    if (!reader_.find("background")) {
        fprintf(stderr, "Warning: Background image not specified\n");
        return true;
    }
    backgroundName = reader_.text();
    if (!backgroundName) {
        fprintf(stderr, "Warning: background image not specified\n");
        return false;
    }
    return true;
}

// Music is optional: when it is absent, music_ keeps whatever it held before and the load goes on.
void Level::readMusic()
{
    std::optional<std::string> music;
    if (reader_.find("music"))
        music = reader_.text();
    if (music)
        music_ = *music;
    else
        fprintf(stderr, "Warning: Music not specified\n");
    fprintf(stderr, "Music loaded: %s\n", music_.c_str());
}

// Each template tag is read with the level rules and stored through a LevelTemplates table on this
// level; only a Failed result stops the load, and any other result moves on to the next tag.
bool Level::readTemplates()
{
    LevelTemplates table(*this);
    while (reader_.find("template")) {
        if (readTemplate(reader_, table, levelTemplateRules) == TemplateResult::Failed)
            return false;
    }
    return true;
}

// Throwers are linked only after every object has been read, since the player's tag may come after
// theirs; a level without a player fails even though its objects are already placed.
bool Level::readObjects()
{
    std::vector<BaseObject*> throwers;
    while (reader_.find("levelobject")) {
        if (!readObject(throwers))
            return false;
    }
    if (player_ == nullptr) {
        fprintf(stderr, "Error: no player object in level\n");
        return false;
    }
    for (BaseObject* thrower : throwers) {
        // Throwers that are not FollowEnemyGroundObjects get no target.
        if (auto* follower = dynamic_cast<FollowEnemyGroundObject*>(thrower))
            follower->setTarget(player_);
    }
    return true;
}

// The type attribute names a template, not a class: the template's class word decides what is
// created.
bool Level::readObject(std::vector<BaseObject*>& throwers)
{
    std::optional<std::string> type = reader_.attribute("type");
    if (!type) {
        fprintf(stderr, "Error: No type specified in object\n");
        return false;
    }
    auto found = templates_.find(*type);
    if (found == templates_.end()) {
        fprintf(stderr, "Object type %s doesn't not exist\n", type->c_str());
        return false;
    }
    const BaseObject& source = *found->second;
    double x = decimalAttribute(reader_, "x");
    double y = decimalAttribute(reader_, "y");
    double vx = decimalAttribute(reader_, "vx");
    double vy = decimalAttribute(reader_, "vy");

    const std::string& classWord = source.className();
    std::unique_ptr<BaseObject> created = createObject(classWord, CreationPath::LevelObject);
    if (!created) {
        // Bullets, runes and the HUD classes exist only as templates or spawns.
        fprintf(stderr, "Warning: object type %s cannot be placed in a level\n", type->c_str());
        return true;
    }
    // The route is read before placing, while the reader still stands on this levelobject element.
    if (readsRoute(classWord))
        readRoute(*created);
    BaseObject& object = place(std::move(created), source, x, y, vx, vy);
    // Each Player placed overwrites player_, so the last one in the document becomes the player.
    if (std::string_view(classWord) == std::string_view("Player"))
        player_ = dynamic_cast<PlayerObject*>(&object);
    else if (std::string_view(classWord) == std::string_view("ThrowerObject"))
        throwers.push_back(&object);
    return true;
}

// Reads only for MovingObjects and steps into the object element; when there is no route, the
// outer leave still balances the first enter.
void Level::readRoute(BaseObject& object)
{
    auto* mover = dynamic_cast<MovingObject*>(&object);
    if (mover == nullptr || !reader_.enter())
        return;
    if (reader_.find("route") && reader_.enter()) {
        // Big levels carry thousands of routes: one allocation and one write
        // of the "Added route coord" lines per route, not per point. Nothing
        // else is written between the points, so the lines keep their order.
        mover->reserveRoute(reader_.count("point"));
        size_t added = 0;
        while (reader_.find("point")) {
            mover->appendRoutePoint(decimalAttribute(reader_, "speed"),
                                    decimalAttribute(reader_, "direction"),
                                    integerAttribute(reader_, "ticks"));
            ++added;
        }
        MovingObject::reportRoutePoints(added);
        // Leaves the route element; the leave below then leaves the object element.
        reader_.leave();
    }
    reader_.leave();
}

// The returned reference stays valid after later pushes, since the list holds unique_ptrs and only
// the pointers move.
BaseObject& Level::place(std::unique_ptr<BaseObject> object, const BaseObject& source, double x,
                         double y, double vx, double vy)
{
    object->setClassName(source.className());
    placeFromTemplate(*object, source, x, y, vx, vy);
    objects_.push_back(std::move(object));
    return *objects_.back();
}

// Spawns during play use the same template map; a null or unknown name, or a class not accepted
// for spawning, returns false and places nothing.
bool Level::spawn(const char* templateName, double x, double y, double vx, double vy)
{
    if (templateName == nullptr)
        return false;
    auto found = templates_.find(templateName);
    if (found == templates_.end())
        return false;
    const BaseObject& source = *found->second;
    std::unique_ptr<BaseObject> created = createObject(source.className(), CreationPath::Spawn);
    if (!created)
        return false;
    place(std::move(created), source, x, y, vx, vy);
    return true;
}

// An empty name means no music and is returned as null.
const char* Level::musicName() const
{
    return music_.empty() ? nullptr : music_.c_str();
}
