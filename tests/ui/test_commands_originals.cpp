// The "Original" menu from the window: load commands with their dialogs and
// enable rules, the essential commands from the configured folder, the
// tiledata report.
#include "client_folder.h"
#include "command_fixture.h"
#include "gamefiles/classic_package.h"
#include "gamefiles/original_art.h"
#include "gamefiles/original_artanim.h"
#include "gamefiles/original_radarcol.h"
#include "gamefiles/original_tiledata.h"
#include "shell_helpers.h"
#include "ui/shell/command_ids.h"
#include "ui/shell/job.h"
#include "ui/shell/main_window.h"
#include "ui/shell/originals_bar.h"
#include "ui/shell/tree_widget.h"

#include <QTest>
#include <QTimer>

namespace quarnel::test {
namespace {

using OriginalCommandsTest = CommandTest;

// Runs a command as the menu does and waits, with the event loop running,
// until its worker has ended. Returns whether the command returned to the
// event loop with its worker still counted (its end is delivered there), that
// is, whether the work ran on a worker rather than in the menu handler.
bool RunAndWait(AppContext &ctx, const char *id)
{
    ActionOf(ctx, id)->trigger();
    // The count has to be read before WaitForJobs(), because waiting runs the event loop until the
    // workers are done and would leave nothing to see. A command cancelled in its dialog starts no
    // work, so callers that expect a cancel ignore the result.
    const bool onWorker = Job::ActiveCount() > 0;
    CommandTest::WaitForJobs();
    return onWorker;
}

TEST_F(OriginalCommandsTest, ImportAllEssentialFollowsTheEnableRules)
{
    AppContext &ctx = Start().Context();
    // Client folders copied from elsewhere often carry other cases.
    WriteEssentials(Temp("client"), {"tiledata.mul", "RADARCOL.MUL", "verdata.MUL"});
    ctx.Config().originalFolder = Temp("client").string() + "/";

    // With nothing loaded, the import commands are on offer. The report is enabled as well,
    // although it has no table to work on yet. Extracting verdata is the exception, since it needs
    // a loaded verdata, and it turns on at the end of this test.
    for (const char *id : {cmd::kEssentialEmptyVerdata, cmd::kImportAllEssential, cmd::kImportVerdata,
                           cmd::kImportTiledata, cmd::kImportRadarCol, cmd::kImportAnimData, cmd::kTiledataReport})
        EXPECT_TRUE(Enabled(ctx, id)) << id;
    EXPECT_FALSE(Enabled(ctx, cmd::kExtractVerdata));
    // No tiledata yet: the report asks nothing and writes nothing.
    ActionOf(ctx, cmd::kTiledataReport)->trigger();
    EXPECT_TRUE(dialogs.isEmpty());

    RunAndWait(ctx, cmd::kImportAllEssential);
    // No message means that all three files were found although their names differ in case from
    // the usual TileData.mul and RadarCol.mul, which matters on a file system that tells cases
    // apart.
    EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
    EXPECT_TRUE(dialogs.isEmpty());
    // A kind that is loaded can't be loaded again, so its import command goes off, and so do both
    // commands that cover the essential files as a group.
    for (const char *id : {cmd::kEssentialEmptyVerdata, cmd::kImportAllEssential, cmd::kImportVerdata,
                           cmd::kImportTiledata, cmd::kImportRadarCol})
        EXPECT_FALSE(Enabled(ctx, id)) << id;
    EXPECT_TRUE(Enabled(ctx, cmd::kExtractVerdata));
    // AnimData is not one of the essential files, so its own import stays available after the
    // group load.
    EXPECT_TRUE(Enabled(ctx, cmd::kImportAnimData));
    EXPECT_TRUE(Enabled(ctx, cmd::kImportHues));
}

TEST_F(OriginalCommandsTest, FailedEssentialLoadKeepsWhatLoadedBeforeAndSaysWhy)
{
    AppContext &ctx = Start().Context();
    WriteEssentials(Temp("client"));
    // Only the middle file of the load order is taken away. TileData is read before it and Verdata
    // after it, so the checks below can tell "kept", "failed" and "not reached" apart.
    std::filesystem::remove(Temp("client") / "RadarCol.mul");
    ctx.Config().originalFolder = Temp("client").string() + "/";

    RunAndWait(ctx, cmd::kImportAllEssential);
    // One message for the whole command: the load stops at the first file that fails and does not
    // go on to report others.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains("RadarCol.mul")) << messages[0].toStdString();
    EXPECT_TRUE(ctx.Originals().IsLoaded(OriginalKind::TileData));
    EXPECT_FALSE(ctx.Originals().IsLoaded(OriginalKind::RadarCol));
    // Verdata's file is in the folder, yet it is not loaded, because the failure of RadarCol ended
    // the run before its turn.
    EXPECT_FALSE(ctx.Originals().IsLoaded(OriginalKind::Verdata));
    // One loaded essential file is enough to switch the group command off. The remaining files
    // then have to come in through their own commands, which is why importing RadarCol must still
    // be enabled.
    EXPECT_FALSE(Enabled(ctx, cmd::kImportAllEssential));
    EXPECT_TRUE(Enabled(ctx, cmd::kImportRadarCol));
}

TEST_F(OriginalCommandsTest, ArtAsksForDataThenIndexFromTheLastUsedFolder)
{
    AppContext &ctx = Start().Context();
    WriteArt(Temp("client"), 60000, 4);
    ctx.LastFolders().originals = "/start/";
    const QString client = TempQ("client");

    // Cancelling the index dialog loads nothing but remembers the folder.
    files = {client + "/Art.mul"};
    RunAndWait(ctx, cmd::kImportArt);
    // Only one answer was queued for two dialogs, so the second one counts as cancelled. Each
    // recorded entry has the form kind|start path|filter.
    ASSERT_EQ(dialogs.size(), 2);
    EXPECT_EQ(dialogs[0], "Open|/start/Art.mul|Art Files (Art.mul artLegacyMUL.uop) (*.mul *.uop)");
    // The index dialog already starts in the folder of the data file just chosen, not in /start/,
    // so the folder is taken over between the two dialogs.
    EXPECT_EQ(dialogs[1], "Open|" + client + "/ArtIdx.mul|Art Index mul (*.mul)");
    EXPECT_FALSE(ctx.Originals().IsLoaded(OriginalKind::Art));

    // A 60,000-entry index loads on a worker while the event loop runs.
    files = {client + "/Art.mul", client + "/ArtIdx.mul"};
    // True means the worker was still counted when the command returned, so the menu handler did
    // not do the reading itself.
    EXPECT_TRUE(RunAndWait(ctx, cmd::kImportArt));
    ASSERT_TRUE(ctx.Originals().IsLoaded(OriginalKind::Art));
    EXPECT_EQ(ctx.Originals().art->EntryCount(), 60000);
    EXPECT_FALSE(Enabled(ctx, cmd::kImportArt));
    EXPECT_TRUE(Enabled(ctx, cmd::kExtractArt));
    // The remembered folder ends with a slash; the dialogs above put the suggested file name
    // directly behind it.
    EXPECT_EQ(ctx.LastFolders().originals, client.toStdString() + "/");
}

TEST_F(OriginalCommandsTest, AContainerChosenAsTheArtFileLoadsWithoutAnIndex)
{
    Application &app = Start();
    AppContext &ctx = app.Context();
    WriteArt(Temp("pair"), 30, 4);
    // The container is made from a classic pair of 30 entries, so the same number can be expected
    // when it is read back below.
    auto entries =
        PackageEntriesFromClassicPair(PackagedKind::Art, Temp("pair") / "ArtIdx.mul", Temp("pair") / "Art.mul");
    ASSERT_TRUE(entries) << entries.error();
    std::filesystem::create_directories(Temp("client"));
    ASSERT_TRUE(WritePackageContainer(Temp("client") / "artLegacyMUL.uop", *entries));

    files = {TempQ("client/artLegacyMUL.uop")};
    RunAndWait(ctx, cmd::kImportArt);
    EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
    ASSERT_EQ(dialogs.size(), 1) << "no index is asked for";
    ASSERT_TRUE(ctx.Originals().IsLoaded(OriginalKind::Art));
    // The entry count alone would fit the classic pair too. This check shows that the art came
    // from the container.
    EXPECT_TRUE(ctx.Originals().art->FromContainer());
    EXPECT_EQ(ctx.Originals().art->EntryCount(), 30);
    // The tree names the file it read.
    const auto lines = TreeLines(app.Window().Originals()->Tree());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "artLegacyMUL.uop"), lines.end());
}

