/*
 * Shows a scrolling grid of thumbnails whose cells come from one of two places: a vector of
 * borrowed object pointers, or a CellSource that gives a count and paints its own cells. itemCount
 * and paintCell choose by whether source_ is set, so setting a source hides the stored items
 * without dropping them. Methods that change the items or the source end in relayout.
 */
#include "ui/controls/object_list.h"

#include "model/flash_obj.h"
#include "ui/controls/control_drawing.h"

#include <QPainter>

namespace quarnel::ui {

CVorpObjListCtrl::CVorpObjListCtrl(QWidget *parent) : GridControl(parent) { setPitch({64, 64}); }

void CVorpObjListCtrl::SetCellSize(int width, int height)
{
    // -1 takes the viewport's size at the time of the call: (-1, 64) in a viewport 300 wide gives
    // a pitch of 300 by 64.
    if (width == -1) width = viewport()->width();
    if (height == -1) height = viewport()->height();
    setPitch({width, height});
}

void CVorpObjListCtrl::Add(CFlashObj *object, int number)
{
    items_.push_back({object, number});
    relayout();
}

void CVorpObjListCtrl::RemoveAll(bool unlock)
{
    // Runs before the clear, which drops the only pointers held here; an object shown by two items
    // is told twice.
    if (unlock)
        for (const Item &item : items_)
            if (item.object) item.object->UnlockContent();
    items_.clear();
    setSelectedIndex(-1);
    scrollToRow(0);
    relayout();
}

void CVorpObjListCtrl::RemoveAt(int index)
{
    if (index < 0 || index >= static_cast<int>(items_.size())) return;
    items_.erase(items_.begin() + index);
    // The selection stays on the same item: with 5 selected, removing 3 moves it to 4.
    if (selectedIndex() == index)
        setSelectedIndex(-1);
    else if (selectedIndex() > index)
        setSelectedIndex(selectedIndex() - 1);
    relayout();
}

void CVorpObjListCtrl::KeepItems(const std::vector<bool> &keep)
{
    std::vector<Item> kept;
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (i < keep.size() && keep[i]) kept.push_back(items_[i]);
    items_ = std::move(kept);
    setSelectedIndex(-1);
    scrollToRow(0);
    relayout();
}

void CVorpObjListCtrl::RemoveObject(const CFlashObj *object)
{
    // Only addresses are compared, so object is never dereferenced; without a match the selection
    // stays.
    for (int i = static_cast<int>(items_.size()) - 1; i >= 0; --i)
        if (items_[static_cast<std::size_t>(i)].object == object) {
            items_.erase(items_.begin() + i);
            setSelectedIndex(-1);
            break;
        }
    relayout();
}

CFlashObj *CVorpObjListCtrl::selectedObject() const
{
    const int index = selectedIndex();
    // With a source the index counts the source's cells, not items_.
    if (source_ || index < 0 || index >= static_cast<int>(items_.size())) return nullptr;
    return items_[static_cast<std::size_t>(index)].object;
}

void CVorpObjListCtrl::SetSource(CellSource *source)
{
    source_ = source;
    setSelectedIndex(-1);
    scrollToRow(0);
    relayout();
}

void CVorpObjListCtrl::RefreshCell(int index)
{
    const QRect cell = cellRect(index);
    if (cell.intersects(viewport()->rect())) viewport()->update(cell);
}

int CVorpObjListCtrl::itemCount() const { return source_ ? source_->Count() : static_cast<int>(items_.size()); }

void CVorpObjListCtrl::paintEvent(QPaintEvent *event)
{
    // The source hears the visible range before any of its cells is painted.
    if (source_) {
        const auto [first, last] = visibleRange();
        source_->Shown(first, last);
    }
    GridControl::paintEvent(event);
}

void CVorpObjListCtrl::paintCell(QPainter &painter, int index, const QRect &cell, bool selected)
{
    // Two pixels on each side are left for the frame: a 64 by 64 cell gives a 60 by 60 thumbnail.
    const QRect inner(cell.left() + 2, cell.top() + 2, cell.width() - 4, cell.height() - 4);
    painter.fillRect(cell, selected ? QColor(0, 0, 255) : ButtonShadowColour(this));
    // The restore below ends the clip to inner, which would otherwise cut off the frame.
    painter.save();
    painter.setClipRect(inner);
    if (source_) {
        source_->PaintThumbnail(painter, index, inner);
    } else if (CFlashObj *object = items_[static_cast<std::size_t>(index)].object) {
        PainterSurface surface(painter);
        object->DrawThumbnail(surface, ToRect(inner));
    }
    painter.restore();
    paintCellFrame(painter, cell, inner, selected);
}

} // namespace quarnel::ui
