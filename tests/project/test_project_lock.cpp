/*
 * Tests the lock that gives a project file one holder at a time, using real files in a temporary
 * folder. Acquire yields either a lock or an error text, and the lock stands as a file beside the
 * project until Release. The same object also remembers the state of the project file, so a change
 * made on disk can be told from the holder's own save, which NoteSaved reports.
 */
#include "project/project_lock.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

namespace quarnel {
namespace {

using test::TempDir;

TEST(ProjectLock, OneHolderAtATimeAndNothingLeftAfterRelease)
{
#ifdef _WIN32
    GTEST_SKIP() << "symbolic links need an administrator or developer mode on Windows, and Wine makes none";
#endif
    TempDir dir;
    const auto path = dir / "p.qnl";
    auto first = ProjectLock::Acquire(path);
    ASSERT_TRUE(first.ok()) << first.error();
    EXPECT_EQ(first->LockPath(), dir / ".p.qnl.lock");

    auto second = ProjectLock::Acquire(path, std::chrono::milliseconds(100));
    ASSERT_FALSE(second.ok());
    EXPECT_EQ(second.error(), path.string() + ": the project is in use.");

    // Another name of the same file takes the same lock.
    std::filesystem::create_symlink("p.qnl", dir / "link.qnl");
    EXPECT_FALSE(ProjectLock::Acquire(dir / "link.qnl").ok());
    // Another project in the folder is not affected.
    EXPECT_TRUE(ProjectLock::Acquire(dir / "q.qnl").ok());

    // Moving passes the lock on without freeing it: the project stays in use until the new holder
    // calls Release.
    ProjectLock moved = std::move(*first);
    EXPECT_FALSE(ProjectLock::Acquire(path).ok());
    moved.Release();
    EXPECT_FALSE(std::filesystem::exists(dir / ".p.qnl.lock"));
    EXPECT_TRUE(ProjectLock::Acquire(path).ok());
}

TEST(ProjectLock, LongNamesGetAShortLockFile)
{
    TempDir dir;
    // 251 letters and ".qnl" make 255 characters. A dot in front and ".lock" behind would make
    // 261, past the limit checked below.
    const std::string name = std::string(251, 'a') + ".qnl";
    auto lock = ProjectLock::Acquire(dir / name);
    ASSERT_TRUE(lock.ok()) << lock.error();
    EXPECT_LE(lock->LockPath().filename().string().size(), 255u);
    EXPECT_FALSE(ProjectLock::Acquire(dir / name).ok());
    // Shortened lock names must still differ from project to project.
    EXPECT_TRUE(ProjectLock::Acquire(dir / (std::string(251, 'b') + ".qnl")).ok());
}

TEST(ProjectLock, SeesChangesOnDiskButNotItsOwnSave)
{
    TempDir dir;
    const auto path = dir / "p.qnl";
    test::WriteFileText(path, "one");
    auto lock = ProjectLock::Acquire(path);
    ASSERT_TRUE(lock.ok());
    EXPECT_FALSE(lock->ChangedOnDisk());

    // Replaced as a save replaces it: a new file renamed over the old one.
    test::WriteFileText(dir / "new", "two");
    std::filesystem::rename(dir / "new", path);
    EXPECT_TRUE(lock->ChangedOnDisk());
    lock->NoteSaved();
    EXPECT_FALSE(lock->ChangedOnDisk());

    // A file that is gone counts as changed too.
    std::filesystem::remove(path);
    EXPECT_TRUE(lock->ChangedOnDisk());
}

TEST(ProjectLock, AFolderThatCannotHoldTheLockIsAnError)
{
    TempDir dir;
    auto lock = ProjectLock::Acquire(dir / "missing" / "p.qnl");
    ASSERT_FALSE(lock.ok());
    EXPECT_NE(lock.error().find("missing"), std::string::npos);
}

} // namespace
} // namespace quarnel
