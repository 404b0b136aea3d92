#pragma once

#include "objects/MovingFlyingObject.h"

// A pick-up that vanishes when the player touches it.
class ManaJar : public MovingFlyingObject {
public:
    ManaJar() = default;
    std::unique_ptr<BaseObject> clone(ObjectCopies& copies) const override
    {
        return copies.add(*this, new ManaJar(*this));
    }
    bool copyOnto(BaseObject& target, ObjectCopies& copies) const override
    {
        return copySame(*this, target, copies);
    }

    // Never moves: a touch by a solid player kills it.
    void move() override;
};
