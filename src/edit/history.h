#pragma once
// History: the edits of one project in the order they were done, with a
// position that undo and redo move, and a clean mark for the state last
// saved. Every change reaches the listener, so that the windows of the
// project follow it.

#include "base/result.h"
#include "edit/edit.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quarnel {

class CLibraryDoc;

struct HistoryEvent {
    enum class Kind {
        Applied,
        Undone,
        Redone,
        // Only the clean mark, what can be undone or redone changed.
        StateChanged,
    };
    Kind kind = Kind::StateChanged;
    // What changed in the project, in order (empty for StateChanged).
    std::span<const EditChange> changes;
};
using HistoryListener = std::function<void(const HistoryEvent &)>;

class History {
public:
    explicit History(CLibraryDoc &project) : project_(project) {}
    History(const History &) = delete;
    History &operator=(const History &) = delete;

    // Runs edit and records it; edits undone before are dropped (their clean
    // mark with them). A failed edit records nothing; one that changed
    // nothing is not recorded either.
    Status Apply(std::unique_ptr<Edit> edit);
    // A failed step leaves the project and the position as they were.
    Status Undo();
    Status Redo();
    bool CanUndo() const { return done_ > 0; }
    bool CanRedo() const { return done_ < edits_.size(); }
    // The name of the edit Undo or Redo would run; empty when there is none.
    std::string UndoName() const;
    std::string RedoName() const;

    // Marks the present state as the saved one.
    void SetClean();
    // Whether the project is in the state last marked clean; with no mark
    // ever set, the state the history started in.
    bool IsClean() const { return clean_ && *clean_ == done_; }
    // The project changed in a way the history cannot undo: every edit is
    // forgotten, and the state marked clean cannot be reached again.
    void Clear();
    // Keeps at most limit edits that can be undone (0: no limit); the oldest
    // go first.
    void SetLimit(std::size_t limit);

    void SetListener(HistoryListener listener) { listener_ = std::move(listener); }

private:
    Status Refuse() const;
    void Trim();
    void Notify(HistoryEvent::Kind kind, const std::vector<EditChange> &changes);

    CLibraryDoc &project_;
    std::vector<std::unique_ptr<Edit>> edits_;
    // How many of edits_ are done; the rest were undone and can be redone.
    std::size_t done_ = 0;
    // The value of done_ in the saved state; none once it is unreachable.
    std::optional<std::size_t> clean_ = 0;
    std::size_t limit_ = 0;
    HistoryListener listener_;
    // Set while the listener runs: a window reacting to a change must not
    // start another.
    bool notifying_ = false;
};

} // namespace quarnel
