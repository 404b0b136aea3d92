#include "NavigationField.h"

#include "level/Level.h"
#include "objects/BlockObject.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <optional>

namespace {

// The cell index of a world coordinate, kept within 0 .. count - 1.
int32_t cellIndex(double world, double blockSize, int32_t count)
{
    double cell = std::floor(world / blockSize);
    if (!(cell >= 0.0))
        return 0;
    return cell >= count ? count - 1 : static_cast<int32_t>(cell);
}

}  // namespace

NavigationField::NavigationField(const Level& level)
    : width_(level.width()), height_(level.height()),
      blockSize_(std::max(1, level.tiles().blockSize()))
{
    if (width_ <= 0 || height_ <= 0)
        return;
    const size_t cells = static_cast<size_t>(width_) * static_cast<size_t>(height_);
    steps_.assign(cells, unreachable);
    std::vector<bool> open(cells, true);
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
            size_t index = static_cast<size_t>(row) * static_cast<size_t>(width_) +
                           static_cast<size_t>(column);
            std::optional<unsigned char> byte = level.tiles().cellAt(column, row);
            const BlockObject* prototype = byte ? level.tiles().prototypeFor(*byte) : nullptr;
            if (!prototype)
                continue;
            if (prototype->hasProperty(Property::finish))
                reach(index);
            else if (prototype->hasProperty(Property::solid))
                open[index] = false;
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
                reach(static_cast<size_t>(row) * static_cast<size_t>(width_) +
                      static_cast<size_t>(column));
    }
    while (!queue.empty()) {
        size_t index = queue.front();
        queue.pop_front();
        int32_t row = static_cast<int32_t>(index / static_cast<size_t>(width_));
        int32_t column = static_cast<int32_t>(index % static_cast<size_t>(width_));
        for (int32_t dy = -1; dy <= 1; ++dy) {
            for (int32_t dx = -1; dx <= 1; ++dx) {
                int32_t r = row + dy;
                int32_t c = column + dx;
                if (r < 0 || r >= height_ || c < 0 || c >= width_)
                    continue;
                size_t next = static_cast<size_t>(r) * static_cast<size_t>(width_) +
                              static_cast<size_t>(c);
                if (open[next] && steps_[next] == unreachable) {
                    steps_[next] = steps_[index] + 1;
                    queue.push_back(next);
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
