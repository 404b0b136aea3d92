/*
 * Gives ground movers their answers to contacts: collide lands and stops at floors and ceilings
 * and turns at walls, while moveAsEnemy and dieAsEnemy add the rules both ground enemies share.
 */
#include "objects/MovingGroundObject.h"

void MovingGroundObject::collide(const Contact& contact)
{
    snap(contact);
    markTouched(contact.side);
    const BaseObject& partner = *contact.partner;
    switch (contact.side) {
    case sideBelow:
        if (pendingVy_ > 0.0)
            pendingVy_ = 0.0;
        break;
    case sideAbove:
        if (pendingVy_ < 0.0)
            pendingVy_ = 0.0;
        break;
    case sideRight:
        // Pushing through only affects walls; floors and ceilings stop the mover regardless.
        if (!pushesThrough(partner) && pendingVx_ > 0.0)
            pendingVx_ = -pendingVx_;
        break;
    case sideLeft:
        if (!pushesThrough(partner) && pendingVx_ < 0.0)
            pendingVx_ = -pendingVx_;
        break;
    default:
        break;
    }
}

void MovingGroundObject::moveAsEnemy()
{
    pendingVx_ = vx_;
    pendingVy_ = vy_;
    touchedAbove_ = 0;
    touchedBelow_ = 0;
    for (const auto& contact : contacts_) {
        const BaseObject& partner = *contact.partner;
        if (partner.hasProperty(Property::solid) && hasProperty(Property::solid))
            collide(contact);
        if (partner.hasProperty(Property::rune) && partner.hasProperty(Property::killer))
            die();
    }
    clearContacts();
    x_ += 0.1 * vx_;
    y_ += 0.1 * vy_;
    // Something solid came down on the enemy, typically the player landing.
    if (touchedAbove_ == 1)
        die();
    // A death during this move has already set the pending speeds, so the hop of -10 takes effect
    // here.
    vx_ = pendingVx_;
    vy_ = pendingVy_;
}

void MovingGroundObject::dieAsEnemy(bool showDying)
{
    // Later calls, in the same move or after it, do nothing, because the first call made the enemy
    // invulnerable.
    if (hasProperty(Property::invulnerable))
        return;
    addProperty("dying");
    addProperty("invulnerable");
    removeProperty("solid");
    if (showDying)
        animations_.select("dying");
    pendingVy_ = -10.0;
    pendingVx_ = 0.0;
    queueAction("die");
}
