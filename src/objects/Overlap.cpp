#include "objects/Overlap.h"

#include "objects/BaseObject.h"

bool testOverlap(BaseObject& a, BaseObject& b, Axis axis)
{
    double v = (b.x() + b.x0()) - (a.x() + a.x0());
    double u = (b.y() + b.y0()) - (a.y() + a.y0());
    double w = a.x1() - a.x0();
    double s = a.y1() - a.y0();
    double t = b.x1() - b.x0();
    double z = b.y1() - b.y0();
    if (!(-t <= v && v <= w && -z <= u && u <= s))
        return false;
    // The side of a as b sees it; a sees the complement. Centres level: b is
    // right of or below a.
    uint8_t code;
    if (axis == Axis::Horizontal)
        code = (w - v) <= (w + t) / 2.0 ? sideLeft : sideRight;
    else
        code = (s - u) <= (s + z) / 2.0 ? sideAbove : sideBelow;
    a.addContact(a.x(), a.y(), complementSide(code), 1, &b);
    b.addContact(b.x(), b.y(), code, 0, &a);
    return true;
}
