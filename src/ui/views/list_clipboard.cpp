// "Cut", "Copy" and "Paste" of the "Edit" menu: the elements chosen in the
// active list window go to the clipboard in their stored form, and a paste
// adds them to the same list of the active project.

#include "app/app_context.h"
#include "edit/edit.h"
#include "edit/object_clipboard.h"
#include "ui/shell/command_ids.h"
#include "ui/shell/job.h"
#include "ui/shell/main_window.h"
#include "ui/shell/object_window.h"
#include "ui/shell/project_document.h"
#include "ui/shell/prompts.h"
#include "ui/shell/text_convert.h"
#include "ui/views/list_window.h"

#include <QApplication>
#include <QClipboard>
#include <QMdiArea>
#include <QMimeData>

namespace quarnel::ui {

namespace {

// Copy writes under this type and Paste looks for it, so both must use the same constant.
const QString kMimeType = QString::fromLatin1(kObjectsMimeType);

// The list window of the active child window, when it shows one of its
// project's lists.
CListFormView *ActiveListWindow(AppContext &ctx)
{
    // Each step may find nothing: no main window, no active child window, or one that shows
    // something other than a list.
    if (!ctx.Window()) return nullptr;
    auto *window = qobject_cast<ObjectWindow *>(ctx.Window()->MdiArea()->currentSubWindow());
    auto *view = window ? qobject_cast<CListFormView *>(window->widget()) : nullptr;
    if (!view || !view->list() || !view->project()) return nullptr;
    // The list must belong to the view's own project, because a cut is applied to that project's
    // document.
    return IsProjectList(view->project()->Project(), view->list()) ? view : nullptr;
}

bool CanCopy(AppContext &ctx)
{
    CListFormView *view = ActiveListWindow(ctx);
    // Also decides whether Cut is enabled, since cutting begins with the same copy.
    return NoJobRunning() && view && !view->SelectedElements().empty();
}

bool CanPaste(AppContext &ctx)
{
    const QMimeData *data = QApplication::clipboard()->mimeData();
    // Only data in the program's own format enables Paste; a clipboard holding just plain text
    // does not.
    return NoJobRunning() && ctx.ActiveProject() && data && data->hasFormat(kMimeType);
}

void Report(AppContext &ctx, const Status &status)
{
    if (!status) ShowMessage(ctx.MainWindow(), ToQString(status.error()));
}

// Puts the chosen elements of view on the clipboard; false with none.
bool CopyChosen(CListFormView &view)
{
    const std::vector<CFlashObj *> elements = view.SelectedElements();
    if (elements.empty()) return false;
    // The stored form is made before the clipboard is touched, so a failure leaves its earlier
    // contents in place.
    const Result<Bytes> stored = StoreClipboardObjects(*view.list(), elements);
    if (!stored) {
        ShowMessage(&view, ToQString(stored.error()));
        return false;
    }
    auto *data = new QMimeData;
    // The byte array copies the data, so the clipboard does not depend on stored, which ends with
    // this function.
    data->setData(kMimeType, QByteArray(reinterpret_cast<const char *>(stored->data()), qsizetype(stored->size())));
    // A readable description goes along as plain text, which is what a text editor would paste.
    data->setText(ToQString(DescribeClipboardObjects(elements)));
    // The clipboard takes ownership of data, so it must not be deleted here.
    QApplication::clipboard()->setMimeData(data);
    return true;
}

void Paste(AppContext &ctx)
{
    ProjectDocument *document = ctx.ActiveProject();
    const QMimeData *data = QApplication::clipboard()->mimeData();
    if (!document || !data) return;
    // Keeps the bytes alive while ReadClipboardObjects works on a bare pointer and length into
    // them.
    const QByteArray bytes = data->data(kMimeType);
    auto read = ReadClipboardObjects(
        {reinterpret_cast<const std::uint8_t *>(bytes.constData()), static_cast<std::size_t>(bytes.size())});
    if (!read) return Report(ctx, Fail(read.error()));
    // The class stored with the objects picks the list, not the window in front, so elements
    // copied in one project can be pasted into the matching list of another.
    CArrayFlashObj *list = ListOfClass(document->Project(), read->listClass);
    if (!list) return Report(ctx, Fail("This project has no list for the objects on the clipboard."));
    // The objects move into the edit, and the paste reaches the project as one edit.
    Report(ctx, document->Apply(PasteObjects(*list, std::move(read->objects))));
}

} // namespace

} // namespace quarnel::ui

QUARNEL_INSTALL_COMMANDS(InstallClipboardCommands)
{
    using namespace quarnel;
    using namespace quarnel::ui;
    // Each command looks up the active window when it runs, as that may have changed since
    // registration. The lambdas hold ctx by reference, so it must outlive them.
    ctx.RegisterCommand(
        cmd::kCopy,
        [&ctx] {
            if (CListFormView *view = ActiveListWindow(ctx)) CopyChosen(*view);
        },
        [&ctx] { return CanCopy(ctx); });
    ctx.RegisterCommand(
        cmd::kCut,
        [&ctx] {
            CListFormView *view = ActiveListWindow(ctx);
            // Nothing is removed unless the copy succeeded; otherwise a failed copy would take the
            // elements out of the project with none on the clipboard.
            if (!view || !CopyChosen(*view)) return;
            Report(ctx, view->project()->Apply(CutObjects(*view->list(), view->SelectedElements())));
        },
        [&ctx] { return CanCopy(ctx); });
    ctx.RegisterCommand(
        cmd::kPaste, [&ctx] { Paste(ctx); }, [&ctx] { return CanPaste(ctx); });
    // The enabled states follow the clipboard and the chosen elements.
    QObject::connect(QApplication::clipboard(), &QClipboard::dataChanged, &ctx, &AppContext::UpdateActions);
    // Views are connected as their windows become active, which happens again and again for the
    // same view. Without the unique connection, a view activated three times would run
    // UpdateActions three times per selection change.
    QObject::connect(ctx.Window()->MdiArea(), &QMdiArea::subWindowActivated, &ctx, [&ctx](QMdiSubWindow *window) {
        // The signal passes null when no child window is active any more.
        auto *view = window ? qobject_cast<CListFormView *>(window->widget()) : nullptr;
        if (view)
            QObject::connect(view, &CListFormView::selectionChanged, &ctx, &AppContext::UpdateActions,
                             Qt::UniqueConnection);
    });
}
