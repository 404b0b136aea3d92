#pragma once

#include "objects/MovingObject.h"

// Walks its route, lands on floors and turns back at walls.
class MovingGroundObject : public MovingObject {
public:
    MovingGroundObject() = default;
    std::unique_ptr<BaseObject> clone(ObjectCopies& copies) const override
    {
        return copies.add(*this, new MovingGroundObject(*this));
    }
    bool copyOnto(BaseObject& target, ObjectCopies& copies) const override
    {
        return copySame(*this, target, copies);
    }

    // Lands, bumps its head and turns back at walls.
    void collide(const Contact& contact) override;

protected:
    // What both ground enemies do: answer solid contacts as a walker, die at a
    // casting rune, and die when something solid comes down on them.
    void moveAsEnemy();
    // An enemy's death, once only: no longer solid, a hop upwards; the "dying"
    // look when showDying.
    void dieAsEnemy(bool showDying);
};
