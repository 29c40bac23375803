// The windows of the project's four generators, registered for
// OpenObjectWindow.
#include "app/app_context.h"
#include "items/generators.h"
#include "ui/pages/generator_artanim.h"
#include "ui/pages/generator_hue.h"
#include "ui/shell/object_window.h"

QUARNEL_INSTALL_COMMANDS(InstallGeneratorViews)
{
    using namespace quarnel;
    using namespace quarnel::ui;
    ctx.RegisterView("CFormViewGeneratorHue", [&ctx](CFlashObj &object, ProjectDocument *project) -> QWidget * {
        auto *generator = dynamic_cast<CGeneratorHue *>(&object);
        if (!generator) return nullptr;
        auto *view = new CFormViewGeneratorHue(*generator, project, ctx.LastFolders());
        view->setProperty(kSizableViewProperty, true);
        return view;
    });
    ctx.RegisterView("CFormViewGeneratorArtAnim", [&ctx](CFlashObj &object, ProjectDocument *project) -> QWidget * {
        auto *generator = dynamic_cast<CGeneratorArtAnim *>(&object);
        if (!generator) return nullptr;
        auto *view = new CFormViewGeneratorArtAnim(*generator, project, ctx.LastFolders());
        view->setProperty(kSizableViewProperty, true);
        return view;
    });
    ctx.RegisterView("CFormViewGeneratorStatic", [](CFlashObj &object, ProjectDocument *) -> QWidget * {
        return dynamic_cast<CGeneratorStatic *>(&object) ? new CFormViewGeneratorStatic : nullptr;
    });
    ctx.RegisterView("CFormViewGeneratorMulti", [](CFlashObj &object, ProjectDocument *) -> QWidget * {
        return dynamic_cast<CGeneratorMulti *>(&object) ? new CFormViewGeneratorMulti : nullptr;
    });
}
