#include "base/file_io.h"

#include "base/file_messages.h"
#include "base/temporary_files.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace quarnel {

namespace {

#ifndef _WIN32
// Large files are flushed, and the file they replace let go of, in steps of
// this many bytes.
constexpr std::uint64_t kFlushStep = std::uint64_t{8} << 20;
#endif

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

#ifndef _WIN32
// Renames without replacing: renameat2 where the file system has it, else a
// hard link (which fails on an existing name) and the removal of the old one.
int RenameNoReplace(const char *from, const char *to)
{
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
#endif
    if (::link(from, to) != 0) return errno;
    ::unlink(from);
    return 0;
}

// Renames from over to, or only where to is free with FileReplace::Refuse;
// 0 or the error number.
int RenameInto(const char *from, const char *to, FileReplace replace)
{
    if (replace == FileReplace::Refuse) return RenameNoReplace(from, to);
    return ::rename(from, to) == 0 ? 0 : errno;
}

// Writes all of data to fd; 0 or the error number.
int WriteAll(int fd, std::span<const std::uint8_t> data)
{
    for (std::size_t done = 0; done < data.size();) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        done += static_cast<std::size_t>(n);
    }
    return 0;
}
#endif

} // namespace

// Takes the error number as a value because later calls may change errno; callers save it before
// they close or remove anything.
std::string FileErrorMessage(const std::filesystem::path &path, int errorNumber)
{
    const std::string name = path.string();
    switch (errorNumber) {
    case ENOENT:
        return name + " was not found.";
    case EACCES:
    case EPERM:
        return name + " cannot be accessed.";
    case ENOSPC:
        return "There is not enough space on the disk to write " + name + ".";
    case EISDIR:
        return name + " is a folder, not a file.";
    case EROFS:
        return name + " is on a read-only disk.";
    default:
        return name + ": " + std::strerror(errorNumber);
    }
}

Result<Bytes> ReadWholeFile(const std::filesystem::path &path)
{
    RandomAccessFile file;
    if (auto status = file.Open(path); !status) return Fail(status.error());
    // The limit keeps the cast to size_t from losing bits and the length within what pointer
    // differences can hold.
    if (file.size() > static_cast<std::uint64_t>(SIZE_MAX / 2)) return Fail(path.string() + " is too large.");
    return file.ReadAt(0, static_cast<std::size_t>(file.size()));
}

Result<FileHead> ReadFileHead(const std::filesystem::path &path, std::size_t limit)
{
    RandomAccessFile file;
    if (auto status = file.Open(path); !status) return Fail(status.error());
    FileHead head;
    head.fileSize = file.size();
    const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(file.size(), limit));
    if (auto status = file.ReadAt(0, count, head.bytes); !status) return Fail(status.error());
    return head;
}

LoadStatus ReadToLargestTable(std::uint64_t read, std::uint64_t fileSize, const std::string &fileName,
                              const std::string &largest)
{
    LoadStatus status;
    if (fileSize > read)
        status.warnings.push_back(fileName + " is " + std::to_string(fileSize) + " bytes, longer than the largest " +
                                  largest + ". It was read to that length; the " + std::to_string(fileSize - read) +
                                  " bytes after it were ignored.");
    return status;
}

// The system's side of writing and reading; on Windows in file_io_windows.cpp.
#ifndef _WIN32
namespace {

// ResolveFileLinks, keeping what the last look found about the file (exists
// false for a missing one), so that a writer needs no second look.
Result<std::filesystem::path> ResolveFileLinks(const std::filesystem::path &path, struct stat &st, bool &exists)
{
    std::filesystem::path current = path;
    // The limit ends a ring of links, such as a to b and b to a, which is then reported as ELOOP.
    for (int depth = 0; depth < 40; ++depth) {
        if (::lstat(current.c_str(), &st) != 0) {
            if (errno != ENOENT) return Fail(FileErrorMessage(path, errno));
            // A missing name is a valid result, since a writer may create it; st holds nothing
            // useful then, so callers must look at exists first.
            exists = false;
            return current;
        }
        if (!S_ISLNK(st.st_mode)) {
            exists = true;
            return current;
        }
        std::error_code ec;
        const auto target = std::filesystem::read_symlink(current, ec);
        if (ec) return Fail(FileErrorMessage(path, ec.value()));
        // A relative target counts from the folder of the link, not from the working folder:
        // /a/b/link pointing to ../c becomes /a/b/../c.
        current = target.is_absolute() ? target : current.parent_path() / target;
    }
    return Fail(FileErrorMessage(path, ELOOP));
}

} // namespace

