// Finding entries in viewers and list windows: the filter field narrowing
// both lists, "Go to number", the keys of both lists kept in step, the zoom
// of the picture view, and what the status bar says.
#include "app/app_context.h"
#include "app/application.h"
#include "base/text.h"
#include "blocks/block_art.h"
#include "blocks/block_artanim.h"
#include "blocks/block_hue.h"
#include "blocks/block_tiledata.h"
#include "gamefiles/original_art.h"
#include "gamefiles/original_artanim.h"
#include "gamefiles/original_hue.h"
#include "gamefiles/original_tiledata.h"
#include "items/complete_gear.h"
#include "items/complete_lists.h"
#include "items/complete_multi.h"
#include "project/library_doc.h"
#include "shell_fixture.h"
#include "support/test_support.h"
#include "ui/controls/go_to_dialog.h"
#include "ui/controls/hue_list.h"
#include "ui/controls/image_view.h"
#include "ui/controls/status_info.h"
#include "ui/shell/main_window.h"
#include "ui/shell/object_window.h"
#include "ui/shell/project_document.h"
#include "ui/shell/project_window.h"
#include "ui/views/entry_viewer.h"
#include "ui/views/list_window.h"
#include "ui/views/original_views.h"
#include "ui/views/report_list_model.h"
#include "ui_test_support.h"

#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

namespace quarnel::ui {
namespace {

// A sparse item art pair: records 0..66666, every tenth one absent, so that
// numbers and positions part; all present records share one 44 x 44 picture.
constexpr int kRecords = 66667;
// Numbers ending in 9 are the absent ones: 9, 19, 29 and so on.
constexpr bool Present(int number) { return number % 10 != 9; }
// 66667 / 10 gives 6666 absent records, the last being 66659, so 60001 are left.
constexpr int kEntries = kRecords - kRecords / 10;

// Numbers and positions drift apart by one every ten records, so code that mixes them up is
// caught. The folder is declared before art and outlives it.
struct SparseArt {
    test::TempDir dir;
    COriginalArt art;

