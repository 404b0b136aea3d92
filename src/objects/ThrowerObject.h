#pragma once

#include "objects/FollowEnemyGroundObject.h"

#include <cstdint>

// Faces its target and throws a projectile at it every 100 frames.
class ThrowerObject : public FollowEnemyGroundObject {
public:
    ThrowerObject() = default;

    // Frames until the next throw.
    int32_t throwCountdown() const { return throwCountdown_; }

protected:
    int32_t throwCountdown_ = 100;
};
