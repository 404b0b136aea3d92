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
    buckets_.clear();
    anywhere_.clear();
    entries_.reserve(active.size());
    for (BaseObject* object : active) {
        int32_t key = static_cast<int32_t>(entries_.size());
        object->setPlayKey(key);
        Entry entry;
        entry.object = object;
        entry.cells = rangeOf(*object);
        entry.present = true;
        entries_.push_back(entry);
        insert(key, entry.cells);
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

void BroadPhase::insert(int32_t key, const CellRange& range)
{
    if (range.anywhere) {
        anywhere_.push_back(key);
        return;
    }
    for (int64_t row = range.firstRow; row <= range.lastRow; ++row) {
        for (int64_t column = range.firstColumn; column <= range.lastColumn; ++column)
            buckets_[{row, column}].push_back(key);
    }
}

void BroadPhase::erase(int32_t key, const CellRange& range)
{
    auto drop = [key](std::vector<int32_t>& keys) {
        auto found = std::find(keys.begin(), keys.end(), key);
        if (found != keys.end()) {
            *found = keys.back();
            keys.pop_back();
        }
    };
    if (range.anywhere) {
        drop(anywhere_);
        return;
    }
    for (int64_t row = range.firstRow; row <= range.lastRow; ++row) {
        for (int64_t column = range.firstColumn; column <= range.lastColumn; ++column) {
            auto bucket = buckets_.find({row, column});
            if (bucket != buckets_.end())
                drop(bucket->second);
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
        keys_ = anywhere_;
        for (int64_t row = range.firstRow; row <= range.lastRow; ++row) {
            for (int64_t column = range.firstColumn; column <= range.lastColumn; ++column) {
                auto bucket = buckets_.find({row, column});
                if (bucket != buckets_.end())
                    keys_.insert(keys_.end(), bucket->second.begin(), bucket->second.end());
            }
        }
        // Keys follow the active list's order; a box in several grid cells is
        // found once.
        std::sort(keys_.begin(), keys_.end());
        keys_.erase(std::unique(keys_.begin(), keys_.end()), keys_.end());
    }
    for (int32_t key : keys_) {
        BaseObject* object = entries_[static_cast<size_t>(key)].object;
        if (object != skipped)
            found_.push_back(object);
    }
    return found_;
}
