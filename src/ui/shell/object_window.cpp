#include "ui/shell/object_window.h"

#include "app/app_context.h"
#include "model/flash_obj.h"
#include "ui/shell/icons.h"
#include "ui/shell/main_window.h"
#include "ui/shell/project_document.h"
#include "ui/shell/text_convert.h"

#include <QMdiArea>

namespace quarnel {

ObjectWindow::ObjectWindow(CFlashObj &object, ProjectDocument *project) : object_(object), project_(project)
{
    setObjectName(QStringLiteral("CChildFrame"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Caption, system menu and minimise box; no sizing border, no maximise.
    setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    if (project) connect(project, &ProjectDocument::closing, this, &QWidget::close);
}

ObjectWindow *OpenObjectWindow(AppContext &context, CFlashObj *object, ProjectDocument *project)
{
    if (!object) return nullptr;
    const char *viewClass = object->GetViewClass();
    if (!viewClass) return nullptr;
    const ViewFactory *factory = context.FindView(viewClass);
    if (!factory || !context.Window()) return nullptr;
    QWidget *view = (*factory)(*object, project);
    if (!view) return nullptr;

    auto *window = new ObjectWindow(*object, project);
    window->setWidget(view);
    // The view may set its own caption and icon; these are the object's.
    if (view->windowTitle().isEmpty()) view->setWindowTitle(ToQString(object->GetWindowTitle()));
    window->setWindowTitle(view->windowTitle());
    window->setWindowIcon(view->windowIcon().isNull() ? QIcon(IconPixmap(object->GetImageIndex()))
                                                      : view->windowIcon());
    QObject::connect(view, &QWidget::windowTitleChanged, window, &QWidget::setWindowTitle);
    context.Window()->MdiArea()->addSubWindow(window);
    // An editor whose largest page needs more room gets it, but no more than
    // the area shows: its pages scroll instead of being cut off. Viewers
    // over whole client files ask for a sizing border and a maximise box,
    // and open at the size their kind last had; the other views keep the
    // fixed window.
    const QSize wanted = QSize(470, 520).expandedTo(window->minimumSizeHint()).expandedTo(window->sizeHint());
    const bool sizable = view->property(kSizableViewProperty).toBool();
    const QRect frame =
        context.Window()->PlaceChild(window, wanted, sizable ? QString::fromLatin1(viewClass) : QString());
    if (sizable)
        window->setWindowFlags(window->windowFlags() | Qt::WindowMaximizeButtonHint);
    else
        window->setFixedSize(frame.size());
    window->show();
    context.Window()->MdiArea()->setActiveSubWindow(window);
    return window;
}

} // namespace quarnel