TEST_F(OriginalCommandsTest, TiledataKeepsTheLastFolderAndRadarColUpdatesIt)
{
    AppContext &ctx = Start().Context();
    WriteEssentials(Temp("client"));
    ctx.LastFolders().originals = "/start/";
    files = {TempQ("client/TileData.mul")};
    RunAndWait(ctx, cmd::kImportTiledata);
    EXPECT_TRUE(ctx.Originals().IsLoaded(OriginalKind::TileData));
    // The file came from the client folder, but loading tiledata leaves the remembered folder
    // alone. The RadarCol load below starts from the same value and does change it.
    EXPECT_EQ(ctx.LastFolders().originals, "/start/");
    EXPECT_EQ(dialogs.back(), "Open|/start/Tiledata.mul|Mul Files (*.mul)");

    files = {TempQ("client/RadarCol.mul")};
    RunAndWait(ctx, cmd::kImportRadarCol);
    EXPECT_TRUE(ctx.Originals().IsLoaded(OriginalKind::RadarCol));
    EXPECT_EQ(ctx.LastFolders().originals, TempQ("client").toStdString() + "/");

    // A file that is not a patch file: the reader's message, nothing loaded.
    test::WriteFileText(Temp("bad.mul"), "\xff\xff\xff\x7f");
    files = {TempQ("bad.mul")};
    RunAndWait(ctx, cmd::kImportVerdata);
    // The messages add up over the whole test, so a count of one also shows that the two loads
    // before this one were silent.
    EXPECT_EQ(messages.size(), 1);
    EXPECT_FALSE(ctx.Originals().IsLoaded(OriginalKind::Verdata));
}

