#pragma once

#include <cstdint>
#include <vector>

class Level;

// Steps from every layout cell to the nearest finish (a "finish" tile, or a
// cell under the box of a "finish" object), walking through cells that are not
// "solid", to all eight neighbours. The solver's estimate of the way still to
// go: it knows walls and floors, not gravity, and so never counts too many
// steps where the way is open.
class NavigationField {
public:
    explicit NavigationField(const Level& level);

    // Steps from the cell holding the world point (x, y); a point outside the
    // layout counts as the nearest cell inside it. unreachable when no finish
    // can be reached from there.
    int32_t stepsFrom(double x, double y) const;
    bool hasFinish() const { return hasFinish_; }

    static constexpr int32_t unreachable = INT32_MAX;

private:
    int32_t width_ = 0;  // cells
    int32_t height_ = 0;
    double blockSize_ = 1.0;  // world units
    std::vector<int32_t> steps_;  // row-major
    bool hasFinish_ = false;
};
