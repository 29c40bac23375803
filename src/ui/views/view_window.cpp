#include "ui/views/view_window.h"

#include <QMdiSubWindow>
#include <QMetaObject>

namespace quarnel::ui {

void CloseViewWindowLater(QWidget *view)
{
    QWidget *window = view;
    for (QWidget *w = view; w; w = w->parentWidget())
        if (qobject_cast<QMdiSubWindow *>(w)) {
            window = w;
            break;
        }
    window->hide();
    QMetaObject::invokeMethod(window, &QWidget::close, Qt::QueuedConnection);
}

} // namespace quarnel::ui
