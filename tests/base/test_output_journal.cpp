// Sets of outputs replaced together: links among the targets followed, the
// journal a stopped run leaves finished by the next, hostile journals
// refused, staging folders kept while their journal is pending.

#include "base/output_journal.h"

#include "base/file_io.h"
#include "base/temporary_files.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <chrono>
#include <set>
#include <thread>

namespace quarnel {
namespace {

namespace fs = std::filesystem;

// A staging folder named as a run of a process that is gone would name it.
fs::path DeadStaging(const fs::path &folder)
{
    // The name must share its stem with the journal that StoppedRun writes, since the one is found
    // from the other. Creating a folder that already exists is no error and leaves its contents,
    // so a second call only gives back the path.
    const auto path = folder / ".qn-7ffffff0-00000001.dir";
    fs::create_directory(path);
    return path;
}

// The outputs "a" and "b" staged with new content; the folder holds the old.
class OutputJournalTest : public ::testing::Test {
protected:
    // Every target starts with old content, so a test can tell a replaced file from one that was
    // never touched.
    void SetUp() override
    {
        test::WriteFileText(dir / "a", "old a");
        test::WriteFileText(dir / "b", "old b");
    }
    // The ASSERT macros need a function returning void, and a failed one leaves only this helper,
    // not the test that called it. The folder is made inside the output folder, so one left behind
    // shows up in the tests' listings.
    void Stage(TemporaryFolder &staging)
    {
        ASSERT_TRUE(staging.Create(dir.Path()));
        test::WriteFileText(staging.Path() / "a", "new a");
        test::WriteFileText(staging.Path() / "b", "new b");
    }
    // What a run killed after its journal and the move of "a" leaves.
    fs::path StoppedRun()
    {
        // Only "b" is staged here, because the move of "a" has already taken it out of the staging
        // folder. Finishing the set must therefore accept a missing staged file as one already in
        // place.
        const auto staging = DeadStaging(dir.Path());
        test::WriteFileText(staging / "b", "new b");
        test::WriteFileText(dir / "a", "new a");
        // The journal lists the whole set, including the file already moved, and differs from the
        // staging folder's name only in its ending.
        test::WriteFileText(dir / ".qn-7ffffff0-00000001.jnl", OutputJournalText({{"a", "a"}, {"b", "b"}}));
        return staging;
    }
    // Each pair is the name in the staging folder, then the target's name in the output folder.
    // The link tests use pairs whose two names differ.
    const std::vector<StagedOutput> ab{{"a", "a"}, {"b", "b"}};
    test::TempDir dir;
};

TEST_F(OutputJournalTest, ASetIsPutInPlaceAndNothingIsLeft)
{
#ifndef _WIN32
    ::chmod((dir / "b").c_str(), 0600);
#endif
    TemporaryFolder staging;
    Stage(staging);
    ASSERT_TRUE(InstallOutputs(dir.Path(), staging, ab));
    EXPECT_EQ(test::ReadFileText(dir / "a"), "new a");
    EXPECT_EQ(test::ReadFileText(dir / "b"), "new b");
    // Comparing the whole listing catches a leftover journal or staging folder as well as a
    // missing output.
    EXPECT_EQ(test::NamesIn(dir.Path()), (std::set<std::string>{"a", "b"}));
#ifndef _WIN32 // POSIX permissions
    struct stat st {};
    ASSERT_EQ(::stat((dir / "b").c_str(), &st), 0);
    // The mask drops the file type bits, so a regular file's 0100600 compares as 0600. That mode
    // is narrower than the 0644 a new file gets under the common umask of 022, so a mode that was
    // not carried over would show.
    EXPECT_EQ(st.st_mode & 07777, 0600u) << "the replaced file's permissions stay";
#endif
}

TEST_F(OutputJournalTest, ASetWhoseFlushesWereGatheredIsPutInPlace)
{
    TemporaryFolder staging;
    ASSERT_TRUE(staging.Create(dir.Path()));
    FlushBatch flushes;
    // The batch needs the staging folder's path, so it starts after Create, and it starts before
    // the first write so that both files below fall within it.
    ASSERT_TRUE(flushes.Start(staging.Path()));
    const std::string a = "new a";
    // The two files take the two ways of writing, one call here and open, write and commit below,
    // so both are tried with a batch running.
    ASSERT_TRUE(WriteFileAtomic(staging.Path() / "a", {reinterpret_cast<const std::uint8_t *>(a.data()), a.size()}));
    AtomicFileWriter b;
    ASSERT_TRUE(b.Open(staging.Path() / "b"));
    ASSERT_TRUE(b.Write(Bytes{'n', 'e', 'w', ' ', 'b'}));
    ASSERT_TRUE(b.Commit());
    // Handing over the batch lets the install finish it. The staged contents have to be on disk
    // before a journal promises that they can be moved into place.
    ASSERT_TRUE(InstallOutputs(dir.Path(), staging, ab, &flushes));
    EXPECT_FALSE(flushes.IsActive()) << "the batch is finished before the journal is written";
    EXPECT_EQ(test::ReadFileText(dir / "a"), "new a");
    EXPECT_EQ(test::ReadFileText(dir / "b"), "new b");
    EXPECT_EQ(test::NamesIn(dir.Path()), (std::set<std::string>{"a", "b"}));
}

TEST_F(OutputJournalTest, ALargeReplacedFileIsLetGoOfAfterTheSetIsInPlace)
{
#ifndef __linux__
    GTEST_SKIP() << "the descriptors of a process are counted in /proc/self/fd";
#else
    // Walking /proc/self/fd opens a descriptor of its own, which is counted too. It adds the same
    // one to every count, so differences between counts still hold.
    auto openFiles = [] {
        std::size_t count = 0;
        for ([[maybe_unused]] const auto &entry : fs::directory_iterator("/proc/self/fd")) ++count;
        return count;
    };
    // Shifting 9 left by 20 bits gives 9 MiB, or 9,437,184 bytes, of old content to be replaced.
    test::WriteFileText(dir / "a", std::string(std::size_t{9} << 20, 'o'));
    TemporaryFolder staging;
    Stage(staging);
    // Counted while the staging folder is open, so its lock is included. After the install that
    // lock is gone, but the old file may still be open, which gives the same number again; the
    // wait below therefore goes on while the count is not under this one.
    const std::size_t before = openFiles();
    ASSERT_TRUE(InstallOutputs(dir.Path(), staging, ab));
    EXPECT_EQ(test::ReadFileText(dir / "a"), "new a");
    EXPECT_EQ(test::NamesIn(dir.Path()), (std::set<std::string>{"a", "b"}));
    // The old file is closed on a thread of its own, and the staging
    // folder's lock went with the folder.
    for (int wait = 0; wait < 500 && openFiles() >= before; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // One less than before means the lock is gone and the old file is closed. The wait gives up
    // after 500 rounds of 10 ms, about 5 seconds, so a descriptor that stays open fails here
    // instead of hanging the test.
    EXPECT_EQ(openFiles(), before - 1);
#endif
}

TEST_F(OutputJournalTest, LinksAreFollowedToTheirTargetsInAnyFolder)
{
#ifdef _WIN32
    GTEST_SKIP() << "symbolic links need an administrator or developer mode on Windows, and Wine makes none";
#endif
    test::TempDir other;
    test::WriteFileText(other / "real-a", "old real a");
    fs::create_symlink(other / "real-a", dir / "a-link"); // another folder
    test::WriteFileText(dir / "real-b", "old real b");
    // A relative link is resolved from the folder that holds it, not from the working directory of
    // the process.
    fs::create_symlink("real-b", dir / "b-link");          // the same folder
    fs::create_symlink(other / "missing", dir / "c-link"); // dangling, another folder
    fs::create_symlink("missing-here", dir / "d-link");    // dangling, the same folder
    TemporaryFolder staging;
    Stage(staging);
    test::WriteFileText(staging.Path() / "c", "new c");
    test::WriteFileText(staging.Path() / "d", "new d");
    // The targets are given by the links' names, and following them is left to the install. The
    // two dangling links must end in newly created files.
    ASSERT_TRUE(
        InstallOutputs(dir.Path(), staging, {{"a", "a-link"}, {"b", "b-link"}, {"c", "c-link"}, {"d", "d-link"}}));
    // Renaming a staged file straight over a link would turn the link into a plain file, while the
    // contents read through that name would still look right.
    for (const char *link : {"a-link", "b-link", "c-link", "d-link"}) EXPECT_TRUE(fs::is_symlink(dir / link)) << link;
    EXPECT_EQ(test::ReadFileText(other / "real-a"), "new a");
    EXPECT_EQ(test::ReadFileText(dir / "real-b"), "new b");
    EXPECT_EQ(test::ReadFileText(other / "missing"), "new c");
    EXPECT_EQ(test::ReadFileText(dir / "missing-here"), "new d");
    EXPECT_EQ(test::NamesIn(other.Path()), (std::set<std::string>{"real-a", "missing"})) << "no temporary file is left";
    // The plain "a" and "b" from SetUp are still listed because this set names only the links.
    EXPECT_EQ(test::NamesIn(dir.Path()),
              (std::set<std::string>{"a", "b", "a-link", "b-link", "c-link", "d-link", "real-b", "missing-here"}));
}

TEST_F(OutputJournalTest, ALinkLoopIsAnErrorNamingTheFileAndNothingIsReplaced)
{
#ifdef _WIN32
    GTEST_SKIP() << "symbolic links need an administrator or developer mode on Windows, and Wine makes none";
#endif
    // Each link points at the other, so following either one never reaches a file.
    fs::create_symlink("loop2", dir / "loop1");
    fs::create_symlink("loop1", dir / "loop2");
    TemporaryFolder staging;
    Stage(staging);
    // The good target comes first on purpose: if targets were resolved one at a time between
    // moves, "a" would already be new when the loop is met.
    auto status = InstallOutputs(dir.Path(), staging, {{"a", "a"}, {"b", "loop1"}});
    ASSERT_FALSE(status);
    EXPECT_NE(status.error().find((dir / "loop1").string()), std::string::npos) << status.error();
    EXPECT_EQ(test::ReadFileText(dir / "a"), "old a");
    // The check needs no staged files. It refuses the loop from its other end too, yet accepts a
    // missing target, which an install would simply create.
    EXPECT_FALSE(CheckOutputTargets(dir.Path(), {"a", "loop2"}));
    EXPECT_TRUE(CheckOutputTargets(dir.Path(), {"a", "missing"}));
    // The staging object is still alive at this point, so its folder is removed by hand before the
    // listing is compared.
    staging.Remove();
    EXPECT_EQ(test::NamesIn(dir.Path()), (std::set<std::string>{"a", "b", "loop1", "loop2"}));
}

TEST_F(OutputJournalTest, AStoppedRunIsFinishedByTheNextWithANote)
{
    StoppedRun();
    auto notes = CompletePendingOutputs(dir.Path());
    ASSERT_TRUE(notes) << notes.error();
    ASSERT_EQ(notes->size(), 1u);
    // The brackets hold "b" alone: "a" was in place before this run, so the note names only the
    // file that was moved now.
    EXPECT_NE((*notes)[0].find("(b)"), std::string::npos) << (*notes)[0];
    EXPECT_EQ(test::ReadFileText(dir / "a"), "new a");
    EXPECT_EQ(test::ReadFileText(dir / "b"), "new b");
    EXPECT_EQ(test::NamesIn(dir.Path()), (std::set<std::string>{"a", "b"}));
    // With the journal gone there is nothing to do, and that is a success with no notes, not an
    // error.
    auto again = CompletePendingOutputs(dir.Path());
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->empty());
}

TEST_F(OutputJournalTest, AStoppedRunThroughALinkToAnotherFolderIsFinished)
{
#ifdef _WIN32
    GTEST_SKIP() << "symbolic links need an administrator or developer mode on Windows, and Wine makes none";
#endif
    test::TempDir other;
    test::WriteFileText(other / "real-b", "old real b");
    // SetUp made "b" a plain file, and a link cannot be created over an existing name.
    fs::remove(dir / "b");
    fs::create_symlink(other / "real-b", dir / "b");
    // This comes after the link is made and never writes to "b" in the output folder, so the link
    // stays. The journal holds the link's own name, which is why it passes the rule that names
    // stay inside the folder although the file it leads to lies elsewhere.
    StoppedRun();
    auto notes = CompletePendingOutputs(dir.Path());
    ASSERT_TRUE(notes) << notes.error();
    EXPECT_TRUE(fs::is_symlink(dir / "b"));
    EXPECT_EQ(test::ReadFileText(other / "real-b"), "new b");
    EXPECT_EQ(test::NamesIn(dir.Path()), (std::set<std::string>{"a", "b"}));
}

TEST_F(OutputJournalTest, AJournalWhoseFilesAreAllInPlaceIsRemovedWithoutANote)
{
    const auto staging = StoppedRun();
    // Doing the last move by hand gives the state of a run stopped between its final move and the
    // removal of its journal.
    fs::rename(staging / "b", dir / "b");
    auto notes = CompletePendingOutputs(dir.Path());
    ASSERT_TRUE(notes) << notes.error();
    // No file was moved by this call, so there is nothing to tell the user, but the journal and
    // the empty staging folder are still cleared away.
    EXPECT_TRUE(notes->empty());
    EXPECT_EQ(test::NamesIn(dir.Path()), (std::set<std::string>{"a", "b"}));
}

TEST_F(OutputJournalTest, ADamagedOrHostileJournalIsRefusedAndNotFollowed)
{
    test::TempDir outside;
    test::WriteFileText(outside / "victim", "keep me");
    const std::string journal = ".qn-7ffffff0-00000001.jnl";
    const auto text = OutputJournalText({{"a", "a"}, {"b", "b"}});
    std::string changed = text;
    // Swapping the tab before "b" for a space keeps the length the same, so this case must be told
    // by its content, unlike the one cut short. It relies on the journal text having a tab before
    // that name.
    changed[changed.find("\tb")] = ' ';
    // Climbs out of the output folder and down into the other one, which reaches the victim when
    // both temporary folders have the same parent.
    const std::string up = "../" + outside.Path().filename().string() + "/victim";
    // The cases go from broken text to well-formed journals with bad names: a climbing and an
    // absolute target, a staged name that climbs out, the parent folder, and the staging folder
    // itself as a target.
    const struct {
        std::string text;
        const char *why;
    } cases[] = {
        {text.substr(0, text.size() - 5), "cut short"},
        {changed, "damaged"},
        {"something else\n", "damaged"},
        {OutputJournalText({{"b", up}}), "outside its folder"},
        {OutputJournalText({{"b", (outside / "victim").string()}}), "outside its folder"},
        {OutputJournalText({{"../../b", "a"}}), "outside its folder"},
        {OutputJournalText({{"b", ".."}}), "outside its folder"},
        {OutputJournalText({{"b", ".qn-7ffffff0-00000001.dir"}}), "outside its folder"},
    };
    for (const auto &c : cases) {
        // A refused journal leaves everything where it was, so each round builds the same stopped
        // run again; the next line then replaces its good journal with the bad one.
        const auto staging = StoppedRun();
        test::WriteFileText(dir / journal, c.text);
        auto notes = CompletePendingOutputs(dir.Path());
        ASSERT_FALSE(notes) << c.why;
        EXPECT_NE(notes.error().find((dir / journal).string()), std::string::npos) << notes.error();
        EXPECT_NE(notes.error().find(c.why), std::string::npos) << notes.error();
        EXPECT_NE(notes.error().find("not followed"), std::string::npos) << notes.error();
        EXPECT_EQ(test::ReadFileText(dir / "b"), "old b");
        EXPECT_EQ(test::ReadFileText(outside / "victim"), "keep me");
        // Refusing deletes neither the journal nor the staged file, so the new content can still
        // be recovered by hand.
        EXPECT_TRUE(fs::exists(dir / journal));
        EXPECT_TRUE(fs::exists(staging / "b"));
    }
}

TEST_F(OutputJournalTest, AStagingFolderWithAPendingJournalIsNotRemovedAsStale)
{
    const auto staging = StoppedRun();
    // The second call only supplies the path; the existing folder and its staged "b" are
    // untouched.
    const auto other = DeadStaging(dir.Path()).parent_path() / ".qn-7ffffff0-00000002.dir";
    fs::create_directory(other);
    // Both folders carry the same dead process's number, so the journal beside the first is all
    // that sets them apart. The count of 1 is the folder without one.
    EXPECT_EQ(CleanStaleTemporaries(dir.Path()), 1);
    EXPECT_TRUE(fs::exists(staging / "b"));
    EXPECT_FALSE(fs::exists(other));
    // The folder that was spared is still complete enough for its set to be finished.
    ASSERT_TRUE(CompletePendingOutputs(dir.Path()));
    EXPECT_EQ(test::ReadFileText(dir / "b"), "new b");
}

TEST_F(OutputJournalTest, ATargetThatCannotTakeItsFileStopsTheSetBeforeAnythingIsReplaced)
{
#ifdef _WIN32
    GTEST_SKIP() << "symbolic links need an administrator or developer mode on Windows, and Wine makes none";
#endif
    test::TempDir other;
    // A dangling link alone is acceptable, as the link test shows. Here even the folder that would
    // hold the file is missing, so the file cannot be created.
    fs::create_symlink(other / "gone" / "b", dir / "b-link"); // its folder is missing
    fs::remove(dir / "b");
    // A folder stands where the file should go, and a file cannot be renamed over it.
    fs::create_directory(dir / "b");
    // In both sets the good "a" comes before the bad target, so "old a" afterwards shows that all
    // targets are checked before the first move.
    for (const auto &outputs :
         {std::vector<StagedOutput>{{"a", "a"}, {"b", "b"}}, std::vector<StagedOutput>{{"a", "a"}, {"b", "b-link"}}}) {
        TemporaryFolder staging;
        Stage(staging);
        auto status = InstallOutputs(dir.Path(), staging, outputs);
        ASSERT_FALSE(status);
        EXPECT_NE(status.error().find((dir / outputs[1].target).string()), std::string::npos) << status.error();
        EXPECT_EQ(test::ReadFileText(dir / "a"), "old a");
        staging.Remove();
        EXPECT_EQ(test::NamesIn(dir.Path()), (std::set<std::string>{"a", "b", "b-link"})) << "no journal is left";
    }
}

TEST(OutputJournal, JournalNamesFollowTheirStagingFolders)
{
    EXPECT_EQ(JournalNameOf(".qn-0000abcd-12345678.dir"), ".qn-0000abcd-12345678.jnl");
    EXPECT_EQ(StagingNameOf(".qn-0000abcd-12345678.jnl"), ".qn-0000abcd-12345678.dir");
    // Only staging folders have journals, so the name of a single temporary file gives an empty
    // result.
    EXPECT_EQ(JournalNameOf(".qn-0000abcd-12345678.tmp"), "");
    EXPECT_EQ(StagingNameOf("journal.jnl"), "");
    // The digits must be lowercase hexadecimal; the same name in capitals is not taken as one of
    // these files.
    EXPECT_EQ(StagingNameOf(".qn-0000ABCD-12345678.jnl"), "");
}

} // namespace
} // namespace quarnel
