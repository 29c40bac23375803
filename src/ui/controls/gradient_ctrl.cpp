/*
 * Shows and edits a colour gradient as a vertical bar with colour squares and peg markers. Input
 * handlers hand the mouse or key event to control_, which returns a set of notices; Send then
 * turns those into Qt signals for the parent. Painting reads the same control_ to map rows to
 * positions and to find the selected element. Code that alters the gradient through the accessors
 * has to call Changed() afterwards, so that the selection is checked again and a repaint is
 * scheduled.
 */
#include "ui/controls/gradient_ctrl.h"

#include "ui/controls/control_drawing.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

namespace quarnel::ui {

namespace {

// The mask clears the top byte that the complement sets, leaving three colour bytes: red 0x0000FF
// becomes 0xFFFF00, which is cyan in this packing.
QColor Inverted(std::uint32_t rgb) { return PackedToQColor(~rgb & 0xFFFFFF); }

// A rectangle given by its inclusive corners.
QRect Corners(int left, int top, int right, int bottom) { return QRect(QPoint(left, top), QPoint(right, bottom)); }

} // namespace

MFCGradientCtrl::MFCGradientCtrl(QWidget *parent) : QWidget(parent)
{
    setCursor(Qt::ArrowCursor);
    setFocusPolicy(Qt::ClickFocus);
    // Qt no longer clears the background, so paintEvent has to cover the whole widget itself; its
    // white fill does that.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void MFCGradientCtrl::Changed()
{
    control_.ValidateSelection();
    update();
}

void MFCGradientCtrl::RemoveSelected()
{
    Send(control_.RemoveSelected());
    update();
}

// Removal is announced before the new selection, and the general changed() comes last, after the
// specific signals. The selection is read from control_ at the moment of the emit, while the other
// values come from the notices.
void MFCGradientCtrl::Send(const GradientNotices &notices)
{
    if (notices.pegRemoved) emit pegRemoved(notices.position, notices.index);
    if (notices.selectionChanged) emit selectionChanged(control_.selection);
    if (notices.pegMoving) emit pegMoving(notices.position, notices.index);
    if (notices.pegMoved) emit pegMoved(notices.position, notices.index);
    if (notices.changed) emit changed();
}

void MFCGradientCtrl::resizeEvent(QResizeEvent *event)
{
    // Mouse events can arrive after a resize but before the next paint, so control_ gets the size
    // here as well as in paintEvent.
    control_.SetSize(width(), height());
    QWidget::resizeEvent(event);
}

void MFCGradientCtrl::paintEvent(QPaintEvent *)
{
    control_.SetSize(width(), height());
    control_.ValidateSelection();
    const CGradient &gradient = control_.gradient;
    const int w = width(), h = height();
    // Right edge of the bar; the colour squares take the columns r + 8 to r + 15. At a width of
    // 90, r is 67 and the squares span 75 to 82.
    const int r = w - 23;

    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    // The bar, one pixel row per row's position.
    for (int y = 5; y <= h - 5; ++y)
        painter.fillRect(QRect(5, y, r - 5, 1), PackedToQColor(gradient.ColourAt(control_.PositionOfRow(y))));
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(Corners(4, 4, r, h - 4));

    const int selected = control_.selection;
    auto square = [&](const QRect &area, std::uint32_t colour, bool isSelected) {
        painter.fillRect(area, PackedToQColor(colour));
        painter.setPen(isSelected ? Inverted(colour) : QColor(Qt::black));
        // With a one-pixel pen drawRect reaches one pixel beyond the given width and height, so
        // the 8 x 8 square is outlined through a 7 x 7 rectangle. A selected square gets a second
        // outline one pixel further in.
        painter.drawRect(area.adjusted(0, 0, -1, -1));
        if (isSelected) painter.drawRect(area.adjusted(1, 1, -2, -2));
    };
    square(Corners(r + 8, 4, r + 15, 11), gradient.startColour, selected == GradientElement::Start);
    square(Corners(r + 8, h - 11, r + 15, h - 4), gradient.endColour, selected == GradientElement::End);

    const std::vector<int> lefts = control_.MarkerLefts();
    painter.setRenderHint(QPainter::Antialiasing, false);
    // lefts, the pegs and a peg's selection number share one index, so the order of MarkerLefts()
    // has to match Pegs(). Each marker is a triangle with its tip at the left and a base ten
    // pixels to the right.
    for (std::size_t i = 0; i < lefts.size(); ++i) {
        const CPeg &peg = gradient.Pegs()[i];
        const int row = control_.RowOfPosition(peg.position);
        const int x = lefts[i];
        const QPolygon marker({QPoint(x, row + 1), QPoint(x + 10, row - 3), QPoint(x + 10, row + 5)});
        const bool isSelected = static_cast<int>(i) == selected;
        painter.setBrush(PackedToQColor(peg.colour));
        painter.setPen(QPen(isSelected ? Inverted(peg.colour) : QColor(Qt::black), isSelected ? 2 : 1));
        painter.drawPolygon(marker);
    }
}

void MFCGradientCtrl::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) return;
    // Qt grabs the mouse for the widget under a press until the release.
    setFocus(Qt::MouseFocusReason);
    const QPoint at = event->position().toPoint();
    Send(control_.Press(at.x(), at.y()));
    update();
}

void MFCGradientCtrl::mouseMoveEvent(QMouseEvent *event)
{
    // An exact comparison: moves with a second button held down do not drag.
    if (event->buttons() != Qt::LeftButton) return;
    const GradientNotices notices = control_.Drag(event->position().toPoint().y());
    if (!notices.changed) return;
    update();
    Send(notices);
}

void MFCGradientCtrl::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) return;
    const GradientNotices notices = control_.Release();
    update();
    Send(notices);
}

void MFCGradientCtrl::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) return;
    const QPoint at = event->position().toPoint();
    // Qt delivers the second press of a pair here instead of to mousePressEvent, so Press() is not
    // run again and the selection is what the earlier events left.
    const std::int32_t position = control_.PositionOfRow(at.y());
    if (control_.HitTest(at.x(), at.y()) != GradientElement::None)
        emit editPeg(position, control_.selection);
    else
        emit createPeg(position);
}

void MFCGradientCtrl::keyPressEvent(QKeyEvent *event)
{
    const int delta = event->key() == Qt::Key_Up ? -1 : event->key() == Qt::Key_Down ? 1 : 0;
    if (delta == 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    const GradientNotices notices = control_.Nudge(delta);
    update();
    Send(notices);
}

void MFCGradientCtrl::keyReleaseEvent(QKeyEvent *event)
{
    // A held key also produces auto-repeated releases; skipping them limits one keystroke to one
    // removal.
    if (event->key() == Qt::Key_Delete && !event->isAutoRepeat()) {
        RemoveSelected();
        return;
    }
    QWidget::keyReleaseEvent(event);
}

} // namespace quarnel::ui
