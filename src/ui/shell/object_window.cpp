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
    // An editor whose widest page needs more room gets it.
    const QSize size = QSize(470, 520).expandedTo(window->minimumSizeHint());
    window->setGeometry(QRect(QPoint(40, 40), size));
    // Viewers over whole client files ask for a sizing border and a maximise
    // box; the other views keep the fixed window.
    if (view->property(kSizableViewProperty).toBool())
        window->setWindowFlags(window->windowFlags() | Qt::WindowMaximizeButtonHint);
    else
        window->setFixedSize(size);
    window->show();
    context.Window()->MdiArea()->setActiveSubWindow(window);
    return window;
}

} // namespace quarnel
