// Every command that writes into a folder or reads it as a client folder
// first finishes the set of outputs a stopped compile left half in place
// there, with a note on stderr; a journal it cannot follow stops it.

#include "base/byte_io.h"
#include "base/output_journal.h"
#include "cli/cli_output.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

namespace quarnel {
namespace {

namespace fs = std::filesystem;

using test::Cli;
using Output = test::CliOutput;

// The order counts twice: StoppedRun treats Tiledata.mul as already renamed, and ExpectFinished
// looks for the other three in the note in this sequence.
const std::vector<std::string> kOutputs = {"Tiledata.mul", "Verdata.mul", "Verdata.scp", "RadarCol.Mul"};

class PendingOutputsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // These tables stand in for a client in the compile and extract runs, so the stopped
        // folder there is the output alone.
        test::WriteBlankTables(dir / "tables");
        ASSERT_EQ(Cli({"new", (dir / "p.qnl").string()}).status, 0);
    }
    // The folder as a compile killed after its first final rename leaves it:
    // Tiledata.mul new, the three others staged.
    fs::path StoppedRun(const std::string &name)
    {
        const auto folder = dir / name;
        // Staging folder and journal share one stem, .qn-7ffffff0-0000000a, and differ in
        // extension.
        const auto staging = folder / ".qn-7ffffff0-0000000a.dir";
        fs::create_directories(staging);
        std::vector<StagedOutput> outputs;
        for (const std::string &output : kOutputs) {
            test::WriteFileText(folder / output, "old " + output);
            // For Tiledata.mul this overwrites the old text just written. The others keep "old" in
            // the folder and have "new" in staging, so the prefix of a final file tells whether
            // its move has happened.
            test::WriteFileText((output == "Tiledata.mul" ? folder : staging) / output, "new " + output);
            outputs.push_back({output, output});
        }
        test::WriteFileText(folder / ".qn-7ffffff0-0000000a.jnl", OutputJournalText(outputs));
        return folder;
    }
    void ExpectFinished(const fs::path &folder, const Output &run)
    {
        // The note has to list the outputs that were still staged. Tiledata.mul is absent from the
        // list because it was in place before the command ran.
        EXPECT_NE(run.err.find("note: " + folder.string()), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("(Verdata.mul, Verdata.scp, RadarCol.Mul)"), std::string::npos) << run.err;
        for (const std::string &output : kOutputs)
            EXPECT_EQ(test::ReadFileText(folder / output).substr(0, 4), "new ") << output;
        // Neither the journal nor the staging folder may survive, or a later command would find
        // the set again.
        for (const auto &e : fs::directory_iterator(folder))
            EXPECT_NE(e.path().filename().string().substr(0, 4), ".qn-") << e.path();
    }
    test::TempDir dir;
};

// The files hold short text rather than real tables, so the exit status of ls is left unchecked.
// Both spellings of the option are tried, each on its own stopped folder.
TEST_F(PendingOutputsTest, AClientFolderIsFinishedBeforeItIsRead)
{
    const auto folder = StoppedRun("client");
    auto run = Cli({"ls", "radarcol", "--originals", folder.string()});
    ExpectFinished(folder, run);
    const auto other = StoppedRun("client2");
    ExpectFinished(other, Cli({"ls", "radarcol", "--originals=" + other.string()}));
}

TEST_F(PendingOutputsTest, AnOutputFolderIsFinishedBeforeAnythingIsWrittenThere)
{
    const auto compiled = StoppedRun("compiled");
    // ExpectFinished does not fit here: compile goes on to write its own Tiledata.mul into the
    // folder, so the "new " prefix would be gone. The status and the note are checked instead.
    auto compile = Cli({"compile", (dir / "p.qnl").string(), "--originals", (dir / "tables").string(), "--out",
                        compiled.string(), "--empty-verdata"});
    EXPECT_EQ(compile.status, 0) << compile.err;
    EXPECT_NE(compile.err.find("note: " + compiled.string()), std::string::npos) << compile.err;

    const auto extracted = StoppedRun("extracted");
    ExpectFinished(extracted,
                   Cli({"extract", "art", "--originals", (dir / "tables").string(), "--out", extracted.string()}));
    const auto saved = StoppedRun("saved");
    // save and hues are given a file path, so the folder to finish is the one that holds the file.
    auto save = Cli({"save", (dir / "p.qnl").string(), (saved / "copy.qnl").string()});
    EXPECT_EQ(save.status, 0) << save.err;
    ExpectFinished(saved, save);
    const auto hues = StoppedRun("hues");
    ExpectFinished(hues, Cli({"hues", (dir / "p.qnl").string(), "--out", (hues / "hues.mul").string()}));
}

TEST_F(PendingOutputsTest, AJournalThatCannotBeFollowedStopsTheCommand)
{
    const auto folder = StoppedRun("hostile");
    // The replaced journal pairs Verdata.mul with a path one level up, which from dir/hostile
    // leads to dir/escaped.
    test::WriteFileText(folder / ".qn-7ffffff0-0000000a.jnl", OutputJournalText({{"Verdata.mul", "../escaped"}}));
    auto run = Cli({"ls", "radarcol", "--originals", folder.string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("names a file outside its folder"), std::string::npos) << run.err;
    // The refusal has to come before any listing and before any move: nothing on stdout, no file
    // outside, and the old Verdata.mul still in place.
    EXPECT_TRUE(run.out.empty());
    EXPECT_FALSE(fs::exists(dir / "escaped"));
    EXPECT_EQ(test::ReadFileText(folder / "Verdata.mul"), "old Verdata.mul");
}

} // namespace
} // namespace quarnel
