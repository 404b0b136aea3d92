#include "NavigationField.h"

#include "Solver.h"

#include "audio/SoundSystem.h"
#include "level/Level.h"
#include "objects/BlockObject.h"
#include "objects/RouteLine.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <optional>

namespace {

// How high above something to stand on a jump takes the player's centre, in
// cells, counted from the cell just above the ground (a jump clears two
// cells, not three).
constexpr int32_t jumpCells = 2;
// How many cells to either side a running jump carries the player.
constexpr int32_t leapCells = 3;
// Frames of play without input watched for the places of lifts and platforms.
constexpr int watchedFrames = 1200;

// The cell index of a world coordinate, kept within 0 .. count - 1.
int32_t cellIndex(double world, double blockSize, int32_t count)
{
    double cell = std::floor(world / blockSize);
    if (!(cell >= 0.0))
        return 0;
    return cell >= count ? count - 1 : static_cast<int32_t>(cell);
}

enum class Cell : uint8_t { open, blocked, climbable, water };

}  // namespace

NavigationField::NavigationField(Level& level, bool gravity)
    : width_(level.width()), height_(level.height()),
      blockSize_(std::max(1, level.tiles().blockSize()))
{
    if (width_ <= 0 || height_ <= 0)
        return;
    const size_t cells = static_cast<size_t>(width_) * static_cast<size_t>(height_);
    auto at = [&](int32_t column, int32_t row) {
        return static_cast<size_t>(row) * static_cast<size_t>(width_) +
               static_cast<size_t>(column);
    };
    steps_.assign(cells, unreachable);
    std::vector<Cell> kind(cells, Cell::open);
    std::vector<bool> support(cells, false);  // something to stand on or hold
    std::deque<size_t> queue;
    auto reach = [&](size_t index) {
        if (steps_[index] != 0) {
            steps_[index] = 0;
            queue.push_back(index);
            hasFinish_ = true;
        }
    };
    for (int32_t row = 0; row < height_; ++row) {
        for (int32_t column = 0; column < width_; ++column) {
            size_t index = at(column, row);
            std::optional<unsigned char> byte = level.tiles().cellAt(column, row);
            const BlockObject* prototype = byte ? level.tiles().prototypeFor(*byte) : nullptr;
            if (!prototype)
                continue;
            if (prototype->hasProperty(Property::finish)) {
                reach(index);
            } else if (prototype->hasProperty(Property::solid) ||
                       prototype->hasProperty(Property::spikes)) {
                kind[index] = Cell::blocked;
                support[index] = true;
            } else if (prototype->hasProperty(Property::climbable)) {
                kind[index] = Cell::climbable;
                support[index] = true;
            } else if (prototype->hasProperty(Property::water)) {
                kind[index] = Cell::water;
                support[index] = true;
            }
        }
    }
    for (const auto& object : level.objects()) {
        if (!object->hasProperty(Property::finish))
            continue;
        int32_t firstColumn = cellIndex(object->x() + object->x0(), blockSize_, width_);
        int32_t lastColumn = cellIndex(object->x() + object->x1(), blockSize_, width_);
        int32_t firstRow = cellIndex(object->y() + object->y0(), blockSize_, height_);
        int32_t lastRow = cellIndex(object->y() + object->y1(), blockSize_, height_);
        for (int32_t row = firstRow; row <= lastRow; ++row)
            for (int32_t column = firstColumn; column <= lastColumn; ++column)
                reach(at(column, row));
    }

    // Where solid objects other than the player and enemies go: their tops are
    // something to stand on. All objects, not only those in play near the
    // camera: the others stay at their start.
    if (gravity && level.player()) {
        const LevelSnapshot start = level.snapshot();
        for (int frame = 0; frame < watchedFrames; ++frame) {
            for (const auto& object : level.objects()) {
                if (!object->hasProperty(Property::solid) ||
                    object->hasProperty(Property::player) || object->hasProperty(Property::enemy))
                    continue;
                int32_t firstColumn = cellIndex(object->x() + object->x0(), blockSize_, width_);
                int32_t lastColumn = cellIndex(object->x() + object->x1(), blockSize_, width_);
                int32_t row = cellIndex(object->y() + object->y0(), blockSize_, height_);
                for (int32_t column = firstColumn; column <= lastColumn; ++column)
                    support[at(column, row)] = true;
            }
            playFrame(level, 0);
            discardQueuedSounds();
        }
        level.restore(start);
        // Movers that wait for a rider (a cart) go nowhere while watched: the
        // whole lap of their route counts as well.
        for (const auto& object : level.objects()) {
            const auto* mover = dynamic_cast<const MovingObject*>(object.get());
            if (!mover || !mover->hasProperty(Property::solid) ||
                mover->hasProperty(Property::player) || mover->hasProperty(Property::enemy))
                continue;
            const double halfWidth = (mover->x1() - mover->x0()) * 0.5;
            const double halfHeight = (mover->y1() - mover->y0()) * 0.5;
            routeLine::trace(*mover, 0.0, 0.0, 1.0, [&](int64_t x, int64_t y) {
                const double centreX = static_cast<double>(x);
                const double centreY = static_cast<double>(y);
                int32_t firstColumn = cellIndex(centreX - halfWidth, blockSize_, width_);
                int32_t lastColumn = cellIndex(centreX + halfWidth, blockSize_, width_);
                int32_t row = cellIndex(centreY - halfHeight, blockSize_, height_);
                for (int32_t column = firstColumn; column <= lastColumn; ++column)
                    support[at(column, row)] = true;
            });
        }
    }

    // Cells between each cell and the next thing to stand on below it.
    std::vector<int32_t> height(cells, unreachable);
    for (int32_t column = 0; column < width_; ++column) {
        int32_t above = unreachable;
        for (int32_t row = height_ - 1; row >= 0; --row) {
            size_t index = at(column, row);
            height[index] = above;
            above = support[index] ? 0 : (above == unreachable ? unreachable : above + 1);
        }
    }

    // Whether a jump carries the player along through the cell: within its
    // height of something to stand on, there or a leap's width to either side.
    std::vector<bool> jumpable(cells, false);
    for (int32_t row = 0; row < height_; ++row) {
        for (int32_t column = 0; column < width_; ++column) {
            for (int32_t c = std::max(0, column - leapCells);
                 c <= std::min(width_ - 1, column + leapCells); ++c) {
                if (kind[at(c, row)] != Cell::blocked && height[at(c, row)] <= jumpCells) {
                    jumpable[at(column, row)] = true;
                    break;
                }
            }
        }
    }

    // Backwards from the finishes: a step from `from` to `to` counts when
    // `to` is open, and, unless it goes down, when it can be climbed, swum, or
    // reached by a jump: upwards only within its height of the ground below.
    auto canStep = [&](size_t from, size_t to, int32_t dx, int32_t dy) {
        if (kind[from] == Cell::blocked)
            return false;
        if (dx != 0 && dy != 0) {
            // No squeezing between two corners.
            int32_t row = static_cast<int32_t>(from / static_cast<size_t>(width_));
            int32_t column = static_cast<int32_t>(from % static_cast<size_t>(width_));
            if (kind[at(column + dx, row)] == Cell::blocked ||
                kind[at(column, row + dy)] == Cell::blocked)
                return false;
        }
        if (dy > 0 || !gravity)
            return true;
        if (kind[from] == Cell::climbable || kind[from] == Cell::water ||
            kind[to] == Cell::climbable || kind[to] == Cell::water)
            return true;
        return dy < 0 ? height[to] <= jumpCells : jumpable[to];
    };
    while (!queue.empty()) {
        size_t index = queue.front();
        queue.pop_front();
        int32_t row = static_cast<int32_t>(index / static_cast<size_t>(width_));
        int32_t column = static_cast<int32_t>(index % static_cast<size_t>(width_));
        for (int32_t dy = -1; dy <= 1; ++dy) {
            for (int32_t dx = -1; dx <= 1; ++dx) {
                int32_t r = row + dy;
                int32_t c = column + dx;
                if ((dx == 0 && dy == 0) || r < 0 || r >= height_ || c < 0 || c >= width_)
                    continue;
                size_t previous = at(c, r);
                if (steps_[previous] == unreachable && canStep(previous, index, -dx, -dy)) {
                    steps_[previous] = steps_[index] + 1;
                    queue.push_back(previous);
                }
            }
        }
    }
}