Result<std::filesystem::path> ResolveFileLinks(const std::filesystem::path &path)
{
    struct stat st {};
    bool exists = false;
    return ResolveFileLinks(path, st, exists);
}

namespace {

// What a writer may replace: a regular file, or nothing.
Status CheckReplaceable(const std::filesystem::path &path, const struct stat &st, bool exists, FileReplace replace)
{
    if (!exists) return {};
    if (S_ISDIR(st.st_mode)) return Fail(FileErrorMessage(path, EISDIR));
    if (!S_ISREG(st.st_mode)) return Fail(NotRegularMessage(path));
    if (replace == FileReplace::Refuse) return Fail(ExistsMessage(path));
    return {};
}

#if defined(__linux__) && defined(O_TMPFILE)
// Writes data into a file with no name yet (O_TMPFILE) and then names it:
// nothing half-written ever has a name, and a new file costs neither a
// temporary name nor a rename (a twentieth of the time of extracting small
// pictures).
// A name already taken is replaced by way of a temporary name, as usual.
// Empty where the system or the file system cannot, for the usual way.
std::optional<Status> WriteUnnamed(const std::filesystem::path &path, std::span<const std::uint8_t> data, FileSync sync,
                                   FileReplace replace)
{
    const auto folder = path.parent_path();
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0644);
    if (fd < 0) return std::nullopt;
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    if (const int err = WriteAll(fd, data); err != 0) return Fail(FileErrorMessage(path, err));
    if (sync == FileSync::Durable && !FlushBatch::Defer(folder, fd, path) && ::fsync(fd) != 0 && errno != EINVAL)
        return Fail(FileErrorMessage(path, errno));
    char self[32];
    std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
    if (::linkat(AT_FDCWD, self, AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) return Status{};
    if (errno != EEXIST) return std::nullopt;

    struct stat st {};
    bool exists = false;
    auto target = ResolveFileLinks(path, st, exists);
    if (!target) return Fail(target.error());
    if (auto status = CheckReplaceable(path, st, exists, replace); !status) return status;
    if (exists) ::fchmod(fd, st.st_mode & 07777);
    const auto temp = target->parent_path() / TemporaryName(TemporaryKind::File);
    // Another file system (a link's target) or a name in use: the usual way.
    if (::linkat(AT_FDCWD, self, AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW) != 0) return std::nullopt;
    const int err = RenameInto(temp.c_str(), target->c_str(), replace);
    if (err == 0) return Status{};
    ::unlink(temp.c_str());
    return Fail(err == EEXIST ? ExistsMessage(path) : FileErrorMessage(path, err));
}
#else
std::optional<Status> WriteUnnamed(const std::filesystem::path &, std::span<const std::uint8_t>, FileSync, FileReplace)
{
    return std::nullopt;
}
#endif

} // namespace

Status WriteFileAtomic(const std::filesystem::path &path, std::span<const std::uint8_t> data, FileSync sync,
                       FileReplace replace)
{
    if (auto written = WriteUnnamed(path, data, sync, replace)) return *written;
    AtomicFileWriter writer;
    if (auto status = writer.Open(path, replace); !status) return status;
    if (auto status = writer.Write(data); !status) return status;
    return writer.Commit(sync);
}
#endif

AtomicFileWriter::~AtomicFileWriter() { Abort(); }

// The descriptors are exchanged for -1, so that each is closed by one writer only and the writer
// moved from counts as not open.
AtomicFileWriter::AtomicFileWriter(AtomicFileWriter &&other) noexcept
    : fd_(std::exchange(other.fd_, -1)), shown_(std::move(other.shown_)), target_(std::move(other.target_)),
      temp_(std::move(other.temp_)), replace_(other.replace_), written_(std::exchange(other.written_, 0)),
      flushStarted_(std::exchange(other.flushStarted_, 0)), replaced_(std::exchange(other.replaced_, -1)),
      released_(std::exchange(other.released_, 0))
{}

