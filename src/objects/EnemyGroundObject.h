#pragma once

#include "objects/MovingGroundObject.h"

// An enemy that walks along its route and faces the way it walks.
class EnemyGroundObject : public MovingGroundObject {
public:
    EnemyGroundObject() = default;
    std::unique_ptr<BaseObject> clone(ObjectCopies& copies) const override
    {
        return copies.add(*this, new EnemyGroundObject(*this));
    }
    bool copyOnto(BaseObject& target, ObjectCopies& copies) const override
    {
        return copySame(*this, target, copies);
    }

    // Faces the way it walks (the animation names are the other way round),
    // advances the animation and follows the route, even while dying.
    void update() override;
    // A casting rune or a stomp kills.
    void move() override { moveAsEnemy(); }
    void die() override { dieAsEnemy(true); }
};
