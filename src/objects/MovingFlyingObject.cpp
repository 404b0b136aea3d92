/*
 * Bounces a flier: each solid contact snaps it, marks the side and mirrors the pending velocity
 * heading into that side; pushing through a stoppable partner skips the bounce on every side.
 */
#include "objects/MovingFlyingObject.h"

void MovingFlyingObject::collide(const Contact& contact)
{
    snap(contact);
    markTouched(contact.side);
    if (pushesThrough(*contact.partner))
        return;
    switch (contact.side) {
    case sideBelow:
        if (pendingVy_ > 0.0)
            pendingVy_ = -pendingVy_;
        break;
    case sideAbove:
        if (pendingVy_ < 0.0)
            pendingVy_ = -pendingVy_;
        break;
    case sideRight:
        if (pendingVx_ > 0.0)
            pendingVx_ = -pendingVx_;
        break;
    case sideLeft:
        if (pendingVx_ < 0.0)
            pendingVx_ = -pendingVx_;
        break;
    default:
        break;
    }
}
