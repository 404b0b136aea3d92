#pragma once

#include "objects/MovingObject.h"

// Walks its route, lands on floors and turns back at walls.
class MovingGroundObject : public MovingObject {
public:
    MovingGroundObject() = default;
};
