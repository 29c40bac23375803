// The main window: a clean start, the menu, the enable rules, the
// "Originals" bar.
#include "gamefiles/verdata_file.h"
#include "shell_fixture.h"
#include "shell_helpers.h"
#include "support/test_support.h"
#include "ui/shell/command_ids.h"
#include "ui/shell/main_window.h"
#include "ui/shell/originals_bar.h"
#include "ui/shell/project_window.h"
#include "ui/shell/tree_widget.h"

#include <QMdiArea>
#include <QMenuBar>

namespace quarnel::test {
namespace {

using MainWindowTest = ShellTest;

// Looks at the main window from outside: its title, the docked bar, the menu texts, and which
// commands are enabled and what they do when triggered. Commands are reached by their id through
// the application's context, and the same id serves to register a handler, to ask whether it may
// run and to run it. Whether a command is enabled depends on the state at that moment, such as an
// open project, a closed bar or a registered rule, so the tests ask again after each change.
TEST_F(MainWindowTest, CleanStartHasDefaultsNoProjectAndNothingLoaded)
{
    Application &app = Start();
    ASSERT_TRUE(started);
    const Config &config = app.Context().Config();
    EXPECT_EQ(config.projectFolder, "");
    EXPECT_EQ(config.compileFolder, "");
    EXPECT_EQ(config.originalFolder, "");
    EXPECT_EQ(config.imageFolder, "");
    EXPECT_TRUE(config.docFullTree);
    EXPECT_TRUE(config.listText);
    EXPECT_TRUE(config.listImage);
    EXPECT_TRUE(app.Window().ProjectWindows().isEmpty());
    EXPECT_EQ(app.Context().ActiveProject(), nullptr);
    // With no active project the title is the program's name alone; a project adds its own title
    // after a dash.
    EXPECT_EQ(app.Window().windowTitle(), "Quarnel");

    OriginalsBar *bar = app.Window().Originals();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->windowTitle(), "Originals");
    EXPECT_EQ(app.Window().dockWidgetArea(bar), Qt::RightDockWidgetArea);
    // All ten nodes are there before anything is loaded. The loading test at the end counts its
    // "(not loaded)" marks against these ten.
    EXPECT_EQ(
        TreeLines(bar->Tree()),
        (std::vector<std::string>{"Verdata.mul(not loaded)", "TileData.mul(not loaded)", "RadarCol.mul(not loaded)",
                                  "Original Hue(not loaded)", "Original Sound(not loaded)", "Original Anim(not loaded)",
                                  "Original Art(not loaded)", "Original GumpArt(not loaded)",
                                  "Original Multi(not loaded)", "Original AnimData(not loaded)"}));
    EXPECT_TRUE(messages.isEmpty());
}

// The texts are compared letter for letter and in order, so a change to a menu's wording,
// mnemonic, shortcut or position has to be made here too.
TEST_F(MainWindowTest, MenuShowsEveryCommandWithItsTextAndShortcut)
{
    Application &app = Start();
    std::vector<std::string> titles;
    std::vector<std::string> lines;
    for (QAction *top : app.Window().menuBar()->actions()) {
        titles.push_back(top->text().toStdString());
        // Every menu appends to the same list, so the expected lines run on from one menu to the
        // next. A shortcut follows a tab, "-" is a separator, and the entries of a submenu are
        // indented by two spaces.
        AppendMenuLines(top->menu(), "", lines);
    }
    EXPECT_EQ(titles,
              (std::vector<std::string>{"&File", "&Edit", "Import", "Original", "Generate", "Windows", "&Help"}));
    EXPECT_EQ(
        lines,
        (std::vector<std::string>{
            // File (no recent files yet)
            "&New\tCtrl+N", "&Open...\tCtrl+O", "&Save\tCtrl+S", "Save &As...", "-", "Configuration", "-", "-", "E&xit",
            // Edit
            "&Undo\tCtrl+Z", "&Redo\tCtrl+Y", "-", "Cu&t\tCtrl+X", "&Copy\tCtrl+C", "&Paste\tCtrl+V",
            // Import
            "Quarnel (*.qnl)", "UOPatch (*.uop)", "ModifyUO (*.muo)", "Verdata.mul",
            // Original
            "View files", "-", "Essencial but empty Verdata", "Import ALL Essencial", "-", "Import Verdata",
            "Import Tiledata", "Import RadarCol", "-", "Import Hues", "Import Animation", "Import Art", "Import Gump",
            "Import Multi", "Impot Sound", "Import AnimData", "-", "Extract (Tests) >", "  Extract Verdata",
            "  Extract Art", "  Extract Gump", "  Extract Animation",
            // Generate
            "Version Control", "All", "Remplacement ID", "-", "Verdata", "Tiledata", "RadarCol", "Script", "-", "Hue",
            "Static", "RunUO Deeds", "Tiledata Report",
            // Windows
            "&Cascade", "&Tile", "Close All",
            // Help
            "Brenholt web site", "Brenholt forum", "&About Quarnel..."}));
}

TEST_F(MainWindowTest, CommandsNobodyHandlesAndProjectCommandsAreDisabled)
{
    Application &app = Start();
    AppContext &ctx = app.Context();
    // At this point no project is open, so editing, generating and "Close All" have nothing to
    // work on.
    for (const char *id : {cmd::kUndo, cmd::kRedo, cmd::kCut, cmd::kCopy, cmd::kPaste, cmd::kImportUop, cmd::kImportMuo,
                           cmd::kImportVerdataMul, cmd::kGenerateVerdata, cmd::kGenerateTiledata,
                           cmd::kGenerateRadarCol, cmd::kGenerateScript, cmd::kGenerateStatic, cmd::kCloseAll})
        EXPECT_FALSE(Enabled(ctx, id)) << id;
    EXPECT_TRUE(Enabled(ctx, cmd::kNew));
    EXPECT_TRUE(Enabled(ctx, cmd::kOpen));
    EXPECT_FALSE(Enabled(ctx, cmd::kSave));
    EXPECT_FALSE(Enabled(ctx, cmd::kSaveAs));

    ActionOf(ctx, cmd::kNew)->trigger();
    EXPECT_TRUE(Enabled(ctx, cmd::kSave));
    EXPECT_TRUE(Enabled(ctx, cmd::kSaveAs));
    app.Window().ProjectWindows().front()->close();
    // Closing the window only posts its deletion, and no event loop runs here to deliver it;
    // without this line the window could still be listed below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(app.Window().ProjectWindows().isEmpty());
    EXPECT_FALSE(Enabled(ctx, cmd::kSave));
}

TEST_F(MainWindowTest, RegisteredCommandFollowsItsEnableRule)
{
    Application &app = Start();
    AppContext &ctx = app.Context();
    int runs = 0;
    bool allowed = false;
    // Both lambdas capture by reference, so setting allowed later changes the rule's answer
    // without registering again.
    ctx.RegisterCommand(
        cmd::kGenerateStatic, [&] { ++runs; }, [&] { return allowed; });
    EXPECT_FALSE(Enabled(ctx, cmd::kGenerateStatic));
    // Run() asks the rule itself: calling it directly does not get round a disabled command, and
    // runs stays 0.
    ctx.Run(cmd::kGenerateStatic);
    EXPECT_EQ(runs, 0);
    allowed = true;
    EXPECT_TRUE(Enabled(ctx, cmd::kGenerateStatic));
    ActionOf(ctx, cmd::kGenerateStatic)->trigger();
    // Exactly one run, from the trigger; the refused Run() was dropped and not kept for later.
    EXPECT_EQ(runs, 1);
}

TEST_F(MainWindowTest, ViewFilesShowsTheClosedBarWhereItWasDocked)
{
    Application &app = Start();
    AppContext &ctx = app.Context();
    OriginalsBar *bar = app.Window().Originals();
    EXPECT_FALSE(Enabled(ctx, cmd::kViewFiles));
    // Closing only hides the bar; the same object is used and shown again below.
    bar->close();
    // isHidden() reads the bar's own state, while isVisible() would also depend on whether the
    // main window is on screen.
    EXPECT_TRUE(bar->isHidden());
    EXPECT_TRUE(Enabled(ctx, cmd::kViewFiles));
    ActionOf(ctx, cmd::kViewFiles)->trigger();
    EXPECT_FALSE(bar->isHidden());
    EXPECT_EQ(app.Window().dockWidgetArea(bar), Qt::RightDockWidgetArea);
    // The command is enabled just while the bar is hidden, so showing the bar turns it off again.
    EXPECT_FALSE(Enabled(ctx, cmd::kViewFiles));
}

TEST_F(MainWindowTest, LoadingOriginalsRebuildsTheOriginalsTree)
{
    // These fixtures are real client files that may be absent, so the test is skipped then and
    // does not fail.
    for (const char *name : {"real-client/tiledata.mul", "real-client/radarcol.mul"})
        if (!std::filesystem::exists(FixturePath(name))) GTEST_SKIP() << MissingFixture(FixturePath(name));
    Application &app = Start();
    AppContext &ctx = app.Context();
    std::filesystem::path client = Temp("client");
    std::filesystem::create_directories(client);
    std::filesystem::copy_file(FixturePath("real-client/tiledata.mul"), client / "tiledata.mul");
    // Copied under a name in capitals, so the import has to find the file whatever the case of its
    // name, even where the file system tells cases apart.
    std::filesystem::copy_file(FixturePath("real-client/radarcol.mul"), client / "RADARCOL.MUL");
    // A Verdata file without entries is enough to count as loaded.
    ASSERT_TRUE(WriteVerdataFile(client / "Verdata.mul", {}));

    ASSERT_TRUE(ctx.Originals().ImportAllEssential(client));
    // The import works on the data; the tree is read only after this notice has gone out.
    ctx.NotifyOriginalsChanged();
    std::vector<std::string> lines = TreeLines(app.Window().Originals()->Tree());
    // At least ten, as the check leaves room for further lines below the loaded nodes.
    ASSERT_GE(lines.size(), 10u);
    // Three of the ten files were imported, Verdata, TileData and RadarCol, which leaves 10 - 3 =
    // 7 marks.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string &l) { return l.find("(not loaded)") != std::string::npos; }),
              7);
}

} // namespace
} // namespace quarnel::test
