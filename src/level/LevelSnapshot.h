#pragma once

#include "resources/AnimationSet.h"

#include <cstdint>
#include <memory>
#include <vector>

class BaseObject;

// The whole play state of a level at the end of a frame, held apart from it:
// a copy of every object (counters, routes, contacts, runes, properties), which
// of them are in play and in what order, the player, the camera, the restart
// flag and the blocks' animations. Level::restore puts it back so exactly that
// play goes on as if nothing had happened in between; a snapshot can be
// restored any number of times, into the level it was taken from.
class LevelSnapshot {
public:
    LevelSnapshot();
    ~LevelSnapshot();
    LevelSnapshot(LevelSnapshot&&) noexcept;
    LevelSnapshot& operator=(LevelSnapshot&&) noexcept;
    LevelSnapshot(const LevelSnapshot&) = delete;
    LevelSnapshot& operator=(const LevelSnapshot&) = delete;

private:
    friend class Level;

    std::vector<std::unique_ptr<BaseObject>> objects_;  // in the level list's order
    std::vector<BaseObject*> active_;                   // among objects_
    BaseObject* player_ = nullptr;                      // among objects_
    int32_t cameraX_ = 0;  // world units
    int32_t cameraY_ = 0;
    bool restarted_ = false;
    std::vector<AnimationSet> blockAnimations_;  // in the order of the block prototypes
};
