// The "Extract (Tests)" commands: the questions, the folder, the worker with
// its progress window and "Cancel", the closing summary.
#include "base/text.h"
#include "client_folder.h"
#include "command_fixture.h"
#include "imaging/image_file.h"
#include "shell_helpers.h"
#include "ui/shell/command_ids.h"
#include "ui/shell/job.h"
#include "ui/shell/progress_window.h"

#include <QApplication>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace quarnel::test {
namespace {

class ExtractCommandsTest : public CommandTest {
protected:
    // Loads an art original of count pictures through the menu.
    AppContext &StartWithArt(int count, int size = 44, bool copies = false)
    {
        AppContext &ctx = Start().Context();
        WriteArt(Temp("client"), count, size, copies);
        // The data file must come first and the index second, since the dialogs take their answers
        // from the front of the queue.
        files = {TempQ("client/Art.mul"), TempQ("client/ArtIdx.mul")};
        ActionOf(ctx, cmd::kImportArt)->trigger();
        // The load has to end before the check below. It must also show no message box, because
        // the tests count messages from zero.
        WaitForJobs();
        EXPECT_TRUE(ctx.Originals().IsLoaded(OriginalKind::Art));
        return ctx;
    }
};

TEST_F(ExtractCommandsTest, NoToTheArtQuestionShowsHeheheAndWritesNothing)
{
    AppContext &ctx = StartWithArt(3);
    // Only the question uses this answer. The second box finds the queue empty and gets Ok from
    // the fixture.
    answers = {QMessageBox::No};
    ActionOf(ctx, cmd::kExtractArt)->trigger();
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[0], "This will create something like 16000 images files on your computer taking 250MB on "
                           "hard drive.\n\nContinue?");
    EXPECT_EQ(messages[1], "Hehehe");
    EXPECT_TRUE(folderStarts.isEmpty());
    EXPECT_EQ(Job::ActiveCount(), 0);
}

TEST_F(ExtractCommandsTest, ArtExtractionWritesEveryEntryAndSumsUp)
{
    AppContext &ctx = StartWithArt(5);
    ctx.LastFolders().compile = "/last/compile/";
    answers = {QMessageBox::Yes};
    // The test does not create this folder, yet expects the files in its Art subfolder.
    folders = {TempQ("out") + "/"};
    ActionOf(ctx, cmd::kExtractArt)->trigger();
    EXPECT_EQ(folderStarts, QStringList({"/last/compile/"}));
    // The event loop has not run since the trigger and a job's end is delivered there, so the job
    // still counts as active however fast its worker was.
    EXPECT_FALSE(Enabled(ctx, cmd::kExtractArt)); // while the worker runs
    WaitForJobs();
    // The names are the entry numbers with six digits, here 000000.png to 000004.png.
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(std::filesystem::exists(Temp("out") / "Art" / Format("%06d.png", i))) << i;
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages[1].startsWith("Extraction done.")) << messages[1].toStdString();
    EXPECT_TRUE(messages[1].contains("5 files written")) << messages[1].toStdString();
    EXPECT_TRUE(Enabled(ctx, cmd::kExtractArt));
}

TEST_F(ExtractCommandsTest, CancelStopsTheExtractionAndLeavesOnlyWholeFiles)
{
    // Many small pictures keep the worker busy long enough for the click on Cancel to land in the
    // middle of its work.
    constexpr int kCount = 20000;
    AppContext &ctx = StartWithArt(kCount, 8, true);
    answers = {QMessageBox::Yes};
    folders = {TempQ("out") + "/"};

    // The timer can fire only while the event loop runs, so a handler that blocked until the end
    // would leave this at zero.
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(1);
    ActionOf(ctx, cmd::kExtractArt)->trigger();
    auto *window = ctx.MainWindow()->findChild<CThreadProgressDlg *>();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    auto *bar = window->findChild<QProgressBar *>("1123");
    // Lets some work get done before cancelling. The loop gives up after 2000 waits of 2 ms, about
    // 4 seconds, so a bar that stands still cannot hang the test.
    for (int i = 0; i < 2000 && bar->value() < 50; ++i) QTest::qWait(2);
    QTest::mouseClick(window->findChild<QPushButton *>("cancel"), Qt::LeftButton);
    WaitForJobs();
    EXPECT_GT(ticks, 0); // the event loop ran during the work

    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages[1].startsWith("Extraction cancelled.")) << messages[1].toStdString();
    int written = 0;
    // This form of directory_iterator throws if the folder does not exist, which also fails the
    // test.
    for (const auto &entry : std::filesystem::directory_iterator(Temp("out") / "Art")) {
        ++written;
        const std::string name = entry.path().filename().string();
        EXPECT_EQ(entry.path().extension(), ".png") << name; // no temporary file left behind
        EXPECT_TRUE(LoadImageFile(entry.path(), ImageFormat::Png).ok()) << name;
    }
    // Both bounds are needed: zero files would mean the cancel came before any work, kCount that
    // it came too late to stop anything.
    EXPECT_GT(written, 0);
    EXPECT_LT(written, kCount);
    EXPECT_TRUE(messages[1].contains(QString::number(written) + " files written")) << messages[1].toStdString();
}

TEST_F(ExtractCommandsTest, AnimationStartsInTheConfiguredCompileFolder)
{
    AppContext &ctx = Start().Context();
    EXPECT_FALSE(Enabled(ctx, cmd::kExtractAnimation));
    std::filesystem::create_directories(Temp("client"));
    WriteFileBytes(Temp("client") / "Anim.mul", {});
    // The data file is empty and the index is 36 bytes of 0xFF. That is enough to load and enable
    // the command; the test looks for the output folder, not for pictures.
    std::vector<std::uint8_t> index(12 * 3, 0xFF);
    WriteFileBytes(Temp("client") / "Anim.idx", index);
    files = {TempQ("client/Anim.mul"), TempQ("client/Anim.idx")};
    ActionOf(ctx, cmd::kImportAnimation)->trigger();
    WaitForJobs();
    ASSERT_TRUE(Enabled(ctx, cmd::kExtractAnimation));

    // The two folders differ so that the recorded start shows which one the dialog used.
    ctx.Config().compileFolder = "/configured/";
    ctx.LastFolders().compile = "/last/";
    std::filesystem::create_directories(Temp("out"));
    folders = {TempQ("out") + "/"};
    ActionOf(ctx, cmd::kExtractAnimation)->trigger();
    WaitForJobs();
    EXPECT_EQ(folderStarts, QStringList({"/configured/"}));
    EXPECT_TRUE(std::filesystem::is_directory(Temp("out") / "Anim")) << messages.join("|").toStdString();
}

} // namespace
} // namespace quarnel::test
