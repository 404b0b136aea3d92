/*
 * Drives the player from input and contacts. The actions set velocity and flags; update picks the
 * animation from the flags, counts the timers and clears the flags. move, once per sub-step, reads
 * the contacts into flags and a pending velocity, moves by a tenth of the velocity it had, then
 * takes on the pending one and applies the limit, friction and water drag. collide, hurt and die
 * write only the pending velocity, so their effect on position shows from the next sub-step's
 * move.
 */
#include "objects/PlayerObject.h"

#include "objects/WholeNumbers.h"

#include <cmath>

namespace {

constexpr double climbSpeed = 4.0;      // world units per frame
constexpr double walkStep = 1.0;        // added to vx per frame of walking
constexpr double jumpSpeed = -12.5;     // vy of a jump from the ground
constexpr double strokeSpeed = -14.0;   // added to vy by a swim stroke
constexpr int32_t strokePause = 22;     // a stroke needs more frames than this since the last
constexpr double swimTopSpeed = 3.5;
constexpr double friction = 0.05;       // per sub-step
constexpr double frictionDeadZone = 0.001;
constexpr double sinkLimit = 2.0;       // water drag acts beyond this vy
constexpr double sinkDrag = 0.2;        // per sub-step, against sinking
constexpr double riseDrag = 0.05;       // per sub-step, against rising
constexpr double hurtCost = 10.0;       // mana
constexpr double hurtLethal = 5.0;      // less mana than this and a hurt kills
constexpr int32_t protectionFrames = 10;
constexpr double hurtHop = -15.0;
constexpr double deathHop = -20.0;

// Holds v within centre - limit .. centre + limit.
double limited(double v, double centre, double limit)
{
    if (v < centre - limit)
        return centre - limit;
    if (v > centre + limit)
        return centre + limit;
    return v;
}

}  // namespace

void PlayerObject::climbUp()
{
    // canClimb_ is set by a climbable contact during the last frame's moves and cleared by update,
    // so climbing works only while touching something climbable.
    if (canClimb_) {
        climbing_ = 1;
        vy_ = -climbSpeed;
    }
}

void PlayerObject::climbDown()
{
    if (canClimb_) {
        climbing_ = 1;
        vy_ = climbSpeed;
    }
}

void PlayerObject::moveLeft()
{
    vx_ -= walkStep;
    facingLeft_ = 1;
    walking_ = 1;
}

void PlayerObject::moveRight()
{
    vx_ += walkStep;
    facingLeft_ = 0;
    walking_ = 1;
}

void PlayerObject::jump()
{
    // A stroke adds to vy and restarts the timer; in water before more than 22 frames have passed,
    // a player on the ground still jumps through the second branch.
    if (inWater_ && strokeTimer_ > strokePause) {
        vy_ += strokeSpeed;
        strokeTimer_ = 0;
    } else if (onGround_) {
        vy_ = jumpSpeed;
        queueAction("jump");
    }
}

void PlayerObject::attack()
{
    if (magic_.canCast()) {
        attacking_ = 1;
        magic_.cast();
    }
}

const char* PlayerObject::chooseAnimation() const
{
    bool left = facingLeft_ != 0;
    if (climbing_ == 1)
        return "climbing";
    if (!onGround_)
        return left ? "jump_left" : "jump_right";
    if (walking_)
        return attacking_ == 1 ? (left ? "attack_left" : "attack_right") : (left ? "left" : "right");
    return attacking_ == 1 ? (left ? "standing_attack_left" : "standing_attack_right")
                           : (left ? "standing_left" : "standing_right");
}

void PlayerObject::update()
{
    if (!hasProperty(Property::dying))
        animations_.select(chooseAnimation());
    if (invulnerableTimer_ > 0)
        invulnerableTimer_ -= 1;
    // Example: hurt sets 10; ten updates count it to 0 and the tenth removes the protection, while
    // at 0 later calls find nothing to remove.
    if (invulnerableTimer_ == 0)
        removeProperty("invulnerable");
    animations_.advance();
    magic_.chooseActiveRunes();
    magic_.orbitRunes();
    // Counts for as long as no stroke is made; held at its limit.
    strokeTimer_ = incrementHeld(strokeTimer_);
    climbing_ = 0;
    onGround_ = 0;
    canClimb_ = 0;
    attacking_ = 0;
    inWater_ = 0;
    walking_ = 0;
    carriedVx_ = 0.0;
}

