#pragma once

#include "objects/FollowEnemyGroundObject.h"

#include <cstdint>

// Faces its target and throws a projectile at it every 100 frames.
class ThrowerObject : public FollowEnemyGroundObject {
public:
    ThrowerObject() = default;
    std::unique_ptr<BaseObject> clone(ObjectCopies& copies) const override
    {
        return copies.add(*this, new ThrowerObject(*this));
    }
    bool copyOnto(BaseObject& target, ObjectCopies& copies) const override
    {
        return copySame(*this, target, copies);
    }

    // Faces the target; when the countdown runs out, asks the level for a
    // "badfruit" thrown from the side that faces the target.
    void update() override;

    // Frames until the next throw.
    int32_t throwCountdown() const { return throwCountdown_; }

protected:
    int32_t throwCountdown_ = 100;
};
