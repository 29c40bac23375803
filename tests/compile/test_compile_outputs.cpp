// How the compile puts its outputs in place: links among them followed, the
// set replaced together (a stopped run's set finished first), the spelling of
// names already in the folder, and a patch file too large refused at once.

#include "compile/compile.h"

#include "base/output_journal.h"
#include "blocks/block.h"
#include "gamefiles/original_files.h"
#include "gamefiles/original_radarcol.h"
#include "gamefiles/original_tiledata.h"
#include "gamefiles/original_verdata.h"
#include "gamefiles/verdata.h"
#include "gamefiles/verdata_lists.h"
#include "items/complete_landtile.h"
#include "items/complete_lists.h"
#include "project/classes.h"
#include "project/project_file.h"
#include "support/test_support.h"
#include "ui/client_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace quarnel {
namespace {

namespace fs = std::filesystem;

// The order matters to the tests below: LeaveStoppedRun writes its journal in it, and the note
// about a finished set is expected to name the remaining files in it.
const std::vector<std::string> kOutputs = {kCompileTileData, kCompileVerdata, kCompileScript, kCompileRadarCol};

// Compiles one small project over a made-up client folder. The run into an empty folder during
// set-up gives the reference bytes, and each test then prepares its own target folder and compares
// against them.
class CompileOutputsTest : public ::testing::Test {
protected:
    // A failed assertion here keeps the test body from running, so no test compares against an
    // incomplete reference.
    void SetUp() override
    {
        // Comes before the project is made, since AddNew has to create objects of registered
        // classes.
        RegisterAllClasses();
        test::WriteEssentials(client.Path());
        project = NewProject();
        auto *tile = static_cast<CCompleteLandTile *>(project->landTiles->AddNew());
        tile->itemId = 3;
        tile->radarColor = 0x1234;
        // These 30 bytes become one entry of the patch file. The test for a file too large counts
        // them in its exact total, so another length here changes the number expected there.
        tile->art->SetData(Bytes(30, 7));
        // What the outputs hold when nothing is in the way.
        auto made = Run(expected.Path());
        ASSERT_TRUE(made) << made.error();
    }
    // Fresh originals each time: a compile changes the loaded ones.
    Result<CompileSummary> Run(const fs::path &folder, std::vector<int> *steps = nullptr)
    {
        COriginalFiles fresh;
        EXPECT_TRUE(fresh.ImportAllEssential(client.Path()));
        return Compile(
            *project, *fresh.verdata, *fresh.tileData, *fresh.radarCol, folder,
            [steps](int step) {
                // Records how far a compile got, which tells a refusal before the run (no steps at
                // all) from one part way through. Tests that don't care pass no vector.
                if (steps) steps->push_back(step);
            },
            CompileOptions{client.Path()});
    }
    // Takes the place to look and the output's usual name apart, because the new bytes may sit
    // under another spelling or in the file a link points to.
    void ExpectNew(const fs::path &file, const std::string &output)
    {
        EXPECT_EQ(test::ReadFileBytes(file), test::ReadFileBytes(expected / output)) << file;
    }
    void WriteOld(const fs::path &folder)
    {
        // Each file gets a text of its own, so a file left alone can be told from one replaced and
        // also from one that received another output's bytes.
        for (const std::string &name : kOutputs) test::WriteFileText(folder / name, "old " + name);
    }