void PlayerObject::move()
{
    pendingVx_ = vx_;
    pendingVy_ = vy_;
    for (const auto& contact : contacts_) {
        const BaseObject& partner = *contact.partner;
        if (partner.hasProperty(Property::finish))
            addProperty("Finished level");
        if (partner.hasProperty(Property::climbable))
            canClimb_ = 1;
        if (partner.hasProperty(Property::water))
            inWater_ = 1;
        // die removes "solid", so once a death starts no solid contact is answered and the player
        // falls through.
        if (partner.hasProperty(Property::solid) && hasProperty(Property::solid) && !hasProperty(Property::dying))
            collide(contact);
        if (partner.hasProperty(Property::givemagic))
            gainMagic();
        if (partner.hasProperty(Property::bullet))
            hurt();
    }
    clearContacts();
    x_ += 0.1 * vx_;
    y_ += 0.1 * vy_;
    vx_ = pendingVx_;
    vy_ = pendingVy_;

    // Example: riding at carriedVx_ 2, vx is held within -5 .. 9.
    vx_ = limited(vx_, carriedVx_, topSpeed);
    double relative = vx_ - carriedVx_;
    if (relative != 0.0) {
        if (relative > frictionDeadZone)
            vx_ -= friction;
        if (vx_ - carriedVx_ < -frictionDeadZone)
            vx_ += friction;
    }
    if (inWater_) {
        vx_ = limited(vx_, carriedVx_, swimTopSpeed);
        // Beyond 2 downward, sinking loses 0.2 per sub-step; beyond 2 upward, rising loses 0.05;
        // between them water adds no drag.
        if (vy_ > sinkLimit)
            vy_ -= sinkDrag;
        else if (vy_ < -sinkLimit)
            vy_ += riseDrag;
    }
}

double PlayerObject::pushedVelocity(double partnerVelocity, double pending)
{
    // Example: partner 3 and pending 5 give 0; partner 3 and pending 1 or -2 give 3.
    if (partnerVelocity * pending > 0.0 && std::fabs(partnerVelocity) < std::fabs(pending))
        return 0.0;
    return partnerVelocity;
}

void PlayerObject::collide(const Contact& contact)
{
    snap(contact);
    const BaseObject& partner = *contact.partner;
    bool pushed = hasProperty(Property::stoppable) && partner.hasProperty(Property::unstoppable);
    switch (contact.side) {
    case sideBelow:
        // Spikes kill only when stood on; from the side or above they act as a plain solid.
        if (partner.hasProperty(Property::spikes)) {
            die();
            return;
        }
        onGround_ = 1;
        if (pushed) {
            pendingVy_ = pushedVelocity(partner.vy(), pendingVy_);
            if (partner.hasProperty(Property::sticky))
                carriedVx_ = partner.vx();
        } else {
            pendingVy_ = 0.0;
        }
        break;
    case sideAbove:
        pendingVy_ = pushed ? pushedVelocity(partner.vy(), pendingVy_) : 0.0;
        break;
    case sideLeft:
    case sideRight:
        // The return skips the stop, so hurt's reversed pendingVx_ stands.
        if (partner.hasProperty(Property::enemy)) {
            hurt();
            return;
        }
        pendingVx_ = pushed ? pushedVelocity(partner.vx(), pendingVx_) : 0.0;
        break;
    default:
        break;
    }
}

void PlayerObject::kill()
{
    lives_ = decrementHeld(lives_);
    addProperty("dead");
}

void PlayerObject::die()
{
    // Protection also blocks death, so spikes in the 10 frames after a hurt do not kill.
    if (hasProperty(Property::invulnerable))
        return;
    queueAction("die");
    addProperty("dying");
    removeProperty("solid");
    animations_.select("dying");
    pendingVy_ = deathHop;
}

void PlayerObject::hurt()
{
    if (hasProperty(Property::invulnerable))
        return;
    double mana = magic_.mana();
    queueAction("hurt");
    // Below 5 mana the death starts and the lines after still run: mana 3 becomes -7 and the hurt
    // hop of -15 replaces the death hop of -20.
    if (mana < hurtLethal)
        die();
    magic_.setMana(mana - hurtCost);
    invulnerableTimer_ = protectionFrames;
    pendingVx_ = -pendingVx_;
    pendingVy_ = hurtHop;
    addProperty("invulnerable");
}

void PlayerObject::gainMagic()
{
    magic_.setMana(magic_.mana() + 1.0);
    queueAction("getmagic");
}