    SparseArt()
    {
        Picture picture(44, 44);
        // The largest value is 43 * 4 = 172, so both colour parts fit into a byte.
        for (int y = 0; y < 44; ++y)
            for (int x = 0; x < 44; ++x) picture.SetPixel(x, y, Rgb{200, std::uint8_t(x * 4), std::uint8_t(y * 4)});
        const Bytes entry = *EncodeItemArt(picture);
        Bytes index;
        ByteWriter w(index);
        for (int i = 0; i < static_cast<int>(COriginalArt::kFirstItemRecord); ++i) PutIndexRecord(w, {});
        // Every present record points at offset 0 with the same length, so the index lists 60001
        // entries while Art.mul stores a single one.
        for (int n = 0; n < kRecords; ++n)
            PutIndexRecord(w, Present(n) ? IndexRecord{0, static_cast<std::int32_t>(entry.size()), 0} : IndexRecord{});
        test::WriteFileBytes(dir / "ArtIdx.mul", index);
        test::WriteFileBytes(dir / "Art.mul", entry);
    }
    // Kept out of the constructor, because one test needs only the files and loads them through
    // the application's originals instead.
    Status Load() { return art.LoadIndex(dir / "ArtIdx.mul", dir / "Art.mul"); }
};

int CountPresent(int first, int last)
{
    int count = 0;
    // Both ends are included, and each present number adds 1.
    for (int n = first; n <= last; ++n) count += Present(n);
    return count;
}

// The bytes of every entry (the data file holds the one they share), as the
// status bar writes them.
QString EntryBytes(const SparseArt &folder)
{
    return QString::fromStdString(
        GroupedNumber(static_cast<std::int64_t>(std::filesystem::file_size(folder.dir / "Art.mul"))));
}

QLineEdit *FilterOf(QWidget &view) { return view.findChild<QLineEdit *>(QStringLiteral("Filter")); }

// Gives -1 when the list has no current row, since an invalid index has that row.
int CurrentRow(const ListFormBase &view) { return view.reportList()->currentIndex().row(); }

std::int32_t NumberAtRow(CFormViewOriginalEntries &view, int row)
{
    // Two steps, because the numbers differ twice: a filter parts rows from positions, and absent
    // records part positions from entry numbers.
    return view.original().EntryNumber(view.entryModel().PositionAt(row));
}

// The dialog Ctrl+G opened over view.
GoToNumberDialog *OpenGoTo(QWidget &view)
{
    // Goes through the shortcut and not a direct call, so the key binding is tested as well. The
    // result is null if no dialog opened.
    QTest::keyClick(&view, Qt::Key_G, Qt::ControlModifier);
    return view.findChild<GoToNumberDialog *>(QStringLiteral("GoToNumber"));
}

class FindTest : public ::testing::Test {
protected:
    // A failed ASSERT in SetUp() keeps the test body from running on an art that was not loaded.
    void SetUp() override { ASSERT_TRUE(folder.Load()); }
    SparseArt folder;
};

TEST_F(FindTest, FilterNarrowsBothListsAndShowsInvalidTextOnTheField)
{
    CFormViewOriginalArt view(folder.art, true, true);
    view.resize(700, 500);
    view.show();
    ASSERT_EQ(view.entryModel().rowCount(), kEntries);
    EXPECT_EQ(view.status()->count(), QStringLiteral("60,001 entries"));
    QLineEdit *filter = FilterOf(view);
    ASSERT_NE(filter, nullptr);

    struct Case {
        const char *typed;
        int first, last;
    };
    // The first two cases are one range in both notations; it holds 256 numbers, 26 of them
    // absent, so 230 remain. The last range runs past the final record and is cut to 66660 to
    // 66666.
    for (const Case &c : {Case{"0x100-0x1FF", 0x100, 0x1FF}, Case{"256 - 511", 256, 511},
                          Case{"0x1F04", 0x1F04, 0x1F04}, Case{"66660-99999", 66660, 66666}}) {
        filter->setText(QString::fromLatin1(c.typed));
        const int expected = CountPresent(c.first, c.last);
        ASSERT_EQ(view.entryModel().rowCount(), expected) << c.typed;
        EXPECT_EQ(view.thumbnailList()->itemCount(), expected) << c.typed;
        EXPECT_EQ(NumberAtRow(view, 0), c.first) << c.typed;
        // The thumbnails map cells to positions on their own, so the last one is compared to show
        // that both lists were narrowed alike.
        EXPECT_EQ(view.thumbnailSource().PositionOf(expected - 1), view.entryModel().PositionAt(expected - 1));
        EXPECT_FALSE(filter->property("invalid").toBool()) << c.typed;
    }
    filter->setText(QStringLiteral("0x100-0x1FF"));
    EXPECT_EQ(view.status()->count(), QStringLiteral("230 of 60,001 entries"));

    // Unfinished or inverted text is marked on the field; the lists stay.
    for (const char *bad : {"0x", "0x1FF-0x100", "12-"}) {
        filter->setText(QString::fromLatin1(bad));
        EXPECT_TRUE(filter->property("invalid").toBool()) << bad;
        EXPECT_FALSE(filter->toolTip().isEmpty()) << bad;
        // The 230 entries of the last valid filter stay, so the lists do not jump while a range is
        // still being typed.
        EXPECT_EQ(view.entryModel().rowCount(), 230) << bad;
    }
    // The art names its entries "0x1F03": text finds them by their label.
    filter->setText(QStringLiteral("1F0"));
    // Without this, an empty result would let the loop below pass without checking anything.
    ASSERT_GT(view.entryModel().rowCount(), 0);
    for (int row = 0; row < view.entryModel().rowCount(); ++row)
        EXPECT_NE(view.original().EntryLabel(view.entryModel().PositionAt(row)).find("1F0"), std::string::npos);
    filter->clear();
    EXPECT_EQ(view.entryModel().rowCount(), kEntries);
    EXPECT_EQ(view.status()->count(), QStringLiteral("60,001 entries"));
}

TEST_F(FindTest, GoToNumberSelectsTheEntryInBothListsOrSaysThereIsNone)
{
    CFormViewOriginalArt view(folder.art, true, true);
    view.resize(700, 500);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));

