// Projects in windows: New, Open, Save, Save As, the recent files, the trees
// and their update hints, object windows.
#include "items/complete_lists.h"
#include "project/library_doc.h"
#include "project/project_lock.h"
#include "shell_fixture.h"
#include "shell_helpers.h"
#include "support/test_support.h"
#include "ui/shell/command_ids.h"
#include "ui/shell/main_window.h"
#include "ui/shell/object_window.h"
#include "ui/shell/originals_bar.h"
#include "ui/shell/project_document.h"
#include "ui/shell/project_window.h"

#include <QLabel>
#include <QMdiArea>
#include <QMimeData>
#include <QUrl>

namespace quarnel::test {
namespace {

using ProjectsTest = ShellTest;

// Follows projects from New, Open, a recent entry or a drop through edits and saves to closing,
// and compares titles, tree lines, bytes on disk, locks and the recent list with what is expected.
// File names and button answers are queued in files and answers before the action that asks; what
// was asked is read afterwards from dialogs and messages. Changes made directly to a project's
// lists reach the trees through update hints sent by its document. Calling Start() again within a
// test acts as a restart that keeps the settings.
const std::vector<std::string> kNewFullTree = {
    "Library +",        "  Complete +",      "    Land Tile", "    Multi",   "    Gears",     "    Gears Anim",
    "    Critters Low", "    Critters High", "  Normal +",    "    Gumps",   "    Arts",      "    TileData",
    "    Animations",   "    Multis",        "    Sounds",    "    Unknown", "  Generator +", "    Static",
    "    Hue",          "    ArtAnim",       "Version 0"};

// In this mode the lists carry their element counts and some have other names than in the full
// tree; the generators have no count.
const std::vector<std::string> kNewCompactTree = {
    "Library +",         "  Complete +",        "    Land Tile (0)",    "    Multi (0)", "    Gear (0)",
    "    Gear Anim (0)", "    Critter Low (0)", "    Critter High (0)", "  Normal +",    "    Gump (0)",
    "    Art (0)",       "    TileData (0)",    "    Anim (0)",         "    Multi (0)", "    Sounds (0)",
    "    Unknown (0)",   "  Generator +",       "    Static",           "    Hue",       "    ArtAnim",
    "Version 0"};

// Has to be called before Start(), since the tests expect the program to come up in the mode
// stored here.
void WriteDocFullTree(int value)
{
    // The settings object is local, so its destructor writes the value out before the function
    // returns and the next start can read it.
    QSettings settings(QStringLiteral("Brenholt"), QStringLiteral("Quarnel"));
    settings.setValue("Config/DocFullTree", value);
}

TEST_F(ProjectsTest, NewProjectShowsItsTreeInBothModes)
{
    for (int full : {1, 0}) {
        WriteDocFullTree(full);
        // The second pass starts the program anew, which is why one project window is expected
        // each time and not two.
        Application &app = Start();
        ActionOf(app.Context(), cmd::kNew)->trigger();
        ASSERT_EQ(app.Window().ProjectWindows().size(), 1);
        ProjectWindow *window = app.Window().ProjectWindows().front();
        EXPECT_EQ(window->windowTitle(), "New[*]");
        EXPECT_EQ(window->size(), QSize(200, 400));
        EXPECT_EQ(app.Window().windowTitle(), "Quarnel - New[*]");
        EXPECT_EQ(TreeLines(window->Tree()), full ? kNewFullTree : kNewCompactTree) << "DocFullTree " << full;
    }
}

TEST_F(ProjectsTest, FullTreeAddsAndRemovesSingleNodesKeepingTheRest)
{
    Application &app = Start();
    ProjectWindow *window = app.NewProject();
    ProjectDocument &doc = window->Document();
    ProjectTreeView &tree = window->Tree();
    CLibraryDoc &project = doc.Project();
    // The collapsed node and the current item serve as markers: a tree rebuilt from scratch would
    // lose them, while adding a single node leaves them alone.
    FindNode(tree, "Normal")->setExpanded(false);
    tree.setCurrentItem(FindNode(tree, "Hue"));

    CFlashObj *first = project.landTiles->AddNew();
    // The element is already in the list when the hint goes out; the hint names both the list and
    // the new element, so the tree can find the parent node and add one child.
    UpdateHint added = UpdateHint::Added(project.landTiles.get(), first);
    doc.SendUpdate(nullptr, &added);
    QTreeWidgetItem *list = FindNode(tree, "Land Tile");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->childCount(), 1);
    EXPECT_EQ(TreeWidget::ObjectOf(list->child(0)), first);
    EXPECT_FALSE(FindNode(tree, "Normal")->isExpanded());
    EXPECT_EQ(tree.currentItem(), FindNode(tree, "Hue"));