AtomicFileWriter &AtomicFileWriter::operator=(AtomicFileWriter &&other) noexcept
{
    if (this != &other) {
        Abort();
        fd_ = std::exchange(other.fd_, -1);
        shown_ = std::move(other.shown_);
        target_ = std::move(other.target_);
        temp_ = std::move(other.temp_);
        replace_ = other.replace_;
        written_ = std::exchange(other.written_, 0);
        flushStarted_ = std::exchange(other.flushStarted_, 0);
        replaced_ = std::exchange(other.replaced_, -1);
        released_ = std::exchange(other.released_, 0);
    }
    return *this;
}

#ifndef _WIN32
Status AtomicFileWriter::Open(const std::filesystem::path &path, FileReplace replace)
{
    Abort();
    shown_ = path;
    replace_ = replace;
    written_ = flushStarted_ = 0;
    // One look at the file being replaced: what it is and its permissions.
    struct stat st {};
    bool exists = false;
    auto target = ResolveFileLinks(path, st, exists);
    if (!target) return Fail(target.error());
    target_ = std::move(*target);
    if (auto status = CheckReplaceable(path, st, exists, replace); !status) return status;

    const auto folder = target_.parent_path();
    for (int attempt = 0; attempt < 16; ++attempt) {
        temp_ = folder / TemporaryName(TemporaryKind::File);
        fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd_ >= 0 || errno != EEXIST) break;
    }
    if (fd_ < 0) {
        int err = errno;
        temp_.clear();
        return Fail(FileErrorMessage(path, err));
    }
    // The lock tells a later run's clean-up that this file is still being
    // written, also where the process id cannot (another machine).
    ::flock(fd_, LOCK_EX | LOCK_NB);
    if (exists) ::fchmod(fd_, st.st_mode & 07777);
    // A large file being replaced gives its cached pages back as the new one
    // is written (see StartFlush); without it is fine too.
    if (exists && static_cast<std::uint64_t>(st.st_size) >= kFlushStep)
        replaced_ = ::open(target_.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    return {};
}

// Appends data at the end of the temporary file. A failure drops the whole file, so later calls to
// Write or Commit fail until the next Open.
Status AtomicFileWriter::Write(std::span<const std::uint8_t> data)
{
    if (fd_ < 0) return Fail("Failed to save document.");
    if (const int err = WriteAll(fd_, data); err != 0) {
        Abort();
        return Fail(FileErrorMessage(shown_, err));
    }
    written_ += data.size();
    StartFlush();
    return {};
}

// Copies in pieces of at most 8 MiB, so 20 MiB takes at least three turns. offset and count move
// on by what was really copied, which lets the loop change from the kernel copy to the buffer at
// any point without repeating or losing bytes.
Status AtomicFileWriter::Append(const RandomAccessFile &source, std::uint64_t offset, std::uint64_t count)
{
    if (fd_ < 0 || source.fd_ < 0) return Fail("Failed to save document.");
    // Compared by subtraction, since offset + count could wrap around; the first test keeps the
    // subtraction itself from going below zero.
    if (offset > source.size() || count > source.size() - offset)
        return Fail(source.Path().string() + ": " + std::to_string(count) + " bytes at offset " +
                    std::to_string(offset) + " run past the end of the file");
    constexpr std::uint64_t kStep = std::uint64_t{8} << 20;
    bool inKernel = true;
    Bytes buffer;
    while (count > 0) {
        const auto chunk = static_cast<std::size_t>(std::min(count, kStep));
        if (!inKernel) {
            if (auto status = source.ReadAt(offset, chunk, buffer); !status) {
                Abort();
                return status;
            }
            // Write counts the bytes and starts the flush itself, and drops the file on failure,
            // so none of that is repeated here.
            if (auto status = Write(buffer); !status) return status;
            offset += chunk;
            count -= chunk;
            continue;
        }
#ifdef __linux__
        auto from = static_cast<off64_t>(offset);
        // The source is read at from, a local copy, so its own file position does not move. The
        // null output offset means the file position of fd_, which also advances, so that kernel
        // copies and calls to Write follow one another in order.
        const ssize_t n = ::copy_file_range(source.fd_, &from, fd_, nullptr, chunk, 0);
#else
        const ssize_t n = -1;
        errno = ENOSYS;
#endif
        if (n < 0) {
            if (errno == EINTR) continue;
            // Not offered between these files: copy through a buffer.
            if (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP) {
                // The same piece is tried again through the buffer, and the rest of this call
                // stays with it.
                inKernel = false;
                continue;
            }
            int err = errno;
            Abort();
            return Fail(FileErrorMessage(shown_, err));
        }
        // Zero bytes means that the source ended before the size noted when it was opened.
        // Stopping here also keeps the loop from running forever; SizeNow decides whether the file
        // is reported as cut short.
        if (n == 0) {
            Abort();
            if (source.SizeNow() < source.size()) return Fail(CutShortMessage(source));
            return Fail(source.Path().string() + ": unexpected end of file at offset " + std::to_string(offset));
        }
        offset += static_cast<std::uint64_t>(n);
        count -= static_cast<std::uint64_t>(n);
        written_ += static_cast<std::uint64_t>(n);
        StartFlush();
    }
    return {};
}