    GoToNumberDialog *dialog = OpenGoTo(view);
    ASSERT_NE(dialog, nullptr);
    // 0x1F04 is 7940. Of the numbers below it 794 end in 9, so with no filter the entry sits in
    // row 7146.
    dialog->field()->setText(QStringLiteral("0x1F04"));
    dialog->accept();
    EXPECT_FALSE(dialog->isVisible());
    const int row = CurrentRow(view);
    ASSERT_GE(row, 0);
    EXPECT_EQ(NumberAtRow(view, row), 0x1F04);
    EXPECT_EQ(view.thumbnailList()->selectedIndex(), row);
    // The cell has to be visible as a whole, while for the row in the number list it is enough to
    // show in part.
    EXPECT_TRUE(view.thumbnailList()->viewport()->rect().contains(view.thumbnailList()->cellRect(row)));
    EXPECT_TRUE(view.reportList()->viewport()->rect().intersects(
        view.reportList()->visualRect(view.entryModel().index(row, 0))));

    // An absent record: the dialog stays and says so.
    dialog = OpenGoTo(view);
    ASSERT_NE(dialog, nullptr);
    // Ends in 9 and is therefore absent. The answer repeats it in both bases: 4 * 256 + 13 * 16 +
    // 7 = 1239.
    dialog->field()->setText(QStringLiteral("1239"));
    dialog->accept();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->answer()->text(), QStringLiteral("There is no entry 1239 (0x4D7)."));
    // Text that is not a number cannot be sent.
    dialog->field()->setText(QStringLiteral("0x"));
    EXPECT_TRUE(dialog->field()->property("invalid").toBool());
    dialog->reject();

    // An entry the filter hides: the filter goes, the entry is selected.
    FilterOf(view)->setText(QStringLiteral("0-10"));
    // 40000 exists but lies outside 0-10, so the filter has to be emptied before the entry has a
    // row to select.
    ASSERT_TRUE(view.GoToNumber(40000));
    EXPECT_TRUE(FilterOf(view)->text().isEmpty());
    EXPECT_EQ(NumberAtRow(view, CurrentRow(view)), 40000);
    // One that is not there at all leaves the filter as it was.
    FilterOf(view)->setText(QStringLiteral("0-10"));
    // 19 is absent from the art itself, so clearing the filter would not help, and it is left
    // alone.
    EXPECT_FALSE(view.GoToNumber(19));
    EXPECT_EQ(FilterOf(view)->text(), QStringLiteral("0-10"));
}

