#pragma once

#include "objects/BaseObject.h"

#include <cstdint>

// A block that starts to fall shortly after something stood on it.
class FallingBlock : public BaseObject {
public:
    FallingBlock() = default;

    // Frames left before a stepped-on block gets "fall".
    int32_t fallDelay() const { return fallDelay_; }

protected:
    int32_t fallDelay_ = 2;
};
