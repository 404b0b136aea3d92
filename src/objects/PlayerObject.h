#pragma once

#include "objects/MagicObject.h"

#include <cstdint>

// The player character: walks, jumps, climbs, swims and casts its runes.
class PlayerObject : public MagicObject {
public:
    PlayerObject() = default;

    int32_t lives() const { return lives_; }
    void setLives(int32_t lives) { lives_ = lives; }

protected:
    // Per-frame flags, cleared by the player's update after reading them.
    int32_t onGround_ = 0;
    int32_t canClimb_ = 0;
    int32_t climbing_ = 0;
    int32_t attacking_ = 0;
    int32_t inWater_ = 0;
    int32_t strokeTimer_ = 0;        // frames since the last swim stroke
    int32_t invulnerableTimer_ = 0;  // frames of protection left after being hurt
    int32_t facingLeft_ = 0;
    int32_t walking_ = 0;
    int32_t lives_ = 3;
};
