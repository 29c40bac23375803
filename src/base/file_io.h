#pragma once
// File access: whole small files, positioned reads of big client files, and
// writes that replace a file only once the new one is complete.

#include "base/byte_io.h"
#include "base/result.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quarnel {

class RandomAccessFile;

// An open file of the system: a descriptor, or on Windows a handle's value
// (INVALID_HANDLE_VALUE is -1 there as well).
#ifdef _WIN32
using SystemFile = std::intptr_t;
#else
using SystemFile = int;
#endif

// The user-facing text for a failed file operation on path (errno taken as
// the reason).
std::string FileErrorMessage(const std::filesystem::path &path, int errorNumber);

// Reads a whole file; meant for project files and small tables, never for the
// big client data files.
Result<Bytes> ReadWholeFile(const std::filesystem::path &path);
// Reads a whole file the same way and hands its bytes to read.
template <class Read> Status ReadWholeFileInto(const std::filesystem::path &path, Read &&read)
{
    auto bytes = ReadWholeFile(path);
    if (!bytes) return Fail(bytes.error());
    read(std::span<const std::uint8_t>(*bytes));
    return {};
}

// The first bytes of a file, at most limit of them, and the size of the whole
// file: for tables that have a largest sensible size, so that a longer file
// costs no more memory than that.
struct FileHead {
    Bytes bytes;
    std::uint64_t fileSize = 0;
};
Result<FileHead> ReadFileHead(const std::filesystem::path &path, std::size_t limit);
// Success, with a warning when the file (of fileSize bytes) went on past the
// read bytes of its table; largest says what the longest table holds.
LoadStatus ReadToLargestTable(std::uint64_t read, std::uint64_t fileSize, const std::string &fileName,
                              const std::string &largest);

// Whether a finished file is flushed to the disk before it is renamed into
// place. Bulk outputs that can be made again (thousands of extracted
// pictures) skip the flush: one per file costs more than the work itself.
enum class FileSync { Durable, Deferred };

// Whether a write may replace a file that is already there.
enum class FileReplace { Allow, Refuse };

// The file a path names once symbolic links in its last part are followed (a
// link to a missing file gives the missing file's path). Writers replace the
// link's target, not the link.
Result<std::filesystem::path> ResolveFileLinks(const std::filesystem::path &path);

// Writes data to a temporary file in the same folder as the real file (links
// followed), then renames it over that file, keeping its permissions. On
// failure the old file is untouched and no temporary file is left. Other hard
// links to the old file keep the old content. Only regular files are
// replaced.
Status WriteFileAtomic(const std::filesystem::path &path, std::span<const std::uint8_t> data,
                       FileSync sync = FileSync::Durable, FileReplace replace = FileReplace::Allow);

// Streamed form of WriteFileAtomic for large outputs.
class AtomicFileWriter {
public:
    AtomicFileWriter() = default;
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter &) = delete;
    AtomicFileWriter &operator=(const AtomicFileWriter &) = delete;
    AtomicFileWriter(AtomicFileWriter &&other) noexcept;
    AtomicFileWriter &operator=(AtomicFileWriter &&other) noexcept;

    // With FileReplace::Refuse an existing file fails here and, if one
    // appears meanwhile, at Commit.
    Status Open(const std::filesystem::path &path, FileReplace replace = FileReplace::Allow);
    Status Write(std::span<const std::uint8_t> data);
    // Appends count bytes of source from offset on, copied inside the kernel
    // where it can, so that a copy of a large file costs no memory.
    Status Append(const RandomAccessFile &source, std::uint64_t offset, std::uint64_t count);
    // Flushes (unless Deferred) and renames the temporary file into place.
    Status Commit(FileSync sync = FileSync::Durable);
    // The file written so far, opened for reading (before Commit: after it the
    // name may already stand for another file).
    Result<RandomAccessFile> OpenWritten() const;
    // Drops the temporary file; the target is left as it was.
    void Abort();
    // The real file written (links followed).
    const std::filesystem::path &Target() const { return target_; }
    const std::filesystem::path &Temporary() const { return temp_; }

