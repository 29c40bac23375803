// The windows of the project's four generators, registered for
// OpenObjectWindow.
#include "app/app_context.h"
#include "items/generators.h"
#include "ui/pages/generator_artanim.h"
#include "ui/pages/generator_hue.h"
#include "ui/shell/object_window.h"

namespace quarnel {
namespace {

// The resizable form view of a generator of class Generator.
template <class Generator, class View> void RegisterGeneratorForm(AppContext &ctx, const char *viewName)
{
    // The stored function keeps a reference to ctx, so the context must outlive the registration.
    // It makes the view without a parent, leaving ownership to the caller, and returns null for an
    // object of another class.
    ctx.RegisterView(viewName, [&ctx](CFlashObj &object, ProjectDocument *project) -> QWidget * {
        auto *generator = dynamic_cast<Generator *>(&object);
        if (!generator) return nullptr;
        auto *view = new View(*generator, project, ctx.LastFolders());
        view->setProperty(kSizableViewProperty, true);
        return view;
    });
}

} // namespace
} // namespace quarnel

// Registers four view names, each with a function that builds the window for a matching generator.
QUARNEL_INSTALL_COMMANDS(InstallGeneratorViews)
{
    using namespace quarnel;
    using namespace quarnel::ui;
    RegisterGeneratorForm<CGeneratorHue, CFormViewGeneratorHue>(ctx, "CFormViewGeneratorHue");
    RegisterGeneratorForm<CGeneratorArtAnim, CFormViewGeneratorArtAnim>(ctx, "CFormViewGeneratorArtAnim");
    // Registered without the template, since this view takes no generator, project or folders. It
    // does not get the sizable property either.
    ctx.RegisterView("CFormViewGeneratorStatic", [](CFlashObj &object, ProjectDocument *) -> QWidget * {
        return dynamic_cast<CGeneratorStatic *>(&object) ? new CFormViewGeneratorStatic : nullptr;
    });
    // Gives null for any object that is not a CGeneratorMulti.
    ctx.RegisterView("CFormViewGeneratorMulti", [](CFlashObj &object, ProjectDocument *) -> QWidget * {
        return dynamic_cast<CGeneratorMulti *>(&object) ? new CFormViewGeneratorMulti : nullptr;
    });
}
