#pragma once

#include "objects/MovingObject.h"

// Flies its route and bounces off walls, floors and ceilings.
class MovingFlyingObject : public MovingObject {
public:
    MovingFlyingObject() = default;

    // Turns back at walls, floors and ceilings.
    void collide(const Contact& contact) override;
};
