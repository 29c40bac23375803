/*
 * Paints hues as strips of colour in the shared grid, either many to a row or one to a row beside
 * its name. The list holds plain pointers and dereferences them on each paint, so the hues must
 * outlive their stay in it. Switching the mode, and in full mode resizing, recomputes the cell
 * pitch.
 */
#include "ui/controls/hue_list.h"

#include "base/text.h"
#include "blocks/block_hue.h"
#include "ui/controls/control_drawing.h"

#include <QPainter>
#include <QScrollBar>

namespace quarnel::ui {

CHueListCtrl::CHueListCtrl(QWidget *parent) : GridControl(parent) { UpdatePitch(); }

void CHueListCtrl::Add(CBlockHue *hue)
{
    hues_.push_back(hue);
    relayout();
}

// Forgets the pointers without deleting the hues; the selection is cleared without a signal.
void CHueListCtrl::RemoveAll()
{
    hues_.clear();
    setSelectedIndex(-1);
    scrollToRow(0);
    relayout();
}

CBlockHue *CHueListCtrl::SelectedHue() const
{
    const int index = selectedIndex();
    return index >= 0 && index < itemCount() ? hues_[static_cast<std::size_t>(index)] : nullptr;
}

void CHueListCtrl::SetCompact(bool compact)
{
    compact_ = compact;
    UpdatePitch();
}

void CHueListCtrl::UpdatePitch()
{
    // In full mode one hue fills a row.
    const int width = compact_ ? kCompactPitchWidth : std::max(1, viewport()->width());
    // setPitch() jumps to the top, so the row is saved first and restored in full mode. Without
    // this each resize would lose the reader's place.
    const int row = firstVisibleRow();
    setPitch({width, kPitchHeight});
    if (!compact_) scrollToRow(row);
}

void CHueListCtrl::resizeEvent(QResizeEvent *event)
{
    GridControl::resizeEvent(event);
    // The full-mode cell has to follow the width; otherwise a widened list could fit a second
    // column.
    if (!compact_) UpdatePitch();
}

void CHueListCtrl::paintCell(QPainter &painter, int index, const QRect &cell, bool selected)
{
    const CBlockHue &hue = *hues_[static_cast<std::size_t>(index)];
    painter.fillRect(cell, selected ? QColor(0, 0, 255) : ButtonShadowColour(this));
    const QRect inner = cell.adjusted(1, 1, -1, -1);
    if (compact_) {
        for (int k = 0; k < static_cast<int>(CBlockHue::kColourCount); ++k)
            painter.fillRect(inner.left() + k, inner.top(), 1, inner.height(),
                             ToQColor(hue.colours[static_cast<std::size_t>(k)].ToRgb()));
    } else {
        // right() is the last column inside, hence the + 1. A 300-pixel cell at 0 has its inner
        // area from 1 to 298, the bars from 171 to 298 and the name from 1 to 170. In a cell too
        // narrow for the bars the name's width becomes 0.
        const int barsLeft = inner.right() + 1 - kBarsWidth;
        const QRect nameRect(inner.left(), inner.top(), std::max(0, barsLeft - inner.left()), inner.height());
        painter.fillRect(nameRect, Qt::white);
        painter.setPen(Qt::black);
        painter.drawText(nameRect.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         QString::fromStdString(Cp1252ToUtf8(hue.name)));
        for (int k = 0; k < static_cast<int>(CBlockHue::kColourCount); ++k)
            painter.fillRect(barsLeft + 4 * k, inner.top(), 4, inner.height(),
                             ToQColor(hue.colours[static_cast<std::size_t>(k)].ToRgb()));
    }
    paintCellFrame(painter, cell, inner, selected);
}

} // namespace quarnel::ui