// Both parts act once at least 8 MiB have gathered since their last mark. With writes of 3 MiB the
// third reaches 9 MiB and starts the range from 0 to 9; the next starts at 18. Results are not
// looked at, since this only affects speed: a durable file still gets its fsync in Commit.
void AtomicFileWriter::StartFlush()
{
#ifdef __linux__
    // Large files: let the disk start on what is written while the rest is
    // produced, so that the flush in Commit has little left to wait for.
    if (written_ - flushStarted_ >= kFlushStep) {
        ::sync_file_range(fd_, static_cast<off64_t>(flushStarted_), static_cast<off64_t>(written_ - flushStarted_),
                          SYNC_FILE_RANGE_WRITE);
        flushStarted_ = written_;
    }
#endif
    // The old file's cached pages, up to as far as the new one has come, are
    // of no more use (a save over the file being read copies from it in about
    // the same order) and the new file's pages are taken from them: fresh
    // memory, never touched, costs more to fill.
    if (replaced_ >= 0 && written_ - released_ >= kFlushStep) {
        ::posix_fadvise(replaced_, static_cast<off_t>(released_), static_cast<off_t>(written_ - released_),
                        POSIX_FADV_DONTNEED);
        released_ = written_;
    }
}

// Safe to repeat: the descriptor is set to -1, so it is closed once.
void AtomicFileWriter::CloseReplaced()
{
    if (replaced_ >= 0) ::close(replaced_);
    replaced_ = -1;
    released_ = 0;
}

Status AtomicFileWriter::Commit(FileSync sync)
{
    if (fd_ < 0) return Fail("Failed to save document.");
    if (sync == FileSync::Durable && !FlushBatch::Defer(target_.parent_path(), fd_, shown_) && ::fsync(fd_) != 0 &&
        errno != EINVAL) {
        int err = errno;
        Abort();
        return Fail(FileErrorMessage(shown_, err));
    }
    if (::close(fd_) != 0) {
        int err = errno;
        fd_ = -1;
        Abort();
        return Fail(FileErrorMessage(shown_, err));
    }
    fd_ = -1;
    CloseReplaced();
    const int err = RenameInto(temp_.c_str(), target_.c_str(), replace_);
    if (err != 0) {
        ::unlink(temp_.c_str());
        temp_.clear();
        return Fail(err == EEXIST ? ExistsMessage(shown_) : FileErrorMessage(shown_, err));
    }
    temp_.clear();
    return {};
}
#endif

Result<RandomAccessFile> AtomicFileWriter::OpenWritten() const
{
    RandomAccessFile file;
    if (fd_ < 0) return Fail("Failed to save document.");
    if (auto status = file.Open(temp_); !status) return Fail(status.error());
    return file;
}

#ifndef _WIN32
void AtomicFileWriter::Abort()
{
    CloseReplaced();
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temp_.empty()) {
        ::unlink(temp_.c_str());
        temp_.clear();
    }
}

namespace {

// The batches that gather their folder's flushes, each folder as the
// writers name it (a staged file's folder is the staging folder's path).
std::mutex &BatchMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::vector<std::pair<std::filesystem::path, FlushBatch *>> &Batches()
{
    static std::vector<std::pair<std::filesystem::path, FlushBatch *>> batches;
    return batches;
}

std::filesystem::path FolderKey(const std::filesystem::path &folder)
{
    auto key = folder.lexically_normal();
    if (!key.has_filename() && key.has_parent_path()) key = key.parent_path();
    return key.empty() ? std::filesystem::path(".") : key;
}

} // namespace

FlushBatch::~FlushBatch() { End(); }

