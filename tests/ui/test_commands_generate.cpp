// The "Generate" menu from the window: the compile behind its progress
// window, the generated scripts and the hues file.
#include "client_folder.h"
#include "command_fixture.h"
#include "items/complete_gear.h"
#include "items/complete_lists.h"
#include "items/complete_multi.h"
#include "items/generators.h"
#include "job_steps.h"
#include "shell_helpers.h"
#include "synthetic_project.h"
#include "ui/shell/command_ids.h"
#include "ui/shell/job.h"
#include "ui/shell/progress_window.h"
#include "ui/shell/project_document.h"
#include "ui/shell/project_window.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

namespace quarnel::test {
namespace {

// parent_path drops the last part of the test data path, so the golden folder is a sibling of the
// data folder. This holds only while the macro's path has no trailing slash.
const std::filesystem::path kGolden =
    std::filesystem::path(QUARNEL_TEST_DATA_DIR).parent_path() / "golden" / "every_kind";

class GenerateCommandsTest : public CommandTest {
protected:
    // Points the configuration at the client folder, runs the import command and waits for its
    // workers, so the tables are loaded before a test goes on. It expects no message box so far in
    // the whole test, so call it before anything that shows one.
    void LoadEssentials(AppContext &ctx, const std::filesystem::path &client)
    {
        ctx.Config().originalFolder = client.string() + "/";
        ActionOf(ctx, cmd::kImportAllEssential)->trigger();
        WaitForJobs();
        ASSERT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
    }
};

TEST_F(GenerateCommandsTest, CompileFromTheWindowWritesWhatTheCommandLineWrites)
{
    Application &app = Start();
    AppContext &ctx = app.Context();
    ASSERT_NE(app.OpenProject(QString::fromStdString((kGolden / "project.qnl").string())), nullptr);
    EXPECT_FALSE(Enabled(ctx, cmd::kGenerateAll)); // originals missing
    LoadEssentials(ctx, kGolden / "client");
    ASSERT_TRUE(Enabled(ctx, cmd::kGenerateAll));

    ctx.LastFolders().compile = "/last/";
    // The answer must be queued before the trigger, because an empty queue makes the folder dialog
    // act as cancelled.
    folders = {TempQ("window") + "/"};
    // Steps are followed from the job's start, before its worker runs.
    test::StepRecorder recorder;
    const std::vector<int> &steps = recorder.steps;
    // The trigger returns while the compile is still under way. The checks up to WaitForJobs
    // depend on that: they look at the progress window and the disabled commands before the event
    // loop runs again.
    ActionOf(ctx, cmd::kGenerateAll)->trigger();
    EXPECT_EQ(folderStarts, QStringList({"/last/"}));
    auto *window = ctx.MainWindow()->findChild<CThreadProgressDlg *>();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->isModal());
    // Nothing may change the project or the originals meanwhile.
    for (const char *id : {cmd::kGenerateAll, cmd::kImportQnl, cmd::kVersionControl, cmd::kImportHues,
                           cmd::kImportAnimData, cmd::kTiledataReport})
        EXPECT_FALSE(Enabled(ctx, id)) << id;
    WaitForJobs();

    // The exact order matters, gaps and repeats included: 4 does not occur and 8 comes three times
    // for this project.
    EXPECT_EQ(steps,
              (std::vector<int>{0, 1, 2, 3, 5, 6, 7, 8, 8, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22}));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith("Files written in " + TempQ("window") + "/")) << messages[0].toStdString();
    EXPECT_EQ(ctx.LastFolders().compile, "/last/"); // not stored back
    EXPECT_TRUE(Enabled(ctx, cmd::kGenerateAll));

