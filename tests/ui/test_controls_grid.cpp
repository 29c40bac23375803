// The object list and the image list: layout, hit testing, selection,
// notifications and removing.
#include "blocks/block_art.h"
#include "imaging/image_file.h"
#include "ui/controls/control_drawing.h"
#include "ui/controls/image_list.h"
#include "ui/controls/object_list.h"
#include "ui_test_support.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace quarnel::ui {
namespace {

using quarnel::test::SizeViewport;

// Stands in for a real block: it counts the calls the list makes and paints its thumbnail in one
// flat colour that the pixel checks can recognise.
class CountingObject : public CFlashObj {
public:
    void UnlockContent() override { ++unlocks; }
    void DrawThumbnail(DrawSurface &surface, const Rect &rect) override
    {
        ++draws;
        surface.FillRect(rect, Rgb{10, 200, 30});
    }
    int unlocks = 0;
    int draws = 0;
};

TEST(ObjectList, RowsCountAPartlyFilledRowAndHitTestsFollowTheScrollPosition)
{
    struct Case {
        int items;
        int rows;
    };
    // The viewport is 202 pixels wide, which gives 202 / 64 = 3 whole columns. Ten items fill
    // three rows and start a fourth, nine fill exactly three with no spare row, and an empty list
    // has no rows at all.
    for (const Case c : {Case{10, 4}, Case{9, 3}, Case{0, 0}, Case{1, 1}}) {
        CVorpObjListCtrl list;
        list.SetCellSize(64, 64);
        SizeViewport(list, 3 * 64 + 10, 2 * 64);
        // The vector gets its full size before any address is handed out, because growing it later
        // would move the objects and leave the list with dangling pointers.
        std::vector<CountingObject> objects(static_cast<std::size_t>(c.items));
        for (auto &o : objects) list.Add(&o);
        EXPECT_EQ(list.columns(), 3);
        EXPECT_EQ(list.rows(), c.rows) << c.items << " items";
    }

    CVorpObjListCtrl list;
    SizeViewport(list, 3 * 64 + 10, 2 * 64);
    std::vector<CountingObject> objects(10);
    for (auto &o : objects) list.Add(&o);
    // No cell size is set on this list, so the numbers rest on a default of 64 by 64. Point 70, 70
    // lies in column 1 of row 1, which is index 1 * 3 + 1 = 4. At x = 200 the column would be 3,
    // one past the last.
    EXPECT_EQ(list.hitTest({70, 70}), 4);
    EXPECT_EQ(list.hitTest({200, 10}), -1) << "beyond the last whole column";
    // With row 2 at the top, point 5, 5 is index 2 * 3 + 0 = 6. Point 70, 70 falls in row 3,
    // column 1, which is index 10, while ten items end at index 9.
    list.scrollToRow(2);
    EXPECT_EQ(list.firstVisibleRow(), 2);
    EXPECT_EQ(list.hitTest({5, 5}), 6);
    EXPECT_EQ(list.hitTest({70, 70}), -1) << "index 10 is beyond the items";
}

TEST(ObjectList, ClickOnAnEmptyCellClearsTheSelectionAndReportsIt)
{
    CVorpObjListCtrl list;
    SizeViewport(list, 200, 200);
    CountingObject a, b;
    list.Add(&a, 1);
    list.Add(&b, 2);
    QSignalSpy changed(&list, &GridControl::selectionChanged);
    // selectionChanged carries the new index, while notify carries a code that tells a selection
    // change from a double click.
    QSignalSpy codes(&list, &GridControl::notify);

    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(70, 10));
    EXPECT_EQ(list.selectedIndex(), 1);
    EXPECT_EQ(list.selectedObject(), &b);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(70, 10));
    EXPECT_EQ(changed.count(), 1) << "a click on the selected cell changes nothing";

    // Row 2, column 0 would be index 6, but the list holds two items, so the click counts as one
    // on an empty cell.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(10, 150));
    EXPECT_EQ(list.selectedIndex(), -1);
    EXPECT_EQ(list.selectedObject(), nullptr);
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(changed.last().at(0).toInt(), -1);
    EXPECT_EQ(codes.last().at(0).toInt(), kNotifySelectionChanged);

    // Only the last code is checked, so the double-click code has to come after any selection
    // change that the same clicks cause.
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(codes.last().at(0).toInt(), kNotifyDoubleClick);
}

