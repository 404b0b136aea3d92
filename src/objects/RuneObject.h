#pragma once

#include "objects/BaseObject.h"

// One rune of a magic store's ring. Its position is the centre of its image.
class RuneObject : public BaseObject {
public:
    RuneObject() = default;
    std::unique_ptr<BaseObject> clone(ObjectCopies& copies) const override
    {
        return copies.add(*this, new RuneObject(*this));
    }
    bool copyOnto(BaseObject& target, ObjectCopies& copies) const override
    {
        return copySame(*this, target, copies);
    }

    void draw(Screen& screen, int cameraX, int cameraY) override;
};
