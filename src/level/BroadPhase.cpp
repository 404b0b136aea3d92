#include "level/BroadPhase.h"

#include "objects/BaseObject.h"

#include <algorithm>
#include <cmath>

namespace {

// Boxes are widened by this much (world units) before they are placed, so that
// the rounding of the box test can never make an overlap the grid missed.
constexpr double margin = 1.0;
// Beyond this the margin is below the rounding of a coordinate; such boxes and
// boxes drawn inside out are kept where every probe sees them.
constexpr double placeable = 1.0e9;

}  // namespace

namespace {

// The grid cell of a coordinate within the placeable range: dividing by a power
// of two is exact, as is truncating a value this small, so this is
// floor(value / cellSize) without a library call.
int64_t cellOf(double value)
{
    double scaled = value * (1.0 / BroadPhase::cellSize);
    auto whole = static_cast<int64_t>(scaled);
    return static_cast<double>(whole) > scaled ? whole - 1 : whole;
}

}  // namespace

BroadPhase::CellRange BroadPhase::rangeOf(const BaseObject& object)
{
    CellRange range;
    double left = object.x() + object.x0() - margin;
    double right = object.x() + object.x1() + margin;
    double top = object.y() + object.y0() - margin;
    double bottom = object.y() + object.y1() + margin;
    // Written so that NaN fails every test.
    bool placed = std::fabs(left) <= placeable && std::fabs(right) <= placeable &&
                  std::fabs(top) <= placeable && std::fabs(bottom) <= placeable &&
                  left <= right && top <= bottom;
    if (!placed) {
        range.anywhere = true;
        return range;
    }
    range.firstColumn = cellOf(left);
    range.lastColumn = cellOf(right);
    range.firstRow = cellOf(top);
    range.lastRow = cellOf(bottom);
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

void BroadPhase::startCandidates(const BaseObject& prober, const BaseObject* skipped)
{
    skipped_ = skipped;
    lists_.clear();
    nextEntry_ = entries_.size();
    CellRange range = rangeOf(prober);
    if (range.anywhere) {
        // A box the grid cannot place may touch anything.
        nextEntry_ = 0;
        return;
    }
    // The sorted key lists of the covered cells and of the boxes that are
    // anywhere; nextCandidate merges them as far as the caller reads.
    if (!anywhere_.empty())
        lists_.push_back({anywhere_.data(), anywhere_.data() + anywhere_.size()});
    bool onGrid = range.firstRow >= gridTop_ && range.lastRow < gridTop_ + gridRows_ &&
                  range.firstColumn >= gridLeft_ && range.lastColumn < gridLeft_ + gridColumns_;
    for (int64_t row = range.firstRow; row <= range.lastRow; ++row) {
        for (int64_t column = range.firstColumn; column <= range.lastColumn; ++column) {
            const std::vector<int32_t>* keys =
                onGrid ? &grid_[static_cast<size_t>((row - gridTop_) * gridColumns_ + column -
                                                    gridLeft_)]
                       : bucket(row, column, false);
            if (keys != nullptr && !keys->empty())
                lists_.push_back({keys->data(), keys->data() + keys->size()});
        }
    }
}

BaseObject* BroadPhase::nextCandidate()
{
    while (nextEntry_ < entries_.size()) {
        const Entry& entry = entries_[nextEntry_++];
        if (entry.present && entry.object != skipped_)
            return entry.object;
    }
    while (!lists_.empty()) {
        int32_t least = *lists_[0].first;
        for (size_t list = 1; list < lists_.size(); ++list)
            least = std::min(least, *lists_[list].first);
        // Every list that holds the key moves past it (a box in several cells
        // comes out once); emptied lists go.
        for (size_t list = 0; list < lists_.size();) {
            if (*lists_[list].first == least && ++lists_[list].first == lists_[list].second) {
                lists_[list] = lists_.back();
                lists_.pop_back();
            } else {
                ++list;
            }
        }
        BaseObject* object = entries_[static_cast<size_t>(least)].object;
        if (object != skipped_)
            return object;
    }
    return nullptr;
}
