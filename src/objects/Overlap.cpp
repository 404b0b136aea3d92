/*
 * Turns an object's position and boundary into a world box, tests two boxes and picks the contact
 * side from their centres, then records the contact on both objects.
 */
#include "objects/Overlap.h"

#include "objects/BaseObject.h"

OverlapBox overlapBox(const BaseObject& object)
{
    return {object.x() + object.x0(), object.y() + object.y0(), object.x1() - object.x0(),
            object.y1() - object.y0()};
}

bool overlapSide(const OverlapBox& a, const OverlapBox& b, Axis axis, uint8_t& side)
{
    double v = b.left - a.left;
    double u = b.top - a.top;
    double w = a.width;
    double s = a.height;
    double t = b.width;
    double z = b.height;
    if (!(-t <= v && v <= w && -z <= u && u <= s))
        return false;
    // Centres level: b is right of or below a.
    if (axis == Axis::Horizontal)
        side = (w - v) <= (w + t) / 2.0 ? sideLeft : sideRight;
    else
        side = (s - u) <= (s + z) / 2.0 ? sideAbove : sideBelow;
    return true;
}

bool testOverlap(BaseObject& a, BaseObject& b, Axis axis)
{
    uint8_t code;
    if (!overlapSide(overlapBox(a), overlapBox(b), axis, code))
        return false;
    // a sees the complement of b's side.
    a.addContact(a.x(), a.y(), complementSide(code), 1, &b);
    b.addContact(b.x(), b.y(), code, 0, &a);
    return true;
}
