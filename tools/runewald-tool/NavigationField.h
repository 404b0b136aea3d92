#pragma once

#include <cstdint>
#include <vector>

class Level;

// Steps from every layout cell to the nearest finish (a "finish" tile, or a
// cell under the box of a "finish" object), moving to all eight neighbours
// through cells that are neither "solid" nor "spikes". The solver's estimate
// of the way still to go. It knows gravity roughly: a step upwards is only
// counted on a ladder, in water, or to a cell within a jump of something to
// stand on (ground, a ladder, water, or a solid object's top anywhere it was
// seen during a while of play without input, so that lifts count, or on the
// route of a solid mover, so that carts waiting for a rider count too).
class NavigationField {
public:
    // Plays the level for a while to see where its solid objects go, then
    // restores it exactly. Without gravity every step through open cells
    // counts: the fallback for a level whose way the rough rules miss (a
    // spring, a lift that only moves when ridden).
    explicit NavigationField(Level& level, bool gravity = true);

    // Steps from the cell holding the world point (x, y); a point outside the
    // layout counts as the nearest cell inside it. unreachable when no finish
    // can be reached from there.
    int32_t stepsFrom(double x, double y) const;
    // The same, read between the centres of the neighbouring cells, so that
    // every move towards a finish counts, not only one into the next cell.
    double smoothStepsFrom(double x, double y) const;
    bool hasFinish() const { return hasFinish_; }

    static constexpr int32_t unreachable = INT32_MAX;

private:
    int32_t width_ = 0;  // cells
    int32_t height_ = 0;
    double blockSize_ = 1.0;  // world units
    std::vector<int32_t> steps_;  // row-major
    bool hasFinish_ = false;
};
