#pragma once
// CVorpObjListCtrl: the thumbnail grid of list windows and client file
// viewers. Each cell's object draws its own thumbnail; the control never owns
// the objects. A viewer over a big client file gives it a CellSource instead
// of items, so that only the cells on screen are ever drawn.

#include "model/controls.h"
#include "ui/controls/grid_control.h"

#include <vector>

namespace quarnel::ui {

// Cells that are not objects held by the control: a count, and a painter for
// the cells on screen.
class CellSource {
public:
    virtual ~CellSource() = default;
    virtual int Count() const = 0;
    // Draws cell index's thumbnail into inner (the cell less its frame).
    virtual void PaintThumbnail(QPainter &painter, int index, const QRect &inner) = 0;
    // The cells from first to last are on screen (last < first: none).
    virtual void Shown(int /*first*/, int /*last*/) {}
};

class CVorpObjListCtrl : public GridControl, public ThumbnailList {
    Q_OBJECT
public:
    explicit CVorpObjListCtrl(QWidget *parent = nullptr);

    struct Item {
        CFlashObj *object = nullptr;
        int number = 0;
    };

    // ThumbnailList
    void SetCellSize(int width, int height) override;
    void Add(CFlashObj *object, int number = 0) override;

    // unlock: every shown object is told UnlockContent first.
    void RemoveAll(bool unlock);
    void RemoveAt(int index);
    // Keeps the items whose keep flag is set (items past the flags go); the
    // selection is cleared.
    void KeepItems(const std::vector<bool> &keep);
    // Removes the last item showing object, if any, and clears the selection.
    void RemoveObject(const CFlashObj *object);

    QSize cellSize() const { return pitch(); }
    const std::vector<Item> &items() const { return items_; }
    CFlashObj *selectedObject() const;

    // Shows the source's cells in place of the items (null: the items again).
    // The source is borrowed.
    void SetSource(CellSource *source);
    // Redraws the cell of index (a source's picture arrived).
    void RefreshCell(int index);

    int itemCount() const override;

protected:
    void paintCell(QPainter &painter, int index, const QRect &cell, bool selected) override;
    void paintEvent(QPaintEvent *event) override;

private:
    std::vector<Item> items_;
    CellSource *source_ = nullptr;
};

} // namespace quarnel::ui
