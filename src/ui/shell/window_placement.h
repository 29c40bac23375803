#pragma once
// Where child windows go inside the main window's area.

#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

namespace quarnel {

// The frame of a window of size wanted in an area of size room, placed one
// step right and down from last (the corner of the window placed before it;
// none: the area's corner). A window that would leave the area on one side
// goes back to the area's edge there, and one larger than the area is shrunk
// to fit; an empty room (an area not shown yet) keeps the size.
QRect CascadeFrame(const QSize &room, std::optional<QPoint> last, const QSize &wanted, int step);

} // namespace quarnel
