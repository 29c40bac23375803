#pragma once
// The scrolling grid the object list, the image list and the hue list share:
// cells of one pitch filling the width, a vertical scroll bar that is always
// shown and counts rows, one selected cell, hit testing, and the
// notifications to the parent.

#include <QAbstractScrollArea>
#include <QSize>

namespace quarnel::ui {

class GridControl : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit GridControl(QWidget *parent = nullptr);

    virtual int itemCount() const = 0;
    // Cells across the client width (integer division).
    int columns() const;
    // Rows of cells: a partly filled last row counts (or the item count when
    // no column fits).
    virtual int rows() const;
    int firstVisibleRow() const;
    // Whole rows that fit the client height.
    int visibleRows() const;

    QSize pitch() const { return pitch_; }
    int selectedIndex() const { return selected_; }
    void setSelectedIndex(int index);

    // The item under a client point, -1 for none.
    int hitTest(const QPoint &point) const;
    // The cell of an item in client coordinates (empty when not on screen).
    QRect cellRect(int index) const;
    // First and last item index on screen; last < first when none.
    std::pair<int, int> visibleRange() const;

    void scrollToRow(int row);
    // Scrolls the least that shows the item's whole row.
    void ensureVisible(int index);
    // Selects an item as the keyboard does: shown, and announced when the
    // selection changed.
    void moveSelection(int index);
    // The item under the pointer, -1 for none.
    int hoveredIndex() const { return hovered_; }

signals:
    void selectionChanged(int index);
    void doubleClicked(int index);
    // The pointer moved onto another item (-1: off the items).
    void hovered(int index);
    // -101 selection changed, -192 double-click.
    void notify(int code);

protected:
    void setPitch(QSize pitch);
    // Call after items were added or removed.
    void relayout();
    // Paints one item's cell; rect is the whole cell.
    virtual void paintCell(QPainter &painter, int index, const QRect &cell, bool selected) = 0;
    // The selection overlay over overlay and the cell's frame: raised blue
    // when selected, otherwise face and black.
    void paintCellFrame(QPainter &painter, const QRect &cell, const QRect &overlay, bool selected) const;
    // A click on an item (or -1), after the selection was set.
    virtual void clicked(int /*index*/) {}

    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void updateScrollBar();

    QSize pitch_{64, 64};
    int selected_ = -1;
    int hovered_ = -1;
};

} // namespace quarnel::ui
