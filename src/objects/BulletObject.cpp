#include "objects/BulletObject.h"

#include "objects/WholeNumbers.h"

void BulletObject::update()
{
    // After a restart an expired bullet keeps counting below 0 and no longer
    // expires; held at the limit so that it cannot wrap round to 0.
    lifetime_ = decrementHeld(lifetime_);
    if (lifetime_ == 0)
        addProperty("dead");
}

void BulletObject::move()
{
    pendingVx_ = vx_;
    pendingVy_ = vy_;
    for (const auto& contact : contacts_) {
        const BaseObject& partner = *contact.partner;
        if (partner.hasProperty(Property::solid) && !partner.hasProperty(Property::enemy))
            addProperty("dead");
    }
    clearContacts();
    x_ += 0.1 * vx_;
    y_ += 0.1 * vy_;
    vx_ = pendingVx_;
    vy_ = pendingVy_;
}