private:
    // Lets the disk start on what is written so far.
    void StartFlush();
    void CloseReplaced();

    SystemFile fd_ = -1;
    std::filesystem::path shown_; // as given, for messages
    std::filesystem::path target_;
    std::filesystem::path temp_;
    FileReplace replace_ = FileReplace::Allow;
    // Bytes written, and how far the disk has been asked to start writing.
    std::uint64_t written_ = 0;
    std::uint64_t flushStarted_ = 0;
    // The file being replaced, when large, read-only; how far its cached
    // pages have been given back.
    SystemFile replaced_ = -1;
    std::uint64_t released_ = 0;
};

// The flushes of a set of files made in one folder (a staging folder whose
// files are put in place together), gathered so that the disk writes each
// file while the next ones are made and all of it is waited for once. While
// a batch lives, a file committed Durable directly in its folder (by
// AtomicFileWriter or WriteFileAtomic) only starts its write-back and is kept
// open here; Finish waits for all of them. Until Finish has succeeded, the
// files in the folder may not be on the disk: nothing may name them
// elsewhere. On Windows, which has no call to start a write-back, each file
// is flushed at its Commit as before and Finish has nothing to wait for.
class FlushBatch {
public:
    FlushBatch() = default;
    ~FlushBatch();
    FlushBatch(const FlushBatch &) = delete;
    FlushBatch &operator=(const FlushBatch &) = delete;

    // Gathers the flushes of the files committed in folder from now on.
    Status Start(const std::filesystem::path &folder);
    // Waits until every file gathered, and the folder's names, are on the
    // disk, and ends the batch: files committed later are flushed at their
    // Commit again. The first failure names its file.
    Status Finish();
    bool IsActive() const { return active_; }

    // For the writers: takes file (written in folder, to be flushed) when
    // a batch gathers folder's files, after starting its write-back; shown
    // names it in messages. False (file untouched) when no batch does.
    static bool Defer(const std::filesystem::path &folder, SystemFile file, const std::filesystem::path &shown);

private:
    struct Pending {
        SystemFile file;
        std::filesystem::path shown;
    };
    // Takes the files and the folder out of the batch, which then gathers
    // no more.
    void Detach(std::vector<Pending> &files, SystemFile &folder);
    void End();

    std::filesystem::path path_;
    bool active_ = false;
    // The folder, open from Start on, so that a write-back error of any file
    // in it since then is reported.
    SystemFile folder_ = -1;
    std::vector<Pending> files_;
};

// Lets the system drop what it holds in memory of a file about to be
// replaced by one written elsewhere (its bytes on disk stay as they are): the
// new file is then written into the memory just freed, which costs less to
// fill than memory not used for a while. Nothing happens for a missing file.
void ReleaseCachedPages(const std::filesystem::path &path);

// A read-only file read at positions on demand. Only regular files open:
// a named pipe or a device fails at once instead of blocking.
class RandomAccessFile {
public:
    RandomAccessFile() = default;
    ~RandomAccessFile();
    RandomAccessFile(const RandomAccessFile &) = delete;
    RandomAccessFile &operator=(const RandomAccessFile &) = delete;
    RandomAccessFile(RandomAccessFile &&other) noexcept;
    RandomAccessFile &operator=(RandomAccessFile &&other) noexcept;

