/*
 * Turns the standing enemy toward its target's x each frame, and on relink looks its target up in
 * the copies.
 */
#include "objects/FollowEnemyGroundObject.h"

void FollowEnemyGroundObject::update()
{
    if (!hasProperty(Property::dying)) {
        if (x_ < targetX())
            animations_.select("right");
        else
            animations_.select("left");
    }
    animations_.advance();
}

void FollowEnemyGroundObject::relink(const ObjectCopies& copies)
{
    MovingGroundObject::relink(copies);
    target_ = copies.copyOf(target_);
}
