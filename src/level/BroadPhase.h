#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

class BaseObject;

// A uniform grid over the boxes of the objects in play, kept up to date as
// they move, that finds the objects whose boxes may touch a given box. It only
// ever leaves out objects that cannot overlap it, and it hands the candidates
// back in the order of the active list, so the collision probe finds the same
// contacts in the same order as when it tries every object in play.
class BroadPhase {
public:
    // World units per grid cell: a few layout cells, so most boxes lie in one
    // to four grid cells.
    static constexpr double cellSize = 128.0;

    // Starts over with the objects in play, in their order; each object's place
    // in that order is its key.
    void rebuild(const std::vector<BaseObject*>& active);
    // The object moved (or its box changed): its grid cells follow.
    void refresh(BaseObject& object);
    // The object left play.
    void remove(BaseObject& object);
    // The objects in play whose boxes may overlap the box of prober (touching
    // edges included), in active-list order, without skipped (may be null).
    // The result lives until the next call.
    const std::vector<BaseObject*>& candidates(const BaseObject& prober,
                                               const BaseObject* skipped);

private:
    // Grid cells covered by a box, inclusive; anywhere = not on the grid.
    struct CellRange {
        int64_t firstColumn = 0;
        int64_t firstRow = 0;
        int64_t lastColumn = -1;
        int64_t lastRow = -1;
        bool anywhere = false;
    };
    struct Entry {
        BaseObject* object = nullptr;
        CellRange cells;
        bool present = false;
    };

    static CellRange rangeOf(const BaseObject& object);
    void insert(int32_t key, const CellRange& range);
    void erase(int32_t key, const CellRange& range);
    // The keys held by the grid cell, made on first use.
    using Cell = std::pair<int64_t, int64_t>;  // (row, column)

    std::vector<Entry> entries_;  // by key
    std::map<Cell, std::vector<int32_t>> buckets_;
    std::vector<int32_t> anywhere_;  // keys of boxes the grid cannot place
    std::vector<int32_t> keys_;
    std::vector<BaseObject*> found_;
};
