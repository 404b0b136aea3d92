#pragma once

#include "objects/MovingObject.h"

#include <optional>

// The arithmetic of routes drawn with the pointer. Every value is rounded as
// the level file keeps it (six decimals), so a route reads back exactly as it
// was made.
namespace routeEditing {

// World units per frame of a first point; the bundled platforms move at 1 or 1.5.
constexpr double firstSpeed = 1.0;

// The speed of a new point: that of the last one when it moves, so that a
// route goes on at the pace set for it.
double nextSpeed(const std::vector<RoutePoint>& route);

// Where one lap of the route ends, relative to the object's start (world
// units). False when a point with ticks 0 or less holds the object for ever.
bool lapEnd(const std::vector<RoutePoint>& route, double& dx, double& dy);

// A point that covers (dx, dy) world units at about `speed` units per frame in
// whole frames: ticks * speed reaches the target up to the rounding of the
// file. None when the target is less than half a unit away, which would make a
// point of 0 ticks.
std::optional<RoutePoint> pointTo(double dx, double dy, double speed);

// The point covering the same way faster (direction 1) or slower (-1): the
// next speed of a short ladder that changes its ticks. None when there is no
// such speed or the point does not travel (it waits or never ends).
std::optional<RoutePoint> withOtherSpeed(const RoutePoint& point, int direction);

}  // namespace routeEditing
