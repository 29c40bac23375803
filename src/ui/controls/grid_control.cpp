/*
 * Lays items out row by row in equal cells and handles their scrolling, selection and hovering.
 * The scroll bar's value, counted in rows, is the only scroll position: painting, hit testing and
 * the visible range all derive from it, the pitch and the viewport size. Mouse and keys change the
 * selection first and emit signals afterwards, so a slot reads the new state. A derived class
 * supplies the item count and the cell painting, and calls relayout when its items change.
 */
#include "ui/controls/grid_control.h"

#include "ui/controls/control_drawing.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace quarnel::ui {

GridControl::GridControl(QWidget *parent) : QAbstractScrollArea(parent)
{
    // A bar that is always there keeps the viewport width, and so the column count, from changing
    // as items come and go.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalScrollBar()->setSingleStep(1);
    // A page step moves one row, like a line step; the thumb still shows the
    // page.
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, [this](int action) {
        // The signal comes after Qt has moved the slider position by a page but before value()
        // follows, so value() is still the old row and the position set here replaces the page
        // jump.
        QScrollBar *bar = verticalScrollBar();
        if (action == QAbstractSlider::SliderPageStepAdd) bar->setSliderPosition(bar->value() + 1);
        if (action == QAbstractSlider::SliderPageStepSub) bar->setSliderPosition(bar->value() - 1);
    });
    // Qt does not clear the viewport before painting, so paintEvent has to fill all of it.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // The status bar names the item under the pointer.
    viewport()->setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

int GridControl::columns() const { return pitch_.width() > 0 ? viewport()->width() / pitch_.width() : 0; }

int GridControl::rows() const
{
    const int count = itemCount();
    const int cols = columns();
    if (cols <= 0) return count;
    // 10 items in 3 columns make 3 full rows and a partly filled one, 4 in all.
    return count / cols + (count % cols != 0 ? 1 : 0);
}

int GridControl::firstVisibleRow() const { return verticalScrollBar()->value(); }

int GridControl::visibleRows() const { return pitch_.height() > 0 ? viewport()->height() / pitch_.height() : 0; }

// Emits no signal and does not scroll, unlike moveSelection; an index out of range clears the
// selection.
void GridControl::setSelectedIndex(int index)
{
    if (index < -1 || index >= itemCount()) index = -1;
    selected_ = index;
    viewport()->update();
}

int GridControl::hitTest(const QPoint &point) const
{
    // Negative coordinates are refused before dividing: -5 / 64 rounds to 0 and would hit the
    // first column.
    if (point.x() < 0 || point.y() < 0 || pitch_.width() <= 0 || pitch_.height() <= 0) return -1;
    const int column = point.x() / pitch_.width();
    const int row = point.y() / pitch_.height();
    if (column >= columns() || row >= rows()) return -1;
    // The row counts from the top of the viewport: with 3 columns and row 2 scrolled to the top,
    // column 1 of row 0 is item 1 + 3 * 2 = 7.
    const int index = column + columns() * (row + firstVisibleRow());
    return index < itemCount() ? index : -1;
}

// An item scrolled out of view still gets a rectangle, lying outside the viewport, with a negative
// top when it is above.
QRect GridControl::cellRect(int index) const
{
    const int cols = columns();
    if (cols <= 0 || index < 0) return {};
    const int row = index / cols - firstVisibleRow();
    const int column = index % cols;
    return QRect(column * pitch_.width(), row * pitch_.height(), pitch_.width(), pitch_.height());
}

std::pair<int, int> GridControl::visibleRange() const
{
    const int cols = columns();
    if (cols <= 0 || pitch_.height() <= 0) return {0, -1};
    // A partly shown row at the bottom is drawn too.
    const int shown = (viewport()->height() + pitch_.height() - 1) / pitch_.height();
    const int first = firstVisibleRow() * cols;
    // Height 200 at pitch 64 gives (200 + 63) / 64 = 4 rows; from row 2 with 3 columns these are
    // items 6 to 17, cut at the last item.
    const int last = std::min(itemCount(), (firstVisibleRow() + shown) * cols) - 1;
    return {first, last};
}

void GridControl::scrollToRow(int row) { verticalScrollBar()->setValue(row); }

void GridControl::ensureVisible(int index)
{
    const int cols = columns();
    if (index < 0 || index >= itemCount() || cols <= 0) return;
    const int row = index / cols;
    // Only whole rows count as shown, so an item in the cut-off bottom row scrolls up: with 3
    // whole rows, row 7 puts row 5 on top.
    const int shown = std::max(1, visibleRows());
    if (row < firstVisibleRow())
        scrollToRow(row);
    else if (row >= firstVisibleRow() + shown)
        scrollToRow(row - shown + 1);
}

