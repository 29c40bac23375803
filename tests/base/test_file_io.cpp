/*
 * Checks reading, atomic writing, flush batches, the clean-up of temporaries and windowed reads
 * against real files. Each test that runs works in a TempDir of its own, so the tests do not
 * depend on each other's files. Writes are judged by their results on disk: the content, the links
 * and permissions, and the names left in the folder. Tests that need named pipes, symbolic links
 * or fork are skipped on Windows, and open descriptors are counted on Linux only.
 */
#include "base/file_io.h"

#include "base/temporary_files.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <limits>
#include <set>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace quarnel {
namespace {

using test::TempDir;

// Differs from the "old" text some tests put in place first, so a write that changed nothing is
// noticed.
const Bytes kData = {1, 2, 3};

TEST(FileIo, ReadersOpenOnlyRegularFilesAndNeverWait)
{
#ifdef _WIN32
    GTEST_SKIP() << "named pipes in a folder and /dev/zero are POSIX; test_windows_files.cpp reads the NUL device";
#else
    TempDir dir;
    // Nobody writes to this pipe, so a plain blocking open for reading would hang the test instead
    // of failing it.
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    auto pipe = ReadWholeFile(dir / "pipe");
    ASSERT_FALSE(pipe.ok());
    EXPECT_EQ(pipe.error(), (dir / "pipe").string() + " is not a regular file.");
    // /dev/zero has no end: reading it until the end of the file would never finish.
    EXPECT_FALSE(ReadWholeFile("/dev/zero").ok());
    EXPECT_FALSE(ReadWholeFile(dir.Path()).ok());
#endif
}

TEST(FileIo, WritesGoThroughLinksToTheRealFile)
{
#ifdef _WIN32
    GTEST_SKIP() << "POSIX permissions and symbolic links, which Windows gives only to administrators";
#else
    TempDir dir;
    std::filesystem::create_directory(dir / "real");
    test::WriteFileText(dir / "real" / "p.qnl", "old");
    ::chmod((dir / "real" / "p.qnl").c_str(), 0600);
    // A relative target counts from the folder of the link, not from the working directory. The
    // second link is absolute, so one write has to resolve both sorts.
    std::filesystem::create_symlink("real/p.qnl", dir / "one");
    std::filesystem::create_symlink(dir / "one", dir / "two"); // a link to a link
    // The path leads from two to one to real/p.qnl. Renaming the new file onto the path as given
    // would replace the link "two" and leave p.qnl with its old text.
    ASSERT_TRUE(WriteFileAtomic(dir / "two", kData));
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "one"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "two"));
    EXPECT_EQ(test::ReadFileBytes(dir / "real" / "p.qnl"), kData);
    struct stat st {};
    ASSERT_EQ(::stat((dir / "real" / "p.qnl").c_str(), &st), 0);
    // The mask drops the file type bits of st_mode and leaves the permissions, set to 0600 above.
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "the permissions of the replaced file are kept";

    // A link to a missing file creates the file it names.
    std::filesystem::create_symlink("real/new.qnl", dir / "dangling");
    ASSERT_TRUE(WriteFileAtomic(dir / "dangling", kData));
    EXPECT_EQ(test::ReadFileBytes(dir / "real" / "new.qnl"), kData);

    // This link names itself, so following it has to end in an error and not go on forever.
    std::filesystem::create_symlink("loop", dir / "loop");
    EXPECT_FALSE(WriteFileAtomic(dir / "loop", kData).ok());
#endif
}

