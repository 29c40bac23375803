// The system's side of file_io.h on Windows: handles opened with every kind
// of sharing, positioned reads through an OVERLAPPED offset (no shared file
// position), and writes that are flushed and moved over the old file only
// when complete.

#include "base/file_io.h"
#include "base/file_messages.h"
#include "base/system_windows.h"
#include "base/temporary_files.h"

#include <algorithm>
#include <cerrno>

#include <windows.h>

namespace quarnel {

namespace {

// Largest piece one ReadFile or WriteFile call is given.
constexpr std::size_t kSystemStep = std::size_t{1} << 30;
// Copies between files go through a buffer of this many bytes.
constexpr std::uint64_t kCopyStep = std::uint64_t{8} << 20;

HANDLE Handle(SystemFile file) { return reinterpret_cast<HANDLE>(file); }
// Turns a failed open, which OpenSharedFile reports as null, into -1, so the fd_ < 0 tests of the
// classes below recognise it.
SystemFile FromHandle(void *handle)
{
    return handle == nullptr ? SystemFile{-1} : reinterpret_cast<SystemFile>(handle);
}

// What a name stands for, after one look.
struct FileKind {
    bool exists = false;
    bool folder = false;
    bool link = false;
};

// Looks at path but puts shown in the message, so an error met deep in a chain of links still
// carries the name the caller gave. A missing file or folder is a success with exists false; other
// errors fail. The attributes are those of a link itself, not of what it names.
Result<FileKind> LookAt(const std::filesystem::path &shown, const std::filesystem::path &path)
{
    FileKind kind;
    const DWORD attributes = ::GetFileAttributesW(SystemPath(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = ::GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return kind;
        return Fail(SystemErrorMessage(shown, error));
    }
    kind.exists = true;
    kind.folder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    kind.link = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    return kind;
}

// Follows links one at a time until current is missing or no longer a symbolic link. On success
// kind describes that last name, so for a dangling link it says exists is false and the path is
// the one the link points to.
Result<std::filesystem::path> ResolveFileLinks(const std::filesystem::path &path, FileKind &kind)
{
    std::filesystem::path current = path;
    // Links that lead back to each other would go round without end; after 40 looks the walk gives
    // up with an error.
    for (int depth = 0; depth < 40; ++depth) {
        auto look = LookAt(path, current);
        if (!look) return Fail(look.error());
        kind = *look;
        std::error_code ec;
        // The reparse attribute also marks things that are not symbolic links, such as junctions;
        // these end the walk and are returned as they are.
        if (!kind.exists || !kind.link || !std::filesystem::is_symlink(current, ec)) return current;
        const auto target = std::filesystem::read_symlink(current, ec);
        if (ec) return Fail(FileErrorMessage(path, ec.value()));
        // A relative target counts from the link's own folder: "data/a" linking to "b" gives
        // "data/b".
        current = target.is_absolute() ? target : current.parent_path() / target;
    }
    return Fail(SystemErrorMessage(path, ERROR_CANT_RESOLVE_FILENAME));
}

// A folder is refused even when replacing is allowed. Under Refuse, kind must describe the end of
// the links, since a link to nothing counts as a free name.
Status CheckReplaceable(const std::filesystem::path &path, const FileKind &kind, FileReplace replace)
{
    if (!kind.exists) return {};
    if (kind.folder) return Fail(FileErrorMessage(path, EISDIR));
    if (replace == FileReplace::Refuse) return Fail(ExistsMessage(path));
    return {};
}

} // namespace

Result<std::filesystem::path> ResolveFileLinks(const std::filesystem::path &path)
{
    FileKind kind;
    return ResolveFileLinks(path, kind);
}

Status WriteFileAtomic(const std::filesystem::path &path, std::span<const std::uint8_t> data, FileSync sync,
                       FileReplace replace)
{
    AtomicFileWriter writer;
    if (auto status = writer.Open(path, replace); !status) return status;
    if (auto status = writer.Write(data); !status) return status;
    return writer.Commit(sync);
}

// Drops unfinished work first, so a writer can be opened again. The new content goes to a
// temporary file, and the target stays untouched until Commit.
Status AtomicFileWriter::Open(const std::filesystem::path &path, FileReplace replace)
{
    Abort();
    shown_ = path;
    replace_ = replace;
    written_ = flushStarted_ = 0;
    FileKind kind;
    auto target = ResolveFileLinks(path, kind);
    if (!target) return Fail(target.error());
    target_ = std::move(*target);
    if (auto status = CheckReplaceable(path, kind, replace); !status) return status;

    // The temporary file is made beside the resolved target, not beside the link, so that Commit
    // moves it within one folder and the link itself survives.
    const auto folder = target_.parent_path();
    DWORD error = ERROR_FILE_EXISTS;
    // CREATE_NEW fails with ERROR_FILE_EXISTS when the name is taken, and up to 16 names are
    // tried. Another error ends the loop at once.
    for (int attempt = 0; attempt < 16 && error == ERROR_FILE_EXISTS; ++attempt) {
        temp_ = folder / TemporaryName(TemporaryKind::File);
        void *handle = OpenSharedFile(temp_, GENERIC_READ | GENERIC_WRITE, CREATE_NEW);
        error = handle == nullptr ? ::GetLastError() : ERROR_SUCCESS;
        fd_ = FromHandle(handle);
    }
    if (fd_ < 0) {
        // The name may belong to someone else's file, so it is forgotten before a later Abort
        // could delete it.
        temp_.clear();
        return Fail(SystemErrorMessage(path, error));
    }
    // The lock tells a later run's clean-up that this file is still being
    // written.
    TryLockFile(Handle(fd_));
    return {};
}

// A failed write aborts the whole writer: fd_ becomes -1 and later Write or Commit calls fail, so
// a file with a hole in it cannot reach the target.
Status AtomicFileWriter::Write(std::span<const std::uint8_t> data)
{
    if (fd_ < 0) return Fail("Failed to save document.");
    for (std::size_t done = 0; done < data.size();) {
        // The length must fit a DWORD. With steps of 1 GiB, 2.5 GiB goes out as 1, 1 and 0.5 GiB.
        const auto step = static_cast<DWORD>(std::min(data.size() - done, kSystemStep));
        DWORD wrote = 0;
        if (!::WriteFile(Handle(fd_), data.data() + done, step, &wrote, nullptr) || wrote == 0) {
            // Read before Abort, whose own system calls could overwrite it. A call that wrote
            // nothing yet left no error is reported as a write fault, as repeating it might loop
            // forever.
            const DWORD error = ::GetLastError();
            Abort();
            return Fail(SystemErrorMessage(shown_, error == ERROR_SUCCESS ? ERROR_WRITE_FAULT : error));
        }
        done += wrote;
    }
    written_ += data.size();
    return {};
}

Status AtomicFileWriter::Append(const RandomAccessFile &source, std::uint64_t offset, std::uint64_t count)
{
    if (fd_ < 0 || source.fd_ < 0) return Fail("Failed to save document.");
    // Through a buffer of a bounded size, so that a copy of a large file
    // costs no more memory than that; a range past the end of the source
    // fails at its first read.
    Bytes buffer;
    for (std::uint64_t done = 0; done < count;) {
        const auto step = static_cast<std::size_t>(std::min<std::uint64_t>(count - done, kCopyStep));
        Status read = source.ReadAt(offset + done, step, buffer);
        if (read) read = Write(buffer);
        if (!read) {
            Abort();
            // A source now smaller than when it was opened explains the failure better than the
            // read error does, so that message goes first.
            return source.SizeNow() < source.size() ? Fail(CutShortMessage(source)) : read;
        }
        done += step;
    }
    return {};
}

void AtomicFileWriter::StartFlush() {}

void AtomicFileWriter::CloseReplaced()
{
    replaced_ = -1;
    released_ = 0;
}

// The order matters: flush while the handle is open, close it, then move the finished file over
// the target. A failure at any step removes the temporary file.
Status AtomicFileWriter::Commit(FileSync sync)
{
    if (fd_ < 0) return Fail("Failed to save document.");
    if (sync == FileSync::Durable && !::FlushFileBuffers(Handle(fd_))) {
        const DWORD error = ::GetLastError();
        Abort();
        return Fail(SystemErrorMessage(shown_, error));
    }
    if (!::CloseHandle(Handle(fd_))) {
        const DWORD error = ::GetLastError();
        // Cleared before Abort, which then deletes the file without closing the handle a second
        // time.
        fd_ = -1;
        Abort();
        return Fail(SystemErrorMessage(shown_, error));
    }
    fd_ = -1;
    // Under Refuse this catches a target that appeared after the check in Open.
    const DWORD error = MoveFileInto(temp_, target_, replace_ == FileReplace::Allow);
    if (error != 0) {
        DeleteSystemFile(temp_);
        temp_.clear();
        if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) return Fail(ExistsMessage(shown_));
        return Fail(SystemErrorMessage(shown_, error));
    }
    temp_.clear();
    return {};
}

// Safe to repeat, as both members are reset. The handle is closed before the delete because
// Windows keeps an open file's name until its last handle is gone.
void AtomicFileWriter::Abort()
{
    CloseReplaced();
    if (fd_ >= 0) {
        ::CloseHandle(Handle(fd_));
        fd_ = -1;
    }
    if (!temp_.empty()) {
        DeleteSystemFile(temp_);
        temp_.clear();
    }
}

// The system keeps its cache to itself here.
void ReleaseCachedPages(const std::filesystem::path &) {}

// Each file is flushed at its Commit (there is no call to start a write-back
// and wait later) and moves are written through as they are made.
FlushBatch::~FlushBatch() { End(); }

void FlushBatch::End()
{
    files_.clear();
    active_ = false;
}

Status FlushBatch::Start(const std::filesystem::path &folder)
{
    End();
    std::error_code ec;
    if (!std::filesystem::is_directory(folder.empty() ? std::filesystem::path(".") : folder, ec))
        return Fail(FileErrorMessage(folder, ENOENT));
    path_ = folder;
    active_ = true;
    return {};
}

// Takes nothing into the batch, which is why Finish has nothing to flush.
bool FlushBatch::Defer(const std::filesystem::path &, SystemFile, const std::filesystem::path &) { return false; }

Status FlushBatch::Finish()
{
    End();
    return {};
}

Status RandomAccessFile::Open(const std::filesystem::path &path)
{
    Close();
    auto look = LookAt(path, path);
    if (!look) return Fail(look.error());
    if (!look->exists) return Fail(FileErrorMessage(path, ENOENT));
    if (look->folder) return Fail(FileErrorMessage(path, EISDIR));
    void *handle = OpenSharedFile(path, GENERIC_READ, OPEN_EXISTING);
    if (handle == nullptr) return Fail(SystemErrorMessage(path, ::GetLastError()));
    // A pipe, a console or a device: not a file to read at positions.
    LARGE_INTEGER size{};
    if (::GetFileType(handle) != FILE_TYPE_DISK || !::GetFileSizeEx(handle, &size) || size.QuadPart < 0) {
        CloseSystemFile(handle);
        return Fail(NotRegularMessage(path));
    }
    fd_ = FromHandle(handle);
    // The size at opening stays the bound for ReadInto even if the file grows later.
    size_ = static_cast<std::uint64_t>(size.QuadPart);
    path_ = path;
    return {};
}

Status RandomAccessFile::ReadInto(std::uint64_t offset, std::span<std::uint8_t> out) const
{
    const std::size_t count = out.size();
    if (fd_ < 0) return Fail("Failed to open document.");
    // Subtracting avoids an overflow of offset + count. With size 100, offset 90 and count 20, 20
    // > 10 fails.
    if (offset > size_ || count > size_ - offset) return Fail(PastEndMessage(path_, count, offset));
    std::size_t done = 0;
    while (done < count) {
        const std::uint64_t at = offset + done;
        OVERLAPPED position{};
        // The 64-bit position is split in halves: 0x100000010 gives Offset 0x10 and OffsetHigh 1.
        position.Offset = static_cast<DWORD>(at & 0xFFFFFFFFu);
        position.OffsetHigh = static_cast<DWORD>(at >> 32);
        const auto step = static_cast<DWORD>(std::min(count - done, kSystemStep));
        DWORD read = 0;
        if (!::ReadFile(Handle(fd_), out.data() + done, step, &read, &position)) {
            const DWORD error = ::GetLastError();
            // A positioned read at the end reports this error. As the range was checked against
            // size_, it means the file has shrunk, and it is handled like a read of 0 bytes.
            if (error != ERROR_HANDLE_EOF) return Fail(SystemErrorMessage(path_, error));
            read = 0;
        }
        if (read == 0) return Fail(path_.string() + ": unexpected end of file at offset " + std::to_string(at));
        done += read;
    }
    return {};
}

void RandomAccessFile::ReadPieces(std::span<const Piece> pieces,
                                  const std::function<void(std::size_t, std::span<const std::uint8_t>)> &got) const
{
    // Without a mapping here: each piece is read on its own, in offset order.
    if (fd_ < 0) return;
    std::vector<std::uint32_t> order(pieces.size());
    for (std::size_t k = 0; k < order.size(); ++k) order[k] = static_cast<std::uint32_t>(k);
    // Sorts indices, not pieces, so got still receives the caller's index: offsets 500, 0, 200 are
    // read as pieces 1, 2, 0.
    std::stable_sort(order.begin(), order.end(),
                     [&pieces](std::uint32_t a, std::uint32_t b) { return pieces[a].offset < pieces[b].offset; });
    std::vector<std::uint8_t> bytes;
    for (const std::uint32_t k : order) {
        const Piece &piece = pieces[k];
        // A piece out of range or unreadable is skipped without a call to got, so the caller must
        // notice which indices did not come.
        if (piece.offset > size_ || piece.count > size_ - piece.offset) continue;
        bytes.resize(piece.count);
        // The buffer is reused for the next piece, so got must copy what it wants to keep.
        if (ReadInto(piece.offset, bytes)) got(k, bytes);
    }
}

// Asks the system again, while size() keeps the value from Open. If that fails it returns size_,
// so a failed query does not look like a shrunken file.
std::uint64_t RandomAccessFile::SizeNow() const
{
    LARGE_INTEGER size{};
    if (fd_ < 0 || !::GetFileSizeEx(Handle(fd_), &size) || size.QuadPart < 0) return size_;
    return static_cast<std::uint64_t>(size.QuadPart);
}

void RandomAccessFile::Close()
{
    if (fd_ >= 0) ::CloseHandle(Handle(fd_));
    fd_ = -1;
    size_ = 0;
}

} // namespace quarnel