int32_t NavigationField::stepsFrom(double x, double y) const
{
    if (steps_.empty())
        return unreachable;
    size_t index = static_cast<size_t>(cellIndex(y, blockSize_, height_)) *
                       static_cast<size_t>(width_) +
                   static_cast<size_t>(cellIndex(x, blockSize_, width_));
    return steps_[index];
}

double NavigationField::smoothStepsFrom(double x, double y) const
{
    const int32_t own = stepsFrom(x, y);
    if (own == unreachable)
        return unreachable;
    // Between the centres of the four cells about the point; a neighbour
    // without a way counts one step more than the point's own cell.
    const double u = x / blockSize_ - 0.5;
    const double v = y / blockSize_ - 0.5;
    const double left = std::floor(u);
    const double top = std::floor(v);
    double sum = 0.0;
    for (int dy = 0; dy <= 1; ++dy) {
        for (int dx = 0; dx <= 1; ++dx) {
            int32_t steps = stepsFrom((left + dx + 0.5) * blockSize_, (top + dy + 0.5) * blockSize_);
            double value = steps == unreachable || steps > own + 1 ? own + 1.0 : steps;
            sum += value * (dx ? u - left : 1.0 - (u - left)) * (dy ? v - top : 1.0 - (v - top));
        }
    }
    return sum;
}
