/*
 * Keeps a pick-up still: move resets the touch flags, lets collide mark the sides touched by a
 * solid player, and kills the jar on any touch.
 */
#include "objects/ManaJar.h"

void ManaJar::move()
{
    touchedAbove_ = 0;
    touchedBelow_ = 0;
    touchedLeft_ = 0;
    touchedRight_ = 0;
    for (const auto& contact : contacts_) {
        const BaseObject& partner = *contact.partner;
        if (partner.hasProperty(Property::solid) && partner.hasProperty(Property::player))
            collide(contact);
    }
    clearContacts();
    if (touchedAbove_ || touchedBelow_ || touchedLeft_ || touchedRight_)
        kill();
}