TEST(FileIo, OnlyRegularFilesAreReplacedAndRefuseKeepsWhatIsThere)
{
    TempDir dir;
#ifndef _WIN32 // no named pipes in folders there
    // Replacing the pipe by a rename would succeed on POSIX, so the refusal has to come from a
    // check of the file type.
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    auto pipe = WriteFileAtomic(dir / "pipe", kData);
    ASSERT_FALSE(pipe.ok());
    EXPECT_EQ(pipe.error(), (dir / "pipe").string() + " is not a regular file.");
#endif
    std::filesystem::create_directory(dir / "folder");
    auto folder = WriteFileAtomic(dir / "folder", kData);
    ASSERT_FALSE(folder.ok());
    EXPECT_EQ(folder.error(), (dir / "folder").string() + " is a folder, not a file.");

    test::WriteFileText(dir / "there", "old");
    // FileReplace::Refuse turns down a name already taken; the content is checked at the end of
    // the test.
    auto refused = WriteFileAtomic(dir / "there", kData, FileSync::Deferred, FileReplace::Refuse);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error(), (dir / "there").string() + " already exists.");

    // A file that appears while the new one is written is not replaced.
    AtomicFileWriter writer;
    // Opening succeeds because "late" does not exist yet, so the check at Open alone is not
    // enough: Commit has to refuse as well.
    ASSERT_TRUE(writer.Open(dir / "late", FileReplace::Refuse));
    ASSERT_TRUE(writer.Write(kData));
    test::WriteFileText(dir / "late", "theirs");
    EXPECT_FALSE(writer.Commit(FileSync::Deferred).ok());
    EXPECT_EQ(test::ReadFileText(dir / "late"), "theirs");
    EXPECT_EQ(test::ReadFileText(dir / "there"), "old");
#ifdef _WIN32
    const int pipes = 0;
#else
    const int pipes = 1;
#endif
    // The three are "folder", "there" and "late", and on POSIX the pipe is the fourth. A temporary
    // file left behind by a refused write would raise the count.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 3 + pipes)
        << "no temporary file is left";
}