    test::TempDir client;
    test::TempDir expected;
    test::TempDir out;
    std::unique_ptr<CLibraryDoc> project;
};

TEST_F(CompileOutputsTest, OutputsThatAreLinksReplaceTheFilesTheyNameAndStay)
{
#ifdef _WIN32
    // GTEST_SKIP returns from the test, so on Windows the rest of the body is compiled but does
    // not run.
    GTEST_SKIP() << "symbolic links need an administrator or developer mode on Windows, and Wine makes none";
#endif
    test::TempDir other;
    test::WriteFileText(other / "verdata.mul", "the client's old patch file");
    test::WriteFileText(out / "tiledata-real.mul", "old table");
    fs::create_symlink(other / "verdata.mul", out / kCompileVerdata); // another folder
    // A relative target is resolved from the folder that holds the link, not from the current
    // directory of the process. The compile has to follow it the same way.
    fs::create_symlink("tiledata-real.mul", out / kCompileTileData);  // the same folder
    // Nothing exists at the target yet, so an existence check that follows the link says no. The
    // compile must still take it for a link and create the file it names.
    fs::create_symlink(other / "new.scp", out / kCompileScript);      // dangling, another folder
    fs::create_symlink("radarcol-new.mul", out / kCompileRadarCol);   // dangling, the same folder
    auto summary = Run(out.Path());
    ASSERT_TRUE(summary) << summary.error();
    // Looks at the entry itself without following it. Moving a finished file over the link would
    // leave the right bytes under the right name and still fail here.
    for (const std::string &name : kOutputs) EXPECT_TRUE(fs::is_symlink(out / name)) << name;
    ExpectNew(other / "verdata.mul", kCompileVerdata);
    ExpectNew(out / "tiledata-real.mul", kCompileTileData);
    ExpectNew(other / "new.scp", kCompileScript);
    ExpectNew(out / "radarcol-new.mul", kCompileRadarCol);
    // The exact set also shows that no temporary file stays behind in the folder the links lead
    // to.
    EXPECT_EQ(test::NamesIn(other.Path()), (std::set<std::string>{"verdata.mul", "new.scp"}));
    EXPECT_EQ(test::NamesIn(out.Path()),
              (std::set<std::string>{kCompileTileData, kCompileVerdata, kCompileScript, kCompileRadarCol,
                                     "tiledata-real.mul", "radarcol-new.mul"}));
    // The targets are spelled unlike the outputs, but the links in the folder have the usual
    // spelling, and that is what counts as a kept name.
    EXPECT_TRUE(summary->keptNames.empty());
}

TEST_F(CompileOutputsTest, ALinkLoopAmongTheOutputsIsAnErrorNamingItAndNothingIsReplaced)
{
#ifdef _WIN32
    GTEST_SKIP() << "symbolic links need an administrator or developer mode on Windows, and Wine makes none";
#endif
    // Puts the loop at each of the four outputs in turn. Were links resolved only as each file is
    // moved, a loop at a later output would be found after earlier files had been replaced.
    for (const std::string &name : kOutputs) {
        test::TempDir folder;
        WriteOld(folder.Path());
        fs::remove(folder / name);
        fs::create_symlink("loop-b", folder / name);
        // The output points to loop-b and loop-b points back to it, so following the links never
        // reaches a file.
        fs::create_symlink(name, folder / "loop-b");
        auto summary = Run(folder.Path());
        ASSERT_FALSE(summary) << name;
        EXPECT_NE(summary.error().find((folder / name).string()), std::string::npos) << summary.error();
        for (const std::string &other : kOutputs) {
            // The output in the loop cannot be opened, so there is no old text of it to compare.
            if (other == name) continue;
            EXPECT_EQ(test::ReadFileText(folder / other), "old " + other);
        }
        // Three old files and the two links of the loop make five.
        EXPECT_EQ(test::NamesIn(folder.Path()).size(), 5u) << "nothing is left behind";
    }
}

TEST_F(CompileOutputsTest, AnUpperCaseNameIsReplacedUnderItsSpelling)
{
    // Only two of the four names exist beforehand. The other two have no spelling to keep and get
    // the compile's own. With one spelling for each file, this also holds where names ignore case.
    test::WriteFileText(out / "VERDATA.MUL", "old");
    test::WriteFileText(out / "RADARCOL.MUL", "old");
    auto summary = Run(out.Path());
    ASSERT_TRUE(summary) << summary.error();
    EXPECT_EQ(test::NamesIn(out.Path()),
              (std::set<std::string>{"Tiledata.mul", "VERDATA.MUL", "Verdata.scp", "RADARCOL.MUL"}));
    ExpectNew(out / "VERDATA.MUL", kCompileVerdata);
    ExpectNew(out / "RADARCOL.MUL", kCompileRadarCol);
    // Kept names come in the order of the outputs, the patch file before the radar colours, and
    // the two checks that follow rely on it.
    ASSERT_EQ(summary->keptNames.size(), 2u);
    EXPECT_EQ(summary->keptNames[0].file, out / "VERDATA.MUL");
    EXPECT_EQ(summary->keptNames[1].file, out / "RADARCOL.MUL");
}

TEST_F(CompileOutputsTest, OfTwoSpellingsTheLowerCaseOneIsReplacedAndTheOtherNamed)
{
#ifdef _WIN32
    GTEST_SKIP() << "names that differ only in case are one file on Windows";
#endif
    test::WriteFileText(out / "verdata.mul", "old lower");
    test::WriteFileText(out / "VERDATA.MUL", "old upper");
    auto summary = Run(out.Path());
    ASSERT_TRUE(summary) << summary.error();
    ExpectNew(out / "verdata.mul", kCompileVerdata);
    // The file passed over keeps its old contents. The compile reports it in a warning instead of
    // deleting it.
    EXPECT_EQ(test::ReadFileText(out / "VERDATA.MUL"), "old upper");
    // The compile's own spelling would have made a third file beside the two.
    EXPECT_FALSE(fs::exists(out / "Verdata.mul"));
    ASSERT_EQ(summary->warnings.size(), 1u);
    EXPECT_NE(summary->warnings[0].find("VERDATA.MUL"), std::string::npos) << summary->warnings[0];
    ASSERT_EQ(summary->keptNames.size(), 1u);
    EXPECT_EQ(summary->keptNames[0].file, out / "verdata.mul");
}

TEST_F(CompileOutputsTest, TwoSpellingsWithoutTheLowerCaseOneAreRefused)
{
#ifdef _WIN32
    GTEST_SKIP() << "names that differ only in case are one file on Windows";
#endif
    // One of the two has the compile's own spelling, and that does not settle it: without an all
    // lower-case name there is no choice, so the compile refuses.
    test::WriteFileText(out / "Verdata.mul", "old");
    test::WriteFileText(out / "VERDATA.MUL", "old upper");
    std::vector<int> steps;
    auto summary = Run(out.Path(), &steps);
    ASSERT_FALSE(summary);
    // The upper-case name must come first in the message, whatever order the folder happens to
    // list its entries in.
    EXPECT_NE(summary.error().find("VERDATA.MUL and Verdata.mul"), std::string::npos) << summary.error();
    EXPECT_TRUE(steps.empty()) << "refused before the run";
    EXPECT_EQ(test::NamesIn(out.Path()), (std::set<std::string>{"Verdata.mul", "VERDATA.MUL"}));
}

// What a compile killed after its journal and its first move leaves.
void LeaveStoppedRun(const fs::path &folder, const fs::path &newFiles)
{
    // The staging folder and the journal share one stem and differ in the ending, .dir against
    // .jnl.
    const auto staging = folder / ".qn-7ffffff0-00000009.dir";
    fs::create_directory(staging);
    std::vector<StagedOutput> outputs;
    for (const std::string &name : kOutputs) {
        // The first name is the file in the staging folder, the second the output it becomes. Here
        // both are the same.
        outputs.push_back({name, name});
        // The table goes straight to its final place and the other three stay in staging, which is
        // the state after the first move. Overwriting is needed because the tests put old files
        // there first.
        fs::copy_file(newFiles / name, name == kCompileTileData ? folder / name : staging / name,
                      fs::copy_options::overwrite_existing);
    }
    test::WriteFileText(folder / ".qn-7ffffff0-00000009.jnl", OutputJournalText(outputs));
}

TEST_F(CompileOutputsTest, ASetAStoppedRunLeftIsFinishedBeforeTheCompileWithANote)
{
#ifdef _WIN32
    GTEST_SKIP() << "names that differ only in case are one file on Windows";
#endif
    WriteOld(out.Path());
    LeaveStoppedRun(out.Path(), expected.Path());
    // A project that writes nothing into the patch file: the set it makes
    // differs from the stopped run's.
    project = NewProject();
    auto summary = Run(out.Path());
    ASSERT_TRUE(summary) << summary.error();
    // One note stands for the whole finished set, not one for each file moved.
    ASSERT_EQ(summary->notes.size(), 1u);
    // The table is missing from this list because it was already in place; the note names just the
    // three that still had to be moved.
    EXPECT_NE(summary->notes[0].find("Verdata.mul, Verdata.scp, RadarCol.Mul"), std::string::npos) << summary->notes[0];
    // The staging folder and the journal must be gone too, or the next run would find them again.
    EXPECT_EQ(test::NamesIn(out.Path()), (std::set<std::string>(kOutputs.begin(), kOutputs.end())));
}

TEST_F(CompileOutputsTest, AClientFolderIsReadOnlyOnceAStoppedRunsSetIsFinished)
{
#ifdef _WIN32
    GTEST_SKIP() << "names that differ only in case are one file on Windows";
#endif
    WriteOld(out.Path());
    LeaveStoppedRun(out.Path(), expected.Path());
    COriginalFiles files;
    // At this point the folder holds a new table beside three old files. Reading them as they
    // stand would mix two compiles, so the load has to finish the set first.
    ASSERT_TRUE(files.ImportAllEssential(out.Path()));
    ASSERT_EQ(files.notes.size(), 1u);
    for (const std::string &name : kOutputs) ExpectNew(out / name, name);
    EXPECT_EQ(test::NamesIn(out.Path()), (std::set<std::string>(kOutputs.begin(), kOutputs.end())));

    // The outputs are already the new ones from the first half, so this round can check just the
    // note and the clearing up.
    LeaveStoppedRun(out.Path(), expected.Path());
    COriginalFiles one;
    // Loading a single kind of file finishes the whole set as well, the outputs it does not read
    // included.
    ASSERT_TRUE(one.LoadFromFolder(OriginalKind::RadarCol, out.Path()));
    EXPECT_EQ(one.notes.size(), 1u);
    EXPECT_EQ(test::NamesIn(out.Path()), (std::set<std::string>(kOutputs.begin(), kOutputs.end())));
}

TEST_F(CompileOutputsTest, AHostileJournalStopsTheCompileAndTheLoad)
{
    WriteOld(out.Path());
    fs::create_directory(out / ".qn-7ffffff0-00000009.dir");
    // The staged file really exists, so the place the journal wants it moved to is the reason left
    // for refusing.
    test::WriteFileText(out / ".qn-7ffffff0-00000009.dir" / "x", "x");
    // A name of its own outside the folder, so that no other file there can
    // pass for the one the journal must not write.
    const std::string escaped = out.Path().filename().string() + "-escaped";
    test::WriteFileText(out / ".qn-7ffffff0-00000009.jnl", OutputJournalText({{"x", "../" + escaped}}));
    auto summary = Run(out.Path());
    ASSERT_FALSE(summary);
    EXPECT_NE(summary.error().find("outside its folder"), std::string::npos) << summary.error();
    COriginalFiles files;
    EXPECT_FALSE(files.ImportAllEssential(out.Path()));
    // The target is one folder up, beside the output folder, which is where following the journal
    // would have put the file.
    EXPECT_FALSE(fs::exists(out.Path().parent_path() / escaped));
    // The compile stops instead of skipping the journal and going on, so the old outputs remain.
    for (const std::string &name : kOutputs) EXPECT_EQ(test::ReadFileText(out / name), "old " + name);
}

TEST_F(CompileOutputsTest, APatchFileTooLargeIsRefusedBeforeAnythingIsWritten)
{
    // Two entries of 1 GiB whose bytes are zeros the writer would add: the
    // sizes are known, nothing large is held.
    for (int i = 0; i < 2; ++i) {
        auto entry = std::make_unique<CVerdata>(31);
        entry->blockId = i;
        // 0x40000000 is 1073741824. One such entry would still fit below the limit; the two
        // together make 2147483648 and pass it.
        entry->content->size = 0x40000000;
        project->otherEntries->Add(std::move(entry));
    }
    std::vector<int> steps;
    auto summary = Run(out.Path(), &steps);
    ASSERT_FALSE(summary);
    // 3 entries (the land tile's art and the two): 4 + 3 * 20 + 30 + 2 GiB.
    EXPECT_NE(summary.error().find("2147483742 bytes"), std::string::npos) << summary.error();
    // The message also gives the limit, the largest signed 32-bit number. The total, 2147483648 +
    // 94, is 95 above it.
    EXPECT_NE(summary.error().find("2147483647"), std::string::npos) << summary.error();
    // Must stop the test when it fails: the next line dereferences max_element, which returns the
    // end iterator for an empty vector.
    ASSERT_FALSE(steps.empty());
    EXPECT_LT(*std::max_element(steps.begin(), steps.end()), 9) << "refused once the entries were known";
    // No output and no staging leftovers: the size is added up before the first file is created.
    EXPECT_TRUE(test::NamesIn(out.Path()).empty());
}

} // namespace
} // namespace quarnel
