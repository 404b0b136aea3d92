#pragma once

#include "objects/MovingGroundObject.h"

// An enemy that stands and turns to face its target (the player).
class FollowEnemyGroundObject : public MovingGroundObject {
public:
    FollowEnemyGroundObject() = default;
    std::unique_ptr<BaseObject> clone(ObjectCopies& copies) const override
    {
        return copies.add(*this, new FollowEnemyGroundObject(*this));
    }
    bool copyOnto(BaseObject& target, ObjectCopies& copies) const override
    {
        return copySame(*this, target, copies);
    }
    void relink(const ObjectCopies& copies) override;

    // Faces the target and advances the animation; it has no route.
    void update() override;
    // As the walking enemy: a casting rune or a stomp kills.
    void move() override { moveAsEnemy(); }
    // As the walking enemy's, keeping its animation.
    void die() override { dieAsEnemy(false); }

    // target: the player, not owned; null counts as standing at (0, 0).
    void setTarget(BaseObject* target) { target_ = target; }
    BaseObject* target() const { return target_; }

protected:
    // The target's x, world units.
    double targetX() const { return target_ ? target_->x() : 0.0; }

    BaseObject* target_ = nullptr;
};
