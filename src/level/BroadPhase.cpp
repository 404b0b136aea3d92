#include "level/BroadPhase.h"

#include "objects/BaseObject.h"

#include <algorithm>
#include <cmath>
#include <cstring>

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
    range.firstLeft = static_cast<double>(range.firstColumn) * cellSize;
    range.lastLeft = static_cast<double>(range.lastColumn) * cellSize;
    range.firstTop = static_cast<double>(range.firstRow) * cellSize;
    range.lastTop = static_cast<double>(range.lastRow) * cellSize;
    range.firstRight = range.firstLeft + cellSize;
    range.lastRight = range.lastLeft + cellSize;
    range.firstBottom = range.firstTop + cellSize;
    range.lastBottom = range.lastTop + cellSize;
    // Far out, where the placeable limit comes near, rangeOf decides.
    constexpr double near = placeable - 2 * cellSize;
    range.tracked = std::fabs(range.firstLeft) < near && std::fabs(range.lastLeft) < near &&
                    std::fabs(range.firstTop) < near && std::fabs(range.lastTop) < near;
    return range;
}

bool BroadPhase::holds(const std::vector<BaseObject*>& active) const
{
    size_t next = 0;
    for (const Entry& entry : entries_) {
        if (!entry.present)
            continue;
        if (next == active.size() || active[next] != entry.object)
            return false;
        ++next;
    }
    return next == active.size();
}

