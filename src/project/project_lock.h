#pragma once
// The advisory lock of a project file. A command that reads, changes and
// saves a project holds it for the whole round, and the desktop program holds
// it for as long as the project is open, so two of them never save over each
// other's work. The lock is a hidden file beside the real project file
// (symbolic links followed): ".NAME.lock", or a fixed-length name for very
// long NAMEs. It is removed when released.

#include "base/file_io.h"
#include "base/result.h"

#include <chrono>
#include <cstdint>
#include <filesystem>

namespace quarnel {

// What tells one version of a file from another without reading it.
struct FileStamp {
    bool exists = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modifiedNs = 0;

    static FileStamp Of(const std::filesystem::path &path);
    bool operator==(const FileStamp &) const = default;
};

// How long a command waits for a project another program has locked.
inline constexpr std::chrono::milliseconds kProjectLockWait{5000};

class ProjectLock {
public:
    ProjectLock() = default;
    ~ProjectLock();
    ProjectLock(const ProjectLock &) = delete;
    ProjectLock &operator=(const ProjectLock &) = delete;
    ProjectLock(ProjectLock &&other) noexcept;
    ProjectLock &operator=(ProjectLock &&other) noexcept;

    // Locks the project at path (which need not exist yet), waiting up to
    // wait for another holder to let go; fails with "PATH: the project is in
    // use." after that, or with the file error when the lock file cannot be
    // made (a read-only folder). inUse, when given, tells the first case
    // from the second.
    static Result<ProjectLock> Acquire(const std::filesystem::path &path,
                                       std::chrono::milliseconds wait = std::chrono::milliseconds{0},
                                       bool *inUse = nullptr);

    bool Held() const { return fd_ >= 0; }
    const std::filesystem::path &ProjectPath() const { return project_; }
    const std::filesystem::path &LockPath() const { return lockFile_; }

    // Whether the project file is no longer the one seen when the lock was
    // taken or at the last NoteSaved (another program wrote or replaced it).
    bool ChangedOnDisk() const;
    // Call after saving the project, so that the own save is not taken for a
    // change.
    void NoteSaved();

    void Release();

private:
    SystemFile fd_ = -1;
    std::filesystem::path project_;
    std::filesystem::path lockFile_;
    FileStamp seen_;
};

// The lock file used for the project file at path (links already followed).
std::filesystem::path ProjectLockFileFor(const std::filesystem::path &realProject);

} // namespace quarnel
