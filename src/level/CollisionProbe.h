#pragma once

#include "objects/Overlap.h"

#include <cstddef>
#include <vector>

class BaseObject;
class BroadPhase;
class TileMap;

// Tries an object's next tenth of movement, axis by axis, against the layout
// and the other objects in play, and leaves contacts on both sides of every
// overlap. It never moves the object.
class CollisionProbe {
public:
    // active: the objects in play in their order; broadPhase (null: try every
    // object in play) must hold the same objects. All must outlive the probe.
    CollisionProbe(TileMap& tiles, const std::vector<BaseObject*>& active,
                   BroadPhase* broadPhase = nullptr)
        : tiles_(tiles), active_(active), broadPhase_(broadPhase)
    {
    }

    // The whole probe for the object at index of the active list, its active
    // runes included when it is "magic".
    void probe(size_t index);
    // The cells the box covers, from the lowest row up and left to right within
    // a row; true when one of them is solid. Every touched cell leaves its contact.
    bool tileTest(BaseObject& object, Axis axis);
    // The objects in play in order, except the one at skip; stops at the first
    // solid overlap (true). Non-solid overlaps leave contacts and go on.
    bool objectTest(BaseObject& object, size_t skip, Axis axis);

private:
    // One trial shift (dx, dy): tiles first, objects only when no solid tile was
    // hit; on a solid hit the shift is taken back.
    void trial(BaseObject& object, size_t index, double dx, double dy, Axis axis);

    TileMap& tiles_;
    const std::vector<BaseObject*>& active_;
    BroadPhase* broadPhase_;
};
