#pragma once

#include "objects/MovingFlyingObject.h"

// A pick-up that vanishes when the player touches it.
class ManaJar : public MovingFlyingObject {
public:
    ManaJar() = default;
};
