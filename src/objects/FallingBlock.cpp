/*
 * Makes a block fall after it is stood on: update counts the delay down while the block is stepped
 * on and grants "fall", and move answers solid contacts through collide, steps, then accelerates.
 */
#include "objects/FallingBlock.h"

namespace {

constexpr int32_t fallDelayFrames = 2;
constexpr double fallAcceleration = 0.15;  // world units per frame, per sub-step

}  // namespace

void FallingBlock::update()
{
    animations_.advance();
    if (hasProperty(Property::steppedOn))
        fallDelay_ -= 1;
    // With the delay at 2, the third stepped-on frame reaches -1.
    if (fallDelay_ < 0) {
        addProperty("fall");
        fallDelay_ = fallDelayFrames;
    }
}

void FallingBlock::move()
{
    pendingVx_ = vx_;
    pendingVy_ = vy_;
    for (const auto& contact : contacts_) {
        if (contact.partner->hasProperty(Property::solid))
            collide(contact);
    }
    clearContacts();
    x_ += 0.1 * vx_;
    y_ += 0.1 * vy_;
    vx_ = pendingVx_;
    vy_ = pendingVy_;
    // This is added after the step, so the extra speed first shows in the next move.
    if (hasProperty(Property::fall))
        vy_ += fallAcceleration;
}

void FallingBlock::collide(const Contact& contact)
{
    snap(contact);
    if (contact.side == sideAbove)
        addProperty("I have been stepped on");
    else if (contact.side == sideBelow && pendingVy_ > 0.0)
        pendingVy_ = 0.0;
}
