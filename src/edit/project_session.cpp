/*
 * Opens a project and saves it under its own or a new name, keeping the lock, the path and the
 * history's clean mark in step with the file. The lock is asked for before the file is read, and
 * after a save the lock's record and the clean mark are brought up to date only once the write has
 * succeeded, so a failed save still counts as modified.
 */
#include "edit/project_session.h"

#include "project/project_file.h"

#include <system_error>

namespace quarnel {

namespace {

bool IsSameFile(const std::filesystem::path &a, const std::filesystem::path &b)
{
    // With an error_code the call does not throw; on an error it returns false, and SaveAs then
    // treats the two paths as different files.
    std::error_code ec;
    return std::filesystem::equivalent(a, b, ec);
}

} // namespace

// Members are initialised in the order of their declaration, so project_ already holds the
// document when history_ is given a reference to it.
ProjectSession::ProjectSession(std::unique_ptr<CLibraryDoc> project, std::filesystem::path path, ProjectLock lock)
    : project_(std::move(project)), history_(*project_), lock_(std::move(lock)), path_(std::move(path))
{}

ProjectSession::~ProjectSession() = default;

std::unique_ptr<ProjectSession> ProjectSession::CreateNew()
{
    return std::unique_ptr<ProjectSession>(new ProjectSession(NewProject(), {}, {}));
}

Result<std::unique_ptr<ProjectSession>> ProjectSession::Open(const std::filesystem::path &path, bool *inUse,
                                                             std::chrono::milliseconds wait)
{
    bool held = false;
    auto lock = ProjectLock::Acquire(path, wait, &held);
    if (inUse) *inUse = held;
    if (held) return Fail(lock.error());
    auto project = ReadProject(path);
    if (!project) return Fail(project.error());
    return std::unique_ptr<ProjectSession>(
        new ProjectSession(std::move(*project), path, lock ? std::move(*lock) : ProjectLock{}));
}

void ProjectSession::NoteChangedOutside() { history_.Clear(); }

Status ProjectSession::Save()
{
    if (path_.empty()) return Fail("Failed to save document.");
    Status status = WriteProject(path_, *project_);
    if (!status) return status;
    lock_.NoteSaved();
    history_.SetClean();
    return status;
}

Status ProjectSession::SaveAs(const std::filesystem::path &path)
{
    // Saving under the own name again keeps the lock already held.
    if (lock_.Held() && !path_.empty() && IsSameFile(path, path_)) return Save();
    auto lock = ProjectLock::Acquire(path);
    if (!lock) return Fail(lock.error());
    Status status = WriteProject(path, *project_);
    if (!status) return status;
    lock->NoteSaved();
    lock_ = std::move(*lock);
    path_ = path;
    history_.SetClean();
    return status;
}

} // namespace quarnel
