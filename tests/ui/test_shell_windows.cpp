// Child windows: where they open, the "Windows" menu, sizes kept between
// runs, files dropped on the main window and on picture views, and the
// clipboard between projects.
#include "edit/list_edits.h"
#include "edit/object_clipboard.h"
#include "gamefiles/verdata_lists.h"
#include "items/complete_landtile.h"
#include "items/complete_lists.h"
#include "items/generators.h"
#include "items/items_test_support.h"
#include "project/library_doc.h"
#include "shell_fixture.h"
#include "shell_helpers.h"
#include "support/test_support.h"
#include "ui/controls/image_view.h"
#include "ui/shell/command_ids.h"
#include "ui/shell/main_window.h"
#include "ui/shell/object_window.h"
#include "ui/shell/originals_bar.h"
#include "ui/shell/project_document.h"
#include "ui/shell/project_window.h"
#include "ui/shell/text_convert.h"
#include "ui/shell/window_placement.h"
#include "ui/views/list_window.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QMdiArea>
#include <QMimeData>
#include <QTest>
#include <QTreeView>
#include <QUrl>

namespace quarnel::test {
namespace {

using WindowsTest = ShellTest;

// Opens child windows in a running application and checks where they land, how the "Windows" menu
// lists them and which sizes a later run restores. It also drops files on widgets and moves
// objects between projects by the clipboard. Places are compared with the viewport of the MDI
// area, whose top left corner is (0, 0) for the windows inside it. The fixture supplies the
// application, queues the answers to message boxes in answers and collects their texts in
// messages. Commands act on the active window, so a test activates the right one before it runs
// them.
QRect AreaRect(MainWindow &window) { return QRect(QPoint(0, 0), window.MdiArea()->viewport()->size()); }

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. After a failure
// the caller still gets the pointer, which is then null.
ObjectWindow *OpenList(AppContext &ctx, CFlashObj &list, ProjectDocument &document)
{
    ObjectWindow *window = OpenObjectWindow(ctx, &list, &document);
    EXPECT_NE(window, nullptr);
    return window;
}

// Null when the window holds some other kind of view.
ui::CListFormView *ListView(ObjectWindow *window) { return qobject_cast<ui::CListFormView *>(window->widget()); }

void SelectAllRows(ui::CListFormView *view)
{
    view->reportList()->selectAll();
    // Lets events posted by the new selection run before the caller looks at the commands.
    QCoreApplication::processEvents();
}

// Sends a drag carrying file to widget, then the drop; whether the drag was
// accepted.
bool DropFile(QWidget *widget, const QString &file)
{
    // May live on the stack: the events only point to it, and sendEvent returns after the widget
    // has handled them.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(file)});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &enter);
    // Qt sends a drop only to a widget that accepted the drag, and the helper keeps to that.
    if (!enter.isAccepted()) return false;
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &drop);
    // True means that the drag was accepted, not that the file was of use: a text file dropped on
    // a picture view also ends here and then brings up a message.
    return true;
}

// Needs no application: the frame depends on the four arguments alone, which are the room, the
// place of the last window, the wanted size and the step.
TEST(WindowPlacement, CascadesFromTheLastAndStaysInsideTheArea)
{
    const QSize room(800, 600);
    struct Case {
        const char *name;
        // Empty when no window was placed before, which puts the new one in the corner.
        std::optional<QPoint> last;
        QSize wanted;
        QRect frame;
    };
    // Each axis steps by 24 and goes back to 0 by itself when the window would not fit. From (100,
    // 190) the step gives (124, 214); 214 + 400 is 614, past 600, so y becomes 0 while x stays
    // 124. From (590, 10) it gives x 614, and 614 + 200 is 814, past 800, so x becomes 0 and y is
    // 34. The size is cut to the room first: 300 by 900 becomes 300 by 600, which fits at no y but
    // 0.
    const Case cases[] = {
        {"first at the corner", std::nullopt, {200, 400}, {0, 0, 200, 400}},
        {"one step on", QPoint(0, 0), {200, 400}, {24, 24, 200, 400}},
        {"bottom reached: back to the top", QPoint(100, 190), {200, 400}, {124, 0, 200, 400}},
        {"right edge reached: back to the left", QPoint(590, 10), {200, 400}, {0, 34, 200, 400}},
        {"larger than the area: shrunk", QPoint(50, 50), {1000, 700}, {0, 0, 800, 600}},
        {"taller only", QPoint(10, 10), {300, 900}, {34, 0, 300, 600}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QRect frame = CascadeFrame(room, c.last, c.wanted, 24);
        EXPECT_EQ(frame, c.frame);
        EXPECT_TRUE(QRect(QPoint(0, 0), room).contains(frame));
    }
    // An area not shown yet places without fitting.
    EXPECT_EQ(CascadeFrame(QSize(), QPoint(0, 0), {200, 400}, 24), QRect(24, 24, 200, 400));
}

TEST_F(WindowsTest, NewWindowsCascadeWholeInsideTheArea)
{
    Application &app = Start();
    AppContext &ctx = app.Context();
    MainWindow &main = app.Window();
    ProjectWindow *project = app.NewProject();
    EXPECT_EQ(project->geometry(), QRect(0, 0, 200, 400)) << "the project window opens whole at the corner";
    EXPECT_TRUE(AreaRect(main).contains(project->geometry()));

    // The project window was placed first, so it heads the list and the first list window is
    // measured against it.
    QList<QMdiSubWindow *> opened{project};
    for (CFlashObj *list : {static_cast<CFlashObj *>(project->Document().Project().gears.get()),
                            static_cast<CFlashObj *>(project->Document().Project().artEntries.get()),
                            static_cast<CFlashObj *>(project->Document().Project().landTiles.get())})
        opened.append(OpenList(ctx, *list, project->Document()));
    for (int i = 1; i < opened.size(); ++i) {
        SCOPED_TRACE(i);
        const QRect frame = opened[i]->geometry();
        EXPECT_TRUE(AreaRect(main).contains(frame)) << frame.x() << "," << frame.y();
        // A step right and down from the one before, or back at an edge.
        const QPoint before = opened[i - 1]->pos();
        // The axes are checked apart because one may go back to 0 while the other steps on.
        EXPECT_TRUE(frame.x() == 0 || frame.x() > before.x());
        EXPECT_TRUE(frame.y() == 0 || frame.y() > before.y());
        // Rules out a window that went back on both axes and landed exactly on the one before it.
        EXPECT_NE(frame.topLeft(), before);
    }

    // In a small main window a big window is shrunk to fit.
    main.resize(500, 400);
    // The area takes its new size when the layout has run. AreaRect reads that size, so the events
    // have to be handled before the next window opens.
    QCoreApplication::processEvents();
    ObjectWindow *small = OpenList(ctx, *project->Document().Project().gears, project->Document());
    EXPECT_TRUE(AreaRect(main).contains(small->geometry()));
    EXPECT_LE(small->width(), AreaRect(main).width());

    // "Cascade" lays every window out again the same way.
    ASSERT_TRUE(Enabled(ctx, cmd::kCascade));
    ctx.Run(QString::fromLatin1(cmd::kCascade));
    // In creation order the project window comes first, whichever window is active, and so it is
    // the one expected in the corner.
    const QList<QMdiSubWindow *> all = main.MdiArea()->subWindowList(QMdiArea::CreationOrder);
    EXPECT_EQ(all.front()->pos(), QPoint(0, 0));
    for (QMdiSubWindow *window : all) EXPECT_TRUE(AreaRect(main).contains(window->geometry()));
}

TEST_F(WindowsTest, WindowsMenuListsEveryWindowAndActivatesTheChosen)
{
    Application &app = Start();
    AppContext &ctx = app.Context();
    MainWindow &main = app.Window();
    for (const char *id : {cmd::kCascade, cmd::kTile, cmd::kCloseAll}) EXPECT_FALSE(Enabled(ctx, id)) << id;
    // The menu is not opened on screen here, so it is filled by hand. It shows the windows as they
    // were at the last fill, hence a new call after each change.
    main.FillWindowsMenu();
    std::vector<std::string> lines;
    AppendMenuLines(main.WindowsMenu(), "", lines);
    // With no windows the separator is left out as well.
    EXPECT_EQ(lines, (std::vector<std::string>{"&Cascade", "&Tile", "Close All"}));

    ProjectWindow *first = app.NewProject();
    ObjectWindow *gears = OpenList(ctx, *first->Document().Project().gears, first->Document());
    ProjectWindow *second = app.NewProject();
    // Does two things the menu must show: the first project gets the star of unsaved changes, and
    // its list of gears counts 1 item. It is also what makes "Close All" ask later.
    ASSERT_TRUE(first->Document().Apply(AddNewElement(*first->Document().Project().gears)).ok());
    for (const char *id : {cmd::kCascade, cmd::kTile, cmd::kCloseAll}) EXPECT_TRUE(Enabled(ctx, id)) << id;

    main.FillWindowsMenu();
    lines.clear();
    AppendMenuLines(main.WindowsMenu(), "", lines);
    const std::string firstTitle = first->Document().Title().toStdString();
    // Numbers follow the order of opening: the first project, its list, then the second project.
    EXPECT_EQ(lines, (std::vector<std::string>{"&Cascade", "&Tile", "Close All", "-", "&1 " + firstTitle + "*",
                                               "&2 Gears - 1 item", "&3 " + second->Document().Title().toStdString()}));
    // Looks the entry up by object name on each call, so it finds what the latest fill left in the
    // menu.
    auto entry = [&](int number) {
        return main.WindowsMenu()->findChild<QAction *>(QStringLiteral("Window %1").arg(number));
    };
    ASSERT_NE(entry(3), nullptr);
    // The second project was opened last and is therefore the active window.
    EXPECT_TRUE(entry(3)->isChecked());
    EXPECT_FALSE(entry(1)->isChecked());

    entry(2)->trigger();
    EXPECT_EQ(main.MdiArea()->activeSubWindow(), gears);
    main.FillWindowsMenu();
    EXPECT_TRUE(entry(2)->isChecked());
    EXPECT_FALSE(entry(3)->isChecked());

    // "Tile" keeps every window inside the area.
    ctx.Run(QString::fromLatin1(cmd::kTile));
    for (QMdiSubWindow *window : main.MdiArea()->subWindowList())
        EXPECT_TRUE(AreaRect(main).contains(window->geometry()));

    // "Close All" asks about the project with changes and stops at Cancel.
    answers.push_back(QMessageBox::Cancel);
    ctx.Run(QString::fromLatin1(cmd::kCloseAll));
    // One question, although two projects are open: the second has no changes. Cancel then keeps
    // both of them.
    EXPECT_EQ(messages, QStringList{QStringLiteral("Save changes to %1?").arg(first->Document().Title())});
    EXPECT_EQ(main.ProjectWindows().size(), 2);
    answers.push_back(QMessageBox::Discard);
    ctx.Run(QString::fromLatin1(cmd::kCloseAll));
    // Closed windows are deleted later, by an event that waits for an event loop. None is running
    // here, so the deletions are carried out by hand before the windows are counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(main.HasChildWindows());
    EXPECT_FALSE(Enabled(ctx, cmd::kCloseAll));
}

// Three runs follow one another. The first sets sizes and closes, the second must find them again,
// and the third starts from spoiled settings.
TEST_F(WindowsTest, SizesAndPlacesAreKeptBetweenRuns)
{
    {
        Application &app = Start();
        MainWindow &main = app.Window();
        main.setGeometry(30, 20, 700, 500);
        QCoreApplication::processEvents();
        main.resizeDocks({main.Originals()}, {310}, Qt::Horizontal);
        // Moves the bar to the left side. Removing a dock also hides it, so it has to be shown
        // again, and the width is set once more because the earlier call applied to the old
        // layout.
        main.removeDockWidget(main.Originals());
        main.addDockWidget(Qt::LeftDockWidgetArea, main.Originals());
        main.Originals()->show();
        main.resizeDocks({main.Originals()}, {310}, Qt::Horizontal);
        QCoreApplication::processEvents();
        ProjectWindow *project = app.NewProject();
        project->resize(260, 330);
        ObjectWindow *list = OpenList(app.Context(), *project->Document().Project().gears, project->Document());
        list->resize(360, 260);
        ObjectWindow *fixed =
            OpenObjectWindow(app.Context(), project->Document().Project().staticGenerator.get(), &project->Document());
        ASSERT_NE(fixed, nullptr);
        // The new project has no changes, so closing meets no question. The values read below must
        // have been stored by now.
        ASSERT_TRUE(main.close());
    }
    // The same organization and application names the program stores under; with others the values
    // would come back empty.
    QSettings settings(QStringLiteral("Brenholt"), QStringLiteral("Quarnel"));
    EXPECT_EQ(settings.value("Config/MainWindowWidth").toInt(), 700);
    EXPECT_EQ(settings.value("Config/OriginalsSide").toString(), "Left");
    // Project windows share one size.
    EXPECT_EQ(settings.value("Config/WindowProjectWidth").toInt(), 260);
    // The key holds the class of the view and not the list shown, so a size given to one list
    // window serves the next one too, here in another project.
    EXPECT_EQ(settings.value("Config/WindowCListFormViewHeight").toInt(), 260);

    Application &app = Start();
    MainWindow &main = app.Window();
    EXPECT_EQ(main.geometry(), QRect(30, 20, 700, 500));
    EXPECT_EQ(main.dockWidgetArea(main.Originals()), Qt::LeftDockWidgetArea);
    // The layout has the last word on a dock's width, so two pixels either way are allowed.
    EXPECT_NEAR(main.Originals()->width(), 310, 2);
    ProjectWindow *project = app.NewProject();
    EXPECT_EQ(project->size(), QSize(260, 330));
    ObjectWindow *list = OpenList(app.Context(), *project->Document().Project().gears, project->Document());
    EXPECT_EQ(list->size(), QSize(360, 260));

    // Values no screen could have are ignored.
    settings.setValue("Config/MainWindowWidth", -5);
    settings.setValue("Config/WindowProjectHeight", 0);
    // Writes the values out before the next start reads them.
    settings.sync();
    Application &again = Start();
    // Only the width was spoiled, yet the height is the default as well. One bad number discards
    // the pair.
    EXPECT_EQ(again.Window().size(), QSize(1024, 768));
    // The width of 260 was a fair value, but with a height of 0 beside it the default of 200 by
    // 400 is used.
    EXPECT_EQ(again.NewProject()->size(), QSize(200, 400));
}

TEST_F(WindowsTest, DroppedPicturesLoadAsLoadDoesAndProjectsOpen)
{
    Application &app = Start();
    AppContext &ctx = app.Context();
    // Writes an empty project to disk, so that there is a file to drop. Its document is gone again
    // before the drop.
    ASSERT_TRUE(ProjectDocument::CreateNew()->SaveAs(Temp("dropped.qnl")));
    ASSERT_TRUE(DropFile(&app.Window(), TempQ("dropped.qnl")));
    ASSERT_EQ(app.Window().ProjectWindows().size(), 1);
    ProjectDocument &document = app.Window().ProjectWindows().front()->Document();
    EXPECT_EQ(document.Title(), "dropped.qnl");

    ASSERT_TRUE(document.Apply(AddNewElement(*document.Project().landTiles)).ok());
    CFlashObj *tile = document.Project().landTiles->at(0);
    ObjectWindow *editor = OpenObjectWindow(ctx, tile, &document);
    ASSERT_NE(editor, nullptr);
    auto *view = editor->findChild<ui::CxImageCtrl *>("1083");
    ASSERT_NE(view, nullptr);
    // Makes sure that the size expected after the drop is not there already.
    EXPECT_NE(view->pictureRect().size(), QSize(30, 20));

    WriteBmp(Temp("tile.bmp"), DiagonalPicture(30, 20));
    ASSERT_TRUE(DropFile(view, TempQ("tile.bmp")));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(";").toStdString();
    EXPECT_EQ(view->pictureRect().size(), QSize(30, 20));
    // Both sides are made absolute, so that two spellings of the same folder compare equal.
    EXPECT_EQ(QDir(FolderToQString(ctx.LastFolders().images)).absolutePath(),
              QFileInfo(TempQ("tile.bmp")).absolutePath())
        << "the folder is remembered as Load remembers it";

    // The same message as "Load" gives; the picture stays.
    WriteFileText(Temp("tile.txt"), "not a picture");
    // The drag is accepted before the content has been judged. The message comes with the drop.
    ASSERT_TRUE(DropFile(view, TempQ("tile.txt")));
    EXPECT_EQ(messages, QStringList{"Unsupported Format!"});
    EXPECT_EQ(view->pictureRect().size(), QSize(30, 20));
}

TEST_F(WindowsTest, CopyAndPasteBetweenTwoProjectsWithUndoAndRedo)
{
    Application &app = Start();
    AppContext &ctx = app.Context();
    // The clipboard outlives a single test, and objects left on it would enable "Paste" too early.
    QApplication::clipboard()->clear();
    ProjectWindow *from = app.NewProject();
    ProjectDocument &source = from->Document();
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(source.Apply(AddNewElement(*source.Project().gears)).ok());
    // Tells the second gear from the first, and gives a word to look for in the text form.
    static_cast<CComplete *>(source.Project().gears->at(1))->name = "Cloak";
    ObjectWindow *gears = OpenList(ctx, *source.Project().gears, source);
    EXPECT_FALSE(Enabled(ctx, cmd::kCopy)) << "nothing chosen";
    EXPECT_FALSE(Enabled(ctx, cmd::kPaste)) << "nothing on the clipboard";
    SelectAllRows(ListView(gears));
    EXPECT_TRUE(ActionOf(ctx, cmd::kCopy)->isEnabled()) << "choosing enables Copy at once";
    EXPECT_TRUE(Enabled(ctx, cmd::kCut));
    // The standard key, pressed in the list itself.
    QApplication::setActiveWindow(&app.Window());
    // The key reaches the list, and the shortcut fires, only with the window active and the list
    // in focus.
    ListView(gears)->reportList()->setFocus();
    QTest::keyClick(ListView(gears)->reportList(), Qt::Key_C, Qt::ControlModifier);
    // The clipboard carries the objects under their own type and, beside them, a text other
    // programs can paste.
    const QMimeData *data = QApplication::clipboard()->mimeData();
    ASSERT_TRUE(data->hasFormat(kObjectsMimeType));
    EXPECT_TRUE(data->text().contains("Cloak")) << data->text().toStdString();

    ProjectWindow *into = app.NewProject();
    ProjectDocument &target = into->Document();
    ASSERT_TRUE(Enabled(ctx, cmd::kPaste));
    // The new project is the active window, so the paste goes there.
    ActionOf(ctx, cmd::kPaste)->trigger();
    EXPECT_TRUE(messages.isEmpty()) << messages.join(";").toStdString();
    CArrayFlashObj &pasted = *target.Project().gears;
    ASSERT_EQ(pasted.size(), 2);
    // Pasted gears are new objects, so pointers cannot match. Their stored bytes are compared
    // instead, which covers the content and not just the name.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(*StoreClipboardObjects(pasted, {pasted.at(i)}),
                  *StoreClipboardObjects(*source.Project().gears, {source.Project().gears->at(i)}));
    EXPECT_TRUE(target.IsModified());
    ASSERT_TRUE(target.Undo());
    EXPECT_TRUE(pasted.empty()) << "the paste is one step";
    ASSERT_TRUE(target.Redo());
    EXPECT_EQ(pasted.size(), 2);

    // Cut takes them from the source as one step.
    ctx.Window()->MdiArea()->setActiveSubWindow(gears);
    SelectAllRows(ListView(gears));
    ActionOf(ctx, cmd::kCut)->trigger();
    EXPECT_TRUE(source.Project().gears->empty());
    // The open window must follow the cut, not only the list behind it.
    EXPECT_EQ(ListView(gears)->rows().RowCount(), 0);
    ASSERT_TRUE(source.Undo());
    EXPECT_EQ(source.Project().gears->size(), 2);

    // Bytes another program put there under the type are checked.
    auto *bad = new QMimeData;
    // The length is given because the bytes contain zeros: read as a C string they would end after
    // 5 of the 7.
    bad->setData(QString::fromLatin1(kObjectsMimeType), QByteArray("QNLC\x01\x00\x00", 7));
    QApplication::clipboard()->setMimeData(bad);
    ctx.Window()->MdiArea()->setActiveSubWindow(into);
    ActionOf(ctx, cmd::kPaste)->trigger();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.front().startsWith("The clipboard does not hold Quarnel objects (offset "))
        << messages.front().toStdString();
    // The refused paste adds nothing to the two gears pasted before.
    EXPECT_EQ(pasted.size(), 2);
}

} // namespace
} // namespace quarnel::test
