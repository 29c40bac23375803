#include "base/temporary_files.h"

#include "base/file_io.h"

#include <cerrno>
#include <cstdio>
#include <random>
#include <regex>

#ifdef _WIN32
#include "base/system_windows.h"

#include <windows.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace quarnel {

namespace {

constexpr const char *kFileSuffix = ".tmp";
constexpr const char *kFolderSuffix = ".dir";
constexpr const char *kJournalSuffix = ".jnl";

// ".qn-" and 8 + 1 + 8 hex digits, before the suffix.
bool IsCurrentStem(const std::string &name)
{
    static const std::regex stem(R"(\.qn-[0-9a-f]{8}-[0-9a-f]{8}\.(tmp|dir|jnl))");
    return std::regex_match(name, stem);
}

std::string Resuffixed(const std::string &name, const char *from, const char *to)
{
    if (!IsCurrentStem(name) || name.compare(name.size() - 4, 4, from) != 0) return {};
    return name.substr(0, name.size() - 4) + to;
}

// One generator per thread: extraction makes thousands of names.
std::uint32_t RandomWord()
{
    thread_local std::mt19937 generator{std::random_device{}()};
    return static_cast<std::uint32_t>(generator());
}

// The process id a name of ours carries, or -1 when the name is not ours.
// Older versions named temporary files ".TARGET.PID-N-R.tmp" and staging
// folders ".quarnel-compile-PID-N"; what they left is cleaned up as well.
long OwnerOf(const std::string &name, bool isFolder)
{
    static const std::regex current(R"(\.qn-([0-9a-f]{8})-[0-9a-f]{8}\.(tmp|dir))");
    static const std::regex oldFile(R"(\..+\.([0-9]{1,10})-[0-9]{1,10}-[0-9]{1,6}\.tmp)");
    static const std::regex oldFolder(R"(\.quarnel-compile-([0-9]{1,10})-[0-9]{1,10})");
    std::smatch match;
    if (std::regex_match(name, match, current)) {
        if ((match[2] == "dir") != isFolder) return -1;
        return std::stol(match[1].str(), nullptr, 16);
    }
    if (!isFolder && std::regex_match(name, match, oldFile)) return std::stol(match[1].str());
    if (isFolder && std::regex_match(name, match, oldFolder)) return std::stol(match[1].str());
    return -1;
}

#ifdef _WIN32
bool ProcessGone(long pid)
{
    if (pid <= 0 || pid > 0x7FFFFFFF) return true;
    HANDLE process = ::OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(pid));
    if (process == nullptr) return ::GetLastError() == ERROR_INVALID_PARAMETER;
    const bool ended = ::WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
    ::CloseHandle(process);
    return ended;
}

// A file's writer holds a lock on it; a folder's holds it open without
// letting anyone remove it, which an open for removal finds out.
bool Unlocked(const std::filesystem::path &path, bool isFolder)
{
    if (isFolder) {
        void *folder =
            OpenSharedFile(path, DELETE, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT);
        CloseSystemFile(folder);
        return folder != nullptr;
    }
    void *file = OpenSharedFile(path, GENERIC_READ, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT);
    if (file == nullptr) return false;
    const bool free = TryLockFile(file);
    CloseSystemFile(file);
    return free;
}

unsigned ProcessId() { return static_cast<unsigned>(::GetCurrentProcessId()); }
#else
bool ProcessGone(long pid)
{
    if (pid <= 0 || pid > 0x7FFFFFFF) return true;
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

// Whether nobody holds the lock of the file or folder (opened without
// following links and without blocking on a pipe).
bool Unlocked(const std::filesystem::path &path, bool isFolder)
{
    const int flags = O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | (isFolder ? O_DIRECTORY : 0);
    const int fd = ::open(path.c_str(), flags);
    if (fd < 0) return false;
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return free;
}

unsigned ProcessId() { return static_cast<unsigned>(::getpid()); }
#endif

} // namespace

