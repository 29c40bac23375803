/*
 * Keeps the edits in one vector split by done_: those before it can be undone, those from it on
 * redone. Apply, Undo and Redo run the edit first and move done_ only when it worked, then tell
 * the listener. Apply also cuts off the redoable tail and trims the oldest edits.
 */
#include "edit/history.h"

#include <utility>

namespace quarnel {

Status History::Refuse() const { return Fail("The project is being updated; try again."); }

Status History::Apply(std::unique_ptr<Edit> edit)
{
    if (notifying_) return Refuse();
    if (!edit) return Fail("Nothing to do.");
    if (Status status = edit->Do(project_); !status) return status;
    if (edit->ChangedNothing()) return {};
    // A mark past done_ lies in the tail erased next: saved at 5 and undone to 3, the history
    // would otherwise take a different state at 5 for the saved one.
    if (clean_ && *clean_ > done_) clean_.reset();
    edits_.erase(edits_.begin() + static_cast<std::ptrdiff_t>(done_), edits_.end());
    edits_.push_back(std::move(edit));
    ++done_;
    Trim();
    Notify(HistoryEvent::Kind::Applied, edits_.back()->Changes());
    return {};
}

Status History::Undo()
{
    if (notifying_) return Refuse();
    if (!CanUndo()) return Fail("Nothing to undo.");
    Edit &edit = *edits_[done_ - 1];
    if (Status status = edit.Undo(project_); !status) return status;
    --done_;
    Notify(HistoryEvent::Kind::Undone, InverseChanges(edit.Changes()));
    return {};
}

Status History::Redo()
{
    if (notifying_) return Refuse();
    if (!CanRedo()) return Fail("Nothing to redo.");
    Edit &edit = *edits_[done_];
    if (Status status = edit.Do(project_); !status) return status;
    ++done_;
    Notify(HistoryEvent::Kind::Redone, edit.Changes());
    return {};
}

std::string History::UndoName() const { return CanUndo() ? edits_[done_ - 1]->Name() : std::string(); }

std::string History::RedoName() const { return CanRedo() ? edits_[done_]->Name() : std::string(); }

void History::SetClean()
{
    if (IsClean()) return;
    clean_ = done_;
    Notify(HistoryEvent::Kind::StateChanged, {});
}

void History::Clear()
{
    edits_.clear();
    done_ = 0;
    clean_.reset();
    Notify(HistoryEvent::Kind::StateChanged, {});
}

void History::SetLimit(std::size_t limit)
{
    limit_ = limit;
    Trim();
}

void History::Trim()
{
    if (limit_ == 0 || done_ <= limit_) return;
    const std::size_t drop = done_ - limit_;
    edits_.erase(edits_.begin(), edits_.begin() + static_cast<std::ptrdiff_t>(drop));
    done_ -= drop;
    if (clean_) {
        // Positions shift down by drop: with done_ at 12 and a limit of 10, a mark at 1 is lost
        // and one at 2 becomes 0.
        if (*clean_ < drop)
            clean_.reset();
        else
            *clean_ -= drop;
    }
}

void History::Notify(HistoryEvent::Kind kind, const std::vector<EditChange> &changes)
{
    if (!listener_) return;
    // The destructor clears the flag even when the listener throws; left set, it would make every
    // later Apply, Undo and Redo refuse.
    struct Guard {
        bool &flag;
        ~Guard() { flag = false; }
    } guard{notifying_};
    notifying_ = true;
    listener_(HistoryEvent{kind, changes});
}

} // namespace quarnel
