#pragma once

#include "objects/BaseObject.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

// One change a click made in the editor: a cell that got another byte, or an
// object that was placed.
struct EditStep {
    enum class Kind { Cell, Object };

    static EditStep cell(int64_t column, int64_t row, unsigned char before, unsigned char after);
    static EditStep placed(BaseObject& object);

    Kind kind = Kind::Cell;
    int64_t column = 0;
    int64_t row = 0;
    unsigned char before = 0;
    unsigned char after = 0;
    // The placed object. While the step is done the level owns it; while it is
    // undone the step keeps it in `removed`, so that a redo brings back the very
    // same object.
    BaseObject* object = nullptr;
    std::unique_ptr<BaseObject> removed;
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
