#include "level/BroadPhase.h"

#include "objects/BaseObject.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// Boxes are widened by this much (world units) before they are placed, so that
// the rounding of the box test can never make an overlap the grid missed.
constexpr double margin = 1.0;
// Beyond this the margin is below the rounding of a coordinate; such boxes and
// boxes drawn inside out are kept where every probe sees them.
constexpr double placeable = 1.0e9;

}  // namespace

BroadPhase::CellRange BroadPhase::rangeOf(const BaseObject& object)
{
    CellRange range;
    double left = object.x() + object.x0() - margin;
    double right = object.x() + object.x1() + margin;
    double top = object.y() + object.y0() - margin;
    double bottom = object.y() + object.y1() + margin;
    bool finite = std::isfinite(left) && std::isfinite(right) && std::isfinite(top) &&
                  std::isfinite(bottom);
    if (!finite || !(left <= right) || !(top <= bottom) || std::fabs(left) > placeable ||
        std::fabs(right) > placeable || std::fabs(top) > placeable ||
        std::fabs(bottom) > placeable) {
        range.anywhere = true;
        return range;
    }
    range.firstColumn = static_cast<int64_t>(std::floor(left / cellSize));
    range.lastColumn = static_cast<int64_t>(std::floor(right / cellSize));
    range.firstRow = static_cast<int64_t>(std::floor(top / cellSize));
    range.lastRow = static_cast<int64_t>(std::floor(bottom / cellSize));
    return range;
}

void BroadPhase::rebuild(const std::vector<BaseObject*>& active)
{
    for (Entry& entry : entries_) {
        if (entry.object != nullptr && entry.object->playKey() >= 0)
            entry.object->setPlayKey(-1);
    }
    entries_.clear();
    outside_.clear();
    anywhere_.clear();
    entries_.reserve(active.size());
    int64_t top = 0, left = 0, bottom = -1, right = -1;
    for (BaseObject* object : active) {
        Entry entry;
        entry.object = object;
        entry.cells = rangeOf(*object);
        entry.present = true;
        entries_.push_back(entry);
        const CellRange& cells = entry.cells;
        if (cells.anywhere)
            continue;
        if (bottom < top) {
            top = cells.firstRow;
            left = cells.firstColumn;
            bottom = cells.lastRow;
            right = cells.lastColumn;
        } else {
            top = std::min(top, cells.firstRow);
            left = std::min(left, cells.firstColumn);
            bottom = std::max(bottom, cells.lastRow);
            right = std::max(right, cells.lastColumn);
        }
    }
    // The grid covers the boxes with room to move; cells beyond it (and grids
    // too large to keep) go to the map.
    const int64_t room = 4;
    gridRows_ = bottom < top ? 0 : bottom - top + 1 + 2 * room;
    gridColumns_ = bottom < top ? 0 : right - left + 1 + 2 * room;
    if (gridRows_ * gridColumns_ > maximumGridCells)
        gridRows_ = gridColumns_ = 0;
    gridTop_ = top - room;
    gridLeft_ = left - room;
    for (std::vector<int32_t>& keys : grid_)
        keys.clear();
    grid_.resize(static_cast<size_t>(gridRows_ * gridColumns_));
    for (size_t key = 0; key < entries_.size(); ++key) {
        entries_[key].object->setPlayKey(static_cast<int32_t>(key));
        insert(static_cast<int32_t>(key), entries_[key].cells);
    }
}

void BroadPhase::refresh(BaseObject& object)
{
    int32_t key = object.playKey();
    if (key < 0 || static_cast<size_t>(key) >= entries_.size())
        return;
    Entry& entry = entries_[static_cast<size_t>(key)];
    CellRange range = rangeOf(object);
    const CellRange& old = entry.cells;
    if (range.anywhere == old.anywhere && range.firstColumn == old.firstColumn &&
        range.lastColumn == old.lastColumn && range.firstRow == old.firstRow &&
        range.lastRow == old.lastRow)
        return;
    erase(key, old);
    entry.cells = range;
    insert(key, range);
}

