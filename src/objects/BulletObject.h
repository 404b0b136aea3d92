#pragma once

#include "objects/MovingGroundObject.h"

#include <cstdint>

// A projectile that flies through everything for a limited time.
class BulletObject : public MovingGroundObject {
public:
    BulletObject() = default;
    std::unique_ptr<BaseObject> clone(ObjectCopies& copies) const override
    {
        return copies.add(*this, new BulletObject(*this));
    }
    bool copyOnto(BaseObject& target, ObjectCopies& copies) const override
    {
        return copySame(*this, target, copies);
    }

    // Counts its lifetime down; at 0 it is dead. The animation stands still.
    void update() override;
    // Never stopped or turned: dies on the first solid partner that is not an
    // enemy, and flies on.
    void move() override;

    // Frames left before the bullet expires.
    int32_t lifetime() const { return lifetime_; }

protected:
    int32_t lifetime_ = 30;
};