TEST(ObjectList, RemovingAndCellSizes)
{
    CVorpObjListCtrl list;
    SizeViewport(list, 300, 200);
    CountingObject a, b, c;
    list.Add(&a);
    list.Add(&b);
    // The same object is added twice, giving a, b, a, c. RemoveObject takes out index 2 and leaves
    // a, b, c. The selection is dropped even though the selected b keeps its index 1.
    list.Add(&a);
    list.Add(&c);
    list.setSelectedIndex(1);
    list.RemoveObject(&a);
    ASSERT_EQ(list.items().size(), 3u);
    EXPECT_EQ(list.items()[0].object, &a) << "the last item showing the object goes";
    EXPECT_EQ(list.selectedIndex(), -1);

    // A width of -1 stands for the full width of the viewport, here 300, which turns the grid into
    // a single column.
    list.SetCellSize(-1, 50);
    EXPECT_EQ(list.cellSize(), QSize(300, 50));
    EXPECT_EQ(list.columns(), 1);

    // Drawing asks every visible object for its thumbnail.
    test::Render(list);
    // Tested as more than zero and not as an exact number, since a widget may be painted more than
    // once.
    EXPECT_GT(a.draws, 0);

    // Passing true calls UnlockContent on the objects before they leave the list. The list holds
    // a, b and c once each by now, so each is unlocked once.
    list.RemoveAll(true);
    EXPECT_EQ(list.itemCount(), 0);
    EXPECT_EQ(a.unlocks, 1);
    EXPECT_EQ(b.unlocks, 1);
    list.Add(&c);
    list.RemoveAll(false);
    EXPECT_EQ(c.unlocks, 1) << "only the first removal unlocked";
}

TEST(ObjectList, RemovingAllWithUnlockFreesTheDecodedPictures)
{
    CBlockArt art;
    // The art block receives encoded data only, so its picture can come into being no earlier than
    // the first drawing. The lambda is called on the spot to build the 4 by 4 source picture.
    art.SetData(*EncodeItemArt([] {
        Picture p(4, 4);
        p.Fill(Rgb{200, 10, 10});
        return p;
    }()));
    CVorpObjListCtrl list;
    SizeViewport(list, 200, 200);
    list.Add(&art);
    test::Render(list);
    ASSERT_TRUE(art.picture) << "drawing the thumbnail decoded the picture";
    list.RemoveAll(true);
    EXPECT_FALSE(art.picture);
}

TEST(ObjectList, SelectedCellIsDrawnBlueWithItsThumbnail)
{
    CVorpObjListCtrl list;
    SizeViewport(list, 128, 128);
    CountingObject a;
    list.Add(&a);
    // The whole control is rendered and then cut down to the viewport, so the pixel positions
    // below count from the corner of the first cell and not from the control's frame.
    const QImage plain = test::Render(list).copy(list.viewport()->geometry());
    EXPECT_EQ(QColor(plain.pixel(32, 32)), QColor(10, 200, 30)) << "thumbnail in the inner rectangle";
    EXPECT_EQ(QColor(plain.pixel(63, 63)), QColor(Qt::black));
    list.setSelectedIndex(0);
    const QImage shown = test::Render(list).copy(list.viewport()->geometry());
    // The three points sample different parts of the selected cell: 0, 0 is the light edge of the
    // frame, 63, 63 its dark edge and 1, 1 the fill just inside.
    EXPECT_EQ(QColor(shown.pixel(0, 0)), QColor(128, 128, 255)) << "raised frame";
    EXPECT_EQ(QColor(shown.pixel(63, 63)), QColor(0, 0, 200));
    EXPECT_EQ(QColor(shown.pixel(1, 1)), QColor(0, 0, 255)) << "cell filled blue";
}