void BroadPhase::remove(BaseObject& object)
{
    int32_t key = object.playKey();
    if (key < 0 || static_cast<size_t>(key) >= entries_.size())
        return;
    Entry& entry = entries_[static_cast<size_t>(key)];
    erase(key, entry.cells);
    entry.present = false;
    object.setPlayKey(-1);
}

std::vector<int32_t>* BroadPhase::bucket(int64_t row, int64_t column, bool make)
{
    if (row >= gridTop_ && row < gridTop_ + gridRows_ && column >= gridLeft_ &&
        column < gridLeft_ + gridColumns_)
        return &grid_[static_cast<size_t>((row - gridTop_) * gridColumns_ + column - gridLeft_)];
    if (make)
        return &outside_[{row, column}];
    auto found = outside_.find({row, column});
    return found == outside_.end() ? nullptr : &found->second;
}

namespace {

// Keys stay sorted, so that candidates come out in active-list order without
// sorting.
void insertSorted(std::vector<int32_t>& keys, int32_t key)
{
    if (keys.empty() || keys.back() < key) {
        keys.push_back(key);
        return;
    }
    auto place = std::lower_bound(keys.begin(), keys.end(), key);
    if (place == keys.end() || *place != key)
        keys.insert(place, key);
}

void eraseSorted(std::vector<int32_t>& keys, int32_t key)
{
    auto found = std::lower_bound(keys.begin(), keys.end(), key);
    if (found != keys.end() && *found == key)
        keys.erase(found);
}

}  // namespace

void BroadPhase::insert(int32_t key, const CellRange& range)
{
    if (range.anywhere) {
        insertSorted(anywhere_, key);
        return;
    }
    for (int64_t row = range.firstRow; row <= range.lastRow; ++row) {
        for (int64_t column = range.firstColumn; column <= range.lastColumn; ++column)
            insertSorted(*bucket(row, column, true), key);
    }
}

void BroadPhase::erase(int32_t key, const CellRange& range)
{
    if (range.anywhere) {
        eraseSorted(anywhere_, key);
        return;
    }
    for (int64_t row = range.firstRow; row <= range.lastRow; ++row) {
        for (int64_t column = range.firstColumn; column <= range.lastColumn; ++column) {
            if (std::vector<int32_t>* keys = bucket(row, column, false))
                eraseSorted(*keys, key);
        }
    }
}

const std::vector<BaseObject*>& BroadPhase::candidates(const BaseObject& prober,
                                                       const BaseObject* skipped)
{
    keys_.clear();
    found_.clear();
    CellRange range = rangeOf(prober);
    if (range.anywhere) {
        // A box the grid cannot place may touch anything.
        for (size_t key = 0; key < entries_.size(); ++key) {
            if (entries_[key].present)
                keys_.push_back(static_cast<int32_t>(key));
        }
    } else {
        // Each list is sorted; merged one by one they stay sorted, and a box in
        // several grid cells is found once.
        keys_ = anywhere_;
        for (int64_t row = range.firstRow; row <= range.lastRow; ++row) {
            for (int64_t column = range.firstColumn; column <= range.lastColumn; ++column) {
                const std::vector<int32_t>* keys = bucket(row, column, false);
                if (keys == nullptr || keys->empty())
                    continue;
                if (keys_.empty() || keys_.back() < keys->front()) {
                    keys_.insert(keys_.end(), keys->begin(), keys->end());
                    continue;
                }
                merged_.clear();
                std::merge(keys_.begin(), keys_.end(), keys->begin(), keys->end(),
                           std::back_inserter(merged_));
                keys_.swap(merged_);
            }
        }
        keys_.erase(std::unique(keys_.begin(), keys_.end()), keys_.end());
    }
    for (int32_t key : keys_) {
        BaseObject* object = entries_[static_cast<size_t>(key)].object;
        if (object != skipped)
            found_.push_back(object);
    }
    return found_;
}
