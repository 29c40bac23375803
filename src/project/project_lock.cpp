#include "project/project_lock.h"

#include "base/file_io.h"

#include <cerrno>
#include <cstdio>
#include <thread>

#ifdef _WIN32
#include "base/system_windows.h"

#include <windows.h>
#else
#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace quarnel {

namespace {

std::uint64_t Fnv1a(const std::string &text)
{
    std::uint64_t hash = 1469598103934665603ull;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

#ifdef _WIN32
// The longest name of one folder entry.
constexpr std::size_t NAME_MAX = 255;

HANDLE Handle(SystemFile file) { return reinterpret_cast<HANDLE>(file); }

// Same file: the lock file was not removed or replaced by its last holder
// between our open and our lock.
bool StillNamed(SystemFile fd, const std::filesystem::path &path)
{
    SystemFileId opened, named;
    void *other = OpenSharedFile(path, 0, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT);
    const bool same =
        other != nullptr && GetSystemFileId(Handle(fd), opened) && GetSystemFileId(other, named) && opened == named;
    CloseSystemFile(other);
    return same;
}
#else
// Same file: the lock file was not removed or replaced by its last holder
// between our open and our lock.
bool StillNamed(int fd, const std::filesystem::path &path)
{
    struct stat opened {
    }, named{};
    if (::fstat(fd, &opened) != 0 || ::stat(path.c_str(), &named) != 0) return false;
    return S_ISREG(opened.st_mode) && opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}
#endif

} // namespace

#ifdef _WIN32
FileStamp FileStamp::Of(const std::filesystem::path &path)
{
    FileStamp stamp;
    void *file = OpenSharedFile(path, 0, OPEN_EXISTING);
    if (file == nullptr) return stamp;
    BY_HANDLE_FILE_INFORMATION info{};
    if (::GetFileInformationByHandle(file, &info)) {
        stamp.exists = true;
        stamp.device = info.dwVolumeSerialNumber;
        stamp.inode = (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
        stamp.size = (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
        // 100 ns steps since 1601, as nanoseconds since 1970 (unsigned
        // arithmetic: a stray time wraps instead of overflowing).
        constexpr std::uint64_t kUnixEpochTicks = 116444736000000000ull;
        const std::uint64_t ticks =
            (std::uint64_t{info.ftLastWriteTime.dwHighDateTime} << 32) | info.ftLastWriteTime.dwLowDateTime;
        stamp.modifiedNs = static_cast<std::int64_t>((ticks - kUnixEpochTicks) * 100);
    }
    CloseSystemFile(file);
    return stamp;
}
#else
FileStamp FileStamp::Of(const std::filesystem::path &path)
{
    FileStamp stamp;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return stamp;
    stamp.exists = true;
    stamp.device = static_cast<std::uint64_t>(st.st_dev);
    stamp.inode = static_cast<std::uint64_t>(st.st_ino);
    stamp.size = static_cast<std::uint64_t>(st.st_size);
    stamp.modifiedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return stamp;
}
#endif

std::filesystem::path ProjectLockFileFor(const std::filesystem::path &realProject)
{
    const std::string name = realProject.filename().string();
    std::string lockName = "." + name + ".lock";
    // The dot and ".lock" add 6 bytes: with a NAME_MAX of 255, a name of 249 bytes still fits and
    // one of 250 is hashed. The hashed form has 25 characters, and only the name goes into it, as
    // the folder already sets projects apart.
    if (lockName.size() > NAME_MAX) {
        char hashed[40];
        std::snprintf(hashed, sizeof hashed, ".qn-%016llx.lock", static_cast<unsigned long long>(Fnv1a(name)));
        lockName = hashed;
    }
    return realProject.parent_path() / lockName;
}

Result<ProjectLock> ProjectLock::Acquire(const std::filesystem::path &path, std::chrono::milliseconds wait, bool *inUse)
{
    if (inUse) *inUse = false;
    auto real = ResolveFileLinks(path);
    if (!real) return Fail(real.error());
    ProjectLock lock;
    lock.project_ = *real;
    lock.lockFile_ = ProjectLockFileFor(*real);

    const auto deadline = std::chrono::steady_clock::now() + wait;
#ifdef _WIN32
    for (;;) {
        void *file = OpenSharedFile(lock.lockFile_, GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS);
        // A lock file its holder has just removed stays in the way until it
        // is closed, and refuses to open meanwhile.
        const DWORD openError = file == nullptr ? ::GetLastError() : ERROR_SUCCESS;
        const bool removing = openError == ERROR_ACCESS_DENIED &&
                              ::GetFileAttributesW(SystemPath(lock.lockFile_).c_str()) != INVALID_FILE_ATTRIBUTES;
        if (file == nullptr && !removing) return Fail(SystemErrorMessage(lock.lockFile_, openError));
        if (file != nullptr && TryLockFile(file)) {
            const auto fd = reinterpret_cast<SystemFile>(file);
            if (StillNamed(fd, lock.lockFile_)) {
                lock.fd_ = fd;
                lock.seen_ = FileStamp::Of(lock.project_);
                return lock;
            }
            CloseSystemFile(file); // its holder removed it as we opened it: take the new one
            continue;
        }
        const DWORD lockError = file == nullptr ? ERROR_LOCK_VIOLATION : ::GetLastError();
        CloseSystemFile(file);
        if (lockError != ERROR_LOCK_VIOLATION && lockError != ERROR_IO_PENDING)
            return Fail(SystemErrorMessage(lock.lockFile_, lockError));
        if (std::chrono::steady_clock::now() >= deadline) {
            if (inUse) *inUse = true;
            return Fail(path.string() + ": the project is in use.");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
#else
    for (;;) {
        const int fd = ::open(lock.lockFile_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
        if (fd < 0) return Fail(FileErrorMessage(lock.lockFile_, errno));
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            if (StillNamed(fd, lock.lockFile_)) {
                lock.fd_ = fd;
                lock.seen_ = FileStamp::Of(lock.project_);
                return lock;
            }
            ::close(fd); // its holder removed it as we opened it: take the new one
            continue;
        }
        const int err = errno;
        ::close(fd);
        if (err != EWOULDBLOCK && err != EINTR) return Fail(FileErrorMessage(lock.lockFile_, err));
        if (std::chrono::steady_clock::now() >= deadline) {
            if (inUse) *inUse = true;
            return Fail(path.string() + ": the project is in use.");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
#endif
}

ProjectLock::~ProjectLock() { Release(); }

ProjectLock::ProjectLock(ProjectLock &&other) noexcept
    : fd_(std::exchange(other.fd_, -1)), project_(std::move(other.project_)), lockFile_(std::move(other.lockFile_)),
      seen_(other.seen_)
{}

ProjectLock &ProjectLock::operator=(ProjectLock &&other) noexcept
{
    // Without this test a self-move would release the very lock it should keep.
    if (this != &other) {
        Release();
        fd_ = std::exchange(other.fd_, -1);
        project_ = std::move(other.project_);
        lockFile_ = std::move(other.lockFile_);
        seen_ = other.seen_;
    }
    return *this;
}

bool ProjectLock::ChangedOnDisk() const { return Held() && FileStamp::Of(project_) != seen_; }

void ProjectLock::NoteSaved() { seen_ = FileStamp::Of(project_); }

void ProjectLock::Release()
{
    if (fd_ < 0) return;
        // Removed while still held: a waiter that opened this file sees that it
        // is gone once it gets the lock, and starts again on a new one.
#ifdef _WIN32
    if (StillNamed(fd_, lockFile_)) DeleteSystemFile(lockFile_);
    ::CloseHandle(Handle(fd_));
#else
    if (StillNamed(fd_, lockFile_)) ::unlink(lockFile_.c_str());
    ::close(fd_);
#endif
    fd_ = -1;
}

} // namespace quarnel
