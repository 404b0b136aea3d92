#pragma once

#include "objects/MagicObject.h"

#include <cstdint>

// The player character: walks, jumps, climbs, swims and casts its runes.
class PlayerObject : public MagicObject {
public:
    // vx limit relative to what carries the player, world units per frame.
    static constexpr double topSpeed = 7.0;

    PlayerObject() = default;
    std::unique_ptr<BaseObject> clone(ObjectCopies& copies) const override
    {
        return noteCopy(new PlayerObject(*this), copies);
    }
    bool copyOnto(BaseObject& target, ObjectCopies& copies) const override
    {
        return copySame(*this, target, copies) && noteRunes(target, copies);
    }

    // The actions, called once per frame before the level's update while their
    // key or button is held. They see the contact flags of the previous frame.
    void climbUp();
    void climbDown();
    void moveLeft();
    void moveRight();
    // A swim stroke in water (at most once every 23 frames), else a jump from
    // the ground.
    void jump();
    // Casts when there is mana for at least one rune.
    void attack() override;

    // Chooses the look, counts the timers down, turns the rune ring and clears
    // the per-frame flags.
    void update() override;
    // Answers every contact (finish, ladder, water, solid, mana, bullet), moves,
    // then applies the speed limit, friction and the water's drag.
    void move() override;
    void collide(const Contact& contact) override;
    // Loses a life and is dead; the level restarts.
    void kill() override;
    // The death fall, unless protected.
    void die() override;
    // Costs 10 mana, or the life when there is less than 5; knocks back and
    // protects for 10 frames.
    void hurt();
    // One more mana.
    void gainMagic();

    int32_t lives() const { return lives_; }
    void setLives(int32_t lives) { lives_ = lives; }
    int32_t onGround() const { return onGround_; }
    int32_t canClimb() const { return canClimb_; }
    int32_t inWater() const { return inWater_; }
    int32_t strokeTimer() const { return strokeTimer_; }
    int32_t invulnerableTimer() const { return invulnerableTimer_; }
    int32_t facingLeft() const { return facingLeft_; }

protected:
    // The animation for the flags of this frame.
    const char* chooseAnimation() const;
    // A "stoppable" player against an "unstoppable" partner takes on its
    // velocity on the touching axis, unless it moves the same way faster.
    static double pushedVelocity(double partnerVelocity, double pending);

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
