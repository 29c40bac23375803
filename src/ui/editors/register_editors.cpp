// The list windows and editors of project objects and of the parts of loaded
// client files, registered for OpenObjectWindow.
#include "app/app_context.h"
#include "blocks/block.h"
#include "gamefiles/index_file.h"
#include "gamefiles/original_anim.h"
#include "gamefiles/original_art.h"
#include "gamefiles/original_multi.h"
#include "gamefiles/original_sound.h"
#include "gamefiles/verdata.h"
#include "ui/editors/tab_form.h"
#include "ui/editors/verdata_form.h"
#include "ui/shell/object_window.h"
#include "ui/shell/prompts.h"
#include "ui/shell/text_convert.h"
#include "ui/views/list_window.h"

namespace quarnel::ui {

namespace {

std::vector<COriginalIndexed *> IndexedOriginals(COriginalFiles &files)
{
    std::vector<COriginalIndexed *> out;
    for (COriginalIndexed *original : std::initializer_list<COriginalIndexed *>{
             files.art.get(), files.gumpArt.get(), files.anim.get(), files.multi.get(), files.sound.get()})
        if (original) out.push_back(original);
    return out;
}

// Pointers only are compared: the object may be gone when this is asked.
COriginalIndexed *HolderOf(COriginalFiles &files, const CFlashObj *object, const CBlock *block)
{
    for (COriginalIndexed *original : IndexedOriginals(files))
        if (original == object || (block && original->PositionOf(block) >= 0)) return original;
    return nullptr;
}

// A window without a project shows a part of a loaded client file: it closes
// before a load destroys that file. Parts of the patch file and its lists
// are not found in an indexed original; they close with any other file.
void CloseWithItsOriginal(AppContext &ctx, QWidget *view, CFlashObj &object)
{
    const CFlashObj *shown = &object;
    const CBlock *block = dynamic_cast<const CBlock *>(&object);
    QObject::connect(&ctx, &AppContext::originalDiscarding, view, [&ctx, view, shown, block](CFlashObj *discarded) {
        COriginalIndexed *holder = HolderOf(ctx.Originals(), shown, block);
        const bool indexed = dynamic_cast<COriginalIndexed *>(discarded) != nullptr;
        if (holder ? holder != discarded : indexed) return;
        QWidget *window = view->parentWidget() ? view->parentWidget() : view;
        window->hide();
        window->deleteLater();
    });
}

// Tree nodes of multis carry their blocks unread: read one before it is
// shown. False (after the message) when it cannot be read.
bool ReadIfUnread(AppContext &ctx, CFlashObj &object)
{
    auto *block = dynamic_cast<CBlock *>(&object);
    COriginalIndexed *holder = block ? HolderOf(ctx.Originals(), &object, block) : nullptr;
    if (!holder) return true;
    if (holder->GetBlock(holder->PositionOf(block))) return true;
    ShowMessage(ctx.MainWindow(), ToQString(holder->LastError()));
    return false;
}

} // namespace

} // namespace quarnel::ui

QUARNEL_INSTALL_COMMANDS(InstallEditors)
{
    using namespace quarnel;
    using namespace quarnel::ui;
    ctx.RegisterView("CListFormView", [&ctx](CFlashObj &object, ProjectDocument *project) -> QWidget * {
        const Config &config = ctx.Config();
        auto *view = new CListFormView(object, project, config.listText, config.listImage);
        view->setProperty(kSizableViewProperty, true);
        QObject::connect(view, &CListFormView::openObject, view,
                         [&ctx, project](CFlashObj *element) { OpenObjectWindow(ctx, element, project); });
        if (!project) CloseWithItsOriginal(ctx, view, object);
        return view;
    });
    ctx.RegisterView("CTabFormView", [&ctx](CFlashObj &object, ProjectDocument *project) -> QWidget * {
        if (!project && !ReadIfUnread(ctx, object)) return nullptr;
        auto *view = new CTabFormView(object, project);
        if (!project) CloseWithItsOriginal(ctx, view, object);
        return view;
    });
    ctx.RegisterView("CFormVerdata", [&ctx](CFlashObj &object, ProjectDocument *project) -> QWidget * {
        auto *entry = dynamic_cast<CVerdata *>(&object);
        if (!entry) return nullptr;
        auto *view = new CFormVerdata(*entry, project);
        if (!project) CloseWithItsOriginal(ctx, view, object);
        return view;
    });
}
