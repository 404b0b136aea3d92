#pragma once

#include "objects/MovingObject.h"

#include <cstdint>
#include <functional>

// How a route is shown: in the level pictures of the tool and over the editor's
// view, with the same pixels.
namespace routeLine {

// A colour the game's art does not use.
constexpr uint8_t red = 255;
constexpr uint8_t green = 0;
constexpr uint8_t blue = 255;
constexpr int startMark = 2;  // half side of the square at the start, pixels

// One lap of the route from the centre of the object's box at its start, as if
// nothing stood in the way; a point with ticks 0 or less holds the object for
// ever, so the line ends there. A world position p lands on the pixel
// floor((p - origin) * pixelsPerUnit); plot gets every pixel of the start mark
// and of the lines (both ends included), clipped by the caller.
void trace(const MovingObject& mover, double originX, double originY, double pixelsPerUnit,
           const std::function<void(int64_t, int64_t)>& plot);

}  // namespace routeLine
