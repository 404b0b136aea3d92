#pragma once

#include "objects/BaseObject.h"

// An object drawn at screen pixels, without camera or display factor.
class HUDObject : public BaseObject {
public:
    HUDObject() = default;
    std::unique_ptr<BaseObject> clone(ObjectCopies& copies) const override
    {
        return copies.add(*this, new HUDObject(*this));
    }
    bool copyOnto(BaseObject& target, ObjectCopies& copies) const override
    {
        return copySame(*this, target, copies);
    }

    // x, y: screen pixels. Nothing is drawn without a current image.
    void draw(Screen& screen, int x, int y) override;
};