    CFlashObj *second = project.landTiles->AddNew();
    // The temporary hint lives until the end of the full statement, so the raw pointer stays valid
    // throughout the call.
    doc.SendUpdate(nullptr, std::make_unique<UpdateHint>(UpdateHint::Added(project.landTiles.get(), second)).get());
    // list is still the node found earlier, which holds only because the tree did not replace its
    // nodes for the second hint.
    ASSERT_EQ(list->childCount(), 2);

    // Deleting two elements: one hint per element, before each is destroyed.
    for (CFlashObj *element : {first, second}) {
        // Built while the element exists but sent after it is deleted, so a receiver may use the
        // address to find the node but must not read through it.
        UpdateHint removed = UpdateHint::Removed(project.landTiles.get(), element);
        project.landTiles->RemoveAndDelete(element);
        doc.SendUpdate(nullptr, &removed);
    }
    std::vector<std::string> expected = kNewFullTree;
    // Entry 8 is "  Normal +". Collapsing drops just the " +", since TreeLines() also lists the
    // children of a collapsed node.
    expected[8] = "  Normal"; // collapsed above, and left so
    EXPECT_EQ(TreeLines(tree), expected);

    // A hint naming an object no node shows changes nothing.
    CArrayCompleteGear stray;
    // stray belongs to no project, so no node in the tree can stand for it.
    UpdateHint changed = UpdateHint::Changed(&stray);
    doc.SendUpdate(nullptr, &changed);
    EXPECT_FALSE(FindNode(tree, "Normal")->isExpanded());
}

TEST_F(ProjectsTest, CompactTreeRebuildsWithTheCounts)
{
    WriteDocFullTree(0);
    Application &app = Start();
    ProjectWindow *window = app.NewProject();
    CLibraryDoc &project = window->Document().Project();
    CFlashObj *gear = project.gears->AddNew();
    project.gears->AddNew();
    // The hint names one gear, yet the label must go from 0 to 2: the count is taken from the list
    // and not raised by one per hint.
    UpdateHint changed = UpdateHint::Changed(gear);
    window->Document().SendUpdate(nullptr, &changed);
    EXPECT_NE(FindNode(window->Tree(), "Gear (2)"), nullptr);
    // The old label has to be gone, or the new node was added beside it.
    EXPECT_EQ(FindNode(window->Tree(), "Gear (0)"), nullptr);
}

TEST_F(ProjectsTest, SaveAsThenReopenGivesTheSameBytes)
{
    Application &app = Start();
    ProjectWindow *window = app.NewProject();
    window->Document().Project().gears->AddNew();
    window->Document().Project().maxVersion = 3;

    files = {TempQ("first")}; // no extension: ".qnl" is added
    // A project without a file has nowhere to be saved, so plain Save ends up in the "Save As"
    // dialog.
    ActionOf(app.Context(), cmd::kSave)->trigger();
    ASSERT_EQ(dialogs.size(), 1);
    // The entry holds the dialog's title, the proposed name and the filter, separated by bars.
    EXPECT_EQ(dialogs[0], "Save As|New.qnl|QuarnelProject (*.qnl)");
    ASSERT_TRUE(std::filesystem::exists(Temp("first.qnl")));
    EXPECT_EQ(window->windowTitle(), "first.qnl[*]");

    ProjectWindow *reopened = app.OpenProject(TempQ("first.qnl"));
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->windowTitle(), "first.qnl[*]");
    files = {TempQ("second.qnl")};
    ActionOf(app.Context(), cmd::kSaveAs)->trigger();
    // Equal bytes mean that a file holds nothing that differs from save to save, such as its own
    // path or the time.
    EXPECT_EQ(ReadFileBytes(Temp("first.qnl")), ReadFileBytes(Temp("second.qnl")));