void FlushBatch::Detach(std::vector<Pending> &files, SystemFile &folder)
{
    std::lock_guard lock(BatchMutex());
    auto &batches = Batches();
    batches.erase(
        std::remove_if(batches.begin(), batches.end(), [this](const auto &batch) { return batch.second == this; }),
        batches.end());
    files.swap(files_);
    folder = std::exchange(folder_, -1);
    active_ = false;
}

void FlushBatch::End()
{
    std::vector<Pending> files;
    SystemFile folder = -1;
    Detach(files, folder);
    for (const Pending &file : files) ::close(file.file);
    if (folder >= 0) ::close(folder);
}

Status FlushBatch::Start(const std::filesystem::path &folder)
{
    End();
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return Fail(FileErrorMessage(folder, errno));
    std::lock_guard lock(BatchMutex());
    path_ = folder;
    folder_ = fd;
    active_ = true;
    Batches().emplace_back(FolderKey(folder), this);
    return {};
}

bool FlushBatch::Defer(const std::filesystem::path &folder, SystemFile file, const std::filesystem::path &shown)
{
    std::lock_guard lock(BatchMutex());
    auto &batches = Batches();
    if (batches.empty()) return false;
    const auto key = FolderKey(folder);
    const auto found =
        std::find_if(batches.begin(), batches.end(), [&key](const auto &batch) { return batch.first == key; });
    if (found == batches.end()) return false;
    // The batch keeps a descriptor of its own: the writer closes its one.
    const int kept = ::fcntl(file, F_DUPFD_CLOEXEC, 0);
    if (kept < 0) return false;
#ifdef __linux__
    ::sync_file_range(file, 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
    found->second->files_.push_back({kept, shown});
    return true;
}

Status FlushBatch::Finish()
{
    std::vector<Pending> files;
    SystemFile folder = -1;
    Detach(files, folder);
    // Their write-back has been running since each one's Commit; the first
    // flush commits what the file system holds of all of them, so that the
    // later ones find little left to do.
    Status status;
    for (const Pending &file : files)
        if (status && ::fsync(file.file) != 0 && errno != EINVAL) status = Fail(FileErrorMessage(file.shown, errno));
    if (status && folder >= 0 && ::fsync(folder) != 0 && errno != EINVAL) status = Fail(FileErrorMessage(path_, errno));
    for (const Pending &file : files) ::close(file.file);
    if (folder >= 0) ::close(folder);
    return status;
}

void ReleaseCachedPages(const std::filesystem::path &path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return;
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
}
#endif

RandomAccessFile::~RandomAccessFile() { Close(); }

// The other object is left with -1, so its destructor does not close the descriptor taken over
// here.
RandomAccessFile::RandomAccessFile(RandomAccessFile &&other) noexcept
    : fd_(std::exchange(other.fd_, -1)), size_(other.size_), path_(std::move(other.path_))
{}

RandomAccessFile &RandomAccessFile::operator=(RandomAccessFile &&other) noexcept
{
    if (this != &other) {
        Close();
        fd_ = std::exchange(other.fd_, -1);
        size_ = other.size_;
        path_ = std::move(other.path_);
    }
    return *this;
}

#ifndef _WIN32
Status RandomAccessFile::Open(const std::filesystem::path &path)
{
    Close();
    // O_NONBLOCK: opening a named pipe must not wait for a writer. Reads of
    // regular files are not affected by it.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return Fail(FileErrorMessage(path, errno));
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        int err = errno;
        ::close(fd);
        return Fail(FileErrorMessage(path, err));
    }
    if (S_ISDIR(st.st_mode)) {
        ::close(fd);
        return Fail(FileErrorMessage(path, EISDIR));
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return Fail(NotRegularMessage(path));
    }
    fd_ = fd;
    size_ = static_cast<std::uint64_t>(st.st_size);
    path_ = path;
    return {};
}
#endif

Status RandomAccessFile::ReadAt(std::uint64_t offset, std::size_t count, Bytes &out) const
{
    out.clear();
    if (fd_ >= 0 && offset <= size_ && count <= size_ - offset) out.resize(count);
    Status status = ReadInto(offset, {out.data(), count});
    if (!status) out.clear();
    return status;
}