    // The same project and originals go through the command line program into a second folder,
    // which gives the reference for the window's files.
    QProcess cli;
    cli.start(QStringLiteral(QUARNEL_CLI_PATH),
              {"compile", QString::fromStdString((kGolden / "project.qnl").string()), "--originals",
               QString::fromStdString((kGolden / "client").string()), "--out", TempQ("cli")});
    ASSERT_TRUE(cli.waitForFinished(60000));
    // The streamed text is evaluated only when the assertion fails, so on success the error output
    // is still unread for the warnings check below.
    ASSERT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
    for (const char *name : {"Tiledata.mul", "Verdata.mul", "Verdata.scp", "RadarCol.Mul"}) {
        const auto fromWindow = ReadFileBytes(Temp("window") / name);
        // A missing file reads as empty, so without this check two missing files would compare as
        // equal.
        EXPECT_FALSE(fromWindow.empty()) << name;
        EXPECT_EQ(fromWindow, ReadFileBytes(Temp("cli") / name)) << name;
    }
    // The golden project has a tiledata item beyond the client's table,
    // animated gear of a creature body and gear without a layer: the
    // window's outcome shows the warnings the command line gives.
    const QStringList warnings =
        QString::fromUtf8(cli.readAllStandardError()).split('\n').filter(QRegularExpression("^warning: "));
    ASSERT_EQ(warnings.size(), 7);
    // The first warning must stand directly under the heading. Its nine-character prefix is cut
    // off, since the window shows the warnings without it. The size assertion above makes index 0
    // valid.
    EXPECT_TRUE(messages[0].contains("Warnings:\n" + warnings[0].mid(QStringLiteral("warning: ").size())))
        << messages[0].toStdString();
    for (const QString &warning : warnings)
        EXPECT_TRUE(messages[0].contains(warning.mid(QStringLiteral("warning: ").size()))) << messages[0].toStdString();
}

TEST_F(GenerateCommandsTest, TheLargeProjectCompilesWhileTheWindowKeepsRunning)
{
    // The compile benchmark's project (about 270 MB of entries) against a
    // full tiledata and radar table: the menu command returns at once and a
    // 5 ms timer keeps firing until the worker is done.
    Application &app = Start();
    ProjectWindow *window = app.NewProject();
    bench::FillSyntheticProject(window->Document().Project());
    std::filesystem::create_directories(Temp("client"));
    WriteFileBytes(Temp("client") / "TileData.mul", bench::FullTileData());
    WriteFileBytes(Temp("client") / "RadarCol.mul", bench::FullRadarCol());
    WriteFileBytes(Temp("client") / "Verdata.mul", std::vector<std::uint8_t>(4, 0));
    AppContext &ctx = app.Context();
    LoadEssentials(ctx, Temp("client"));

    int ticksDuringWork = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        // Counts only ticks that arrive while a worker is active, so idle time before or after the
        // compile cannot satisfy the check.
        if (Job::ActiveCount() > 0) ++ticksDuringWork;
    });
    timer.start(5);
    StepRecorder recorder;
    folders = {TempQ("out") + "/"};
    ActionOf(ctx, cmd::kGenerateAll)->trigger();
    // Still one active job right after the trigger: the command did not wait for the compile.
    EXPECT_EQ(Job::ActiveCount(), 1);
    WaitForJobs();
    // The ticks are delivered by the event loop inside WaitForJobs; a compile that blocked the
    // window's thread would hold them back. The low limit leaves room for a slow machine.
    EXPECT_GE(ticksDuringWork, 3);
    ASSERT_FALSE(recorder.steps.empty());
    // 22 is also the last step of the golden project's compile, so the run went through to its
    // end.
    EXPECT_EQ(recorder.steps.back(), 22);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith("Files written in " + TempQ("out") + "/")) << messages[0].toStdString();
    EXPECT_GT(std::filesystem::file_size(Temp("out") / "Verdata.mul"), 200'000'000u);
}

