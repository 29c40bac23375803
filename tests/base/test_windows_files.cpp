// The Windows side of the file layer: what its callers rely on there as on
// other systems (empty elsewhere).
#ifdef _WIN32

#include "base/file_io.h"
#include "base/output_journal.h"
#include "base/system_windows.h"
#include "base/temporary_files.h"
#include "project/project_lock.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include <windows.h>

namespace quarnel {
namespace {

using test::TempDir;

Bytes Pattern(std::size_t size, int seed)
{
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 251 + seed);
    return bytes;
}

// A save over a file that is open for reading (a project whose blocks are
// read from it) replaces it, and the reader goes on with the old bytes.
TEST(WindowsFiles, AFileOpenForReadingIsReplacedAndKeepsItsOldBytes)
{
    TempDir dir;
    const Bytes old = Pattern(100'000, 1), fresh = Pattern(5'000, 2);
    ASSERT_TRUE(WriteFileAtomic(dir / "p.qnl", old));
    RandomAccessFile reader;
    ASSERT_TRUE(reader.Open(dir / "p.qnl"));
    ASSERT_TRUE(WriteFileAtomic(dir / "p.qnl", fresh));
    EXPECT_EQ(test::ReadFileBytes(dir / "p.qnl"), fresh);
    auto kept = reader.ReadAt(90'000, 10'000);
    ASSERT_TRUE(kept.ok()) << kept.error();
    EXPECT_EQ(*kept, Bytes(old.begin() + 90'000, old.end()));
    reader.Close();
    EXPECT_EQ(test::NamesIn(dir.Path()), (std::set<std::string>{"p.qnl"})) << "nothing is left beside it";
}

// Threads reading one file at their own positions never see each other's.
TEST(WindowsFiles, PositionedReadsShareNoFilePosition)
{
    TempDir dir;
    const Bytes data = Pattern(1 << 20, 3);
    test::WriteFileBytes(dir / "Art.mul", data);
    RandomAccessFile file;
    ASSERT_TRUE(file.Open(dir / "Art.mul"));
    std::vector<int> wrong(8, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&file, &data, &wrong, t] {
            Bytes out;
            for (int i = 0; i < 200; ++i) {
                const std::uint64_t offset =
                    (static_cast<std::uint64_t>(t) * 131'071 + i * 4'099) % (data.size() - 512);
                if (!file.ReadAt(offset, 512, out) ||
                    !std::equal(out.begin(), out.end(), data.begin() + static_cast<std::ptrdiff_t>(offset)))
                    ++wrong[static_cast<std::size_t>(t)];
            }
        });
    }
    for (auto &thread : threads) thread.join();
    EXPECT_EQ(wrong, std::vector<int>(8, 0));
    auto past = file.ReadAt(data.size() - 4, 8);
    ASSERT_FALSE(past.ok());
    EXPECT_NE(past.error().find("run past the end of the file"), std::string::npos) << past.error();
}

TEST(WindowsFiles, OnlyFilesOnDiskAreRead)
{
    TempDir dir;
    auto device = ReadWholeFile("NUL");
    ASSERT_FALSE(device.ok());
    EXPECT_EQ(device.error(), "NUL is not a regular file.");
    auto folder = ReadWholeFile(dir.Path());
    ASSERT_FALSE(folder.ok());
    EXPECT_EQ(folder.error(), dir.Path().string() + " is a folder, not a file.");
    auto missing = ReadWholeFile(dir / "none.mul");
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error(), (dir / "none.mul").string() + " was not found.");
}

// A failed move names the file and gives the system's reason; the old file
// stays and no temporary file is left.
TEST(WindowsFiles, AFileThatCannotBeReplacedGivesTheSystemsReason)
{
    TempDir dir;
    test::WriteFileText(dir / "Verdata.mul", "old");
    // Held open without leave to share: nothing may replace or remove it.
    HANDLE held = ::CreateFileW((dir / "Verdata.mul").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    auto status = WriteFileAtomic(dir / "Verdata.mul", Pattern(10, 4));
    ::CloseHandle(held);
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error().rfind((dir / "Verdata.mul").string() + ": ", 0), 0u) << status.error();
    EXPECT_GT(status.error().size(), (dir / "Verdata.mul").string().size() + 3) << "the system's reason follows";
    EXPECT_EQ(test::ReadFileText(dir / "Verdata.mul"), "old");
    EXPECT_EQ(test::NamesIn(dir.Path()), (std::set<std::string>{"Verdata.mul"}));
}

