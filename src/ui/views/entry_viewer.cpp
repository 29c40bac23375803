/*
 * Shows every entry of an original both as rows and as thumbnails. Refill collects all positions
 * in all_, and ApplyFilter narrows them and gives the same result to the row model and the
 * thumbnail source, so row n and cell n are the same entry. A double-click turns a row or cell
 * back into a position, gets and locks the entry's block and emits openObject. The three classes
 * at the end differ from the base only in their object names.
 */
#include "ui/views/entry_viewer.h"

#include "base/text.h"
#include "gamefiles/entry_facts.h"
#include "gamefiles/index_file.h"
#include "ui/shell/prompts.h"

#include <QTreeView>

namespace quarnel::ui {

CFormViewOriginalEntries::CFormViewOriginalEntries(COriginalIndexed &original, bool showText, bool showImage,
                                                   QWidget *parent)
    : ListFormBase(parent), original_(original), entries_(original), thumbnailSource_(original)
{
    setWindowTitle(QString::fromStdString(Cp1252ToUtf8(original.GetWindowTitle())));
    // The rows have no column title.
    reportList()->setHeaderHidden(true);
    // QTreeView creates a new selection model in setModel, so connections to the selection have to
    // come after this.
    reportList()->setModel(&entries_);
    ConnectLists();
    thumbnailList()->SetSource(&thumbnailSource_);
    connect(&thumbnailSource_, &EntryThumbnails::cellReady, thumbnailList(), &CVorpObjListCtrl::RefreshCell);
    // No name source can be set yet during construction, so this first filtering runs without
    // names.
    Refill();
    SetShowImage(showImage);
    SetShowText(showText);
    LayOut();
}

void CFormViewOriginalEntries::Refill()
{
    entries_.Fill(kFirstEntry, kLastEntry, 1);
    // Copied before ApplyFilter replaces the rows: all_ has to stay complete, since each filter
    // starts from it and not from the rows left by the previous one.
    all_ = entries_.positions();
    ApplyFilter(currentFilter());
    ShowCount();
}

void CFormViewOriginalEntries::ApplyFilter(const EntryFilter &filter)
{
    // The names are asked for only when a text filter will use them; other filters, or a viewer
    // without a name source, pass an empty list.
    const bool named = names_ && filter.GetKind() == EntryFilter::Kind::Text;
    entries_.SetPositions(FilterEntries(original_, all_, filter, named ? names_() : std::vector<std::string>()));
    thumbnailSource_.SetPositions(entries_.positions());
    // The number of cells may have changed with the filter, so the list is given its source again.
    thumbnailList()->SetSource(&thumbnailSource_);
}

int CFormViewOriginalEntries::RowOfNumber(std::int64_t number) const
{
    return RowOfEntryNumber(original_, entries_.positions(), number);
}

QString CFormViewOriginalEntries::EntryStatus(int row) const
{
    const auto facts = DescribeEntry(original_, entries_.PositionAt(row), true);
    // A row for which no facts can be had gets an empty status text.
    return facts ? QString::fromStdString(Cp1252ToUtf8(EntryFactsText(*facts))) : QString();
}

void CFormViewOriginalEntries::DefaultCellSize()
{
    // The first shown entry decides the size for all cells. If the list is empty or that entry
    // cannot be read, the cell size stays as it was.
    const int pos = thumbnailSource_.PositionOf(0);
    if (pos < 0) return;
    // A block read for the question only; the original does not keep it.
    auto block = original_.ReadBlock(pos);
    if (!block) return;
    const Size size = (*block)->GetThumbnailSize();
    thumbnailList()->SetCellSize(size.width, size.height);
}

void CFormViewOriginalEntries::ReportDoubleClicked()
{
    // Each selected row opens by itself: one that has no block is passed over, and one that cannot
    // be locked is reported, and the remaining rows still follow.
    for (int row : SelectedRows()) {
        CBlock *block = original_.GetBlock(entries_.PositionAt(row));
        if (!block) continue;
        if (auto locked = block->Lock(); !locked) {
            ShowMessage(this, QString::fromStdString(locked.error()), QMessageBox::Warning);
            continue;
        }
        emit openObject(block, false);
    }
}

void CFormViewOriginalEntries::ThumbnailDoubleClicked()
{
    // PositionOf answers -1 for any index outside the list, so having no cell selected needs no
    // check of its own.
    const int pos = thumbnailSource_.PositionOf(thumbnailList()->selectedIndex());
    if (pos < 0) return;
    CBlock *block = original_.GetBlock(pos);
    if (!block) return;
    // The list draws its blocks locked; an editor expects the same.
    if (auto locked = block->EnsureLocked(); !locked) {
        ShowMessage(this, QString::fromStdString(locked.error()), QMessageBox::Warning);
        return;
    }
    // Unlike a double-click in the report list, this asks for the object to open in the window's
    // project.
    emit openObject(block, true);
}

void CFormViewOriginalEntries::ShowNotice(QWidget *parent)
{
    ShowMessage(parent, QString::fromLatin1(kNotice), QMessageBox::Information);
}

CFormViewOriginalArt::CFormViewOriginalArt(COriginalIndexed &original, bool showText, bool showImage, QWidget *parent)
    : CFormViewOriginalEntries(original, showText, showImage, parent)
{
    setObjectName(QStringLiteral("244"));
}

CFormViewOriginalGumpArt::CFormViewOriginalGumpArt(COriginalIndexed &original, bool showText, bool showImage,
                                                   QWidget *parent)
    : CFormViewOriginalEntries(original, showText, showImage, parent)
{
    setObjectName(QStringLiteral("245"));
}

CFormViewOriginalAnim::CFormViewOriginalAnim(COriginalIndexed &original, bool showText, bool showImage, QWidget *parent)
    : CFormViewOriginalEntries(original, showText, showImage, parent)
{
    setObjectName(QStringLiteral("243"));
}

} // namespace quarnel::ui