TEST_F(GenerateCommandsTest, CancelledFolderDialogCompilesNothing)
{
    Application &app = Start();
    app.NewProject();
    WriteEssentials(Temp("client"));
    LoadEssentials(app.Context(), Temp("client"));
    // No folder answer is queued, so the hook returns nothing, which stands for Cancel.
    ActionOf(app.Context(), cmd::kGenerateAll)->trigger();
    // One recorded start shows that the dialog did open, so the missing job comes from the cancel
    // and not from a disabled command.
    EXPECT_EQ(folderStarts.size(), 1);
    EXPECT_EQ(Job::ActiveCount(), 0);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(GenerateCommandsTest, ScriptsAndHuesAreWrittenWhereChosen)
{
    Application &app = Start();
    AppContext &ctx = app.Context();
    // Without an open project these commands are all disabled.
    for (const char *id : {cmd::kReplacementId, cmd::kRunUODeeds, cmd::kGenerateHue, cmd::kVersionControl})
        EXPECT_FALSE(Enabled(ctx, id)) << id;
    app.NewProject();
    CLibraryDoc &project = ctx.ActiveProject()->Project();
    project.gearAnims->AddNew();
    static_cast<CCompleteMulti *>(project.multis->AddNew())->name = "Tower";
    EXPECT_TRUE(Enabled(ctx, cmd::kReplacementId));
    EXPECT_TRUE(Enabled(ctx, cmd::kRunUODeeds));
    EXPECT_FALSE(Enabled(ctx, cmd::kGenerateHue)); // the hue generator is empty

    std::filesystem::create_directories(Temp("out"));
    // One answer for each of the two commands below, as each dialog takes one from the queue.
    folders = {TempQ("out") + "/", TempQ("out") + "/"};
    ActionOf(ctx, cmd::kReplacementId)->trigger();
    ActionOf(ctx, cmd::kRunUODeeds)->trigger();
    EXPECT_TRUE(std::filesystem::exists(Temp("out") / "CopieAtEndOf_body.def"));
    EXPECT_TRUE(std::filesystem::exists(Temp("out") / "MultiQN.cs"));
    EXPECT_TRUE(std::filesystem::exists(Temp("out") / "DeedQN.cs"));

    // Two groups of 8 hues make 1416 bytes: each group has a 4-byte header and 8 records of 88
    // bytes. The names carry bytes after their terminator, which the comparison below covers too.
    WriteHueTable(Temp("hues.mul"));
    ASSERT_TRUE(project.hueGenerator->ReadFile(Temp("hues.mul")));
    ASSERT_TRUE(Enabled(ctx, cmd::kGenerateHue));
    // The save dialog is expected to start at this folder with hues.mul appended, while the file
    // itself goes to the path the test answers with.
    ctx.Config().compileFolder = "/configured/";
    files = {TempQ("out/hues.mul")};
    ActionOf(ctx, cmd::kGenerateHue)->trigger();
    EXPECT_EQ(dialogs.back(), "Save As|/configured/hues.mul|Hue Files (Hue.mul) (Hue.mul hue.mul hues.mul)");
    // The source lies outside the out folder, so this compares the written file with an untouched
    // input.
    EXPECT_EQ(ReadFileBytes(Temp("out") / "hues.mul"), ReadFileBytes(Temp("hues.mul")));
    EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
}

// Reads a real hues file and saves it through the menu, expecting the same bytes. It covers
// content that the made-up table may lack, and is skipped where the fixture is absent.
TEST_F(GenerateCommandsTest, TheRealClientsHuesAreWrittenBackAsTheyWere)
{
    const auto path = FixturePath("real-client/hues.mul");
    if (!std::filesystem::exists(path)) GTEST_SKIP() << MissingFixture(path);
    Application &app = Start();
    AppContext &ctx = app.Context();
    app.NewProject();
    CLibraryDoc &project = ctx.ActiveProject()->Project();
    ASSERT_TRUE(project.hueGenerator->ReadFile(path));
    ASSERT_TRUE(Enabled(ctx, cmd::kGenerateHue));
    // The output goes to the temporary folder, so the fixture stays as it is and can serve as the
    // reference.
    files = {TempQ("hues.mul")};
    ActionOf(ctx, cmd::kGenerateHue)->trigger();
    EXPECT_EQ(ReadFileBytes(Temp("hues.mul")), ReadFileBytes(path));
    EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
}

} // namespace
} // namespace quarnel::test