// A table longer than any client's loads to that length; the window says how
// many bytes were ignored, once per file.
TEST_F(OriginalCommandsTest, ALongerTableLoadsWithAWarning)
{
    AppContext &ctx = Start().Context();
    WriteEssentials(Temp("client"));
    // This replaces the file WriteEssentials() made. The limit is 163840 bytes, so 3 more give the
    // 163843 that the message must name.
    WriteFileBytes(Temp("client") / "RadarCol.mul", std::vector<std::uint8_t>(COriginalRadarCol::kMaxBytes + 3, 0));
    // A different surplus, 7 instead of 3, keeps the two warnings distinguishable.
    WriteFileBytes(Temp("client") / "AnimData.mul", std::vector<std::uint8_t>(COriginalArtAnim::kMaxFileSize + 7, 0));

    files = {TempQ("client/RadarCol.mul")};
    RunAndWait(ctx, cmd::kImportRadarCol);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(TempQ("client/RadarCol.mul") + " is 163843 bytes")) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].endsWith("the 3 bytes after it were ignored.")) << messages[0].toStdString();
    ASSERT_TRUE(ctx.Originals().IsLoaded(OriginalKind::RadarCol));
    // The table is filled up to its limit and no further; the surplus bytes do not become colours.
    EXPECT_EQ(ctx.Originals().radarCol->colours.size(), COriginalRadarCol::kMaxWords);

    files = {TempQ("client/AnimData.mul")};
    RunAndWait(ctx, cmd::kImportAnimData);
    // The second load adds exactly one warning to the first, so the RadarCol warning is not
    // repeated.
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages[1].endsWith("the 7 bytes after it were ignored.")) << messages[1].toStdString();
    EXPECT_TRUE(ctx.Originals().IsLoaded(OriginalKind::AnimData));
}

