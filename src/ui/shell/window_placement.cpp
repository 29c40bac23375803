/*
 * Cascades windows with each axis wrapping on its own: in a 500x400 room, a 300x300 window after
 * (90, 90) with step 30 goes to (120, 0).
 */
#include "ui/shell/window_placement.h"

namespace quarnel {

QRect CascadeFrame(const QSize &room, std::optional<QPoint> last, const QSize &wanted, int step)
{
    const QSize size = room.isEmpty() ? wanted : wanted.boundedTo(room);
    QPoint at = last ? *last + QPoint(step, step) : QPoint(0, 0);
    if (!room.isEmpty()) {
        if (at.x() < 0 || at.x() + size.width() > room.width()) at.setX(0);
        if (at.y() < 0 || at.y() + size.height() > room.height()) at.setY(0);
    }
    return QRect(at, size);
}

} // namespace quarnel
