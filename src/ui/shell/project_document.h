#pragma once
// ProjectDocument: one open project. It owns the project root, knows its file
// and title, saves through the core, and passes update hints to every window
// of the project.

#include "base/result.h"
#include "model/update_hint.h"
#include "project/library_doc.h"

#include <QObject>
#include <QString>

#include <filesystem>
#include <memory>

class QWidget;

namespace quarnel {

class ProjectDocument : public QObject {
    Q_OBJECT
public:
    // A new project titled "New".
    static std::unique_ptr<ProjectDocument> CreateNew();
    // Reads the file; on failure the error is the core's message.
    static Result<std::unique_ptr<ProjectDocument>> Open(const std::filesystem::path &path);

    ~ProjectDocument() override;

    CLibraryDoc &Project() { return *project_; }
    const std::filesystem::path &Path() const { return path_; }
    bool HasPath() const { return !path_.empty(); }
    QString Title() const { return title_; }

    // Save needs a path (Save As first for a new project).
    Status Save();
    Status SaveAs(const std::filesystem::path &path);

    // Tells every window of the project what changed; a null hint asks for a
    // full refresh. sender is the window that made the change (it is not told).
    void SendUpdate(QWidget *sender, const UpdateHint *hint = nullptr);

signals:
    void updated(QWidget *sender, const quarnel::UpdateHint *hint);
    void titleChanged(const QString &title);
    // The project is about to close; its object windows close with it.
    void closing();

private:
    ProjectDocument(std::unique_ptr<CLibraryDoc> project, std::filesystem::path path, QString title);

    std::unique_ptr<CLibraryDoc> project_;
    std::filesystem::path path_;
    QString title_;
};

} // namespace quarnel
