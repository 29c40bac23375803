/*
 * Ties an open project to its file, its lock and its title. Opening takes the lock before reading,
 * and saving tells the lock about each successful write. Saving under another name replaces lock,
 * path and title together, and only after the new file has been written.
 */
#include "ui/shell/project_document.h"

#include "project/project_file.h"
#include "ui/shell/text_convert.h"

namespace quarnel {

namespace {

bool IsSameFile(const std::filesystem::path &a, const std::filesystem::path &b)
{
    // An error, such as a path that does not exist yet, gives false and so counts as a different
    // file.
    std::error_code ec;
    return std::filesystem::equivalent(a, b, ec);
}

} // namespace

ProjectDocument::ProjectDocument(std::unique_ptr<CLibraryDoc> project, std::filesystem::path path, QString title,
                                 ProjectLock lock)
    : project_(std::move(project)), lock_(std::move(lock)), path_(std::move(path)), title_(std::move(title))
{}

ProjectDocument::~ProjectDocument() = default;

std::unique_ptr<ProjectDocument> ProjectDocument::CreateNew()
{
    return std::unique_ptr<ProjectDocument>(new ProjectDocument(NewProject(), {}, QStringLiteral("New"), {}));
}

Result<std::unique_ptr<ProjectDocument>> ProjectDocument::Open(const std::filesystem::path &path, bool *inUse)
{
    bool held = false;
    auto lock = ProjectLock::Acquire(path, {}, &held);
    if (inUse) *inUse = held;
    // Only a project in use stops here; when the lock fails for another reason, reading goes on
    // and the document gets an empty lock.
    if (held) return Fail(lock.error());
    // A project on read-only media still opens, without a lock: it cannot be
    // saved there either.
    auto project = ReadProject(path);
    if (!project) return Fail(project.error());
    return std::unique_ptr<ProjectDocument>(new ProjectDocument(
        std::move(*project), path, PathToQString(path.filename()), lock ? std::move(*lock) : ProjectLock{}));
}

Status ProjectDocument::Save()
{
    if (path_.empty()) return Fail("Failed to save document.");
    Status status = WriteProject(path_, *project_);
    if (status) lock_.NoteSaved();
    return status;
}

Status ProjectDocument::SaveAs(const std::filesystem::path &path)
{
    // Saving under the own name again keeps the lock already held.
    const bool samePath = lock_.Held() && !path_.empty() && IsSameFile(path, path_);
    if (samePath) return Save();
    // The new lock stays local until the write succeeds. Either failure below returns with the old
    // lock, path and title unchanged, so the document still belongs to its former file.
    auto lock = ProjectLock::Acquire(path);
    if (!lock) return Fail(lock.error());
    Status status = WriteProject(path, *project_);
    if (!status) return status;
    lock->NoteSaved();
    lock_ = std::move(*lock);
    path_ = path;
    title_ = PathToQString(path.filename());
    // Emitted last, so a receiver that asks the document already sees the new path and title.
    emit titleChanged(title_);
    return status;
}

void ProjectDocument::SendUpdate(QWidget *sender, const UpdateHint *hint) { emit updated(sender, hint); }

} // namespace quarnel
