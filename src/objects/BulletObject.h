#pragma once

#include "objects/MovingGroundObject.h"

#include <cstdint>

// A projectile that flies through everything for a limited time.
class BulletObject : public MovingGroundObject {
public:
    BulletObject() = default;

    // Frames left before the bullet expires.
    int32_t lifetime() const { return lifetime_; }

protected:
    int32_t lifetime_ = 30;
};
