#pragma once

#include <cstddef>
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
    // World units per grid cell: two layout cells of the bundled game, so most
    // boxes lie in one to four grid cells and few others share them.
    static constexpr double cellSize = 64.0;
    // Grid cells kept in one block around the objects; beyond, a map holds them.
    static constexpr int64_t maximumGridCells = 1 << 16;

    // Starts over with the objects in play, in their order; each object's place
    // in that order is its key.
    void rebuild(const std::vector<BaseObject*>& active);
    // The object moved (or its box changed): its grid cells follow.
    void refresh(BaseObject& object);
    // The object left play.
    void remove(BaseObject& object);
    // Starts a walk over the objects in play whose boxes may overlap the box of
    // prober (touching edges included), in active-list order, without skipped
    // (may be null). The walk is lazy: a probe that stops at its first solid
    // overlap never pays for the candidates after it.
    void startCandidates(const BaseObject& prober, const BaseObject* skipped);
    // The walk's next object, or null at its end. Moving objects in the grid
    // during a walk ends it undefined.
    BaseObject* nextCandidate();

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
    // The keys held by a grid cell, in ascending order; null when the cell holds
    // none and make is false.
    std::vector<int32_t>* bucket(int64_t row, int64_t column, bool make);
    using Cell = std::pair<int64_t, int64_t>;  // (row, column)

    std::vector<Entry> entries_;  // by key
    // Cells around where the objects were at the last rebuild, row by row; the
    // buckets keep their memory from frame to frame.
    std::vector<std::vector<int32_t>> grid_;
    int64_t gridTop_ = 0;
    int64_t gridLeft_ = 0;
    int64_t gridRows_ = 0;
    int64_t gridColumns_ = 0;
    std::map<Cell, std::vector<int32_t>> outside_;  // cells beyond grid_
    std::vector<int32_t> anywhere_;  // keys of boxes the grid cannot place, ascending
    // The walk: entries from nextEntry_ on when the prober is anywhere,
    // otherwise the rest of each cell's key list, as (next, end).
    const BaseObject* skipped_ = nullptr;
    size_t nextEntry_ = 0;
    std::vector<std::pair<const int32_t*, const int32_t*>> lists_;
};
