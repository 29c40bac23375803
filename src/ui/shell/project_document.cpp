#include "ui/shell/project_document.h"

#include "project/project_file.h"
#include "ui/shell/text_convert.h"

namespace quarnel {

ProjectDocument::ProjectDocument(std::unique_ptr<CLibraryDoc> project, std::filesystem::path path, QString title)
    : project_(std::move(project)), path_(std::move(path)), title_(std::move(title))
{}

ProjectDocument::~ProjectDocument() = default;

std::unique_ptr<ProjectDocument> ProjectDocument::CreateNew()
{
    return std::unique_ptr<ProjectDocument>(new ProjectDocument(NewProject(), {}, QStringLiteral("New")));
}

Result<std::unique_ptr<ProjectDocument>> ProjectDocument::Open(const std::filesystem::path &path)
{
    auto project = ReadProject(path);
    if (!project) return Fail(project.error());
    return std::unique_ptr<ProjectDocument>(
        new ProjectDocument(std::move(*project), path, PathToQString(path.filename())));
}

Status ProjectDocument::Save()
{
    if (path_.empty()) return Fail("Failed to save document.");
    return WriteProject(path_, *project_);
}

Status ProjectDocument::SaveAs(const std::filesystem::path &path)
{
    Status status = WriteProject(path, *project_);
    if (!status) return status;
    path_ = path;
    title_ = PathToQString(path.filename());
    emit titleChanged(title_);
    return status;
}

void ProjectDocument::SendUpdate(QWidget *sender, const UpdateHint *hint) { emit updated(sender, hint); }

} // namespace quarnel
