// The entry viewers over art, gump and animation originals: rows and
// thumbnails over the index, thumbnails drawn only for the cells on screen,
// the cell size buttons, the boxes and double-clicks.
#include "blocks/block_art.h"
#include "gamefiles/original_anim.h"
#include "gamefiles/original_art.h"
#include "support/fakes.h"
#include "support/test_support.h"
#include "ui/controls/control_drawing.h"
#include "ui/views/entry_viewer.h"
#include "ui_test_support.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

namespace quarnel::ui {
namespace {

// An Art.mul of `count` item entries (every fifth record empty), each a 20 x 30
// picture of one colour.
struct ArtFolder {
    // Declared before art and therefore destroyed after it, so the folder with Art.mul exists for
    // as long as art does.
    test::TempDir dir;
    COriginalArt art;

    explicit ArtFolder(int count)
    {
        // Item records follow 16384 records of 12 bytes. Filled with 0xFF, each of their numbers
        // reads as -1, the same mark used below for an empty record. The writer appends behind
        // them.
        Bytes index(16384 * 12, 0xFF);
        Bytes data;
        ByteWriter w(index);
        for (int i = 0; i < count; ++i) {
            // Records 4, 9, 14 and so on are empty, so 10 records give 8 entries and 2000 give
            // 1600.
            if (i % 5 == 4) {
                w.I32(-1), w.I32(0), w.I32(0);
                continue;
            }
            Picture p(20, 30);
            // The red part runs from 10 to 209, which stays within a byte and gives neighbouring
            // entries different colours.
            p.Fill(Rgb{static_cast<std::uint8_t>(10 + i % 200), 100, 200});
            const Bytes entry = *EncodeItemArt(p);
            // The offset is the size of the data before this entry is appended, so the record has
            // to be written before the insert.
            w.I32(static_cast<std::int32_t>(data.size())), w.I32(static_cast<std::int32_t>(entry.size())), w.I32(0);
            data.insert(data.end(), entry.begin(), entry.end());
        }
        test::WriteFileBytes(dir / "Art.mul", data);
        // EXPECT and not ASSERT, because ASSERT returns from the function and cannot be used in a
        // constructor.
        EXPECT_TRUE(art.LoadIndexFromBytes(index, dir / "Art.mul"));
    }
};

template <class T> T *Find(QWidget &view, const char *id)
{
    T *found = view.findChild<T *>(QString::fromLatin1(id));
    EXPECT_NE(found, nullptr) << id;
    return found;
}

// Lets the workers deliver the thumbnails of the cells on screen.
bool WaitForShownCells(CFormViewOriginalEntries &view)
{
    // At most 200 rounds of 10 ms, about two seconds. Each round paints, which asks for the
    // thumbnails of the visible cells, and then lets the finished ones arrive.
    for (int i = 0; i < 200; ++i) {
        test::Render(*view.thumbnailList());
        QCoreApplication::processEvents();
        if (view.thumbnailSource().ShownCellsReady()) return true;
        QTest::qWait(10);
    }
    return false;
}

TEST(EntryViewer, ListsEveryEntryAsARowAndACell)
{
    ArtFolder folder(10);
    CFormViewOriginalArt view(folder.art, true, true);
    EXPECT_EQ(view.objectName(), QStringLiteral("244"));
    EntryListModel &rows = view.entryModel();
    ASSERT_EQ(rows.rowCount(), 8);
    EXPECT_EQ(rows.TextAt(0), "    0");
    EXPECT_EQ(rows.TextAt(4), "    5") << "record 4 is empty";
    // Positions count only the entries that exist: with record 4 empty, position 4 stands for
    // record 5.
    EXPECT_EQ(rows.PositionAt(4), 4) << "the item data is the entry's position";
    // The same rows as the original's own list.
    test::FakeReportList list;
    folder.art.FillEntryList(list, 0, 999999, 1);
    ASSERT_EQ(static_cast<int>(list.rows.size()), rows.rowCount());
    for (int r = 0; r < rows.rowCount(); ++r) {
        EXPECT_EQ(list.rows[static_cast<std::size_t>(r)].cells[0], rows.TextAt(r));
        EXPECT_EQ(list.rows[static_cast<std::size_t>(r)].value, rows.PositionAt(r));
    }
    EXPECT_EQ(view.thumbnailList()->itemCount(), 8);
    EXPECT_TRUE(folder.art.CachedBlock(0) == nullptr) << "listing reads no entry";
}

TEST(EntryViewer, DrawsOnlyTheCellsOnScreenAndKeepsNoBlocks)
{
    ArtFolder folder(2000);
    CFormViewOriginalArt view(folder.art, false, true);
    view.resize(400, 300);
    view.show();
    ASSERT_TRUE(WaitForShownCells(view));
    // Cropped to the viewport, so that pixel (0, 0) is the corner of the first cell.
    const QImage shown = test::Render(*view.thumbnailList()).copy(view.thumbnailList()->viewport()->geometry());
    // Cell 0 (64 x 64) holds the 20 x 30 picture of entry 0 in its middle.
    EXPECT_EQ(QColor(shown.pixel(32, 32)), ToQColor(Color16::FromRgb(Rgb{10, 100, 200}).ToRgb()));

    const auto [first, last] = view.thumbnailList()->visibleRange();
    // Thumbnails are kept for no more cells than are visible, and the art itself keeps no block
    // after drawing them.
    EXPECT_LE(view.thumbnailSource().CachedCount(), last - first + 1);
    EXPECT_EQ(folder.art.CachedBlockCount(), 0u);

    // The last page, straight away.
    view.thumbnailList()->scrollToRow(view.thumbnailList()->rows());
    ASSERT_TRUE(WaitForShownCells(view));
    const auto [lastFirst, lastLast] = view.thumbnailList()->visibleRange();
    EXPECT_EQ(lastLast, view.thumbnailList()->itemCount() - 1);
    EXPECT_GT(lastFirst, 1000);
}

TEST(EntryViewer, FirstPaintGetsItsPicturesWithoutAnotherPaint)
{
    ArtFolder folder(50);
    CFormViewOriginalArt view(folder.art, false, true);
    view.resize(400, 300);
    view.show();
    // Only the window's own paints, as on a screen nobody touches.
    bool ready = false;
    for (int i = 0; i < 200 && !ready; ++i) {
        QTest::qWait(10);
        // The second condition keeps the wait from ending on a list that has not fetched a single
        // picture.
        ready = view.thumbnailSource().ShownCellsReady() && view.thumbnailSource().CachedCount() > 0;
    }
    EXPECT_TRUE(ready);
}

TEST(EntryViewer, CellSizeButtonsAndBoxes)
{
    ArtFolder folder(3);
    CFormViewOriginalArt view(folder.art, true, true);
    view.resize(600, 400);
    view.show();
    CVorpObjListCtrl &cells = *view.thumbnailList();
    // The list starts at 64, and the two buttons step by 32: 64, 32, 64, 96.
    Find<QPushButton>(view, "1144")->click();
    EXPECT_EQ(cells.cellSize(), QSize(32, 32));
    Find<QPushButton>(view, "1170")->click();
    EXPECT_EQ(cells.cellSize(), QSize(64, 64));
    Find<QPushButton>(view, "1170")->click();
    EXPECT_EQ(cells.cellSize(), QSize(96, 96));
    Find<QPushButton>(view, "1060")->click();
    EXPECT_EQ(cells.cellSize(), QSize(64, 128)) << "the art block's thumbnail size";
    EXPECT_EQ(folder.art.CachedBlock(0), nullptr) << "asking for the size keeps no block";

    // Both shown: side by side below the buttons.
    QTreeView &report = *Find<QTreeView>(view, "1058");
    EXPECT_EQ(report.geometry().left(), 5);
    // At a width of 600 the rows take 5 to 294 and the cells 295 to 594, which leaves a margin of
    // 5 on either side. Alone, the cells get the whole 590.
    EXPECT_EQ(report.width(), 600 / 2 - 10);
    EXPECT_EQ(cells.geometry().left(), 600 / 2 - 5);
    EXPECT_EQ(cells.width(), 600 - 600 / 2);
    EXPECT_GE(report.geometry().top(), 30);

    Find<QCheckBox>(view, "1155")->setChecked(false);
    EXPECT_FALSE(report.isVisible());
    EXPECT_EQ(cells.geometry(), QRect(5, cells.geometry().top(), 590, cells.height()));
    Find<QCheckBox>(view, "1156")->setChecked(false);
    EXPECT_FALSE(cells.isVisible()) << "both unticked: only the buttons";
    EXPECT_TRUE(Find<QPushButton>(view, "1060")->isVisible());

    ArtFolder empty(0);
    CFormViewOriginalArt none(empty.art, true, true);
    Find<QPushButton>(none, "1060")->click();
    EXPECT_EQ(none.thumbnailList()->cellSize(), QSize(64, 64)) << "\"def\" on an empty list does nothing";
}

TEST(EntryViewer, DoubleClicksOpenTheLockedBlocksOfTheSelection)
{
    ArtFolder folder(6);
    CFormViewOriginalArt view(folder.art, true, true);
    view.resize(600, 400);
    view.show();
    QSignalSpy opened(&view, &CFormViewOriginalEntries::openObject);

    QTreeView &report = *view.reportList();
    report.selectionModel()->select(view.entryModel().index(1, 0),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Record 4 is empty, so row 4 is the sixth record, number 5, at position 4. CachedBlock() is
    // asked by position.
    report.selectionModel()->select(view.entryModel().index(4, 0),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // The signal names row 1 only, but the whole selection is opened, in row order.
    emit report.doubleClicked(view.entryModel().index(1, 0));
    ASSERT_EQ(opened.count(), 2);
    auto *first = dynamic_cast<CBlockArt *>(opened.at(0).at(0).value<CFlashObj *>());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, folder.art.CachedBlock(1));
    EXPECT_TRUE(first->IsLocked());
    EXPECT_FALSE(opened.at(0).at(1).toBool()) << "opened without a project";
    EXPECT_EQ(opened.at(1).at(0).value<CFlashObj *>(), folder.art.CachedBlock(4)) << "row 4 shows item 5";

    // The cells select one entry at a time here, and their double-click sends the flag as true
    // where the report list sends false.
    view.thumbnailList()->setSelectedIndex(2);
    emit view.thumbnailList()->doubleClicked(2);
    ASSERT_EQ(opened.count(), 3);
    EXPECT_EQ(opened.at(2).at(0).value<CFlashObj *>(), folder.art.CachedBlock(2));
    EXPECT_TRUE(opened.at(2).at(1).toBool());
}

TEST(EntryViewer, AnimationViewerListsItsEntriesAsFiveDigitNumbers)
{
    test::TempDir dir;
    Bytes index;
    ByteWriter w(index);
    // Only record 42 has data, 4 bytes at offset 0, which is all that Anim.mul holds. The others
    // have offset -1 and give no row.
    for (int i = 0; i < 50; ++i) w.I32(i == 42 ? 0 : -1), w.I32(i == 42 ? 4 : 0), w.I32(0);
    test::WriteFileBytes(dir / "Anim.mul", Bytes(4, 0));
    COriginalAnim anim;
    ASSERT_TRUE(anim.LoadIndexFromBytes(index, dir / "Anim.mul"));
    CFormViewOriginalAnim view(anim, true, true);
    EXPECT_EQ(view.objectName(), QStringLiteral("243"));
    ASSERT_EQ(view.entryModel().rowCount(), 1);
    EXPECT_EQ(view.entryModel().TextAt(0), "   42");
}

} // namespace
} // namespace quarnel::ui