#ifndef _WIN32
Status RandomAccessFile::ReadInto(std::uint64_t offset, std::span<std::uint8_t> out) const
{
    const std::size_t count = out.size();
    if (fd_ < 0) return Fail("Failed to open document.");
    if (offset > size_ || count > size_ - offset)
        return Fail(path_.string() + ": " + std::to_string(count) + " bytes at offset " + std::to_string(offset) +
                    " run past the end of the file");
    std::size_t done = 0;
    while (done < count) {
        ssize_t n = ::pread(fd_, out.data() + done, count - done, static_cast<off_t>(offset + done));
        if (n < 0) {
            if (errno == EINTR) continue;
            return Fail(FileErrorMessage(path_, errno));
        }
        if (n == 0) return Fail(path_.string() + ": unexpected end of file at offset " + std::to_string(offset + done));
        done += static_cast<std::size_t>(n);
    }
    return {};
}
#endif

Result<Bytes> RandomAccessFile::ReadAt(std::uint64_t offset, std::size_t count) const
{
    Bytes out;
    if (auto status = ReadAt(offset, count, out); !status) return Fail(status.error());
    return out;
}

#ifndef _WIN32
void RandomAccessFile::ReadPieces(std::span<const Piece> pieces,
                                  const std::function<void(std::size_t, std::span<const std::uint8_t>)> &got) const
{
    if (fd_ < 0) return;
    std::vector<std::uint32_t> order(pieces.size());
    for (std::size_t k = 0; k < order.size(); ++k) order[k] = static_cast<std::uint32_t>(k);
    auto before = [&pieces](std::uint32_t a, std::uint32_t b) { return pieces[a].offset < pieces[b].offset; };
    if (!std::is_sorted(order.begin(), order.end(), before)) std::sort(order.begin(), order.end(), before);

    // A piece the mapping cannot give is read on its own.
    Bytes single;
    auto readOne = [&](std::size_t k) {
        if (ReadAt(pieces[k].offset, pieces[k].count, single)) got(k, single);
    };
    constexpr std::uint64_t kWindow = 64u << 20;
    // Windows start on a 2 MiB boundary of the file, which the kernel maps at
    // an address of the same alignment: the page cache's large pages are
    // then mapped a batch at a time, at a fraction of the cost of each page.
    const std::uint64_t align = std::max<std::uint64_t>(static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE)), 2u << 20);
    // A file cut short since it was opened would fault on the pages gone:
    // such a file is read piece by piece, which fails cleanly.
    const bool mappable = SizeNow() >= size_;
    void *map = MAP_FAILED;
    std::uint64_t mapStart = 0;
    std::uint64_t mapEnd = 0;
    for (const std::uint32_t k : order) {
        const Piece &piece = pieces[k];
        if (piece.offset > size_ || piece.count > size_ - piece.offset) continue;
        const std::uint64_t end = piece.offset + piece.count;
        if (piece.count == 0 || !mappable) {
            readOne(k);
            continue;
        }
        if (map == MAP_FAILED || piece.offset < mapStart || end > mapEnd) {
            if (map != MAP_FAILED) ::munmap(map, static_cast<std::size_t>(mapEnd - mapStart));
            mapStart = piece.offset - piece.offset % align;
            mapEnd = std::min(size_, std::max(mapStart + kWindow, end));
            map = ::mmap(nullptr, static_cast<std::size_t>(mapEnd - mapStart), PROT_READ, MAP_SHARED, fd_,
                         static_cast<off_t>(mapStart));
            if (map == MAP_FAILED) {
                readOne(k);
                continue;
            }
        }
        got(k, {static_cast<const std::uint8_t *>(map) + (piece.offset - mapStart), piece.count});
    }
    if (map != MAP_FAILED) ::munmap(map, static_cast<std::size_t>(mapEnd - mapStart));
}

std::uint64_t RandomAccessFile::SizeNow() const
{
    struct stat st {};
    // Without an answer from the system the size noted at Open is given, so a caller comparing the
    // two does not take the file for one cut short.
    if (fd_ < 0 || ::fstat(fd_, &st) != 0) return size_;
    return static_cast<std::uint64_t>(st.st_size);
}

void RandomAccessFile::Close()
{
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    size_ = 0;
}
#endif

Status BlockSource::ReadAt(std::uint64_t offset, std::size_t count, Bytes &out) const
{
    out.clear();
    // Nothing is allocated for a range the source does not hold.
    if (offset > size() || count > size() - offset) return Fail("the bytes asked for lie beyond the end of the data");
    out.resize(count);
    // ReadInto is supplied by the derived class; whatever it filled in before failing is thrown
    // away.
    Status status = ReadInto(offset, out);
    if (!status) out.clear();
    return status;
}

