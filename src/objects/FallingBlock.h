#pragma once

#include "objects/BaseObject.h"

#include <cstdint>

// A block that starts to fall shortly after something stood on it.
class FallingBlock : public BaseObject {
public:
    FallingBlock() = default;
    std::unique_ptr<BaseObject> clone(ObjectCopies& copies) const override
    {
        return copies.add(*this, new FallingBlock(*this));
    }
    bool copyOnto(BaseObject& target, ObjectCopies& copies) const override
    {
        return copySame(*this, target, copies);
    }

    // Once stepped on, counts down and gets "fall" every third frame.
    void update() override;
    // Answers every solid partner, solid itself or not; falls 1.5 faster per
    // frame once it has "fall".
    void move() override;
    // Marks being stood on; lands on what is below.
    void collide(const Contact& contact) override;

    // Frames left before a stepped-on block gets "fall".
    int32_t fallDelay() const { return fallDelay_; }

protected:
    int32_t fallDelay_ = 2;
};