void BroadPhase::rebuild(const std::vector<BaseObject*>& active)
{
    if (!entries_.empty() && holds(active)) {
        // Boxes may have been moved from outside the level's update.
        for (BaseObject* object : active)
            refresh(*object);
        return;
    }
    for (Entry& entry : entries_) {
        if (entry.object != nullptr && entry.object->playKey() >= 0)
            entry.object->setPlayKey(-1);
    }
    outside_.clear();
    anywhere_.clear();
    ++anywhereVersion_;
    // Entries are reused, so that their walk lists keep their memory.
    entries_.resize(active.size());
    int64_t top = 0, left = 0, bottom = -1, right = -1;
    for (size_t key = 0; key < active.size(); ++key) {
        Entry& entry = entries_[key];
        entry.object = active[key];
        entry.cells = rangeOf(*entry.object);
        entry.present = true;
        entry.walkKnown = false;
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
    versions_.assign(grid_.size(), 0);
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
    CellRange& old = entry.cells;
    if (stillCovers(old, object))
        return;
    CellRange range = rangeOf(object);
    if (sameCells(range, old))
        return;
    erase(key, old);
    old = range;
    insert(key, range);
}

bool BroadPhase::sameCells(const CellRange& a, const CellRange& b)
{
    return a.anywhere == b.anywhere && a.firstColumn == b.firstColumn &&
           a.lastColumn == b.lastColumn && a.firstRow == b.firstRow && a.lastRow == b.lastRow;
}

bool BroadPhase::stillCovers(const CellRange& range, const BaseObject& object)
{
    if (!range.tracked)
        return false;
    uint64_t box[6];
    const double sides[6] = {object.x(), object.y(), object.x0(), object.x1(), object.y0(),
                             object.y1()};
    std::memcpy(box, sides, sizeof box);
    if (range.boxKnown && std::equal(box, box + 6, range.box))
        return true;
    // Most objects move by a fraction of a cell per sub-step. The edges are in
    // the cells they were in exactly when rangeOf would give the same cells
    // (cell edges are exact multiples of the cell size).
    double left = object.x() + object.x0() - margin;
    double right = object.x() + object.x1() + margin;
    double top = object.y() + object.y0() - margin;
    double bottom = object.y() + object.y1() + margin;
    bool covers = left >= range.firstLeft && left < range.firstRight && right >= range.lastLeft &&
                  right < range.lastRight && top >= range.firstTop && top < range.firstBottom &&
                  bottom >= range.lastTop && bottom < range.lastBottom && left <= right &&
                  top <= bottom;
    if (covers) {
        std::memcpy(range.box, box, sizeof box);
        range.boxKnown = true;
    }
    return covers;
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

void BroadPhase::touch(int64_t row, int64_t column)
{
    // Cells beyond the grid are never remembered by a walk.
    if (row >= gridTop_ && row < gridTop_ + gridRows_ && column >= gridLeft_ &&
        column < gridLeft_ + gridColumns_)
        ++versions_[static_cast<size_t>((row - gridTop_) * gridColumns_ + column - gridLeft_)];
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
        ++anywhereVersion_;
        return;
    }
    for (int64_t row = range.firstRow; row <= range.lastRow; ++row) {
        for (int64_t column = range.firstColumn; column <= range.lastColumn; ++column) {
            insertSorted(*bucket(row, column, true), key);
            touch(row, column);
        }
    }
}

void BroadPhase::erase(int32_t key, const CellRange& range)
{
    if (range.anywhere) {
        eraseSorted(anywhere_, key);
        ++anywhereVersion_;
        return;
    }
    for (int64_t row = range.firstRow; row <= range.lastRow; ++row) {
        for (int64_t column = range.firstColumn; column <= range.lastColumn; ++column) {
            if (std::vector<int32_t>* keys = bucket(row, column, false))
                eraseSorted(*keys, key);
            touch(row, column);
        }
    }
}

void BroadPhase::startCandidates(const BaseObject& prober, const BaseObject* skipped)
{
    skipped_ = skipped;
    lists_.clear();
    walkNext_ = walkEnd_ = nullptr;
    nextEntry_ = entries_.size();
    int32_t key = prober.playKey();
    Entry* own = nullptr;
    if (key >= 0 && static_cast<size_t>(key) < entries_.size() &&
        entries_[static_cast<size_t>(key)].object == &prober)
        own = &entries_[static_cast<size_t>(key)];
    // Mostly the box covers the cells of the object's last walk still.
    CellRange range = own != nullptr && own->walkKnown && stillCovers(own->walkCells, prober)
                          ? own->walkCells
                          : rangeOf(prober);
    if (range.anywhere) {
        // A box the grid cannot place may touch anything.
        nextEntry_ = 0;
        return;
    }
    bool onGrid = range.firstRow >= gridTop_ && range.lastRow < gridTop_ + gridRows_ &&
                  range.firstColumn >= gridLeft_ && range.lastColumn < gridLeft_ + gridColumns_;
    uint64_t versions = anywhereVersion_;
    if (!onGrid)
        own = nullptr;
    if (own != nullptr) {
        // An object in play: its remembered walk, while it is still the same.
        for (int64_t row = range.firstRow; row <= range.lastRow; ++row) {
            const uint64_t* line =
                versions_.data() + (row - gridTop_) * gridColumns_ - gridLeft_;
            for (int64_t column = range.firstColumn; column <= range.lastColumn; ++column)
                versions += line[column];
        }
        if (own->walkKnown && own->walkVersions == versions && sameCells(own->walkCells, range)) {
            walkNext_ = own->walkObjects.data();
            walkEnd_ = walkNext_ + own->walkObjects.size();
            return;
        }
    }
    // The sorted key lists of the covered cells and of the boxes that are
    // anywhere.
    if (!anywhere_.empty())
        lists_.push_back({anywhere_.data(), anywhere_.data() + anywhere_.size()});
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
    if (own == nullptr)
        return;
    // Remembered whole, for the walks to come.
    own->walkObjects.clear();
    int32_t next;
    while (mergeNext(next))
        own->walkObjects.push_back(entries_[static_cast<size_t>(next)].object);
    own->walkCells = range;
    own->walkVersions = versions;
    own->walkKnown = true;
    walkNext_ = own->walkObjects.data();
    walkEnd_ = walkNext_ + own->walkObjects.size();
}

bool BroadPhase::mergeNext(int32_t& key)
{
    size_t count = lists_.size();
    if (count == 0)
        return false;
    KeyRun* runs = lists_.data();
    if (count == 1) {
        // One cell: its keys in order, nothing to merge.
        key = *runs[0].first;
        if (++runs[0].first == runs[0].second)
            lists_.clear();
        return true;
    }
    int32_t least = *runs[0].first;
    for (size_t list = 1; list < count; ++list)
        least = std::min(least, *runs[list].first);
    // Every list that holds the key moves past it (a box in several cells comes
    // out once); emptied lists go.
    for (size_t list = 0; list < count;) {
        if (*runs[list].first == least && ++runs[list].first == runs[list].second)
            runs[list] = runs[--count];
        else
            ++list;
    }
    lists_.resize(count);
    key = least;
    return true;
}

BaseObject* BroadPhase::nextMerged()
{
    while (nextEntry_ < entries_.size()) {
        const Entry& entry = entries_[nextEntry_++];
        if (entry.present && entry.object != skipped_)
            return entry.object;
    }
    int32_t key;
    while (mergeNext(key)) {
        BaseObject* object = entries_[static_cast<size_t>(key)].object;
        if (object != skipped_)
            return object;
    }
    return nullptr;
}
