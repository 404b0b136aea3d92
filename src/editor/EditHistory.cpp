/*
 * Builds editor undo steps of each kind through named constructors and keeps them in a done deque
 * and an undone vector. Recording gives a step a fresh id, drops the redo list and trims the
 * oldest steps beyond the limit, remembering the last dropped id so that state() still names the
 * level. Undo and redo hand out the top step by pointer; the editor applies it, then calls
 * stepUndone or stepRedone to move it across.
 */
#include "editor/EditHistory.h"

#include <utility>

EditStep EditStep::cell(int64_t column, int64_t row, unsigned char before, unsigned char after)
{
    EditStep step;
    step.kind = Kind::Cell;
    step.column = column;
    step.row = row;
    step.before = before;
    step.after = after;
    return step;
}

EditStep EditStep::placed(BaseObject& object)
{
    EditStep step;
    step.kind = Kind::Object;
    step.object = &object;
    return step;
}

EditStep EditStep::removedObject(std::unique_ptr<BaseObject> object, size_t index)
{
    EditStep step;
    step.kind = Kind::Removed;
    // The raw pointer is read before the move, which would otherwise leave it null.
    step.object = object.get();
    step.removed = std::move(object);
    step.index = index;
    return step;
}

EditStep EditStep::moved(BaseObject& object, double fromX, double fromY, double toX, double toY)
{
    EditStep step;
    step.kind = Kind::Moved;
    step.object = &object;
    step.fromX = fromX;
    step.fromY = fromY;
    step.toX = toX;
    step.toY = toY;
    return step;
}

EditStep EditStep::renamed(Kind kind, std::string before, std::string after)
{
    EditStep step;
    step.kind = kind;
    step.nameBefore = std::move(before);
    step.nameAfter = std::move(after);
    return step;
}

EditStep EditStep::rerouted(MovingObject& object, std::vector<RoutePoint> before,
                           std::vector<RoutePoint> after)
{
    EditStep step;
    step.kind = Kind::Route;
    step.object = &object;
    step.mover = &object;
    step.routeBefore = std::move(before);
    step.routeAfter = std::move(after);
    return step;
}

void EditHistory::record(EditStep step)
{
    // After undos, a new change makes the undone steps unreachable.
    undone_.clear();
    step.id = ++lastId_;
    done_.push_back(std::move(step));
    while (done_.size() > maximumSteps) {
        // With 10000 steps kept, the 10001st record drops id 1 and forgotten_ becomes 1.
        forgotten_ = done_.front().id;
        done_.pop_front();
    }
}

EditStep* EditHistory::nextUndo()
{
    return done_.empty() ? nullptr : &done_.back();
}

void EditHistory::stepUndone()
{
    if (done_.empty())
        return;
    // Moving the step invalidates the pointer that nextUndo handed out.
    undone_.push_back(std::move(done_.back()));
    done_.pop_back();
}

EditStep* EditHistory::nextRedo()
{
    return undone_.empty() ? nullptr : &undone_.back();
}

void EditHistory::stepRedone()
{
    if (undone_.empty())
        return;
    done_.push_back(std::move(undone_.back()));
    undone_.pop_back();
}

void EditHistory::clear()
{
    done_.clear();
    undone_.clear();
    // A fresh state that no step done before names.
    forgotten_ = ++lastId_;
}
