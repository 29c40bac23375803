#pragma once
// ObjectWindow: a child window showing the view of one project object, list
// or client file. OpenObjectWindow is the one way such windows open.

#include "ui/shell/project_document.h"

#include <QMdiSubWindow>
#include <QPointer>

namespace quarnel {

class AppContext;
class CFlashObj;

class ObjectWindow : public QMdiSubWindow {
    Q_OBJECT
public:
    ObjectWindow(CFlashObj &object, ProjectDocument *project);

    CFlashObj &Object() const { return object_; }
    // Null for a window that belongs to no project.
    ProjectDocument *Project() const { return project_; }

private:
    CFlashObj &object_;
    QPointer<ProjectDocument> project_;
};

// A view with this property set to true gets a window with a sizing border
// and a maximise box.
inline constexpr const char *kSizableViewProperty = "quarnelSizableView";

// Opens a window on object with the view its GetViewClass names; does
// nothing for a null object, an object without a view, or a view nobody
// registered. A window opened with a project closes with it.
ObjectWindow *OpenObjectWindow(AppContext &context, CFlashObj *object, ProjectDocument *project);

} // namespace quarnel
