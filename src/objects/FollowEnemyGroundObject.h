#pragma once

#include "objects/MovingGroundObject.h"

// An enemy that stands and turns to face its target (the player).
class FollowEnemyGroundObject : public MovingGroundObject {
public:
    FollowEnemyGroundObject() = default;

    // target: the player, not owned; null counts as standing at (0, 0).
    void setTarget(BaseObject* target) { target_ = target; }
    BaseObject* target() const { return target_; }

protected:
    BaseObject* target_ = nullptr;
};