TEST(ImageList, RowsLeaveAnEmptyLastRowAndThumbnailsKeepTheirSizeRule)
{
    // Unlike the object list, a full last row is followed by an empty one: 9 / 3 + 1 = 4 rows, the
    // same as 10 / 3 + 1. Each column takes 36 pixels, a 32 pixel cell plus 4, so 128 pixels hold
    // three.
    for (const auto &[items, rows] : {std::pair{10, 4}, std::pair{9, 4}}) {
        CxImageListCtrl list;
        SizeViewport(list, 3 * 36 + 20, 100);
        for (int i = 0; i < items; ++i) list.Add(QString::number(i), QStringLiteral("none.txt"), i);
        EXPECT_EQ(list.columns(), 3);
        EXPECT_EQ(list.rows(), rows) << items << " items";
    }

    struct Case {
        QSize picture, cell, thumbnail;
    };
    // Width and height are limited separately, without keeping the proportions: 100 by 20 in a 32
    // by 32 cell becomes 32 by 20. A picture smaller than the cell is not enlarged.
    for (const Case &c : {Case{{32, 32}, {32, 32}, {32, 32}}, Case{{100, 20}, {32, 32}, {32, 20}},
                          Case{{10, 80}, {64, 64}, {10, 64}}, Case{{8, 8}, {64, 64}, {8, 8}}})
        EXPECT_EQ(ImageListThumbnailSize(c.picture, c.cell), c.thumbnail);
}

TEST(ImageList, LoadsByTheLastThreeCharactersAndTogglesChecksWhenCheckable)
{
    QTemporaryDir dir;
    Picture picture(50, 20);
    picture.Fill(Rgb{0, 128, 255});
    const QString png = dir.filePath(QStringLiteral("tile.PNG"));
    ASSERT_TRUE(SavePicture(picture, png.toStdString(), ImageFormat::Png));
    const QString other = dir.filePath(QStringLiteral("tile.tga"));
    // The copy has the same PNG bytes under another extension, so its missing picture below shows
    // that the name decides how a file is read, not its content.
    QFile::copy(png, other);

    CxImageListCtrl list;
    SizeViewport(list, 200, 200);
    list.Add(QStringLiteral("tile"), png, 7);
    list.Add(QStringLiteral("other"), other, 8);
    EXPECT_TRUE(list.HasPictureOf(0)) << "upper-case extension read as png";
    EXPECT_EQ(list.ThumbnailSizeOf(0), QSize(32, 20));
    EXPECT_FALSE(list.HasPictureOf(1)) << "unknown extension: no usable picture";
    EXPECT_EQ(list.PathOf(1), other);
    EXPECT_EQ(list.DataOf(0), 7);

    list.SetCellSize(64, 64);
    EXPECT_EQ(list.pitch(), QSize(68, 68));
    // The thumbnail follows the picture's own size again: 50 by 20 was cut to 32 by 20 in the
    // small cell and now fits whole.
    EXPECT_EQ(list.ThumbnailSizeOf(0), QSize(50, 20));

    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(list.selectedIndex(), 0);
    EXPECT_FALSE(list.CheckedOf(0)) << "not checkable yet";
    list.SetCheckable(true);
    // Cell 0 is selected already. The click must toggle the check all the same, although it
    // changes nothing about the selection.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(list.CheckedOf(0));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(list.CheckedOf(0));
    list.CheckAll();
    EXPECT_TRUE(list.CheckedOf(0) && list.CheckedOf(1));
    list.CheckNone();
    EXPECT_FALSE(list.CheckedOf(0) || list.CheckedOf(1));
    // Later items move up by one, so "other" is found at index 0 afterwards.
    list.Remove(0);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.NameOf(0), QStringLiteral("other"));
}

} // namespace
} // namespace quarnel::ui
