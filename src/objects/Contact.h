#pragma once

#include <cstdint>

class BaseObject;

// Side codes, seen from the holder of a contact. A partner's record carries the
// bitwise complement (within 8 bits) of the holder's code.
constexpr uint8_t sideAbove = 0;
constexpr uint8_t sideBelow = 255;
constexpr uint8_t sideLeft = 1;
constexpr uint8_t sideRight = 254;

constexpr uint8_t complementSide(uint8_t side)
{
    return static_cast<uint8_t>(~side);
}

// One overlap found by the collision probe, owned by the object whose contact
// list holds it. Lives for one sub-step.
struct Contact {
    double x = 0.0;      // the holder's position when the overlap was found, world units
    double y = 0.0;
    double backX = 0.0;  // that position one sub-step back (x - 0.1 vx)
    double backY = 0.0;
    uint8_t side = sideAbove;
    uint8_t probed = 0;  // 1 on the record of the object whose trial move found it
    BaseObject* partner = nullptr;  // not owned
};
