#pragma once
// ProjectSession: one open project without a window: its root, its file and
// the lock on it, its history of edits, and whether it differs from what was
// saved. Both front ends open, change and save a project through it.

#include "base/result.h"
#include "edit/history.h"
#include "project/library_doc.h"
#include "project/project_lock.h"

#include <chrono>
#include <filesystem>
#include <memory>

namespace quarnel {

class ProjectSession {
public:
    // A new project without a file.
    static std::unique_ptr<ProjectSession> CreateNew();
    // Locks and reads the file; on failure the error is the core's message
    // ("PATH: the project is in use." while another program holds it), and
    // inUse, when given, tells whether that was the reason. A file that
    // cannot be locked (read-only media) opens without a lock. wait: how
    // long to wait for another holder of the lock (a command does).
    static Result<std::unique_ptr<ProjectSession>> Open(const std::filesystem::path &path, bool *inUse = nullptr,
                                                        std::chrono::milliseconds wait = {});

    ~ProjectSession();
    ProjectSession(const ProjectSession &) = delete;
    ProjectSession &operator=(const ProjectSession &) = delete;

    CLibraryDoc &Project() { return *project_; }
    quarnel::History &GetHistory() { return history_; }
    const std::filesystem::path &Path() const { return path_; }
    bool HasPath() const { return !path_.empty(); }

    Status Apply(std::unique_ptr<Edit> edit) { return history_.Apply(std::move(edit)); }
    Status Undo() { return history_.Undo(); }
    Status Redo() { return history_.Redo(); }
    // Whether the project differs from the file (or, for a new project, from
    // the empty one).
    bool IsModified() const { return !history_.IsClean(); }
    // A change made outside the history (by a window that does not apply
    // edits yet): the edits recorded may name objects it destroyed, so they
    // are forgotten, and the project counts as modified.
    void NoteChangedOutside();

    // Save needs a path (SaveAs first for a new project).
    Status Save();
    // Locks the new file first; the old one is let go once the save worked.
    Status SaveAs(const std::filesystem::path &path);
    // Whether another program wrote or replaced the file since it was opened
    // or last saved here.
    bool ChangedOnDisk() const { return lock_.Held() && lock_.ChangedOnDisk(); }

private:
    ProjectSession(std::unique_ptr<CLibraryDoc> project, std::filesystem::path path, ProjectLock lock);

    // Declared first: the history's edits may own objects that name the
    // project's, and the project must outlive them.
    std::unique_ptr<CLibraryDoc> project_;
    quarnel::History history_;
    ProjectLock lock_;
    std::filesystem::path path_;
};

} // namespace quarnel
