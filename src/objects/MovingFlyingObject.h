#pragma once

#include "objects/MovingObject.h"

// Flies its route and bounces off walls, floors and ceilings.
class MovingFlyingObject : public MovingObject {
public:
    MovingFlyingObject() = default;
    std::unique_ptr<BaseObject> clone(ObjectCopies& copies) const override
    {
        return copies.add(*this, new MovingFlyingObject(*this));
    }
    bool copyOnto(BaseObject& target, ObjectCopies& copies) const override
    {
        return copySame(*this, target, copies);
    }

    // Turns back at walls, floors and ceilings.
    void collide(const Contact& contact) override;
};