Status MemoryBlockSource::ReadInto(std::uint64_t offset, std::span<std::uint8_t> out) const
{
    if (offset > bytes_.size() || out.size() > bytes_.size() - offset)
        return Fail("the bytes asked for lie beyond the end of the data");
    std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(offset), out.size(), out.begin());
    return {};
}

FileBlockSource::FileBlockSource(RandomAccessFile file, std::size_t readAhead)
    : file_(std::move(file)), readAhead_(readAhead)
{}

Status FileBlockSource::ReadFile(std::uint64_t offset, std::span<std::uint8_t> out) const
{
    if (auto status = file_.ReadInto(offset, out); !status) {
        // A read inside the noted size that fails on a file now shorter is reported as cut short,
        // which tells the user more than the offset alone.
        if (file_.SizeNow() < file_.size()) return Fail(CutShortMessage(file_));
        return status;
    }
    return {};
}

namespace {
// How far past the window a read still counts as going on from it, and what
// a read farther away takes at least.
constexpr std::uint64_t kOnwardGap = 4096;
constexpr std::size_t kFarRead = 4096;
} // namespace

Result<const std::uint8_t *> FileBlockSource::Cached(std::uint64_t offset, std::size_t count) const
{
    if (offset < cacheStart_ || offset - cacheStart_ > cacheLength_ || count > cacheLength_ - (offset - cacheStart_)) {
        if (offset > file_.size() || count > file_.size() - offset)
            return Fail(file_.Path().string() + ": " + std::to_string(count) + " bytes at offset " +
                        std::to_string(offset) + " run past the end of the file");
        if (!cache_) cache_ = std::make_unique_for_overwrite<std::uint8_t[]>(readAhead_);
        // A read far from the window (a small record between large blocks)
        // takes only a page or so, or the bytes between would be read for
        // nothing; reads that go on from the window read twice as far ahead
        // each time, up to the whole read-ahead.
        const bool onward = offset >= cacheStart_ && offset - cacheStart_ <= cacheLength_ + kOnwardGap;
        const std::size_t grown = cacheLength_ == 0 ? readAhead_ : 2 * cacheLength_;
        const std::size_t want = std::min(readAhead_, std::max(count, onward ? grown : kFarRead));
        const auto length = static_cast<std::size_t>(std::min<std::uint64_t>(want, file_.size() - offset));
        cacheLength_ = 0;
        if (auto status = ReadFile(offset, {cache_.get(), length}); !status) return Fail(status.error());
        cacheStart_ = offset;
        cacheLength_ = length;
    }
    return cache_.get() + (offset - cacheStart_);
}

Status FileBlockSource::ReadInto(std::uint64_t offset, std::span<std::uint8_t> out) const
{
    // Reads of more than half a window go straight to the file, without the lock: they would gain
    // little from the window and push out what it holds. With a readAhead_ of 0 this takes every
    // read that is not empty.
    if (out.size() * 2 > readAhead_) return ReadFile(offset, out);
    std::lock_guard lock(mutex_);
    auto from = Cached(offset, out.size());
    if (!from) return Fail(from.error());
    std::copy_n(*from, out.size(), out.begin());
    return {};
}

std::filesystem::path FindFileNoCase(const std::filesystem::path &folder, const std::string &name)
{
    std::error_code ec;
    const auto exact = folder.empty() ? std::filesystem::path(name) : folder / name;
#ifndef _WIN32
    // (On Windows any spelling exists: the folder's own is looked up, so
    // that messages name the file as it is.)
    if (std::filesystem::exists(exact, ec)) return exact;
#endif
    const auto wanted = Lower(name);
    const auto dir = folder.empty() ? std::filesystem::path(".") : folder;
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (Lower(it->path().filename().string()) == wanted) return folder.empty() ? it->path().filename() : it->path();
    }
    return exact;
}

Status CreateFolders(const std::filesystem::path &folder)
{
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // Success is judged by whether the folder is there afterwards, so one that already existed, or
    // that another program made meanwhile, is accepted.
    if (std::filesystem::is_directory(folder)) return {};
    // ENOTDIR stands in where no error was reported and the path is still not a folder.
    return Fail(FileErrorMessage(folder, ec ? ec.value() : ENOTDIR));
}

} // namespace quarnel