TEST_F(OriginalCommandsTest, EssentialImportShowsTheWarningsOfItsFiles)
{
    AppContext &ctx = Start().Context();
    WriteEssentials(Temp("client"));
    WriteFileBytes(Temp("client") / "RadarCol.mul", std::vector<std::uint8_t>(COriginalRadarCol::kMaxBytes + 3, 0));
    ctx.Config().originalFolder = Temp("client").string() + "/";
    RunAndWait(ctx, cmd::kImportAllEssential);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].endsWith("the 3 bytes after it were ignored.")) << messages[0].toStdString();
    // A warning does not end the group load as a missing file does: Verdata, which comes after the
    // overlong RadarCol, is still read.
    EXPECT_TRUE(ctx.Originals().IsLoaded(OriginalKind::Verdata));
}

TEST_F(OriginalCommandsTest, TiledataReportWritesTheChosenFileAndClearsLightOnWindows)
{
    AppContext &ctx = Start().Context();
    WriteEssentials(Temp("client"));
    // Item 14: "Window" and "Light Source" both set.
    auto bytes = ReadFileBytes(Temp("client") / "TileData.mul");
    // Byte offset of the flags of item 14: 428032 bytes come before the items, 4 more before the
    // first record, and 14 records of 37 bytes each are skipped. That makes 428032 + 4 + 518 =
    // 428554.
    const std::size_t flags = 428032 + 4 + 14 * 37;
    // The flags are stored with the lowest byte first, so 0x10 in byte 1 is 0x00001000 and 0x80 in
    // byte 2 is 0x00800000. Together they form the mask 0x00801000 used in the last check.
    bytes[flags + 1] = 0x10;
    bytes[flags + 2] = 0x80;
    WriteFileBytes(Temp("client") / "TileData.mul", bytes);
    ctx.Config().originalFolder = Temp("client").string() + "/";
    RunAndWait(ctx, cmd::kImportAllEssential);

    ctx.LastFolders().compile = "/out/";
    // The answer has no extension, and the report must end up in Report.txt all the same.
    files = {TempQ("reports/Report")};
    std::filesystem::create_directories(Temp("reports"));
    // There is no wait after this trigger, so the checks below rely on the report being written
    // before the menu handler returns.
    ActionOf(ctx, cmd::kTiledataReport)->trigger();
    EXPECT_EQ(dialogs.back(), "Save As|/out/Report.txt|Text Files (*.txt)");
    EXPECT_TRUE(std::filesystem::exists(Temp("reports") / "Report.txt"));
    EXPECT_EQ(ctx.LastFolders().compile, TempQ("reports").toStdString() + "/");
    // The report also alters the table in memory: of the two bits set above, "Window" stays and
    // "Light Source" is gone.
    EXPECT_EQ(ctx.Originals().tileData->GetSection(14)->Tile(14)->flags & 0x00801000u, 0x00001000u);
}

// A newer client's table (64-bit flags, 65536 items) loads as any other and
// takes the Tiledata Report.
TEST_F(OriginalCommandsTest, TiledataOfANewerClientLoadsAndTakesTheReport)
{
    const auto fixture = FixturePath("real-client-hs/tiledata.mul");
    // The real table is optional. Without it the test is skipped before the application is even
    // started.
    if (!std::filesystem::exists(fixture)) GTEST_SKIP() << test::MissingFixture(fixture);
    AppContext &ctx = Start().Context();
    std::filesystem::create_directories(Temp("client"));
    // The link gives the table a place in the test's own folder, so the fixture's folder is never
    // the one chosen in the dialog.
    std::filesystem::create_symlink(fixture, Temp("client") / "tiledata.mul");
    files = {TempQ("client/tiledata.mul")};
    RunAndWait(ctx, cmd::kImportTiledata);
    ASSERT_TRUE(ctx.Originals().IsLoaded(OriginalKind::TileData));
    EXPECT_EQ(ctx.Originals().tileData->format, TileDataFormat::Wide);
    EXPECT_EQ(ctx.Originals().tileData->ItemCount(), 65536);

    files = {TempQ("Report")};
    ActionOf(ctx, cmd::kTiledataReport)->trigger();
    EXPECT_TRUE(std::filesystem::exists(Temp("Report.txt")));
    // This value contains 0x00001000 but not 0x00800000, the same state in which the report left
    // the classic item 14.
    EXPECT_EQ(ctx.Originals().tileData->GetSection(14)->Tile(14)->flags, 0x00005050u);
}

} // namespace
} // namespace quarnel::test
