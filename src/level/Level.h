#pragma once

#include "level/BroadPhase.h"
#include "level/LevelSnapshot.h"
#include "level/TileMap.h"
#include "objects/ObjectCopies.h"
#include "objects/Properties.h"
#include "objects/TemplateStore.h"
#include "resources/XmlReader.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class BaseObject;
class PlayerObject;
class Screen;

// One level while it is played or edited: its tile map, its templates (the
// global ones plus its own), its objects and player, its music and its camera.
// Reading the file and creating objects are in LevelLoading.cpp; activation,
// the sub-steps, the camera and drawing in LevelPlay.cpp.
class Level {
public:
    // Grids beyond this many cells are refused rather than allocated.
    static constexpr int64_t maximumCells = 4000000;

    Level();
    virtual ~Level();
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;

    virtual void draw(Screen& screen);
    virtual void update();

    // Reads ./data/levels/<fileName>; globals (may be null) are the game's
    // templates, which stay the game's. Called once on a new level.
    bool load(const std::string& fileName, const TemplateMap* globals);
    // The same from the text of a level file held in memory, with the same
    // messages; the editor's test-play loads what a save would write.
    bool loadText(const std::string& text, const TemplateMap* globals);
    // Places an object of the named template (null: none) at x, y (world units)
    // with velocity vx, vy (world units per frame). False, silently, when the
    // name is unknown or its class cannot be spawned.
    bool spawn(const char* templateName, double x, double y, double vx, double vy);

    PlayerObject* player() const { return player_; }
    // The play state as it is now, and back to one taken from this level
    // (between updates); play then goes on exactly as it did from there.
    LevelSnapshot snapshot() const;
    // The same into a snapshot no longer needed, whose memory it reuses.
    void snapshot(LevelSnapshot& into) const;
    // Assigns the snapshot's objects to those at the same places in the level
    // list where their classes match, and puts copies in place of the others.
    void restore(const LevelSnapshot& snapshot);
    // The level's music, or null when it has none.
    const char* musicName() const;
    // The restart flag, cleared by taking it.
    bool takeRestarted();
    void setCamera(int32_t x, int32_t y);
    // On (the default), the collision probe tries only the objects near each
    // box; off, every object in play. Both give the same play.
    void setBroadPhase(bool on);
    // Moves the camera by dx, dy world units, without any limit.
    void scrollView(int32_t dx, int32_t dy);

    const std::vector<std::unique_ptr<BaseObject>>& objects() const { return objects_; }
    const std::vector<BaseObject*>& activeObjects() const { return activeObjects_; }
    const TemplateMap& templates() const { return templates_; }
    TileMap& tiles() { return tiles_; }
    const TileMap& tiles() const { return tiles_; }
    int32_t cameraX() const { return cameraX_; }
    int32_t cameraY() const { return cameraY_; }
    int32_t width() const { return width_; }
    int32_t height() const { return height_; }

protected:
    class LevelTemplates;

    // Everything load does once the reader is open.
    bool readLevel(const TemplateMap* globals);
    // The steps of load, in file order; each writes its own message on failure.
    bool readLayout(std::vector<unsigned char>& cells);
    bool readBackground(std::optional<std::string>& backgroundName);
    void readMusic();
    bool readTemplates();
    bool readObjects();
    // One "levelobject" element. An object whose class cannot stand in a level
    // is passed over with a warning; that is not a failure.
    bool readObject(std::vector<BaseObject*>& throwers);
    void readRoute(BaseObject& object);

    // The steps of update: objects near the camera (or "moving block") come
    // into play, those that left the range go out of play to the end of the
    // level list.
    void activate();
    bool inActivationRange(const BaseObject& object) const;
    // The player died: every object returns to its start state.
    void restart();
    // The camera keeps the player at its anchor, within the level.
    void followPlayer();
    // The new object goes to the end of the level list, out of play.
    BaseObject& place(std::unique_ptr<BaseObject> object, const BaseObject& source, double x,
                      double y, double vx, double vy);

    TileMap tiles_;
    PlayerObject* player_ = nullptr;  // one of objects_
    XmlReader reader_;
    TemplateMap templates_;
    // The level's own templates; templates_ refers to them (or to globals).
    std::vector<std::unique_ptr<BaseObject>> ownedTemplates_;
    std::vector<BaseObject*> activeObjects_;  // in play, in the order they came in
    std::vector<std::unique_ptr<BaseObject>> objects_;
    std::string music_;
    int32_t cameraX_ = 300;  // world units
    int32_t cameraY_ = 0;
    int32_t width_ = 0;   // cells
    int32_t height_ = 0;
    bool restarted_ = false;
    bool useBroadPhase_ = true;
    BroadPhase broadPhase_;
    // Scratch of snapshot and restore, kept for its memory.
    mutable ObjectCopies copies_;
    mutable PropertyList copyWords_;
    mutable uint64_t snapshotsTaken_ = 0;  // names each snapshot for its objects' word marks
};
