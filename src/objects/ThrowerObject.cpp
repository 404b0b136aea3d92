#include "objects/ThrowerObject.h"

#include "objects/WholeNumbers.h"

namespace {

constexpr int32_t framesBetweenThrows = 100;
constexpr double throwSpeedX = 7.0;   // world units per frame, towards the target
constexpr double throwSpeedY = -10.0;  // upwards

}  // namespace

void ThrowerObject::update()
{
    FollowEnemyGroundObject::update();
    int32_t before = throwCountdown_;
    // A countdown that passed 1 while dying never throws again; held at its
    // limit so that it cannot wrap round.
    throwCountdown_ = decrementHeld(throwCountdown_);
    if (before != 1 || hasProperty(Property::dying))
        return;
    double spawnX;
    double spawnVx;
    if (x_ < targetX()) {
        spawnX = x_ + x1_;
        spawnVx = throwSpeedX;
    } else {
        spawnX = x_ + x0_;
        spawnVx = -throwSpeedX;
    }
    requestSpawn("badfruit", spawnX, y_ + (y0_ + y1_) * 0.5, spawnVx, throwSpeedY);
    throwCountdown_ = framesBetweenThrows;
}