void GridControl::moveSelection(int index)
{
    const int count = itemCount();
    if (count <= 0) return;
    index = std::clamp(index, 0, count - 1);
    const bool changed = index != selected_;
    selected_ = index;
    // Done even when the selection stays the same, so a key press brings back a selected item that
    // was scrolled away.
    ensureVisible(index);
    viewport()->update();
    if (changed) {
        emit selectionChanged(index);
        emit notify(kNotifySelectionChanged);
    }
}

void GridControl::setPitch(QSize pitch)
{
    pitch_ = pitch;
    // Another pitch can put other items in each row, so the old row number no longer marks the
    // same place.
    verticalScrollBar()->setValue(0);
    relayout();
}

void GridControl::relayout()
{
    if (selected_ >= itemCount()) selected_ = -1;
    updateScrollBar();
    viewport()->update();
}

void GridControl::updateScrollBar()
{
    const int page = std::max(1, visibleRows());
    QScrollBar *bar = verticalScrollBar();
    bar->setPageStep(page);
    // The range ends one row beyond the last full page: 10 rows with 3 whole ones shown give 0 to
    // 8, and at 8 only rows 8 and 9 remain.
    bar->setRange(0, std::max(0, rows() - page + 1));
}

void GridControl::paintEvent(QPaintEvent *)
{
    // The viewport is double-buffered by Qt: the frame reaches the screen in
    // one step.
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), ButtonShadowColour(this));
    const auto [first, last] = visibleRange();
    for (int index = first; index <= last; ++index) paintCell(painter, index, cellRect(index), index == selected_);
}

void GridControl::paintCellFrame(QPainter &painter, const QRect &cell, const QRect &overlay, bool selected) const
{
    if (selected) {
        painter.drawImage(overlay, SelectionOverlay());
        DrawFrame3d(painter, cell, QColor(128, 128, 255), QColor(0, 0, 200));
    } else {
        DrawFrame3d(painter, cell, ButtonFaceColour(this), Qt::black);
    }
}

void GridControl::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBar();
}

void GridControl::mousePressEvent(QMouseEvent *event)
{
    const int index = hitTest(event->position().toPoint());
    const bool changed = index != selected_;
    selected_ = index;
    // Called on each press, also on the cell already selected or on no item (-1), while the
    // signals below need a change.
    clicked(index);
    viewport()->update();
    if (changed) {
        emit selectionChanged(index);
        emit notify(kNotifySelectionChanged);
    }
}

void GridControl::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The first click of the pair selected the cell already.
    (void)event;
    emit doubleClicked(selected_);
    emit notify(kNotifyDoubleClick);
}

void GridControl::mouseReleaseEvent(QMouseEvent *event) { event->accept(); }

void GridControl::mouseMoveEvent(QMouseEvent *event)
{
    const int index = hitTest(event->position().toPoint());
    if (index == hovered_) return;
    hovered_ = index;
    emit hovered(index);
}

void GridControl::leaveEvent(QEvent *event)
{
    QAbstractScrollArea::leaveEvent(event);
    if (hovered_ == -1) return;
    // Forgotten here so that coming back onto the same item is announced again.
    hovered_ = -1;
    emit hovered(-1);
}

void GridControl::keyPressEvent(QKeyEvent *event)
{
    const int count = itemCount();
    const int cols = std::max(1, columns());
    const int page = cols * std::max(1, visibleRows());
    // Nothing selected yet: the first key lands on the first item shown.
    const int from = selected_ >= 0 ? selected_ : visibleRange().first;
    const int inRow = from % cols;
    const bool control = event->modifiers().testFlag(Qt::ControlModifier);
    int to = -1;
    switch (event->key()) {
    case Qt::Key_Left:
        to = from - 1;
        break;
    case Qt::Key_Right:
        to = from + 1;
        break;
    case Qt::Key_Up:
        to = from - cols;
        break;
    case Qt::Key_Down:
        to = from + cols;
        break;
    case Qt::Key_PageUp:
        to = from - page;
        break;
    case Qt::Key_PageDown:
        to = from + page;
        break;
    case Qt::Key_Home:
        to = control ? 0 : from - inRow;
        break;
    case Qt::Key_End:
        // A short last row ends at the last item: with 10 items in 4 columns, End on item 8 gives
        // min(9, 8 - 0 + 3) = 9.
        to = control ? count - 1 : std::min(count - 1, from - inRow + cols - 1);
        break;
    default:
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    // Up or down past either end stays on the item: the column is kept.
    if ((event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) && (to < 0 || to >= count)) to = from;
    // Left, Right and the page keys may still be out of range here; moveSelection clamps them to
    // the first or last item.
    moveSelection(to);
    event->accept();
}

// The offsets are in scroll bar steps, here rows and not pixels; a repaint is enough because cell
// positions are worked out from the bar's value.
void GridControl::scrollContentsBy(int, int) { viewport()->update(); }

} // namespace quarnel::ui
