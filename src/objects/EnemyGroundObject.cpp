#include "objects/EnemyGroundObject.h"

void EnemyGroundObject::update()
{
    if (!hasProperty(Property::dying)) {
        // Moving left shows "right": the names are the other way round.
        if (vx_ < 0.0)
            animations_.select("right");
        else
            animations_.select("left");
    }
    animations_.advance();
    stepRoute();
}
