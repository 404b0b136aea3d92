#include "editor/RouteEditing.h"

#include "resources/TextNumbers.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

constexpr double degreesPerRadian = 57.29577951308232;
// Shorter than this (world units) is no way to go.
constexpr double shortest = 0.5;
// World units per frame the speed keys step through.
constexpr std::array<double, 12> ladder{0.25, 0.5, 0.75, 1.0, 1.5, 2.0, 3.0, 4.0, 6.0, 8.0, 12.0, 16.0};

// The value as the file gives it back.
double asSaved(double value)
{
    return parseDecimal(formatDecimal(value));
}

// Whole frames to cover a distance at a speed, at least 1.
int32_t framesFor(double distance, double speed)
{
    double frames = std::round(distance / speed);
    if (!(frames >= 1.0))
        return 1;
    constexpr double most = std::numeric_limits<int32_t>::max();
    return frames >= most ? std::numeric_limits<int32_t>::max() : static_cast<int32_t>(frames);
}

}  // namespace

double routeEditing::nextSpeed(const std::vector<RoutePoint>& route)
{
    return !route.empty() && route.back().speed > 0.0 ? route.back().speed : firstSpeed;
}

bool routeEditing::lapEnd(const std::vector<RoutePoint>& route, double& dx, double& dy)
{
    dx = 0.0;
    dy = 0.0;
    for (const RoutePoint& point : route) {
        if (point.ticks <= 0)
            return false;
        dx += point.speed * std::cos(point.direction) * point.ticks;
        dy += point.speed * std::sin(point.direction) * point.ticks;
    }
    return true;
}

std::optional<RoutePoint> routeEditing::pointTo(double dx, double dy, double speed)
{
    // Below what the file keeps, a component is the leftover of earlier
    // points' arithmetic (or a -0): straight back is 180 degrees, not -180.
    auto settled = [](double value) { return std::fabs(value) < 1e-6 ? 0.0 : value; };
    dx = settled(dx);
    dy = settled(dy);
    double distance = std::hypot(dx, dy);
    if (!(distance >= shortest) || !(speed > 0.0))
        return std::nullopt;
    int32_t ticks = framesFor(distance, speed);
    double degrees = asSaved(std::atan2(dy, dx) * degreesPerRadian);
    return MovingObject::routePoint(asSaved(distance / ticks), degrees, ticks);
}

std::optional<RoutePoint> routeEditing::withOtherSpeed(const RoutePoint& point, int direction)
{
    double distance = point.speed * point.ticks;
    if (point.ticks <= 0 || !(distance >= shortest))
        return std::nullopt;
    for (size_t step = 0; step < ladder.size(); ++step) {
        double speed = direction > 0 ? ladder[step] : ladder[ladder.size() - 1 - step];
        int32_t ticks = framesFor(distance, speed);
        if (direction > 0 ? ticks < point.ticks : ticks > point.ticks) {
            RoutePoint changed = point;
            changed.ticks = ticks;
            changed.speed = asSaved(distance / ticks);
            return changed;
        }
    }
    return std::nullopt;
}
