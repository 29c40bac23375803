/*
 * Closes view windows after a delay and detects when a view's object has left the project tree.
 */
#include "ui/views/view_window.h"

#include "model/update_hint.h"
#include "project/project_tree.h"
#include "ui/shell/project_document.h"

#include <QMdiSubWindow>
#include <QMetaObject>

namespace quarnel::ui {

void CloseViewWindowLater(QWidget *view)
{
    QWidget *window = view;
    // The search starts at view itself and stops at the nearest MDI sub-window; a view outside one
    // is closed directly.
    for (QWidget *w = view; w; w = w->parentWidget())
        if (qobject_cast<QMdiSubWindow *>(w)) {
            window = w;
            break;
        }
    window->hide();
    // The queued call belongs to window, so Qt drops it if the window is destroyed first.
    QMetaObject::invokeMethod(window, &QWidget::close, Qt::QueuedConnection);
}

RemovalWatch::RemovalWatch(ProjectDocument *project, const CFlashObj *object)
    : project_(project), object_(object), watched_(project && ProjectTreeShows(project->Project(), object))
{}

bool RemovalWatch::Gone(const UpdateHint *hint) const
{
    // Other hints return before the tree is searched. project_ turns null once the project is
    // destroyed.
    if (!watched_ || !project_ || !hint || !hint->removed) return false;
    return !ProjectTreeShows(project_->Project(), object_);
}

} // namespace quarnel::ui
