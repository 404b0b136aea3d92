/*
 * Turns a moving object's route into pixels: trace walks the route from the box's centre at its
 * start, maps each stretch's ends to pixels and draws it with line, which calls plot once per
 * pixel step, so the stretch's pixel length sets the cost.
 */
#include "objects/RouteLine.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr double longest = 1 << 22;  // pixels

// Bresenham's line, both ends included.
void line(int64_t x0, int64_t y0, int64_t x1, int64_t y1,
          const std::function<void(int64_t, int64_t)>& plot)
{
    int64_t dx = std::llabs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    int64_t dy = -std::llabs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    // dy is kept negative, so each pass steps x when twice the error reaches dy, y when it is at
    // most dx, and both for a diagonal.
    int64_t error = dx + dy;
    for (;;) {
        plot(x0, y0);
        if (x0 == x1 && y0 == y1)
            return;
        int64_t twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x0 += sx;
        }
        if (twice <= dx) {
            error += dx;
            y0 += sy;
        }
    }
}

}  // namespace

void routeLine::trace(const MovingObject& mover, double originX, double originY,
                      double pixelsPerUnit, const std::function<void(int64_t, int64_t)>& plot)
{
    if (mover.route().empty())
        return;
    // Example: startX 100 with x0 0 and x1 32 starts the line at 116.
    double x = mover.startX() + (mover.x0() + mover.x1()) * 0.5;
    double y = mover.startY() + (mover.y0() + mover.y1()) * 0.5;
    auto pixelX = [=](double world) {
        // Floor rather than truncation, so -0.5 lands on pixel -1, not 0.
        return static_cast<int64_t>(std::floor((world - originX) * pixelsPerUnit));
    };
    auto pixelY = [=](double world) {
        return static_cast<int64_t>(std::floor((world - originY) * pixelsPerUnit));
    };
    for (int64_t dy = -startMark; dy <= startMark; ++dy) {
        for (int64_t dx = -startMark; dx <= startMark; ++dx)
            plot(pixelX(x) + dx, pixelY(y) + dy);
    }
    for (const RoutePoint& point : mover.route()) {
        if (point.ticks <= 0)
            break;
        // Example: speed 2, direction 0 and ticks 30 end the stretch 60 units to the right.
        double nextX = x + point.speed * std::cos(point.direction) * point.ticks;
        double nextY = y + point.speed * std::sin(point.direction) * point.ticks;
        // A stretch off into the thousands of screens (a hand-written speed
        // gone wrong) would take seconds of plotting outside every picture.
        if (!std::isfinite(nextX) || !std::isfinite(nextY) ||
            std::fabs(nextX - x) * pixelsPerUnit > longest ||
            std::fabs(nextY - y) * pixelsPerUnit > longest)
            break;
        line(pixelX(x), pixelY(y), pixelX(nextX), pixelY(nextY), plot);
        x = nextX;
        y = nextY;
    }
}
