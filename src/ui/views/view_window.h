#pragma once
// What the object views share about the window they sit in.

#include <QPointer>
#include <QWidget>

namespace quarnel {
class CFlashObj;
class ProjectDocument;
struct UpdateHint;
} // namespace quarnel

namespace quarnel::ui {

// Closes the window holding view once the current event is handled: the view
// may be in the middle of a hint from the window that removed its object.
// The window hides at once, so nothing shows the removed object meanwhile.
void CloseViewWindowLater(QWidget *view);

// Tells a view that its object went with something that held it (a block of
// a deleted item): the removal hint names the item, not the block. Objects
// the project tree did not show when the view opened are never judged gone.
class RemovalWatch {
public:
    RemovalWatch(ProjectDocument *project, const CFlashObj *object);
    // True for a removal after which the project no longer holds the object.
    bool Gone(const UpdateHint *hint) const;

private:
    QPointer<ProjectDocument> project_;
    const CFlashObj *object_;
    bool watched_ = false;
};

} // namespace quarnel::ui
