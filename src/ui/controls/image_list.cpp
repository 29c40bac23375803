/*
 * Keeps a list of picture files with a thumbnail and a check mark for each, and draws them in the
 * shared grid. Adding an item loads its file and builds the thumbnail at once, so painting touches
 * no files. The loaded picture is kept beside the thumbnail, which lets a change of cell size
 * rebuild the thumbnails from the full picture.
 */
#include "ui/controls/image_list.h"

#include "base/text.h"
#include "blocks/block_art.h"
#include "imaging/image_file.h"
#include "ui/controls/control_drawing.h"

#include <QPainter>

#include <algorithm>

namespace quarnel::ui {

QSize ImageListThumbnailSize(QSize picture, QSize cell)
{
    // Sides are limited separately and not enlarged: a 100 x 20 picture in a 32 x 32 cell becomes
    // 32 x 20.
    return {std::min(cell.width(), picture.width()), std::min(cell.height(), picture.height())};
}

CxImageListCtrl::CxImageListCtrl(QWidget *parent) : GridControl(parent) { setPitch({36, 36}); }

void CxImageListCtrl::Add(const QString &name, const QString &path, int value)
{
    Item item;
    item.name = name;
    item.path = path;
    item.data = value;
    const std::filesystem::path file = path.toStdString();
    // On failure the item stays in the list with no picture; its cell then shows just the ground,
    // the frame and any check mark.
    if (auto picture = LoadPictureFile(file, LowerExtension(file))) item.picture = std::move(*picture);
    BuildThumbnail(item);
    items_.push_back(std::move(item));
    relayout();
}

void CxImageListCtrl::BuildThumbnail(Item &item) const
{
    // Cleared first, so that a missing or invalid picture leaves a null thumbnail, which paintCell
    // skips.
    item.thumbnail = {};
    if (!item.picture || !item.picture->isValid()) return;
    const QImage image = ToQImage(*item.picture);
    const QSize size = ImageListThumbnailSize(image.size(), cell_);
    item.thumbnail = size == image.size() ? image : image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void CxImageListCtrl::SetCellSize(int width, int height)
{
    // The new size must be stored before the loop, because BuildThumbnail reads cell_.
    cell_ = {width, height};
    for (Item &item : items_) BuildThumbnail(item);
    // Four pixels more than the cell leave a margin of two on each side; the initial 32-pixel cell
    // matches the pitch of 36 set in the constructor.
    setPitch({width + 4, height + 4});
}

void CxImageListCtrl::Remove(int index)
{
    if (index < 0 || index >= Count()) return;
    items_.erase(items_.begin() + index);
    // Checked after the erase, against the new count: with 5 items and index 4 selected, one
    // removal leaves 4 items and clears the selection. No signal is sent.
    if (selectedIndex() >= Count()) setSelectedIndex(-1);
    relayout();
}

QString CxImageListCtrl::PathOf(int index) const
{
    return index >= 0 && index < Count() ? items_[static_cast<std::size_t>(index)].path : QString();
}

QString CxImageListCtrl::NameOf(int index) const
{
    return index >= 0 && index < Count() ? items_[static_cast<std::size_t>(index)].name : QString();
}

int CxImageListCtrl::DataOf(int index) const
{
    // A bad index gives 0, which a caller cannot tell from a stored 0.
    return index >= 0 && index < Count() ? items_[static_cast<std::size_t>(index)].data : 0;
}

bool CxImageListCtrl::CheckedOf(int index) const
{
    return index >= 0 && index < Count() && items_[static_cast<std::size_t>(index)].checked;
}

bool CxImageListCtrl::HasPictureOf(int index) const
{
    return index >= 0 && index < Count() && items_[static_cast<std::size_t>(index)].picture.has_value();
}

QSize CxImageListCtrl::ThumbnailSizeOf(int index) const
{
    return index >= 0 && index < Count() ? items_[static_cast<std::size_t>(index)].thumbnail.size() : QSize();
}

void CxImageListCtrl::SetChecked(int index, bool checked)
{
    if (index < 0 || index >= Count()) return;
    items_[static_cast<std::size_t>(index)].checked = checked;
    viewport()->update();
}

void CxImageListCtrl::CheckAll()
{
    for (Item &item : items_) item.checked = true;
    viewport()->update();
}

void CxImageListCtrl::CheckNone()
{
    for (Item &item : items_) item.checked = false;
    viewport()->update();
}

int CxImageListCtrl::rows() const
{
    const int cols = columns();
    // Full columns get an extra row here: 8 items in 4 columns make 3 rows, where the base class
    // counts 2. With 9 items both give 3.
    return cols <= 0 ? Count() : Count() / cols + 1;
}

void CxImageListCtrl::clicked(int index)
{
    // The base class calls this on each press and repaints afterwards, so no update is needed
    // here. Pressing the item already selected toggles it as well.
    if (checkable_ && index >= 0) {
        Item &item = items_[static_cast<std::size_t>(index)];
        item.checked = !item.checked;
    }
}

void CxImageListCtrl::paintCell(QPainter &painter, int index, const QRect &cell, bool selected)
{
    const Item &item = items_[static_cast<std::size_t>(index)];
    painter.fillRect(cell, selected ? QColor(0, 0, 255) : ButtonShadowColour(this));
    if (!item.thumbnail.isNull()) {
        const QSize size = item.thumbnail.size();
        painter.drawImage(
            QPoint(cell.left() + (cell.width() - size.width()) / 2, cell.top() + (cell.height() - size.height()) / 2),
            item.thumbnail);
    }
    // Order matters: the frame and selection overlay go over the thumbnail, and the check mark
    // goes on top of both. The mark keeps two pixels free at the top and right of the cell.
    paintCellFrame(painter, cell, cell, selected);
    if (item.checked) {
        const QImage &check = CheckOverlay();
        painter.drawImage(QPoint(cell.right() - check.width() - 1, cell.top() + 2), check);
    }
}

} // namespace quarnel::ui