    // Save of a project with a file writes it without asking.
    dialogs.clear();
    ActionOf(app.Context(), cmd::kSave)->trigger();
    EXPECT_TRUE(dialogs.isEmpty());
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(ProjectsTest, UnreadableProjectShowsTheMessageAndOpensNothing)
{
    Application &app = Start();
    // Seven bytes that are no project: the file exists and can be opened, but its content is
    // refused.
    WriteFileBytes(Temp("broken.qnl"), {1, 2, 3, 4, 5, 6, 7});
    files = {TempQ("broken.qnl")};
    ActionOf(app.Context(), cmd::kOpen)->trigger();
    EXPECT_EQ(dialogs, QStringList{"Open||QuarnelProject (*.qnl)"});
    EXPECT_EQ(messages, QStringList{"Unexpected file format."});
    EXPECT_TRUE(app.Window().ProjectWindows().isEmpty());

    messages.clear();
    // The other kind of failure, no file at all. Here the message has to name the file, while the
    // one for bad content is a fixed text.
    EXPECT_EQ(app.OpenProject(TempQ("missing.qnl")), nullptr);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains("missing.qnl")) << messages[0].toStdString();
    EXPECT_TRUE(app.Window().ProjectWindows().isEmpty());
    // Neither failed attempt may leave an entry in the recent list.
    EXPECT_TRUE(app.Recent().Files().isEmpty());
}