TEST(WindowsFiles, TheProjectLockHasOneHolderAndGoesWithIt)
{
    TempDir dir;
    const auto project = dir / "p.qnl";
    auto first = ProjectLock::Acquire(project);
    ASSERT_TRUE(first.ok()) << first.error();
    bool inUse = false;
    auto second = ProjectLock::Acquire(project, std::chrono::milliseconds{100}, &inUse);
    ASSERT_FALSE(second.ok());
    EXPECT_TRUE(inUse);
    EXPECT_EQ(second.error(), project.string() + ": the project is in use.");
    const auto lockFile = first->LockPath();
    EXPECT_TRUE(std::filesystem::exists(lockFile));
    first->Release();
    auto third = ProjectLock::Acquire(project, std::chrono::milliseconds{1000});
    ASSERT_TRUE(third.ok()) << third.error();
    third->Release();
    EXPECT_FALSE(std::filesystem::exists(lockFile)) << "the lock file goes with its holder";
}

// Temporary files of a process that is gone and that nobody locks go; a
// locked one and the running process's stay.
TEST(WindowsFiles, CleanUpLeavesWhatIsStillBeingWritten)
{
    TempDir dir;
    char live[16];
    std::snprintf(live, sizeof live, "%08x", static_cast<unsigned>(::GetCurrentProcessId()));
    const std::string dead = ".qn-7ffffff0-00000001.tmp", locked = ".qn-7ffffff0-00000002.tmp";
    const std::string mine = std::string(".qn-") + live + "-00000003.tmp", deadDir = ".qn-7ffffff0-00000004.dir";
    for (const auto &name : {dead, locked, mine}) test::WriteFileText(dir / name, "x");
    std::filesystem::create_directories(dir / deadDir / "inner");
    void *handle = OpenSharedFile(dir / locked, GENERIC_READ, OPEN_EXISTING);
    ASSERT_NE(handle, nullptr);
    ASSERT_TRUE(TryLockFile(handle));
    EXPECT_EQ(CleanStaleTemporaries(dir.Path()), 2);
    CloseSystemFile(handle);
    EXPECT_EQ(test::NamesIn(dir.Path()), (std::set<std::string>{locked, mine}));

    // Once let go of, the locked one goes as well; a staging folder being
    // written stays.
    TemporaryFolder staging;
    ASSERT_TRUE(staging.Create(dir.Path()));
    EXPECT_EQ(CleanStaleTemporaries(dir.Path()), 1);
    EXPECT_FALSE(std::filesystem::exists(dir / locked));
    EXPECT_TRUE(std::filesystem::is_directory(staging.Path()));
}

// A journal may name only files of its own folder: a backslash or a drive
// reaches elsewhere there.
TEST(WindowsFiles, AJournalNamingAnotherFolderIsRefused)
{
    const std::filesystem::path journal = "C:\\out\\.qn-7ffffff0-00000001.jnl";
    for (const std::string target : {"..\\Verdata.mul", "C:Verdata.mul", "sub\\Verdata.mul", "Verdata.mul:stream"}) {
        auto parsed = ParseOutputJournal(OutputJournalText({{"a", target}}), journal);
        ASSERT_FALSE(parsed.ok()) << target;
        EXPECT_NE(parsed.error().find("names a file outside its folder"), std::string::npos) << parsed.error();
    }
    EXPECT_TRUE(ParseOutputJournal(OutputJournalText({{"a", "Verdata.mul"}}), journal).ok());
}

// Names are UTF-8 inside and reach the system as the wide names they spell.
TEST(WindowsFiles, NamesAreUtf8InsideAndWideOutside)
{
    const std::string name = "caf\xc3\xa9 \xe4\xb8\xad.mul";
    const std::filesystem::path path(name);
    EXPECT_EQ(path.native(), L"caf\u00e9 \u4e2d.mul");
    EXPECT_EQ(path.string(), name);
    EXPECT_EQ(Utf8FromWide(path.native()), name);

    TempDir dir;
    ASSERT_TRUE(WriteFileAtomic(dir / name, Pattern(10, 5)));
    EXPECT_EQ(test::NamesIn(dir.Path()), (std::set<std::string>{name}));
    auto read = ReadWholeFile(dir / name);
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ(*read, Pattern(10, 5));
    // Beyond the Basic Multilingual Plane: out in full, in as a replacement.
    EXPECT_EQ(std::filesystem::path(L"\U0001F600").string(), "\xf0\x9f\x98\x80");
    EXPECT_EQ(std::filesystem::path("\xf0\x9f\x98\x80").native(), L"\ufffd");
}

} // namespace
} // namespace quarnel
#endif
