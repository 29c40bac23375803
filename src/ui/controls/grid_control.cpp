/*
 * Arranges items in equal cells, scrolls them by whole rows and tracks one selected index. Derived
 * classes supply the item count and paint single cells; this class works out which cells are
 * visible and where they lie. Changes of pitch, item count or size go through updateScrollBar,
 * because the scroll range depends on all three. A mouse press runs through hitTest into the
 * selection, then the clicked() hook, and last the signals.
 */
#include "ui/controls/grid_control.h"

#include "ui/controls/control_drawing.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace quarnel::ui {

GridControl::GridControl(QWidget *parent) : QAbstractScrollArea(parent)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalScrollBar()->setSingleStep(1);
    // A page step moves one row, like a line step; the thumb still shows the
    // page.
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, [this](int action) {
        // When this signal arrives Qt has moved the slider position but not yet the value, so
        // value() is still the old row. From row 5 with a page of 8, Qt proposes 13 and this line
        // replaces it with 6.
        QScrollBar *bar = verticalScrollBar();
        if (action == QAbstractSlider::SliderPageStepAdd) bar->setSliderPosition(bar->value() + 1);
        if (action == QAbstractSlider::SliderPageStepSub) bar->setSliderPosition(bar->value() - 1);
    });
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
}

int GridControl::columns() const { return pitch_.width() > 0 ? viewport()->width() / pitch_.width() : 0; }

int GridControl::rows() const
{
    const int count = itemCount();
    const int cols = columns();
    // Avoids a division by zero when the viewport is narrower than one cell.
    if (cols <= 0) return count;
    return count / cols + (count % cols != 0 ? 1 : 0);
}

int GridControl::firstVisibleRow() const { return verticalScrollBar()->value(); }

int GridControl::visibleRows() const { return pitch_.height() > 0 ? viewport()->height() / pitch_.height() : 0; }

// An index out of range clears the selection. No signal is emitted, unlike for a mouse press.
void GridControl::setSelectedIndex(int index)
{
    if (index < -1 || index >= itemCount()) index = -1;
    selected_ = index;
    viewport()->update();
}

int GridControl::hitTest(const QPoint &point) const
{
    // Negative points need their own test, since integer division would round -5 / 64 to column 0.
    if (point.x() < 0 || point.y() < 0 || pitch_.width() <= 0 || pitch_.height() <= 0) return -1;
    const int column = point.x() / pitch_.width();
    const int row = point.y() / pitch_.height();
    if (column >= columns() || row >= rows()) return -1;
    // With 3 columns, a 64-pixel pitch and row 2 at the top, the point (70, 10) is column 1 of row
    // 0 on screen, hence item 1 + 3 * 2 = 7.
    const int index = column + columns() * (row + firstVisibleRow());
    return index < itemCount() ? index : -1;
}

QRect GridControl::cellRect(int index) const
{
    const int cols = columns();
    if (cols <= 0 || index < 0) return {};
    // Rows count from the first visible one, so an item scrolled off above gets a negative top.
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
    // The cap at the item count handles a short last row. With 10 items in 4 columns, row 1 on top
    // and 3 rows shown, the range is 4 to 9. An empty grid ends at -1, so the paint loop does not
    // run.
    const int last = std::min(itemCount(), (firstVisibleRow() + shown) * cols) - 1;
    return {first, last};
}

void GridControl::scrollToRow(int row) { verticalScrollBar()->setValue(row); }

void GridControl::setPitch(QSize pitch)
{
    pitch_ = pitch;
    // A new pitch can change the column count, after which the old row number would stand for
    // other items; the view therefore returns to the top.
    verticalScrollBar()->setValue(0);
    relayout();
}

void GridControl::relayout()
{
    // Items may have gone; a selection beyond the end is dropped without a signal.
    if (selected_ >= itemCount()) selected_ = -1;
    updateScrollBar();
    viewport()->update();
}

void GridControl::updateScrollBar()
{
    const int page = std::max(1, visibleRows());
    QScrollBar *bar = verticalScrollBar();
    bar->setPageStep(page);
    // The extra row lets the view scroll one step past the end: 10 rows with a page of 4 give a
    // range of 0 to 7, and at 7 the rows 7 to 9 are followed by an empty one.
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
    // The hook runs on each press, even when the selection stays the same, and before the signals,
    // so listeners already see what it changed. A press on empty space passes -1.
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

// The bar counts rows, so the distances Qt passes are not pixels to shift by; the whole viewport
// is repainted instead.
void GridControl::scrollContentsBy(int, int) { viewport()->update(); }

} // namespace quarnel::ui
