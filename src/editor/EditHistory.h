#pragma once

#include "objects/BaseObject.h"
#include "objects/MovingObject.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

// One change made in the editor: a cell that got another byte, an object that
// was placed, removed or moved, the level's size, background or music, an
// object's route.
struct EditStep {
    enum class Kind { Cell, Object, Removed, Moved, Size, Background, Music, Route };

    static EditStep cell(int64_t column, int64_t row, unsigned char before, unsigned char after);
    static EditStep placed(BaseObject& object);
    // The object, taken out of the level from place `index` of its list.
    static EditStep removedObject(std::unique_ptr<BaseObject> object, size_t index);
    static EditStep moved(BaseObject& object, double fromX, double fromY, double toX, double toY);
    // A background or music name from before to after.
    static EditStep renamed(Kind kind, std::string before, std::string after);
    // The object's whole route from before to after.
    static EditStep rerouted(MovingObject& object, std::vector<RoutePoint> before,
                             std::vector<RoutePoint> after);

    Kind kind = Kind::Cell;
    int64_t column = 0;
    int64_t row = 0;
    unsigned char before = 0;
    unsigned char after = 0;
    // The object placed, removed or moved. Whoever does not hold it in the
    // level keeps it in `removed`: a placing step while undone, a removing one
    // while done; so undo and redo bring back the very same object.
    BaseObject* object = nullptr;
    std::unique_ptr<BaseObject> removed;
    size_t index = 0;  // a removed object's place in the level's list
    double fromX = 0.0;  // world units, a move's start positions
    double fromY = 0.0;
    double toX = 0.0;
    double toY = 0.0;
    // A new size: the whole grid before and after, and both sizes in cells.
    std::vector<unsigned char> cellsBefore;
    std::vector<unsigned char> cellsAfter;
    int32_t widthBefore = 0;
    int32_t heightBefore = 0;
    int32_t widthAfter = 0;
    int32_t heightAfter = 0;
    std::string nameBefore;  // a background or music file name
    std::string nameAfter;
    MovingObject* mover = nullptr;  // whose route changed
    std::vector<RoutePoint> routeBefore;
    std::vector<RoutePoint> routeAfter;
    // Given by the history when the step is recorded; never reused.
    uint64_t id = 0;
};

// The editor's undo and redo lists. The history only keeps the steps; the
// editor applies them to its level.
class EditHistory {
public:
    // Enough for a long day's work; beyond it the oldest steps are forgotten.
    static constexpr size_t maximumSteps = 10000;

    // A new change: the redo list is dropped, the oldest step goes when the
    // list is full.
    void record(EditStep step);
    // The step an undo reverts, null when there is none; stepUndone moves it to
    // the redo list once the editor has reverted it.
    EditStep* nextUndo();
    void stepUndone();
    // Likewise for redo.
    EditStep* nextRedo();
    void stepRedone();
    void clear();

    // Names the state the steps have led to: the id of the last step done, or,
    // with none, of the last step forgotten (0 at the start). Equal values mean
    // equal levels, so a state can be remembered (the saved one) and compared.
    uint64_t state() const { return done_.empty() ? forgotten_ : done_.back().id; }

    size_t undoCount() const { return done_.size(); }
    size_t redoCount() const { return undone_.size(); }

private:
    std::deque<EditStep> done_;     // oldest first
    std::vector<EditStep> undone_;  // the next redo last
    uint64_t lastId_ = 0;
    uint64_t forgotten_ = 0;  // the id of the newest step dropped off the front
};
