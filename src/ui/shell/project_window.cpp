/*
 * Shows one open project as a tree in an MDI child window and controls how the project closes. The
 * tree listens to the document: typed changes of edits and updates sent by other windows both end
 * in Update, which hands the hint to ApplyUpdateHint. The window owns the document, keeps the
 * title and modified mark current, and asks about unsaved changes before it emits closing for the
 * object windows.
 */
#include "ui/shell/project_window.h"

#include "app/app_context.h"
#include "project/project_tree.h"
#include "ui/shell/icons.h"
#include "ui/shell/object_window.h"
#include "ui/shell/project_document.h"
#include "ui/shell/prompts.h"

#include <QCloseEvent>

namespace quarnel {

namespace {
constexpr int kProjectIcon = Icon::CyanFolder;
}

ProjectTreeView::ProjectTreeView(AppContext &context, ProjectDocument &document, QWidget *parent)
    : TreeWidget(parent), context_(context), document_(document)
{
    setObjectName(QStringLiteral("CQuarnelTreeView"));
    connect(&document_, &ProjectDocument::updated, this, [this](QWidget *sender, const UpdateHint *hint) {
        // Skips what this view sent itself, and the notice of an edit, which the edited handler
        // below takes with its typed change; without the second test an edit would refresh the
        // tree twice.
        if (sender != this && !document_.IsTellingEdit()) Update(hint);
    });
    // An edit's typed change: a save that leaves every label as it was
    // touches no node.
    connect(&document_, &ProjectDocument::edited, this, [this](const EditChange &change) {
        if (!change.ChangesTree()) return;
        const UpdateHint hint = change.Hint();
        Update(&hint);
    });
    connect(this, &TreeWidget::objectActivated, this,
            [this](CFlashObj *object) { OpenObjectWindow(context_, object, &document_); });
    Rebuild();
}

void ProjectTreeView::Rebuild() { RebuildProjectTree(*this, document_.Project(), context_.Config().docFullTree); }

void ProjectTreeView::Update(const UpdateHint *hint)
{
    ApplyUpdateHint(*this, document_.Project(), context_.Config().docFullTree, hint);
    viewport()->update();
}

ProjectWindow::ProjectWindow(std::unique_ptr<ProjectDocument> document, AppContext &context)
    : context_(context), document_(std::move(document))
{
    setObjectName(QStringLiteral("CTreeChildWnd"));
    setAttribute(Qt::WA_DeleteOnClose);
    tree_ = new ProjectTreeView(context, *document_, this);
    tree_->setAccessibleName(QStringLiteral("Project"));
    setWidget(tree_);
    ShowTitle();
    setWindowIcon(IconPixmap(kProjectIcon));
    connect(document_.get(), &ProjectDocument::titleChanged, this, &ProjectWindow::ShowTitle);
    // ShowTitle runs only at construction and when the title changes, so edits, undo and redo
    // refresh the modified mark through this connection.
    connect(document_.get(), &ProjectDocument::historyChanged, this,
            [this] { setWindowModified(document_->IsModified()); });
    resize(200, 400);
}

ProjectWindow::~ProjectWindow()
{
    // Covers a window destroyed without a close event; after closeEvent it repeats a signal
    // already sent.
    if (document_) emit document_->closing();
}

void ProjectWindow::ShowTitle()
{
    // "[*]" shows as "*" while the project has changes not saved.
    setWindowTitle(document_->Title() + QStringLiteral("[*]"));
    setWindowModified(document_->IsModified());
}

bool ProjectWindow::ConfirmClose()
{
    if (!document_->IsModified()) return true;
    const QMessageBox::StandardButton answer =
        ShowMessage(this, QStringLiteral("Save changes to %1?").arg(document_->Title()), QMessageBox::Question,
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    // A save that does not succeed returns false here, and closeEvent then keeps the window open.
    if (answer == QMessageBox::Save) return context_.SaveProject(*document_);
    // Any other answer (Escape, the box closed) keeps the project.
    return answer == QMessageBox::Discard;
}

void ProjectWindow::closeEvent(QCloseEvent *event)
{
    if (!closed_ && !ConfirmClose()) {
        event->ignore();
        return;
    }
    // Set only once closing is agreed, so a cancelled close asks again the next time.
    closed_ = true;
    // Object windows of the project borrow its objects: they go first.
    emit document_->closing();
    QMdiSubWindow::closeEvent(event);
}

} // namespace quarnel