TEST_F(ProjectsTest, AnOpenProjectIsLockedAndSaveAsksAfterAnotherProgramChangedIt)
{
    // The document is a temporary that is gone at the end of the statement, so it does not hold
    // the file when the program opens it below.
    ASSERT_TRUE(ProjectDocument::CreateNew()->SaveAs(Temp("p.qnl")));
    ASSERT_TRUE(ProjectDocument::CreateNew()->SaveAs(Temp("other.qnl")));
    Application &app = Start();
    ProjectWindow *window = app.OpenProject(TempQ("p.qnl"));
    ASSERT_NE(window, nullptr);
    // The extra gear makes the saved bytes differ from those of other.qnl, so the comparisons
    // below can tell whose file is on disk.
    window->Document().Project().gears->AddNew();

    // Another program (the command line) cannot take the project meanwhile,
    // and opening it again here brings the same window to the front.
    auto taken = ProjectLock::Acquire(Temp("p.qnl"));
    ASSERT_FALSE(taken.ok());
    EXPECT_NE(taken.error().find("the project is in use."), std::string::npos) << taken.error();
    EXPECT_EQ(app.OpenProject(TempQ("p.qnl")), window) << messages.join("|").toStdString();
    EXPECT_EQ(app.Window().ProjectWindows().size(), 1);

    // Unsaved Save: nothing to ask.
    ActionOf(app.Context(), cmd::kSave)->trigger();
    EXPECT_TRUE(messages.isEmpty());
    const auto saved = ReadFileBytes(Temp("p.qnl"));

    // Something replaced the file anyway (a copy from elsewhere): Save asks,
    // No keeps that file, Yes replaces it and the next Save asks no more.
    std::filesystem::copy_file(Temp("other.qnl"), Temp("copy.qnl"));
    // Renaming puts another file in place of p.qnl and does not write into the one the program
    // saved.
    std::filesystem::rename(Temp("copy.qnl"), Temp("p.qnl"));
    const auto theirs = ReadFileBytes(Temp("p.qnl"));
    answers = {QMessageBox::No};
    ActionOf(app.Context(), cmd::kSave)->trigger();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains("changed by another program")) << messages[0].toStdString();
    // After No the other file must still be there untouched.
    EXPECT_EQ(ReadFileBytes(Temp("p.qnl")), theirs);
    answers = {QMessageBox::Yes};
    ActionOf(app.Context(), cmd::kSave)->trigger();
    // The project has not changed since its first save, so Yes must bring back exactly those
    // bytes.
    EXPECT_EQ(ReadFileBytes(Temp("p.qnl")), saved);
    messages.clear();
    ActionOf(app.Context(), cmd::kSave)->trigger();
    EXPECT_TRUE(messages.isEmpty());

    // Save As moves the lock to the new file; closing lets it go.
    files = {TempQ("moved.qnl")};
    ActionOf(app.Context(), cmd::kSaveAs)->trigger();
    // The lock taken by this probe is a temporary and ends with the statement, so it doesn't
    // disturb the checks that follow.
    EXPECT_TRUE(ProjectLock::Acquire(Temp("p.qnl")).ok());
    EXPECT_FALSE(ProjectLock::Acquire(Temp("moved.qnl")).ok());
    window->close();
    // Runs the window's pending deletion, so the lock is tested after the window is really gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(ProjectLock::Acquire(Temp("moved.qnl")).ok());

    // A recent entry whose project is in use stays in the list.
    auto held = ProjectLock::Acquire(Temp("moved.qnl"));
    ASSERT_TRUE(held.ok());
    ASSERT_EQ(app.Recent().Files().front(), TempQ("moved.qnl"));
    ActionOf(app.Context(), "Recent File1")->trigger();
    EXPECT_TRUE(app.Window().ProjectWindows().isEmpty());
    // Opening failed because of the lock and not because the file is gone, so the entry keeps its
    // place.
    EXPECT_EQ(app.Recent().Files().front(), TempQ("moved.qnl"));
}

TEST_F(ProjectsTest, CommandLineFileThatCannotBeReadFailsStartUp)
{
    WriteFileBytes(Temp("damaged.qnl"), {0, 0, 0, 0, 9});
    Start(TempQ("damaged.qnl"));
    // A file named at start-up that can't be read makes the start itself fail, where the same
    // error from Open only shows a message.
    EXPECT_FALSE(started);
    EXPECT_EQ(messages, QStringList{"Unexpected file format."});

    messages.clear();
    Start(TempQ("absent.qnl"));
    EXPECT_FALSE(started);
    EXPECT_EQ(messages.size(), 1);
}

TEST_F(ProjectsTest, RecentFilesKeepTheLastFourNewestFirst)
{
    Application &app = Start();
    // Five projects for a list of four: p1 is the oldest and drops out.
    for (int i = 1; i <= 5; ++i) {
        ASSERT_TRUE(ProjectDocument::CreateNew()->SaveAs(Temp(QString("p%1.qnl").arg(i))));
        ASSERT_NE(app.OpenProject(TempQ(QString("p%1.qnl").arg(i))), nullptr);
    }
    EXPECT_EQ(app.Recent().Files(), (QStringList{TempQ("p5.qnl"), TempQ("p4.qnl"), TempQ("p3.qnl"), TempQ("p2.qnl")}));
    QAction *first = ActionOf(app.Context(), "Recent File1");
    EXPECT_TRUE(first->isVisible());
    // The text has the entry's number as its mnemonic and the file name without its folder.
    EXPECT_EQ(first->text(), "&1 p5.qnl");

    // The list survives a restart, and its entries open their files.
    Application &again = Start();
    EXPECT_EQ(again.Recent().Files().size(), 4);
    // Entries count from 1 with the newest first, so the fourth of p5, p4, p3, p2 is p2.
    ActionOf(again.Context(), "Recent File4")->trigger();
    ASSERT_EQ(again.Window().ProjectWindows().size(), 1);
    EXPECT_EQ(again.Window().ProjectWindows().front()->windowTitle(), "p2.qnl[*]");
    // Opening an entry moves it to the front.
    EXPECT_EQ(again.Recent().Files().front(), TempQ("p2.qnl"));
}