#ifdef __linux__
// The descriptors this process holds open.
std::size_t OpenFiles()
{
    // The listing itself holds a descriptor open, which is counted each time. The number is
    // therefore good for comparing two counts, not as an exact total.
    std::size_t count = 0;
    for ([[maybe_unused]] const auto &entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
    return count;
}
#endif

TEST(FileIo, AFlushBatchGathersTheDurableFilesOfItsFolderOnly)
{
    TempDir dir;
    std::filesystem::create_directory(dir / "staged");
    std::filesystem::create_directory(dir / "other");
    FlushBatch batch;
    // A failed Start names the folder in its error and leaves the batch inactive, so the same
    // object can be started again below.
    const auto missing = batch.Start(dir / "missing");
    ASSERT_FALSE(missing.ok());
    EXPECT_NE(missing.error().find((dir / "missing").string()), std::string::npos) << missing.error();
    EXPECT_FALSE(batch.IsActive());

    ASSERT_TRUE(batch.Start(dir / "staged"));
#ifdef __linux__
    // Counted after Start, so the descriptor the batch holds for its folder is included. That is
    // why the count after Finish is one lower than this.
    const std::size_t before = OpenFiles();
#endif
    // Larger than one step of the write-back started while writing.
    const Bytes large(std::size_t{20} << 20, 7);
    AtomicFileWriter writer;
    ASSERT_TRUE(writer.Open(dir / "staged" / "large"));
    ASSERT_TRUE(writer.Write(large));
    ASSERT_TRUE(writer.Commit());
    ASSERT_TRUE(WriteFileAtomic(dir / "staged" / "small", kData));
    // Two writes must stay out of the batch: this one because it asks for no flush, the next
    // because it lies in another folder. That leaves "large" and "small" as the two extra
    // descriptors.
    ASSERT_TRUE(WriteFileAtomic(dir / "staged" / "deferred", kData, FileSync::Deferred));
    ASSERT_TRUE(WriteFileAtomic(dir / "other" / "small", kData));
#ifdef __linux__
    EXPECT_EQ(OpenFiles(), before + 2) << "the two durable files of its folder wait in the batch";
#endif
    // Complete and in place before the batch is finished.
    EXPECT_EQ(test::ReadFileBytes(dir / "staged" / "large"), large);
    // The batch puts off only the flush: the files already have their final names and content, and
    // no temporary name is left beside them.
    EXPECT_EQ(test::ReadFileBytes(dir / "staged" / "small"), kData);
    EXPECT_EQ(test::NamesIn(dir / "staged"), (std::set<std::string>{"deferred", "large", "small"}));

    ASSERT_TRUE(batch.Finish());
    EXPECT_FALSE(batch.IsActive());
#ifdef __linux__
    EXPECT_EQ(OpenFiles(), before - 1) << "the files and the folder are let go of";
#endif
    // Later files are flushed at their Commit again.
    ASSERT_TRUE(WriteFileAtomic(dir / "staged" / "later", kData));
#ifdef __linux__
    EXPECT_EQ(OpenFiles(), before - 1);
#endif
    EXPECT_TRUE(batch.Finish()) << "finishing twice has nothing left to do";
}

TEST(FileIo, TemporaryNamesAreShortWhateverTheTarget)
{
    TempDir dir;
    // 255 bytes is the usual longest file name, so a temporary name made by adding to the target's
    // name would be too long to create.
    const std::string longest(255, 'n');
    ASSERT_TRUE(WriteFileAtomic(dir / longest, kData));
    EXPECT_EQ(test::ReadFileBytes(dir / longest), kData);
    EXPECT_EQ(TemporaryName(TemporaryKind::File).size(), TemporaryName(TemporaryKind::Folder).size());
    // Two names asked for in a row must differ, or two writers in one process would meet in the
    // same file.
    EXPECT_NE(TemporaryName(TemporaryKind::File), TemporaryName(TemporaryKind::File));
}

// Only temporary files and folders of ours go, and only those whose process
// is gone and whose lock is free.
TEST(FileIo, CleanUpRemovesOnlyStaleTemporariesOfOurs)
{
#ifdef _WIN32
    GTEST_SKIP() << "fork and flock are POSIX; test_windows_files.cpp cleans up after a process that ended";
#else
    TempDir dir;
    // The child ends at once and waitpid collects it, so its id stands for a process that is gone.
    // _exit keeps the child from running the exit handlers and flushing the buffers it copied from
    // the test program.
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    char dead[16], live[16];
    // Eight hexadecimal digits with leading zeros: process 4660 gives "00001234". With the final
    // zero that is nine bytes of the sixteen.
    std::snprintf(dead, sizeof dead, "%08x", static_cast<unsigned>(child));
    std::snprintf(live, sizeof live, "%08x", static_cast<unsigned>(::getpid()));
    const std::string deadTmp = std::string(".qn-") + dead + "-00000001.tmp";
    const std::string deadDir = std::string(".qn-") + dead + "-00000002.dir";
    const std::string lockedTmp = std::string(".qn-") + dead + "-00000003.tmp";
    const std::string liveTmp = std::string(".qn-") + live + "-00000004.tmp";
    // This name and the next carry the process id in decimal, a second pattern the clean-up has to
    // recognise.
    const std::string oldTmp = ".p.qnl." + std::to_string(child) + "-3-123.tmp";
    const std::string oldDir = ".quarnel-compile-" + std::to_string(child) + "-0";
    // A folder whose name ends as a file's does: name and kind disagree, so it has to stay
    // although its process is gone.
    const std::string dirNamedAsFile = std::string(".qn-") + dead + "-00000005.tmp";
    const std::string notOurs = ".qn-notours.tmp";
    for (const auto &name : {deadTmp, lockedTmp, liveTmp, oldTmp, notOurs}) test::WriteFileText(dir / name, "x");
    // The folder deadDir gets a folder inside it, so removing it has to work on one that is not
    // empty.
    for (const auto &name : {deadDir + "/inner", oldDir, dirNamedAsFile})
        std::filesystem::create_directories(dir / name);
    // A flock lock belongs to the opened file, not to the process. The clean-up opens the file
    // anew and so finds it locked, although the same process holds the lock.
    const int held = ::open((dir / lockedTmp).c_str(), O_RDONLY);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    // The four are deadTmp, deadDir, oldTmp and oldDir. The lock must still be held during this
    // call, so held is closed only afterwards.
    EXPECT_EQ(CleanStaleTemporaries(dir.Path()), 4);
    ::close(held);
    for (const auto &name : {deadTmp, deadDir, oldTmp, oldDir})
        EXPECT_FALSE(std::filesystem::exists(dir / name)) << name;
    for (const auto &name : {lockedTmp, liveTmp, dirNamedAsFile, notOurs})
        EXPECT_TRUE(std::filesystem::exists(dir / name)) << name;
#endif
}

TEST(FileIo, BlockSourceReadsAnyRangeThroughItsWindow)
{
    TempDir dir;
    Bytes pattern(100'000);
    // i * 13 alone would repeat every 256 bytes; adding i / 256 shifts each block, so byte 0 is 0
    // and byte 256 is 1. A read that is off by a whole block is therefore noticed.
    for (std::size_t i = 0; i < pattern.size(); ++i) pattern[i] = static_cast<std::uint8_t>(i * 13 + i / 256);
    test::WriteFileBytes(dir / "data.bin", pattern);
    struct Case {
        std::uint64_t offset;
        std::size_t count;
        bool ok;
    };
    // In the window, across its end, back before it, larger than half of it
    // (read past it), up to the end, and past the end; with the larger
    // window also far from it (a small read) and going on from there (a
    // growing one) across the small window's end.
    const Case cases[] = {{10, 100, true},    {4000, 200, true},    {0, 16, true},        {50'000, 3000, true},
                          {70'000, 20, true}, {73'000, 3000, true}, {76'500, 9000, true}, {99'990, 10, true},
                          {99'999, 1, true},  {99'990, 11, false},  {100'001, 0, false},  {20'000, 0, true}};
    auto check = [&](const FileBlockSource &source) {
        // The order of the cases matters, as each read starts from the window the one before left
        // behind. With 4096 bytes, the 200 at 4000 end at 4200, past the first window's end.
        for (const Case &c : cases) {
            SCOPED_TRACE(testing::Message() << c.offset << "+" << c.count);
            // For a failing case no expected bytes are taken, because 99'990 + 11 would run past
            // the end of the pattern.
            const Bytes want = c.ok ? Bytes(pattern.begin() + static_cast<std::ptrdiff_t>(c.offset),
                                            pattern.begin() + static_cast<std::ptrdiff_t>(c.offset + c.count))
                                    : Bytes{};
            // The stray byte shows whether ReadAt replaces what the buffer held: for the empty
            // read at 20'000 the result must be empty.
            Bytes viaAt{0xEE};
            EXPECT_EQ(source.ReadAt(c.offset, c.count, viaAt).ok(), c.ok);
            if (c.ok) {
                EXPECT_EQ(viaAt, want);
            }
            // ReadInto takes its length from the buffer, so the buffer gets its full size first.
            Bytes viaInto(c.count, 0xEE);
            EXPECT_EQ(source.ReadInto(c.offset, viaInto).ok(), c.ok);
            if (c.ok) {
                EXPECT_EQ(viaInto, want);
            }
        }
    };
    RandomAccessFile wide;
    ASSERT_TRUE(wide.Open(dir / "data.bin").ok());
    check(FileBlockSource(std::move(wide), 65536));
    RandomAccessFile file;
    ASSERT_TRUE(file.Open(dir / "data.bin").ok());
    // This source is kept in a variable because the test goes on with it after the file is
    // shortened.
    FileBlockSource source(std::move(file), 4096);
    check(source);
    // Cut short in place: the bytes gone give a clear error, also for a
    // window that held them before.
#ifdef _WIN32
    std::filesystem::resize_file(dir / "data.bin", 50'000);
#else
    ASSERT_EQ(::truncate((dir / "data.bin").c_str(), 50'000), 0);
#endif
    Bytes out(100);
    // 60'000 was inside the file of 100'000 bytes but lies past the 50'000 left.
    const Status gone = source.ReadInto(60'000, out);
    ASSERT_FALSE(gone.ok());
    EXPECT_NE(gone.error().find("cut short"), std::string::npos) << gone.error();
    // A failed read does not spoil the source: bytes still in the file can be read afterwards.
    EXPECT_TRUE(source.ReadInto(100, out).ok());
}

TEST(FileIo, ReadPiecesGivesEachPieceInTheFileOnceInOffsetOrder)
{
    TempDir dir;
    // A sparse file past two mapping windows, with marked bytes around the
    // first window's end and at the file's end.
    const std::uint64_t size = (130ull << 20) + 10;
    // 64 MiB, where the first window ends. The file of 130 MiB and 10 bytes goes past the second
    // end at 128 MiB.
    const std::uint64_t edge = 64ull << 20;
    {
        // resize_file needs an existing file, so an empty one is made first. The stream after it
        // opens for reading and writing, which keeps the new size; opening for writing alone would
        // empty the file.
        std::ofstream(dir / "big.bin", std::ios::binary).close();
        std::filesystem::resize_file(dir / "big.bin", size);
        std::fstream out(dir / "big.bin", std::ios::binary | std::ios::in | std::ios::out);
        const char marks[] = {1, 2, 3, 4, 5, 6, 7, 8};
        // At edge - 4 the marks 1 to 4 lie before the window's end and 5 to 8 after it. The inner
        // scope closes the stream, so the marks are written out before the file is read.
        for (const std::uint64_t at : {std::uint64_t{100}, edge - 4, size - 8}) {
            out.seekp(static_cast<std::streamoff>(at));
            out.write(marks, sizeof marks);
        }
        ASSERT_TRUE(out.good());
    }
    RandomAccessFile file;
    ASSERT_TRUE(file.Open(dir / "big.bin"));
    // Piece 5 is empty and starts exactly at the end, so it counts as inside; piece 6 starts one
    // byte later and does not. In the last piece offset plus count wraps round to 5, which would
    // pass a bounds check made on the sum.
    const std::vector<RandomAccessFile::Piece> pieces = {
        {size - 8, 8}, {100, 8},  {edge - 4, 8},
        {size - 4, 8}, // the fourth runs past the end
        {edge - 4, 2}, {size, 0}, {size + 1, 0},
        {0, 0}, // past the end by one, though empty
        {edge + 2, 2}, {101, 3},  {std::numeric_limits<std::uint64_t>::max() - 2, 8},
    };
    std::vector<std::size_t> handed;
    std::uint64_t lastOffset = 0;
    // k is the place in pieces, not the number of the call: here the call order follows the
    // offsets.
    file.ReadPieces(pieces, [&](std::size_t k, std::span<const std::uint8_t> bytes) {
        SCOPED_TRACE(k);
        // Equal offsets are allowed, as pieces 2 and 4 both start at edge - 4.
        EXPECT_GE(pieces[k].offset, lastOffset);
        lastOffset = pieces[k].offset;
        handed.push_back(k);
        auto want = file.ReadAt(pieces[k].offset, pieces[k].count);
        ASSERT_TRUE(want) << want.error();
        EXPECT_EQ(Bytes(bytes.begin(), bytes.end()), *want);
    });
    std::sort(handed.begin(), handed.end());
    // Pieces 3, 6 and 10 do not lie within the file and are left out without a call. Sorting
    // removes the call order but keeps repeats, so a piece given twice would fail here.
    EXPECT_EQ(handed, (std::vector<std::size_t>{0, 1, 2, 4, 5, 7, 8, 9}));
}

} // namespace
} // namespace quarnel
