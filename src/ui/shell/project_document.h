#pragma once
// ProjectDocument: one open project. It owns the project root, knows its file
// and title, saves through the core, and passes update hints to every window
// of the project.

#include "base/result.h"
#include "model/update_hint.h"
#include "project/library_doc.h"
#include "project/project_lock.h"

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
    // Locks and reads the file; on failure the error is the core's message
    // ("PATH: the project is in use." while another program holds it). The
    // lock is held while the document is open.
    // inUse, when given, tells whether that was the reason.
    static Result<std::unique_ptr<ProjectDocument>> Open(const std::filesystem::path &path, bool *inUse = nullptr);

    ~ProjectDocument() override;

    CLibraryDoc &Project() { return *project_; }
    const std::filesystem::path &Path() const { return path_; }
    bool HasPath() const { return !path_.empty(); }
    QString Title() const { return title_; }

    // Save needs a path (Save As first for a new project).
    Status Save();
    // Locks the new file first; the old one is let go once the save worked.
    Status SaveAs(const std::filesystem::path &path);
    // Whether another program wrote or replaced the file since it was opened
    // or last saved here.
    bool ChangedOnDisk() const { return lock_.Held() && lock_.ChangedOnDisk(); }

    // Tells every window of the project what changed; a null hint asks for a
    // full refresh. sender is the window that made the change (it is not told).
    void SendUpdate(QWidget *sender, const UpdateHint *hint = nullptr);

signals:
    void updated(QWidget *sender, const quarnel::UpdateHint *hint);
    void titleChanged(const QString &title);
    // The project is about to close; its object windows close with it.
    void closing();

private:
    ProjectDocument(std::unique_ptr<CLibraryDoc> project, std::filesystem::path path, QString title, ProjectLock lock);

    std::unique_ptr<CLibraryDoc> project_;
    ProjectLock lock_;
    std::filesystem::path path_;
    QString title_;
};

} // namespace quarnel