TEST_F(ProjectsTest, DroppedFilesOpenAsProjects)
{
    Application &app = Start();
    ASSERT_TRUE(ProjectDocument::CreateNew()->SaveAs(Temp("dropped.qnl")));
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(TempQ("dropped.qnl"))});
    // The drop goes to the target the drag entered.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // sendEvent() delivers at once, so the answer can be read in the next line and the events may
    // live on the stack.
    QCoreApplication::sendEvent(&app.Window(), &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&app.Window(), &drop);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(";").toStdString();
    ASSERT_EQ(app.Window().ProjectWindows().size(), 1);
    EXPECT_EQ(app.Window().ProjectWindows().front()->windowTitle(), "dropped.qnl[*]");
}

TEST_F(ProjectsTest, DoubleClickOpensObjectWindowsThatCloseWithTheirProject)
{
    Application &app = Start();
    AppContext &ctx = app.Context();
    int views = 0;
    // A plain label takes the place of the list view, and the counter shows how often a view was
    // asked for.
    ctx.RegisterView("CListFormView", [&](CFlashObj &, ProjectDocument *) {
        ++views;
        return new QLabel("list");
    });
    ProjectWindow *window = app.NewProject();
    QTreeWidgetItem *gears = FindNode(window->Tree(), "Gears");
    ASSERT_NE(gears, nullptr);
    emit window->Tree().itemDoubleClicked(gears, 0);
    // The same node a second time: this opens another window and does not bring the first to the
    // front, hence two views.
    emit window->Tree().itemDoubleClicked(gears, 0);
    EXPECT_EQ(views, 2);

    QList<ObjectWindow *> objects = app.Window().findChildren<ObjectWindow *>();
    ASSERT_EQ(objects.size(), 2);
    // Each window a step right and down from the one before.
    EXPECT_EQ(objects[0]->size(), QSize(470, 520));
    EXPECT_GT(objects[0]->x(), window->x());
    EXPECT_GT(objects[1]->pos().y(), objects[0]->pos().y());
    // The title carries the list's element count, 0 because the new project has no gears.
    EXPECT_EQ(objects[0]->windowTitle(), "Gears - 0 items");
    EXPECT_EQ(objects[0]->Project(), &window->Document());
    // The project stays the active one although object windows were opened after its own window.
    EXPECT_EQ(ctx.ActiveProject(), &window->Document());

    // "Library" (no view) opens nothing; a generator opens its own window.
    emit window->Tree().itemDoubleClicked(FindNode(window->Tree(), "Library"), 0);
    EXPECT_EQ(app.Window().findChildren<ObjectWindow *>().size(), 2);
    emit window->Tree().itemDoubleClicked(FindNode(window->Tree(), "Static"), 0);
    objects = app.Window().findChildren<ObjectWindow *>();
    ASSERT_EQ(objects.size(), 3);
    EXPECT_EQ(objects[2]->windowTitle(), "Static Generator");

    // A window opened without a project stays when the project closes.
    CArrayCompleteGear loose;
    ObjectWindow *free = OpenObjectWindow(ctx, &loose, nullptr);
    ASSERT_NE(free, nullptr);
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The three windows opened from the project's tree went with it; only the one opened with a
    // null project is left.
    EXPECT_EQ(app.Window().findChildren<ObjectWindow *>(), QList<ObjectWindow *>{free});
    // No project closes this window, so the test deletes it, and does so before the list it shows
    // goes out of scope.
    delete free;
}

} // namespace
} // namespace quarnel::test
