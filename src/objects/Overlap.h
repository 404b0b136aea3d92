#pragma once

#include <cstdint>

class BaseObject;

// The axis of a trial move of the collision probe.
enum class Axis { Horizontal, Vertical };

// A collision box in world units: its top-left corner (position plus x0, y0)
// and its size.
struct OverlapBox {
    double left = 0.0;
    double top = 0.0;
    double width = 0.0;
    double height = 0.0;
};

OverlapBox overlapBox(const BaseObject& object);

// The arithmetic of testOverlap without the contacts: false when the boxes are
// apart, otherwise true with side set to the side of a as b sees it.
bool overlapSide(const OverlapBox& a, const OverlapBox& b, Axis axis, uint8_t& side);

// The box test of the collision probe, a the prober and b the other: boxes
// whose edges touch overlap. On overlap both get a contact, the side seen from
// each (on the horizontal axis left or right, on the vertical one above or
// below, from the boxes' centres); true when they overlap.
bool testOverlap(BaseObject& a, BaseObject& b, Axis axis);
