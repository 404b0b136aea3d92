#include "level/CollisionProbe.h"

#include "level/BroadPhase.h"
#include "level/TileMap.h"
#include "objects/BaseObject.h"
#include "objects/MagicObject.h"
#include "objects/WholeNumbers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Trial shifts at most this small are not made.
constexpr double smallestShift = 0.0001;

// A cell coordinate from a world coordinate over the block size. Held far
// beyond any grid, so that no box can overflow the cell arithmetic.
int64_t cellCoordinate(double value)
{
    constexpr double limit = 4.0e15;
    // Within the limit the conversion truncates toward zero by itself.
    if (std::fabs(value) <= limit)
        return static_cast<int64_t>(value);
    return static_cast<int64_t>(std::clamp(wholePart(value), -limit, limit));
}

// Division rounding down and up, for a positive divisor.
int64_t floorDivide(int64_t a, int64_t b)
{
    int64_t quotient = a / b;
    return (a % b != 0 && a < 0) ? quotient - 1 : quotient;
}

int64_t ceilDivide(int64_t a, int64_t b)
{
    int64_t quotient = a / b;
    return (a % b != 0 && a > 0) ? quotient + 1 : quotient;
}

}  // namespace

void CollisionProbe::probe(size_t index)
{
    BaseObject& object = *active_[index];
    object.rememberPosition();
    double dx = 0.1 * object.vx();
    double dy = 0.1 * object.vy();
    if (std::fabs(dx) > smallestShift)
        trial(object, index, dx, 0.0, Axis::Horizontal);
    if (std::fabs(dy) > smallestShift)
        trial(object, index, 0.0, dy, Axis::Vertical);
    if (object.hasProperty(Property::magic)) {
        if (auto* owner = dynamic_cast<MagicObject*>(&object)) {
            // The runes may meet their owner at its trial position.
            if (broadPhase_ != nullptr)
                broadPhase_->refresh(object);
            // Only the contacts matter; the runes themselves never move here.
            for (RuneObject* rune : owner->magic().activeRunes())
                objectTest(*rune, 0, Axis::Vertical);
        }
    }
    object.restorePosition();
}

void CollisionProbe::trial(BaseObject& object, size_t index, double dx, double dy, Axis axis)
{
    object.probeShift(dx, dy);
    bool hit = tileTest(object, axis);
    if (!hit)
        hit = objectTest(object, index, axis);
    if (hit)
        object.probeShift(-dx, -dy);
}

bool CollisionProbe::tileTest(BaseObject& object, Axis axis)
{
    const int64_t width = tiles_.width();
    const int64_t height = tiles_.height();
    // Cells beyond the stored ones count as outside the grid.
    const int64_t cellCount =
        std::min(width * height, static_cast<int64_t>(tiles_.cells().size()));
    const double blockSize = tiles_.blockSize();
    if (blockSize <= 0.0 || width <= 0 || cellCount <= 0)
        return false;
    double left = (object.x() + object.x0()) / blockSize;
    double right = (object.x() + object.x1()) / blockSize;
    double topEdge = (object.y() + object.y0()) / blockSize;
    double bottomEdge = (object.y() + object.y1()) / blockSize;
    if (std::isnan(left) || std::isnan(right) || std::isnan(topEdge) || std::isnan(bottomEdge))
        return false;
    const int64_t firstColumn = cellCoordinate(left);
    const int64_t lastColumn = cellCoordinate(right);
    if (firstColumn > lastColumn)
        return false;
    const int64_t top = cellCoordinate(topEdge);
    const int64_t bottom = cellCoordinate(bottomEdge);
    bool solid = false;
    const OverlapBox box = overlapBox(object);
    // The box test of the cell's proxy, made from the numbers the proxy would
    // hold; the proxy itself is wanted only as the partner of a contact. It
    // gets no contact of its own: nothing ever reads a proxy's contacts.
    auto test = [&](int64_t column, int64_t row, unsigned char byte) {
        const BlockObject* prototype = tiles_.prototypeFor(byte);
        if (prototype == nullptr)
            return;
        OverlapBox cell{static_cast<double>(column) * blockSize + prototype->x0(),
                        static_cast<double>(row) * blockSize + prototype->y0(),
                        prototype->x1() - prototype->x0(), prototype->y1() - prototype->y0()};
        uint8_t side;
        if (!overlapSide(box, cell, axis, side))
            return;
        BlockObject& proxy = tiles_.proxyFor(column, row, *prototype);
        object.addContact(object.x(), object.y(), complementSide(side), 1, &proxy);
        if (proxy.hasProperty(Property::solid))
            solid = true;
    };
    const unsigned char* cells = tiles_.cells().data();
    if (firstColumn >= 0 && lastColumn < width && top >= 0 && bottom < height &&
        bottom * width + lastColumn < cellCount) {
        // The whole box lies on the grid: rows of plain bytes.
        for (int64_t row = bottom; row >= top; --row) {
            const unsigned char* line = cells + row * width;
            for (int64_t column = firstColumn; column <= lastColumn; ++column)
                test(column, row, line[column]);
        }
        return solid;
    }
    // A column beyond the width addresses a cell of a later row, so only the
    // rows and columns whose index row * width + column lies in the grid are
    // visited: the same cells in the same order, without walking empty space.
    const int64_t firstRow = std::max(top, ceilDivide(-lastColumn, width));
    const int64_t lastRow = std::min(bottom, floorDivide(cellCount - 1 - firstColumn, width));
    for (int64_t row = lastRow; row >= firstRow; --row) {
        int64_t fromColumn = std::max(firstColumn, -row * width);
        int64_t toColumn = std::min(lastColumn, cellCount - 1 - row * width);
        for (int64_t column = fromColumn; column <= toColumn; ++column)
            test(column, row, cells[row * width + column]);
    }
    return solid;
}

bool CollisionProbe::objectTest(BaseObject& object, size_t skip, Axis axis)
{
    if (broadPhase_ != nullptr) {
        // Only the objects the broad phase finds near the box, in the same
        // order as below.
        broadPhase_->startCandidates(object, skip < active_.size() ? active_[skip] : nullptr);
        while (BaseObject* other = broadPhase_->nextCandidate()) {
            if (testOverlap(object, *other, axis) && other->hasProperty(Property::solid))
                return true;
        }
        return false;
    }
    // Every object in play, in list order.
    for (size_t i = 0; i < active_.size(); ++i) {
        if (i == skip)
            continue;
        BaseObject& other = *active_[i];
        if (testOverlap(object, other, axis) && other.hasProperty(Property::solid))
            return true;
    }
    return false;
}
