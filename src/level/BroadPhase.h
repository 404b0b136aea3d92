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
    // in that order is its key. When they are the objects in play already, in
    // the same order, it only follows their boxes (and keeps what it learnt).
    void rebuild(const std::vector<BaseObject*>& active);
    // The object moved (or its box changed): its grid cells follow.
    void refresh(BaseObject& object);
    // The object left play.
    void remove(BaseObject& object);
    // Starts a walk over the objects in play whose boxes may overlap the box of
    // prober (touching edges included), in active-list order, without skipped
    // (may be null). An object in play remembers the candidates of its last
    // walk and reuses them while it covers the same grid cells and none of
    // them changed; other walks merge the cells' lists as far as the caller reads.
    void startCandidates(const BaseObject& prober, const BaseObject* skipped);
    // The walk's next object, or null at its end. Moving objects in the grid
    // during a walk ends it undefined.
    BaseObject* nextCandidate()
    {
        // The remembered walks, most of all, inline.
        while (walkNext_ != walkEnd_) {
            BaseObject* object = *walkNext_++;
            if (object != skipped_)
                return object;
        }
        return nextMerged();
    }

private:
    // Grid cells covered by a box, inclusive; anywhere = not on the grid.
    struct CellRange {
        int64_t firstColumn = 0;
        int64_t firstRow = 0;
        int64_t lastColumn = -1;
        int64_t lastRow = -1;
        bool anywhere = false;
        // Placed well inside the placeable range; then the cells' left and top
        // edges (world units) follow, for stillCovers.
        bool tracked = false;
        double firstLeft = 0.0;
        double lastLeft = 0.0;
        double firstTop = 0.0;
        double lastTop = 0.0;
        // The edges beyond, each a cell size on.
        double firstRight = 0.0;
        double lastRight = 0.0;
        double firstBottom = 0.0;
        double lastBottom = 0.0;
        // The last box (the bits of x, y, x0, x1, y0, y1) stillCovers found in
        // these cells: most objects stand still most sub-steps, and comparing
        // bits is cheap where floating point is done in software (the handheld).
        mutable bool boxKnown = false;
        mutable uint64_t box[6] = {};
    };
    struct Entry {
        BaseObject* object = nullptr;
        CellRange cells;
        bool present = false;
        // The candidates of the object's last remembered walk, the cells it
        // covered and the sum of their versions then.
        std::vector<BaseObject*> walkObjects;
        CellRange walkCells;
        uint64_t walkVersions = 0;
        bool walkKnown = false;
    };

    // Boxes are widened by this much (world units) before they are placed, so
    // that the rounding of the box test can never make an overlap the grid missed.
    static constexpr double margin = 1.0;
    // Beyond this the margin is below the rounding of a coordinate; such boxes
    // and boxes drawn inside out are kept where every probe sees them.
    static constexpr double placeable = 1.0e9;

    static CellRange rangeOf(const BaseObject& object);
    // Whether rangeOf(object) would give the same cells; false when unsure.
    static bool stillCovers(const CellRange& range, const BaseObject& object);
    static bool sameCells(const CellRange& a, const CellRange& b);
    // Whether the objects in play are the present entries, in key order.
    bool holds(const std::vector<BaseObject*>& active) const;
    void insert(int32_t key, const CellRange& range);
    void erase(int32_t key, const CellRange& range);
    // The keys held by a grid cell, in ascending order; null when the cell holds
    // none and make is false.
    std::vector<int32_t>* bucket(int64_t row, int64_t column, bool make);
    // nextCandidate beyond a remembered walk.
    BaseObject* nextMerged();
    // The next key of the lists_ merge; false when they are used up.
    bool mergeNext(int32_t& key);
    // Counts a change of a cell's list.
    void touch(int64_t row, int64_t column);
    using Cell = std::pair<int64_t, int64_t>;  // (row, column)

    std::vector<Entry> entries_;  // by key
    // Cells around where the objects were at the last rebuild, row by row; the
    // buckets keep their memory from frame to frame.
    std::vector<std::vector<int32_t>> grid_;
    // Per grid cell, the changes of its list so far: the sum over the cells a
    // walk covers changes whenever one of their lists does.
    std::vector<uint64_t> versions_;
    int64_t gridTop_ = 0;
    int64_t gridLeft_ = 0;
    int64_t gridRows_ = 0;
    int64_t gridColumns_ = 0;
    std::map<Cell, std::vector<int32_t>> outside_;  // cells beyond grid_
    std::vector<int32_t> anywhere_;  // keys of boxes the grid cannot place, ascending
    uint64_t anywhereVersion_ = 0;
    // The walk: entries from nextEntry_ on when the prober is anywhere,
    // otherwise the rest of each cell's key list, as (next, end).
    const BaseObject* skipped_ = nullptr;
    size_t nextEntry_ = 0;
    // The rest of a remembered walk (empty when the walk merges lists_).
    BaseObject* const* walkNext_ = nullptr;
    BaseObject* const* walkEnd_ = nullptr;
    using KeyRun = std::pair<const int32_t*, const int32_t*>;
    std::vector<KeyRun> lists_;
};
