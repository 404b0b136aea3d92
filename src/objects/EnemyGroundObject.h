#pragma once

#include "objects/MovingGroundObject.h"

// An enemy that walks along its route and faces the way it walks.
class EnemyGroundObject : public MovingGroundObject {
public:
    EnemyGroundObject() = default;
};
