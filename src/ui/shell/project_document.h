#pragma once
// ProjectDocument: one open project in the desktop program, a thin QObject
// over the core's ProjectSession. It knows the project's title, passes
// update hints to every window of the project, and turns each change its
// history makes into signals.

#include "base/result.h"
#include "edit/edit.h"
#include "edit/project_session.h"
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
    // Locks and reads the file; on failure the error is the core's message
    // ("PATH: the project is in use." while another program holds it). The
    // lock is held while the document is open.
    // inUse, when given, tells whether that was the reason.
    static Result<std::unique_ptr<ProjectDocument>> Open(const std::filesystem::path &path, bool *inUse = nullptr);

    ~ProjectDocument() override;

    CLibraryDoc &Project() { return session_->Project(); }
    ProjectSession &Session() { return *session_; }
    const std::filesystem::path &Path() const { return session_->Path(); }
    bool HasPath() const { return session_->HasPath(); }
    QString Title() const { return title_; }

    // Save needs a path (Save As first for a new project).
    Status Save() { return session_->Save(); }
    // Locks the new file first; the old one is let go once the save worked.
    Status SaveAs(const std::filesystem::path &path);
    // Whether another program wrote or replaced the file since it was opened
    // or last saved here.
    bool ChangedOnDisk() const { return session_->ChangedOnDisk(); }

    // Runs and records an edit; every window of the project, the one that
    // made it included, hears what it changed.
    Status Apply(std::unique_ptr<Edit> edit) { return session_->Apply(std::move(edit)); }
    // Records a change taken back (edit/change_taken_back.h) by applying its
    // edit (none: nothing changed). One that could not be taken back stays
    // made, outside the history, and every window refreshes (SendUpdate).
    Status ApplyTakenBack(Result<std::unique_ptr<Edit>> edit, QWidget *sender = nullptr);
    Status Undo() { return session_->Undo(); }
    Status Redo() { return session_->Redo(); }
    bool CanUndo() { return session_->GetHistory().CanUndo(); }
    bool CanRedo() { return session_->GetHistory().CanRedo(); }
    QString UndoName();
    QString RedoName();
    bool IsModified() const { return session_->IsModified(); }

    // Tells every window of the project what a window changed by itself; a
    // null hint asks for a full refresh. sender is the window that made the
    // change (it is not told). Such a change cannot be undone, so the
    // history forgets its edits.
    void SendUpdate(QWidget *sender, const UpdateHint *hint = nullptr);
    // Whether the updated signal being sent is the notice of an edit (edited
    // follows it with the typed change).
    bool IsTellingEdit() const { return tellingEdit_; }

signals:
    void updated(QWidget *sender, const quarnel::UpdateHint *hint);
    // One change an edit, its undo or its redo made (after updated for it).
    void edited(const quarnel::EditChange &change);
    // What can be undone or redone, or the modified mark, may have changed.
    void historyChanged();
    void titleChanged(const QString &title);
    // The project is about to close; its object windows close with it.
    void closing();

private:
    ProjectDocument(std::unique_ptr<ProjectSession> session, QString title);

    std::unique_ptr<ProjectSession> session_;
    QString title_;
    bool tellingEdit_ = false;
};

} // namespace quarnel
