// List windows of the project's lists: filling, "New", "Delete", the boxes,
// the cell size buttons, opening elements, and the update hints they send and
// follow.
#include "app/app_context.h"
#include "base/file_io.h"
#include "gamefiles/original_sound.h"
#include "imaging/image_file.h"
#include "items/complete_gear.h"
#include "items/complete_landtile.h"
#include "items/complete_lists.h"
#include "project/library_doc.h"
#include "shell_fixture.h"
#include "support/test_support.h"
#include "ui/controls/image_list.h"
#include "ui/editors/tab_form.h"
#include "ui/pages/batch_import_dialog.h"
#include "ui/shell/main_window.h"
#include "ui/shell/object_window.h"
#include "ui/shell/project_document.h"
#include "ui/shell/project_window.h"
#include "ui/views/list_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QMdiArea>
#include <QPushButton>
#include <QSettings>
#include <QTimer>
#include <QTreeView>

namespace quarnel::test {
namespace {

using ListWindowTest = ShellTest;

// Both pointers start null. The view stays null when no window opened or when its widget is not a
// list form, so an assert on view alone covers both cases.
struct Opened {
    ObjectWindow *window = nullptr;
    ui::CListFormView *view = nullptr;
};

// Goes through OpenObjectWindow instead of building the view itself, so the tests get the window
// with its caption and flags as well. The project may be null, as in the sound file test.
Opened OpenList(AppContext &ctx, CFlashObj *list, ProjectDocument *project)
{
    Opened opened;
    opened.window = OpenObjectWindow(ctx, list, project);
    if (opened.window) opened.view = qobject_cast<ui::CListFormView *>(opened.window->widget());
    return opened;
}

// The ids are Qt object names, written as digits. findChild searches the whole widget tree below
// the given widget and returns null when no push button has that name, so the helper also serves
// the batch dialog and the tab form editors.
QPushButton *Button(QWidget *view, const char *id) { return view->findChild<QPushButton *>(QString::fromLatin1(id)); }

// ClearAndSelect drops any earlier selection, so exactly this row is selected afterwards. A test
// that needs several rows must use plain Select instead.
void SelectRow(ui::CListFormView &view, int row)
{
    view.reportList()->selectionModel()->select(view.rows().index(row, 0),
                                                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// Runs pending deleteLater calls to their end. A plain processEvents does not carry out deferred
// deletes here, because no event loop is running around the test, so they are sent explicitly. The
// first pass lets queued work request its deletes, the last one handles whatever the destructors
// posted.
void Settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

TEST_F(ListWindowTest, ProjectListsOpenInSizableListWindowsFilledFromTheList)
{
    Application &app = Start();
    ProjectDocument &doc = app.NewProject()->Document();
    CArrayCompleteLandTile &tiles = *doc.Project().landTiles;
    // Added on the list before any window exists, so the rows checked below come from the first
    // filling and not from an update hint.
    CFlashObj *first = tiles.AddNew();
    CFlashObj *second = tiles.AddNew();

    Opened opened = OpenList(app.Context(), &tiles, &doc);
    ASSERT_NE(opened.view, nullptr);
    ui::CListFormView &view = *opened.view;
    EXPECT_EQ(view.objectName(), "144");
    EXPECT_EQ(opened.window->windowTitle(), "Land Tile - 2 items");
    EXPECT_TRUE(opened.window->windowFlags() & Qt::WindowMaximizeButtonHint);
    ASSERT_EQ(view.rows().RowCount(), 2);
    EXPECT_EQ(view.rows().ObjectAt(0), first);
    EXPECT_EQ(view.rows().ObjectAt(1), second);
    EXPECT_GT(view.rows().ColumnCount(), 1) << "the list's columns";
    ASSERT_EQ(view.thumbnailList()->items().size(), 2u);
    // The expected cell size is taken from the first element's own thumbnail, not from a fixed
    // number.
    const Size cell = first->GetThumbnailSize();
    EXPECT_EQ(view.thumbnailList()->cellSize(), QSize(cell.width, cell.height));
    for (const char *id : {"1059", "1056", "1068", "1060", "1144", "1143", "1170"}) {
        // Has to be an assert: a missing button must end the test before the next line
        // dereferences it.
        ASSERT_NE(Button(&view, id), nullptr) << id;
        EXPECT_TRUE(Button(&view, id)->isEnabled()) << id;
    }
    EXPECT_EQ(Button(&view, "1068")->text(), "Batch Import");
    EXPECT_TRUE(view.reportList()->isVisible());
    EXPECT_TRUE(view.thumbnailList()->isVisible());
}

TEST_F(ListWindowTest, ColumnsShowTheirNumbersWholeAndTheCaptionCountsTheElements)
{
    Application &app = Start();
    ProjectDocument &doc = app.NewProject()->Document();
    CArrayCompleteGear &gears = *doc.Project().gears;
    auto *gear = static_cast<CCompleteGear *>(gears.AddNew());
    // This is 74565 in decimal, so the number has five digits in either base and needs a column
    // with some width.
    gear->itemId = 0x12345;
    Opened opened = OpenList(app.Context(), &gears, &doc);
    ASSERT_NE(opened.view, nullptr);
    QTreeView &list = *opened.view->reportList();
    for (int column = 0; column < opened.view->rows().ColumnCount(); ++column) {
        const QString text = opened.view->rows().index(0, column).data().toString();
        // The bare text width is a lower bound. A narrower section would cut the number off.
        EXPECT_GE(list.header()->sectionSize(column), list.fontMetrics().horizontalAdvance(text))
            << column << ": " << text.toStdString();
    }
    EXPECT_EQ(opened.window->windowTitle(), "Gears - 1 item");
    // Adding through the button changes the caption of the window that is already open, and the
    // wording goes from the singular "1 item" to the plural "2 items".
    Button(opened.view, "1059")->click();
    EXPECT_EQ(opened.window->windowTitle(), "Gears - 2 items");
}

TEST_F(ListWindowTest, WithoutAProjectTheEditingButtonsAreDisabled)
{
    Start();
    CArrayCompleteLandTile tiles;
    // Built directly on a local list with a null project, without a window around it.
    ui::CListFormView view(tiles, nullptr, true, true);
    for (const char *id : {"1059", "1056", "1068"}) EXPECT_FALSE(Button(&view, id)->isEnabled()) << id;
    // This button only changes the cell size and edits nothing, so it stays enabled without a
    // project.
    EXPECT_TRUE(Button(&view, "1060")->isEnabled());
    // Calls New directly, past the disabled button, to show that the method itself adds nothing
    // when there is no project.
    view.New();
    EXPECT_TRUE(tiles.empty());
}

TEST_F(ListWindowTest, SettingsAndBoxesChooseTheListsShown)
{
    // Stored before the window opens, so the boxes start from it. Only the text setting is
    // written, which is why the image box is still expected to be ticked.
    QSettings(QStringLiteral("Brenholt"), QStringLiteral("Quarnel")).setValue("Config/ListText", 0);
    Application &app = Start();
    ProjectDocument &doc = app.NewProject()->Document();
    Opened opened = OpenList(app.Context(), doc.Project().gears.get(), &doc);
    ASSERT_NE(opened.view, nullptr);
    ui::CListFormView &view = *opened.view;
    auto *text = view.findChild<QCheckBox *>("1155");
    auto *image = view.findChild<QCheckBox *>("1156");
    EXPECT_FALSE(text->isChecked());
    EXPECT_TRUE(image->isChecked());
    EXPECT_FALSE(view.reportList()->isVisible());
    // A single list keeps a margin of 5 on each side: in a view 400 wide it starts at 5 and is 390
    // wide.
    EXPECT_EQ(view.thumbnailList()->geometry().left(), 5) << "one list takes the width";
    EXPECT_EQ(view.thumbnailList()->width(), view.width() - 10);

    text->click();
    EXPECT_TRUE(view.reportList()->isVisible());
    // With both lists shown each gets a half: in a view 400 wide the report list is 190 wide and
    // the thumbnails start at 195.
    EXPECT_EQ(view.reportList()->width(), view.width() / 2 - 10);
    EXPECT_EQ(view.thumbnailList()->geometry().left(), view.width() / 2 - 5);

    // Both unticked: only the buttons show.
    text->click();
    image->click();
    EXPECT_FALSE(view.reportList()->isVisible());
    EXPECT_FALSE(view.thumbnailList()->isVisible());
    EXPECT_TRUE(Button(&view, "1059")->isVisible());
}

TEST_F(ListWindowTest, NewAddsRowAndThumbnailSizesTheFirstCellAndTellsTheProject)
{
    Application &app = Start();
    ProjectWindow *projectWindow = app.NewProject();
    ProjectDocument &doc = projectWindow->Document();
    CArrayCompleteLandTile &tiles = *doc.Project().landTiles;
    Opened opened = OpenList(app.Context(), &tiles, &doc);
    ASSERT_NE(opened.view, nullptr);
    ui::CListFormView &view = *opened.view;
    // A size set by hand, so that both leaving it alone and replacing it can be seen below.
    view.thumbnailList()->SetCellSize(20, 20);
    std::vector<UpdateHint> hints;
    // Each hint is copied, since the pointer is only borrowed for the length of the signal. An
    // update without a hint is recorded as a default one, so it still counts.
    QObject::connect(&doc, &ProjectDocument::updated,
                     [&](QWidget *, const UpdateHint *hint) { hints.push_back(hint ? *hint : UpdateHint{}); });

    // "def" on an empty list does nothing.
    Button(&view, "1060")->click();
    EXPECT_EQ(view.thumbnailList()->cellSize(), QSize(20, 20));

    Button(&view, "1059")->click();
    ASSERT_EQ(tiles.size(), 1);
    CFlashObj *element = tiles.at(0);
    EXPECT_EQ(view.rows().RowCount(), 1);
    EXPECT_EQ(view.rows().ObjectAt(0), element);
    ASSERT_EQ(view.thumbnailList()->items().size(), 1u);
    // The list was empty before this click, so the new element is the first one and its thumbnail
    // size replaces the 20 by 20 cells.
    const Size size = element->GetThumbnailSize();
    EXPECT_EQ(view.thumbnailList()->cellSize(), QSize(size.width, size.height));
    // One click must send exactly one hint. It names the list as its object and the new element as
    // the other.
    ASSERT_EQ(hints.size(), 1u);
    EXPECT_TRUE(hints[0].added && hints[0].structural);
    EXPECT_EQ(hints[0].object, &tiles);
    EXPECT_EQ(hints[0].other, element);
    EXPECT_EQ(projectWindow->Tree().findItems("Land Tile", Qt::MatchExactly | Qt::MatchRecursive).front()->childCount(),
              1)
        << "the project tree followed";

    // A second element leaves the cell size alone; the cell size buttons.
    Button(&view, "1144")->click();
    Button(&view, "1059")->click();
    EXPECT_EQ(view.thumbnailList()->cellSize(), QSize(32, 32));
    Button(&view, "1170")->click();
    EXPECT_EQ(view.thumbnailList()->cellSize(), QSize(64, 64));
    Button(&view, "1143")->click();
    EXPECT_EQ(view.thumbnailList()->cellSize(), QSize(64, 64));
    // Goes back from 64 by 64 to the size of the first element's thumbnail, although the list now
    // holds two elements.
    Button(&view, "1060")->click();
    EXPECT_EQ(view.thumbnailList()->cellSize(), QSize(size.width, size.height));
}

TEST_F(ListWindowTest, BatchImportIsOneStepThatEveryWindowFollows)
{
    Application &app = Start();
    ProjectWindow *projectWindow = app.NewProject();
    ProjectDocument &doc = projectWindow->Document();
    CArrayCompleteLandTile &tiles = *doc.Project().landTiles;
    ui::CListFormView &view = *OpenList(app.Context(), &tiles, &doc).view;
    // Looks the node up again on each call, so no tree item pointer is held across updates that
    // may rebuild the tree.
    auto landTileNode = [&] {
        return projectWindow->Tree().findItems("Land Tile", Qt::MatchExactly | Qt::MatchRecursive).front();
    };
    // Gives the document a file, so that the later Save calls need no name, and yields the bytes
    // that undo has to bring back.
    ASSERT_TRUE(doc.SaveAs(Temp("batch.qnl")));
    const Bytes before = ReadWholeFile(Temp("batch.qnl")).value();
    std::vector<EditChange> changes;
    QObject::connect(&doc, &ProjectDocument::edited, [&](const EditChange &change) { changes.push_back(change); });
    // The land tile batch: two pictures of a folder, all ticked, created.
    TempDir dir;
    for (const char *name : {"a.bmp", "b.bmp"}) ASSERT_TRUE(SavePicture(Picture(4, 4), dir / name, ImageFormat::Bmp));
    // Queued before the click below, because that click does not return while the modal dialog is
    // open. The timer fires inside the dialog's own event loop, where the dialog is the active
    // modal widget. The assert in here leaves only the lambda, not the test.
    QTimer::singleShot(0, [&] {
        auto *batch = qobject_cast<ui::CDialogLandTileBatch *>(QApplication::activeModalWidget());
        ASSERT_NE(batch, nullptr);
        batch->AddFolder(QString::fromStdString(dir.Path().string()));
        batch->list()->CheckAll();
        Button(batch, "3")->click();
        Button(batch, "1")->click();
    });
    Button(&view, "1068")->click();
    ASSERT_EQ(tiles.size(), 2);
    EXPECT_EQ(view.rows().RowCount(), 2);
    EXPECT_EQ(view.thumbnailList()->items().size(), 2u);
    EXPECT_EQ(landTileNode()->childCount(), 2);
    // Two pictures give two separate changes, the second one at index 1, yet they share the one
    // undo name checked below.
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[1], EditChange::Added(&tiles, tiles.at(1), 1));
    EXPECT_EQ(doc.UndoName(), "Batch Import");
    ASSERT_TRUE(doc.Save());
    const Bytes after = ReadWholeFile(Temp("batch.qnl")).value();

    // Undone as one step: the file saved now is the one from before.
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(tiles.size(), 0);
    EXPECT_EQ(view.rows().RowCount(), 0);
    EXPECT_EQ(view.thumbnailList()->items().size(), 0u);
    EXPECT_EQ(landTileNode()->childCount(), 0);
    // A single Undo took back both additions and nothing is left to undo, so the batch was one
    // step and saving added none.
    EXPECT_FALSE(doc.CanUndo());
    ASSERT_TRUE(doc.Save());
    // Comparing whole files also catches state that undo leaves behind but that the element count
    // would not show. Redo is held to the same test against the later file.
    EXPECT_EQ(ReadWholeFile(Temp("batch.qnl")).value(), before);
    ASSERT_TRUE(doc.Redo());
    EXPECT_EQ(view.rows().RowCount(), 2);
    EXPECT_EQ(landTileNode()->childCount(), 2);
    ASSERT_TRUE(doc.Save());
    EXPECT_EQ(ReadWholeFile(Temp("batch.qnl")).value(), after);
}

TEST_F(ListWindowTest, TheSoundFileOpensAnEmptyListWindowThatChangesNothing)
{
    Application &app = Start();
    TempDir dir;
    Bytes index;
    ByteWriter w(index);
    // Three 32-bit values make an index of 12 bytes, next to a sound file of 4 bytes. That is
    // enough for LoadSound to succeed.
    w.I32(0), w.I32(4), w.I32(0);
    WriteFileBytes(dir / "soundidx.mul", index);
    WriteFileBytes(dir / "sound.mul", Bytes(4, 0));
    ASSERT_TRUE(app.Context().Originals().LoadSound(dir / "sound.mul", dir / "soundidx.mul"));
    // The originals keep ownership of the sound list. The null project is what leaves the editing
    // buttons disabled below.
    Opened opened = OpenList(app.Context(), app.Context().Originals().sound.get(), nullptr);
    ASSERT_NE(opened.view, nullptr);
    EXPECT_EQ(opened.view->rows().RowCount(), 0);
    for (const char *id : {"1059", "1056", "1068"}) EXPECT_FALSE(Button(opened.view, id)->isEnabled()) << id;
}

TEST_F(ListWindowTest, TwoWindowsOfOneListFollowEachOthersAddsAndDeletes)
{
    Application &app = Start();
    ProjectDocument &doc = app.NewProject()->Document();
    CArrayCompleteLandTile &tiles = *doc.Project().landTiles;
    tiles.AddNew();
    ui::CListFormView &a = *OpenList(app.Context(), &tiles, &doc).view;
    ui::CListFormView &b = *OpenList(app.Context(), &tiles, &doc).view;

    // Both windows start with one row, so two additions in a must bring b to 1 + 2 = 3 without b
    // being touched.
    a.New();
    a.New();
    ASSERT_EQ(b.rows().RowCount(), 3);
    EXPECT_EQ(b.rows().ObjectAt(2), tiles.at(2));
    EXPECT_EQ(b.thumbnailList()->items().size(), 3u);

    // Deleting the first two rows in b.
    b.reportList()->selectionModel()->select(b.rows().index(0, 0),
                                             QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Select without a clear adds to the selection, so rows 0 and 1 are now both selected.
    b.reportList()->selectionModel()->select(b.rows().index(1, 0),
                                             QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Taken before the delete, because the element moves from index 2 to index 0. Checking the
    // pointer and not only the count matters: removing index 0 and then index 1 of A, B, C would
    // leave B instead of C.
    CFlashObj *kept = tiles.at(2);
    Button(&b, "1056")->click();
    ASSERT_EQ(tiles.size(), 1);
    for (ui::CListFormView *view : {&a, &b}) {
        ASSERT_EQ(view->rows().RowCount(), 1);
        EXPECT_EQ(view->rows().ObjectAt(0), kept);
        ASSERT_EQ(view->thumbnailList()->items().size(), 1u);
        EXPECT_EQ(view->thumbnailList()->items()[0].object, kept);
    }

    // A hint without an object refills.
    tiles.AddNew();
    // The element was added on the list itself and not through New, so this update has to bring
    // window a from one row to two.
    doc.SendUpdate(nullptr);
    EXPECT_EQ(a.rows().RowCount(), 2);
    EXPECT_EQ(a.thumbnailList()->items().size(), 2u);
}

TEST_F(ListWindowTest, DoubleClickOpensTheEditorAndDeletingTheItemClosesIt)
{
    Application &app = Start();
    ProjectDocument &doc = app.NewProject()->Document();
    CArrayCompleteLandTile &tiles = *doc.Project().landTiles;
    tiles.AddNew();
    tiles.AddNew();
    ui::CListFormView &view = *OpenList(app.Context(), &tiles, &doc).view;
    // Emitting the signal does not select anything by itself, so the row is selected first, as a
    // real double click would do.
    SelectRow(view, 1);
    emit view.reportList()->doubleClicked(view.rows().index(1, 0));
    // The new editor is found as the active subwindow, so it has to be fetched before the next
    // double click activates another one.
    auto *editorWindow = qobject_cast<ObjectWindow *>(app.Window().MdiArea()->activeSubWindow());
    ASSERT_NE(editorWindow, nullptr);
    EXPECT_EQ(&editorWindow->Object(), tiles.at(1));
    EXPECT_NE(qobject_cast<ui::CTabFormView *>(editorWindow->widget()), nullptr);
    EXPECT_EQ(editorWindow->Project(), &doc);

    // The other element's editor stays.
    view.thumbnailList()->setSelectedIndex(0);
    emit view.thumbnailList()->doubleClicked(0);
    auto *otherWindow = qobject_cast<ObjectWindow *>(app.Window().MdiArea()->activeSubWindow());
    ASSERT_NE(otherWindow, nullptr);
    EXPECT_EQ(&otherWindow->Object(), tiles.at(0));

    // An editor of a block of the item, opened from the project tree.
    auto *tile = static_cast<CCompleteLandTile *>(tiles.at(1));
    ASSERT_NE(tile->art, nullptr);
    // A QPointer turns null when its window is destroyed, so the checks after the delete never
    // touch a dangling pointer. The art block belongs to the tile and goes away with it.
    QPointer<ObjectWindow> blockEditor(OpenObjectWindow(app.Context(), tile->art.get(), &doc));
    ASSERT_FALSE(blockEditor.isNull());

    // From here on the windows are reached only through these guarded pointers, since the delete
    // below may destroy the first one.
    QPointer<ObjectWindow> editor(editorWindow), other(otherWindow);
    SelectRow(view, 1);
    Button(&view, "1056")->click();
    // The window object may outlive the click until its deferred delete runs, but it must not be
    // seen any longer. Settle then completes the deletion.
    EXPECT_TRUE(editor.isNull() || !editor->isVisible()) << "hidden at once";
    Settle();
    EXPECT_TRUE(editor.isNull());
    EXPECT_TRUE(blockEditor.isNull()) << "its block went with the item";
    EXPECT_FALSE(other.isNull());
}

TEST_F(ListWindowTest, SavingAnElementInItsEditorMovesItsRowToTheEnd)
{
    Application &app = Start();
    ProjectDocument &doc = app.NewProject()->Document();
    CArrayCompleteLandTile &tiles = *doc.Project().landTiles;
    CFlashObj *first = tiles.AddNew();
    CFlashObj *second = tiles.AddNew();
    ui::CListFormView &view = *OpenList(app.Context(), &tiles, &doc).view;
    ObjectWindow *editorWindow = OpenObjectWindow(app.Context(), first, &doc);
    auto *editor = qobject_cast<ui::CTabFormView *>(editorWindow->widget());
    ASSERT_NE(editor, nullptr);
    // Saving turns the rows first, second into second, first. The count stays at 2 and the same
    // object is found in the last row, so the element was moved and not copied.
    Button(editor, "1049")->click();
    ASSERT_EQ(view.rows().RowCount(), 2);
    EXPECT_EQ(view.rows().ObjectAt(0), second);
    EXPECT_EQ(view.rows().ObjectAt(1), first);
}

} // namespace
} // namespace quarnel::test
