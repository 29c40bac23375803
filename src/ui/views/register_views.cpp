// The viewers of loaded client files, registered for OpenObjectWindow.
#include "app/app_context.h"
#include "gamefiles/entry_facts.h"
#include "gamefiles/original_anim.h"
#include "gamefiles/original_art.h"
#include "gamefiles/original_artanim.h"
#include "gamefiles/original_hue.h"
#include "gamefiles/original_tiledata.h"
#include "ui/shell/object_window.h"
#include "ui/views/entry_viewer.h"
#include "ui/views/original_views.h"

#include <type_traits>

namespace quarnel::ui {

namespace {

// A window showing an original closes before a load destroys it; viewers
// also stop their readers first.
void CloseWithOriginal(AppContext &ctx, QWidget *view, CFlashObj *original)
{
    // With view as the context object, Qt drops this connection when view is destroyed, so the
    // captured view pointer is not used after that.
    QObject::connect(&ctx, &AppContext::originalDiscarding, view, [view, original](CFlashObj *discarded) {
        if (discarded != original) return;
        // The cast gives null for the table views made by TableViewFactory, which have no
        // thumbnail source to stop.
        if (auto *entries = qobject_cast<CFormViewOriginalEntries *>(view)) entries->thumbnailSource().Stop();
        // A view that sits in a window takes that window with it; one without a parent is closed
        // itself.
        QWidget *window = view->parentWidget() ? view->parentWidget() : view;
        window->hide();
        // deleteLater waits for the event loop, so view is not destroyed inside its own slot.
        // Until then the hidden window keeps it from being shown.
        window->deleteLater();
    });
}

// The returned factory keeps ctx by reference, so ctx has to outlive it.
template <class View, class Original> ViewFactory EntryViewerFactory(AppContext &ctx)
{
    return [&ctx](CFlashObj &object, ProjectDocument *project) -> QWidget * {
        // The dynamic_cast is also the type check: an object of another class gives null and no
        // view, before any notice is shown.
        auto *original = dynamic_cast<Original *>(&object);
        if (!original) return nullptr;
        CFormViewOriginalEntries::ShowNotice(ctx.MainWindow());
        const Config &config = ctx.Config();
        auto *view = new View(*original, config.listText, config.listImage);
        view->setProperty(kSizableViewProperty, true);
        // Art is found by its items' names too; the table is looked up when
        // a name is typed, so that one loaded later counts.
        if constexpr (std::is_same_v<View, CFormViewOriginalArt>)
            view->SetNameSource([&ctx] {
                // Without a loaded table the list of names is empty, so a typed name finds nothing
                // through it.
                COriginalTileData *table = ctx.Originals().tileData.get();
                return table ? ItemNames(*table) : std::vector<std::string>();
            });
        CloseWithOriginal(ctx, view, original);
        QObject::connect(view, &CFormViewOriginalEntries::openObject, view,
                         [&ctx, project](CFlashObj *block, bool withProject) {
                             // The project goes along only when the signal asks for it; otherwise
                             // the object opens without one.
                             OpenObjectWindow(ctx, block, withProject ? project : nullptr);
                         });
        return view;
    };
}

template <class View, class Original> ViewFactory TableViewFactory(AppContext &ctx)
{
    // These views take just the original, so the project is ignored and no notice or list settings
    // are involved.
    return [&ctx](CFlashObj &object, ProjectDocument *) -> QWidget * {
        auto *original = dynamic_cast<Original *>(&object);
        if (!original) return nullptr;
        auto *view = new View(*original);
        view->setProperty(kSizableViewProperty, true);
        CloseWithOriginal(ctx, view, original);
        return view;
    };
}

} // namespace

} // namespace quarnel::ui

QUARNEL_INSTALL_COMMANDS(InstallOriginalViews)
{
    using namespace quarnel;
    using namespace quarnel::ui;
    // The registered name is plain text that the compiler does not compare with the template
    // arguments, so the two must be kept in step by hand.
    ctx.RegisterView("CFormViewOriginalArt", EntryViewerFactory<CFormViewOriginalArt, COriginalArt>(ctx));
    ctx.RegisterView("CFormViewOriginalGumpArt", EntryViewerFactory<CFormViewOriginalGumpArt, COriginalGumpArt>(ctx));
    ctx.RegisterView("CFormViewOriginalAnim", EntryViewerFactory<CFormViewOriginalAnim, COriginalAnim>(ctx));
    ctx.RegisterView("CFormViewOriginalHue", TableViewFactory<CFormViewOriginalHue, COriginalHue>(ctx));
    ctx.RegisterView("CFormViewOriginalArtAnim", TableViewFactory<CFormViewOriginalArtAnim, COriginalArtAnim>(ctx));
}