std::string TemporaryName(TemporaryKind kind)
{
    // Asked once: a system call per file counts when thousands are written.
    // The program never forks without running another.
    static const auto pid = ProcessId();
    char name[32];
    std::snprintf(name, sizeof name, ".qn-%08x-%08x%s", pid, RandomWord(),
                  kind == TemporaryKind::Folder ? kFolderSuffix : kFileSuffix);
    return name;
}

std::string JournalNameOf(const std::string &stagingFolderName)
{
    return Resuffixed(stagingFolderName, kFolderSuffix, kJournalSuffix);
}

std::string StagingNameOf(const std::string &journalName)
{
    return Resuffixed(journalName, kJournalSuffix, kFolderSuffix);
}

int CleanStaleTemporaries(const std::filesystem::path &folder)
{
    int removed = 0;
    std::error_code ec;
    const auto dir = folder.empty() ? std::filesystem::path(".") : folder;
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() < 2 || name[0] != '.') continue;
        std::error_code typeError;
        const auto status = it->symlink_status(typeError);
        if (typeError) continue;
        const bool isFolder = std::filesystem::is_directory(status);
        if (!isFolder && !std::filesystem::is_regular_file(status)) continue;
        const long owner = OwnerOf(name, isFolder);
        if (owner < 0 || !ProcessGone(owner) || !Unlocked(it->path(), isFolder)) continue;
        // A journal still names the files of this folder.
        if (isFolder) {
            const std::string journal = JournalNameOf(name);
            std::error_code journalError;
            if (!journal.empty() &&
                std::filesystem::exists(std::filesystem::symlink_status(dir / journal, journalError)))
                continue;
        }
        std::error_code removeError;
        if (std::filesystem::remove_all(it->path(), removeError) > 0 && !removeError) ++removed;
    }
    return removed;
}

TemporaryFolder::~TemporaryFolder() { Remove(); }

#ifdef _WIN32
Status TemporaryFolder::Create(const std::filesystem::path &parent)
{
    Remove();
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto path = parent / TemporaryName(TemporaryKind::Folder);
        if (!::CreateDirectoryW(SystemPath(path).c_str(), nullptr)) {
            const DWORD error = ::GetLastError();
            if (error == ERROR_ALREADY_EXISTS) continue;
            return Fail(SystemErrorMessage(parent, error));
        }
        // Held open without leave to remove it: a clean-up finds it in use.
        HANDLE folder = ::CreateFileW(SystemPath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        fd_ = folder == INVALID_HANDLE_VALUE ? -1 : reinterpret_cast<SystemFile>(folder);
        path_ = std::move(path);
        return {};
    }
    return Fail(parent.string() + ": cannot create a temporary folder");
}

void TemporaryFolder::Remove()
{
    // Let go first: the folder cannot be removed while it is held.
    if (fd_ >= 0) ::CloseHandle(reinterpret_cast<HANDLE>(fd_));
    fd_ = -1;
    if (!path_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
        path_.clear();
    }
}

void TemporaryFolder::Keep()
{
    path_.clear();
    if (fd_ >= 0) ::CloseHandle(reinterpret_cast<HANDLE>(fd_));
    fd_ = -1;
}
#else
Status TemporaryFolder::Create(const std::filesystem::path &parent)
{
    Remove();
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto path = parent / TemporaryName(TemporaryKind::Folder);
        if (::mkdir(path.c_str(), 0700) != 0) {
            if (errno == EEXIST) continue;
            return Fail(FileErrorMessage(parent, errno));
        }
        fd_ = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd_ >= 0) ::flock(fd_, LOCK_EX | LOCK_NB);
        path_ = std::move(path);
        return {};
    }
    return Fail(parent.string() + ": cannot create a temporary folder");
}

void TemporaryFolder::Remove()
{
    if (!path_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
        path_.clear();
    }
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

void TemporaryFolder::Keep()
{
    path_.clear();
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

#endif

} // namespace quarnel
