/*
 * Wraps a project session so that windows can follow it through signals. Edits, undo and redo run
 * in the session, whose history calls back the listener set here; the listener emits updated and
 * then edited for each change. Changes made outside the history go through SendUpdate, which emits
 * updated without edited.
 */
#include "ui/shell/project_document.h"

#include "ui/shell/text_convert.h"

namespace quarnel {

ProjectDocument::ProjectDocument(std::unique_ptr<ProjectSession> session, QString title)
    : session_(std::move(session)), title_(std::move(title))
{
    session_->GetHistory().SetListener([this](const HistoryEvent &event) {
        // An event with three changes sends three updated/edited pairs, then a single
        // historyChanged.
        for (const EditChange &change : event.changes) {
            const UpdateHint hint = change.Hint();
            // Raised only while updated is sent, so a receiver that also handles edited can skip
            // the untyped notice and not treat one change twice.
            tellingEdit_ = true;
            emit updated(nullptr, &hint);
            tellingEdit_ = false;
            emit edited(change);
        }
        emit historyChanged();
    });
}

// The listener captures this, so it is removed before the document's members go.
ProjectDocument::~ProjectDocument() { session_->GetHistory().SetListener({}); }

std::unique_ptr<ProjectDocument> ProjectDocument::CreateNew()
{
    return std::unique_ptr<ProjectDocument>(new ProjectDocument(ProjectSession::CreateNew(), QStringLiteral("New")));
}

Result<std::unique_ptr<ProjectDocument>> ProjectDocument::Open(const std::filesystem::path &path, bool *inUse)
{
    auto session = ProjectSession::Open(path, inUse);
    if (!session) return Fail(session.error());
    return std::unique_ptr<ProjectDocument>(new ProjectDocument(std::move(*session), PathToQString(path.filename())));
}

Status ProjectDocument::SaveAs(const std::filesystem::path &path)
{
    const std::filesystem::path before = Path();
    Status status = session_->SaveAs(path);
    // Saving under the path the project already has keeps the title and sends no signal.
    if (!status || Path() == before) return status;
    title_ = PathToQString(Path().filename());
    emit titleChanged(title_);
    return status;
}

QString ProjectDocument::UndoName() { return ToQString(session_->GetHistory().UndoName()); }

QString ProjectDocument::RedoName() { return ToQString(session_->GetHistory().RedoName()); }

Status ProjectDocument::ApplyTakenBack(Result<std::unique_ptr<Edit>> edit, QWidget *sender)
{
    if (!edit) {
        SendUpdate(sender);
        return Fail(edit.error());
    }
    if (!*edit) return {};
    return Apply(std::move(*edit));
}

void ProjectDocument::SendUpdate(QWidget *sender, const UpdateHint *hint)
{
    session_->NoteChangedOutside();
    emit updated(sender, hint);
}

} // namespace quarnel
