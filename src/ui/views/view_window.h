#pragma once
// What the object views share about the window they sit in.

#include <QWidget>

namespace quarnel::ui {

// Closes the window holding view once the current event is handled: the view
// may be in the middle of a hint from the window that removed its object.
// The window hides at once, so nothing shows the removed object meanwhile.
void CloseViewWindowLater(QWidget *view);

} // namespace quarnel::ui