TEST_F(FindTest, KeysMoveBothListsInStep)
{
    CFormViewOriginalArt view(folder.art, true, true);
    view.resize(700, 500);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    CVorpObjListCtrl &cells = *view.thumbnailList();
    // Taken from the control, so the expected values hold whatever number of cells fits into the
    // window.
    const int cols = cells.columns(), page = cols * cells.visibleRows();
    ASSERT_GT(cols, 1);
    cells.setFocus();

    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int expected;
    };
    // Each step starts where the previous one ended, so the order matters. With 6 columns the path
    // runs 1, 7, 6, 11, 6, one page further down, 6, 0. Moves beyond either end leave the
    // selection where it is, which the repeated Up, the Left at 0 and the Down at the last entry
    // check.
    const Step steps[] = {
        {Qt::Key_Right, Qt::NoModifier, 1},
        {Qt::Key_Down, Qt::NoModifier, 1 + cols},
        {Qt::Key_Left, Qt::NoModifier, cols},
        {Qt::Key_End, Qt::NoModifier, 2 * cols - 1},
        {Qt::Key_Home, Qt::NoModifier, cols},
        {Qt::Key_PageDown, Qt::NoModifier, cols + page},
        {Qt::Key_PageUp, Qt::NoModifier, cols},
        {Qt::Key_Up, Qt::NoModifier, 0},
        {Qt::Key_Up, Qt::NoModifier, 0},
        {Qt::Key_Left, Qt::NoModifier, 0},
        {Qt::Key_End, Qt::ControlModifier, kEntries - 1},
        {Qt::Key_Down, Qt::NoModifier, kEntries - 1},
        {Qt::Key_Home, Qt::ControlModifier, 0},
    };
    for (const Step &step : steps) {
        QTest::keyClick(&cells, step.key, step.modifiers);
        EXPECT_EQ(cells.selectedIndex(), step.expected) << step.key;
        EXPECT_EQ(CurrentRow(view), step.expected) << "the number list follows, key " << step.key;
        EXPECT_TRUE(cells.viewport()->rect().contains(cells.cellRect(step.expected))) << step.key;
    }
    // And the other way: the number list's own keys move the thumbnails.
    view.reportList()->setFocus();
    // Here the report list has the focus, and its current row has to pull the thumbnails'
    // selection along.
    QTest::keyClick(view.reportList(), Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(CurrentRow(view), kEntries - 1);
    EXPECT_EQ(cells.selectedIndex(), kEntries - 1);
    EXPECT_TRUE(cells.viewport()->rect().contains(cells.cellRect(kEntries - 1)));
    QTest::keyClick(view.reportList(), Qt::Key_PageUp);
    EXPECT_EQ(cells.selectedIndex(), CurrentRow(view));
    // How far a page goes depends on the row height, so only the direction is checked.
    EXPECT_LT(CurrentRow(view), kEntries - 1);
    EXPECT_TRUE(cells.viewport()->rect().contains(cells.cellRect(CurrentRow(view))));
    // The status bar names the entry the keys reached.
    QTest::keyClick(view.reportList(), Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(view.status()->entry(),
              QStringLiteral("Entry 0 (0x0), %1 bytes, 44 x 44 pixels").arg(EntryBytes(folder)));
}

TEST(PictureZoom, StepsFromOneToEightAndDrawsSquarePixels)
{
    Picture picture(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) picture.SetPixel(x, y, (x + y) % 2 ? Rgb{255, 255, 255} : Rgb{200, 0, 0});
    // The view gets a pointer to the picture, which is declared earlier and so stays alive longer
    // than the view.
    CxImageCtrl view;
    view.resize(200, 200);
    view.SetPicture(&picture);
    view.show();
    EXPECT_EQ(view.pictureRect().size(), QSize(4, 4));

    // Sends the event directly to the view. A delta of 120 is one notch of an ordinary wheel, and
    // the sign gives the direction.
    auto wheel = [&view](int delta, Qt::KeyboardModifiers modifiers) {
        QWheelEvent event(QPointF(100, 100), view.mapToGlobal(QPointF(100, 100)), QPoint(), QPoint(0, delta),
                          Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&view, &event);
    };
    wheel(120, Qt::ControlModifier);
    EXPECT_EQ(view.zoom(), 2);
    wheel(120, Qt::NoModifier);
    EXPECT_EQ(view.zoom(), 2) << "the wheel alone does not zoom";
    // From 2, six presses reach the limit; the other four check that it holds.
    for (int i = 0; i < 10; ++i) QTest::keyClick(&view, Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(view.zoom(), CxImageCtrl::kMaxZoom);
    // 4 pixels at 8x make 32, and (200 - 32) / 2 = 84 centres the picture.
    EXPECT_EQ(view.pictureRect(), QRect(84, 84, 32, 32));
    QTest::keyClick(&view, Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(view.zoom(), 7);
    QTest::keyClick(&view, Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(view.zoom(), 1);
    wheel(-120, Qt::ControlModifier);
    EXPECT_EQ(view.zoom(), 1);

    // At 5x every pixel is a 5 x 5 square of its own colour, edges included.
    view.SetZoom(5);
    const QImage shown = test::Render(view);
    const QRect placed = view.pictureRect();
    ASSERT_EQ(placed.size(), QSize(20, 20));
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            // Dividing by 5 turns a screen pixel back into a picture pixel: (7, 3) belongs to (1,
            // 0), whose sum is odd, so it is white. Any smoothing would show up as a third colour
            // at the borders.
            const QColor expected = ((x / 5) + (y / 5)) % 2 ? QColor(255, 255, 255) : QColor(200, 0, 0);
            ASSERT_EQ(QColor(shown.pixel(placed.left() + x, placed.top() + y)), expected) << x << "," << y;
        }
}

using FindShellTest = test::ShellTest;

TEST_F(FindShellTest, StatusBarShowsTheActiveWindowsEntryAndCount)
{
    Application &app = Start();
    AppContext &ctx = app.Context();
    SparseArt folder;
    // The data file comes first here and the index second, the reverse of LoadIndex() above.
    ASSERT_TRUE(ctx.Originals().LoadArt(folder.dir / "Art.mul", folder.dir / "ArtIdx.mul"));
    ObjectWindow *window = OpenObjectWindow(ctx, ctx.Originals().art.get(), nullptr);
    ASSERT_NE(window, nullptr);
    auto *viewer = qobject_cast<CFormViewOriginalArt *>(window->widget());
    ASSERT_NE(viewer, nullptr);
    auto *main = qobject_cast<MainWindow *>(ctx.MainWindow());
    ASSERT_NE(main, nullptr);
    // The bar describes the active window, so the viewer has to be the active one before the bar
    // is read.
    main->MdiArea()->setActiveSubWindow(window);
    QCoreApplication::processEvents();
    EXPECT_EQ(main->StatusCount()->text(), QStringLiteral("60,001 entries"));

    // A name typed finds the art of the items the tiledata table names so.
    Bytes table(TileDataLayout::kLandPartSize + (0x1F04 / 32 + 1) * TileDataLayout::kGroupSize, 0);
    const std::string name = "Gilded Chair";
    // The table ends with the group of item 7940: 248 groups cover 7936 items, which leaves it as
    // entry 4 of the last one. The position is counted back from the end by a whole group, then
    // forward over the header, four entries and the offset of the name.
    std::copy(name.begin(), name.end(),
              table.end() - static_cast<std::ptrdiff_t>(TileDataLayout::kGroupSize - TileDataLayout::kGroupHeaderSize -
                                                        4 * TileDataLayout::kEntrySize - TileDataLayout::kNameOffset));
    // Set after the viewer was opened, so the filter has to look names up when it is typed and not
    // when the view is built.
    ctx.Originals().tileData = std::make_unique<COriginalTileData>();
    ASSERT_TRUE(ctx.Originals().tileData->ReadFromBytes(table));
    // Lower case on purpose: the name in the table starts with a capital and still has to match.
    FilterOf(*viewer)->setText(QStringLiteral("gilded"));
    ASSERT_EQ(viewer->entryModel().rowCount(), 1);
    EXPECT_EQ(NumberAtRow(*viewer, 0), 0x1F04);

    FilterOf(*viewer)->setText(QStringLiteral("0x1F00-0x1F0F"));
    // 7936 to 7951 are 16 numbers, of which 7939 and 7949 are absent, so 14 are shown.
    EXPECT_EQ(main->StatusCount()->text(), QStringLiteral("%1 of 60,001 entries").arg(CountPresent(0x1F00, 0x1F0F)));
    // The pointer over the second cell: entry 0x1F01.
    viewer->SetShowText(false);
    viewer->SetShowImage(true);
    CVorpObjListCtrl &cells = *viewer->thumbnailList();
    QTest::mouseMove(cells.viewport(), cells.cellRect(1).center());
    QMouseEvent move(QEvent::MouseMove, cells.cellRect(1).center(),
                     cells.viewport()->mapToGlobal(cells.cellRect(1).center()), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    // The event is also sent by hand, so that the result does not depend on the platform
    // delivering a real pointer movement.
    QCoreApplication::sendEvent(cells.viewport(), &move);
    EXPECT_EQ(main->StatusEntry()->text(),
              QStringLiteral("Entry 7937 (0x1F01), %1 bytes, 44 x 44 pixels").arg(EntryBytes(folder)));

    // A window without entries leaves the bar empty.
    main->MdiArea()->closeAllSubWindows();
    QCoreApplication::processEvents();
    EXPECT_TRUE(main->StatusCount()->text().isEmpty());
}

TEST_F(FindShellTest, ListWindowFiltersItsItemsByNumberAndName)
{
    Start();
    CArrayCompleteMulti list;
    const std::pair<int, const char *> multis[] = {
        {0x10, "Small House"}, {0x20, "Tower"}, {0x21, "Large house"}, {0x300, "Boat"}};
    for (const auto &[number, name] : multis) {
        auto multi = std::make_unique<CCompleteMulti>();
        multi->multiId = number;
        multi->name = name;
        list.Add(std::move(multi));
    }
    // Works on a local list without a project, which is declared first and outlives the view.
    CListFormView view(list, nullptr, true, true);
    view.resize(700, 400);
    view.show();
    ASSERT_EQ(view.rows().RowCount(), 4);
    struct Case {
        const char *typed;
        std::vector<std::string> names;
    };
    // Text matches part of the name whatever the case, and a number or range matches the id in
    // either base: 768 is 0x300, the boat. The empty text brings back all four in the order of the
    // list.
    const Case cases[] = {
        {"house", {"Small House", "Large house"}},
        {"0x20-0x21", {"Tower", "Large house"}},
        {"768", {"Boat"}},
        {"nothing", {}},
        {"", {"Small House", "Tower", "Large house", "Boat"}},
    };
    for (const Case &c : cases) {
        FilterOf(view)->setText(QString::fromLatin1(c.typed));
        // ASSERT and not EXPECT, because the loop below uses these sizes to index both lists.
        ASSERT_EQ(view.rows().RowCount(), static_cast<int>(c.names.size())) << c.typed;
        ASSERT_EQ(view.thumbnailList()->items().size(), c.names.size()) << c.typed;
        for (std::size_t i = 0; i < c.names.size(); ++i) {
            const auto *shown = dynamic_cast<CCompleteMulti *>(view.rows().ObjectAt(static_cast<int>(i)));
            ASSERT_NE(shown, nullptr);
            EXPECT_EQ(shown->name, c.names[i]) << c.typed;
            EXPECT_EQ(view.thumbnailList()->items()[i].object, shown) << "the thumbnails show the same elements";
        }
    }
    FilterOf(view)->setText(QStringLiteral("house"));
    EXPECT_EQ(view.status()->count(), QStringLiteral("2 of 4 entries"));
    // The boat is hidden by "house", so going to it clears the filter, and its row is then 3, its
    // place in the full list.
    ASSERT_TRUE(view.GoToNumber(0x300));
    EXPECT_TRUE(FilterOf(view)->text().isEmpty());
    EXPECT_EQ(CurrentRow(view), 3);
    EXPECT_EQ(view.thumbnailList()->selectedIndex(), 3);
    EXPECT_EQ(view.status()->entry(), QStringLiteral("Entry 768 (0x300), Boat"));
}

TEST_F(FindShellTest, AFilteredListWindowShowsWhatIsAddedAndCountsWhatGoes)
{
    Application &app = Start();
    ProjectDocument &doc = app.NewProject()->Document();
    CArrayCompleteGear &gears = *doc.Project().gears;
    for (const char *name : {"Purple Robe", "Cloak", "Red Robe"})
        static_cast<CCompleteGear *>(gears.AddNew())->name = name;
    ObjectWindow *window = OpenObjectWindow(app.Context(), &gears, &doc);
    ASSERT_NE(window, nullptr);
    auto *view = qobject_cast<CListFormView *>(window->widget());
    ASSERT_NE(view, nullptr);
    FilterOf(*view)->setText(QStringLiteral("robe"));
    ASSERT_EQ(view->rows().RowCount(), 2);
    // Adds an element. The filter showed 2 of 3; the new one is shown in addition, which makes 3
    // of 4.
    view->findChild<QPushButton *>(QStringLiteral("1059"))->click();
    ASSERT_EQ(view->rows().RowCount(), 3) << "a new element shows whatever the filter";
    EXPECT_EQ(view->thumbnailList()->items().size(), 3u);
    EXPECT_EQ(view->status()->count(), QStringLiteral("3 of 4 entries"));
    view->SelectRow(0);
    // Removes the selected row, so both numbers fall by one, from 3 of 4 to 2 of 3. Rows shown and
    // the total have to be kept up together.
    view->findChild<QPushButton *>(QStringLiteral("1056"))->click();
    EXPECT_EQ(view->rows().RowCount(), 2);
    EXPECT_EQ(view->status()->count(), QStringLiteral("2 of 3 entries"));
    FilterOf(*view)->clear();
    EXPECT_EQ(view->rows().RowCount(), 3);
    EXPECT_EQ(view->status()->count(), QStringLiteral("3 entries"));
}

TEST(FindInTables, HueWindowFiltersByNumberOrNameAndGoesToAHue)
{
    COriginalHue hues;
    // Two groups of zero bytes give 16 hues; only the two named below can match a text.
    ASSERT_TRUE(hues.ReadFromBytes(Bytes(2 * HueLayout::kGroupSize, 0)));
    ASSERT_EQ(hues.hues.size(), 16u);
    hues.hues[3]->name = "Deep Red";
    hues.hues[10]->name = "red dragon";
    CFormViewOriginalHue view(hues);
    CHueListCtrl &list = *view.hueList();
    EXPECT_EQ(view.status()->count(), QStringLiteral("16 entries"));
    FilterOf(view)->setText(QStringLiteral("RED"));
    ASSERT_EQ(list.itemCount(), 2);
    // Indexes count the shown hues only, so index 1 is the second match, hue 10, and not hue 1.
    list.setSelectedIndex(1);
    EXPECT_EQ(list.SelectedHue(), hues.hues[10].get());
    // The ends of a range may use different bases: 8 to 15, both included, are 8 hues.
    FilterOf(view)->setText(QStringLiteral("8-0xF"));
    EXPECT_EQ(list.itemCount(), 8);
    EXPECT_EQ(view.status()->count(), QStringLiteral("8 of 16 entries"));
    FilterOf(view)->setText(QStringLiteral("0x"));
    EXPECT_EQ(list.itemCount(), 8) << "unfinished text changes nothing";

    ASSERT_TRUE(view.GoToNumber(3));
    EXPECT_TRUE(FilterOf(view)->text().isEmpty());
    EXPECT_EQ(list.SelectedHue(), hues.hues[3].get());
    EXPECT_EQ(view.status()->entry(), QStringLiteral("Entry 3 (0x3), Deep Red"));
    // The hues are numbered from 0 to 15, so 16 is the first number past the end.
    EXPECT_FALSE(view.GoToNumber(16));
}

TEST(FindInTables, ArtAnimWindowHidesTheRowsTheFilterDoesNotKeep)
{
    Bytes file(COriginalArtAnim::kGroupSize, 0);
    // An entry gets a row only when this byte is not zero, so the view starts with entry 2 in row
    // 0 and entry 5 in row 1.
    for (std::size_t entry : {2u, 5u})
        file[COriginalArtAnim::kGroupHeaderSize + entry * CBlockArtAnim::kEntrySize + 65] = 4;
    COriginalArtAnim anims;
    ASSERT_TRUE(anims.ReadFromBytes(file));
    CFormViewOriginalArtAnim view(anims);
    ASSERT_EQ(view.model()->RowCount(), 2);
    FilterOf(view)->setText(QStringLiteral("5"));
    // The filter hides rows instead of taking them out of the model, so row numbers stay the same
    // whatever is typed.
    EXPECT_TRUE(view.list()->isRowHidden(0, {}));
    EXPECT_FALSE(view.list()->isRowHidden(1, {}));
    EXPECT_EQ(view.status()->count(), QStringLiteral("1 of 2 entries"));
    // Entry 2 is hidden by the filter "5"; going to it brings its row back before it becomes the
    // current one.
    ASSERT_TRUE(view.GoToNumber(2));
    EXPECT_FALSE(view.list()->isRowHidden(0, {}));
    EXPECT_EQ(view.list()->currentIndex().row(), 0);
    EXPECT_EQ(view.status()->entry(), QStringLiteral("Entry 2 (0x2)"));
    EXPECT_FALSE(view.GoToNumber(3)) << "an entry without frames has no row";
}

} // namespace
} // namespace quarnel::ui
