#pragma once

class BaseObject;

// The axis of a trial move of the collision probe.
enum class Axis { Horizontal, Vertical };

// The box test of the collision probe, a the prober and b the other: boxes
// whose edges touch overlap. On overlap both get a contact, the side seen from
// each (on the horizontal axis left or right, on the vertical one above or
// below, from the boxes' centres); true when they overlap.
bool testOverlap(BaseObject& a, BaseObject& b, Axis axis);