    Status Open(const std::filesystem::path &path);
    bool IsOpen() const { return fd_ >= 0; }
    std::uint64_t size() const { return size_; }
    // The size the file has now (another program may have cut it short).
    std::uint64_t SizeNow() const;
    const std::filesystem::path &Path() const { return path_; }
    // Reads exactly count bytes at offset; a range past the end of the file
    // fails without reading.
    Status ReadAt(std::uint64_t offset, std::size_t count, Bytes &out) const;
    Result<Bytes> ReadAt(std::uint64_t offset, std::size_t count) const;
    // Fills out with the bytes at offset, under the same rules.
    Status ReadInto(std::uint64_t offset, std::span<std::uint8_t> out) const;
    // A small piece of the file that ReadPieces reads: count bytes at offset.
    struct Piece {
        std::uint64_t offset = 0;
        std::uint32_t count = 0;
    };
    // Reads many small pieces at once and hands each one that lies within the
    // file to got(k, bytes), k its place in pieces, in the order of their
    // offsets; the others are not handed. The file is mapped a window at a
    // time and only the pages that hold pieces are touched, so that tens of
    // thousands of entry headers cost neither a system call each nor more
    // memory than a window.
    void ReadPieces(std::span<const Piece> pieces,
                    const std::function<void(std::size_t, std::span<const std::uint8_t>)> &got) const;
    void Close();

private:
    friend class AtomicFileWriter;

    SystemFile fd_ = -1;
    std::uint64_t size_ = 0;
    std::filesystem::path path_;
};

// Where bytes are read from when they are first needed (the entries of a
// loaded patch file, which may share their bytes; the blocks of an open
// project file).
class BlockSource {
public:
    virtual ~BlockSource() = default;
    virtual std::uint64_t size() const = 0;
    // Reads exactly count bytes at offset; the caller keeps within size().
    Status ReadAt(std::uint64_t offset, std::size_t count, Bytes &out) const;
    // Fills out with the bytes at offset (no allocation: writers read
    // straight into their output buffers).
    virtual Status ReadInto(std::uint64_t offset, std::span<std::uint8_t> out) const = 0;
    // The file the bytes are read from, with the same offsets; null for
    // bytes held in memory.
    virtual const RandomAccessFile *BackingFile() const { return nullptr; }
};

// A copy of some bytes as a source.
class MemoryBlockSource : public BlockSource {
public:
    explicit MemoryBlockSource(std::span<const std::uint8_t> bytes) : bytes_(bytes.begin(), bytes.end()) {}
    std::uint64_t size() const override { return bytes_.size(); }
    Status ReadInto(std::uint64_t offset, std::span<std::uint8_t> out) const override;

private:
    Bytes bytes_;
};

// An open file as a source of bytes, kept open while any reader lives: a file
// renamed over it meanwhile (a save) leaves the bytes read here as they were;
// a file cut short in place gives a clear error for the bytes gone. With
// readAhead, short reads are served from a window of that many bytes read at
// once, so that reading neighbouring pieces in order costs one system call
// per window.
class FileBlockSource : public BlockSource {
public:
    explicit FileBlockSource(RandomAccessFile file, std::size_t readAhead = 0);
    std::uint64_t size() const override { return file_.size(); }
    Status ReadInto(std::uint64_t offset, std::span<std::uint8_t> out) const override;
    const RandomAccessFile *BackingFile() const override { return &file_; }
    const RandomAccessFile &File() const { return file_; }

private:
    Status ReadFile(std::uint64_t offset, std::span<std::uint8_t> out) const;
    // The count bytes at offset from the window, moved there first if they
    // are not in it; call with mutex_ held.
    Result<const std::uint8_t *> Cached(std::uint64_t offset, std::size_t count) const;

    RandomAccessFile file_;
    std::size_t readAhead_;
    mutable std::mutex mutex_;
    // Allocated once and never cleared: filling it is the read.
    mutable std::unique_ptr<std::uint8_t[]> cache_;
    mutable std::size_t cacheLength_ = 0;
    mutable std::uint64_t cacheStart_ = 0;
};

// Creates a folder and any missing parents; an existing folder is fine. The
// error names the folder.
Status CreateFolders(const std::filesystem::path &folder);

// Finds name in folder without regard to case (clients copied to Linux come
// as art.mul, Art.mul or ART.MUL). Returns folder / name when nothing matches,
// so that the caller's error names the file it looked for.
std::filesystem::path FindFileNoCase(const std::filesystem::path &folder, const std::string &name);

} // namespace quarnel
