#include "base/output_journal.h"

#include "base/file_io.h"
#include "base/temporary_files.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#ifdef _WIN32
#include "base/system_windows.h"

#include <windows.h>
#else
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace quarnel {

namespace {

// The journal: this line, one line per file ("STAGED<tab>TARGET", each name
// with '%', tab, CR and LF written as %XX), and a last line "check" with the
// FNV-1a hash of all that comes before it, so that a journal changed or cut
// by anything but its writer is found out.
constexpr std::string_view kHeader = "quarnel output journal 1";
constexpr std::string_view kCheck = "check ";
constexpr std::uint64_t kMaxJournalSize = std::uint64_t{1} << 20;
// How long a journal whose writer still holds its staging folder is waited
// for: the moves themselves take milliseconds.
constexpr auto kWriterWait = std::chrono::seconds(5);

std::uint64_t Hash(std::string_view text)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

std::string HashText(std::uint64_t hash)
{
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

std::string Escape(const std::string &name)
{
    std::string out;
    for (char c : name) {
        if (c == '%' || c == '\t' || c == '\n' || c == '\r') {
            char code[4];
            std::snprintf(code, sizeof code, "%%%02X", static_cast<unsigned char>(c));
            out += code;
        } else {
            out += c;
        }
    }
    return out;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::optional<std::string> Unescape(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        if (i + 2 >= text.size()) return std::nullopt;
        const int high = HexDigit(text[i + 1]);
        const int low = HexDigit(text[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return out;
}

// A name of a file directly in a folder: no folder part, not "." or "..".
bool IsPlainName(const std::string &name)
{
#ifdef _WIN32
    // There a backslash separates folders too, and a colon names a drive
    // ("C:x") or a stream of a file.
    if (name.find_first_of("\\:") != std::string::npos) return false;
#endif
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

} // namespace

std::string OutputJournalText(const std::vector<StagedOutput> &outputs)
{
    std::string text(kHeader);
    text += '\n';
    for (const StagedOutput &output : outputs) text += Escape(output.staged) + '\t' + Escape(output.target) + '\n';
    text += std::string(kCheck) + HashText(Hash(text)) + '\n';
    return text;
}

namespace {

// Removes a file by its name (a link itself, not what it names).
void RemoveFile(const std::filesystem::path &path)
{
#ifdef _WIN32
    DeleteSystemFile(path);
#else
    ::unlink(path.c_str());
#endif
}

std::string Refused(const std::filesystem::path &journal, const std::string &why)
{
    return journal.string() + " is not a journal of outputs this program can follow (" + why +
           "); it was not followed. Check the files of " + journal.parent_path().string() + " and remove it to go on.";
}

#ifdef _WIN32
// Moves are written through to the disk as they are made (MoveFileInto).
void SyncFolder(const std::filesystem::path &) {}

bool SameFolder(const std::filesystem::path &a, const std::filesystem::path &b)
{
    std::error_code ec;
    return std::filesystem::equivalent(a.empty() ? "." : a, b.empty() ? "." : b, ec) && !ec;
}

// The file a target names, links followed, and what is there now.
struct TargetFile {
    std::filesystem::path real;
    bool exists = false;
};

// What is at path without following a link: not_found when nothing is.
Result<std::filesystem::file_type> TypeOf(const std::filesystem::path &path, const std::filesystem::path &shown)
{
    std::error_code ec;
    const auto type = std::filesystem::symlink_status(path, ec).type();
    if (type == std::filesystem::file_type::not_found) return type;
    if (ec) return Fail(FileErrorMessage(shown, ec.value()));
    return type;
}

Result<TargetFile> Examine(const std::filesystem::path &target)
{
    auto real = ResolveFileLinks(target);
    if (!real) return Fail(real.error());
    TargetFile file{*real};
    auto type = TypeOf(*real, target);
    if (!type) return Fail(type.error());
    if (*type == std::filesystem::file_type::not_found) return file;
    if (*type == std::filesystem::file_type::directory) return Fail(FileErrorMessage(target, EISDIR));
    if (*type != std::filesystem::file_type::regular) return Fail(target.string() + " is not a regular file.");
    file.exists = true;
    return file;
}
#else
// Makes the names in folder (renames, new and removed files) last through
// a power failure.
void SyncFolder(const std::filesystem::path &folder)
{
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool SameFolder(const std::filesystem::path &a, const std::filesystem::path &b)
{
    struct stat sa {
    }, sb{};
    if (::stat(a.empty() ? "." : a.c_str(), &sa) != 0 || ::stat(b.empty() ? "." : b.c_str(), &sb) != 0) return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// The file a target names, links followed, and what is there now.
struct TargetFile {
    std::filesystem::path real;
    bool exists = false;
    mode_t mode = 0;
    std::uint64_t size = 0;
};

Result<TargetFile> Examine(const std::filesystem::path &target)
{
    auto real = ResolveFileLinks(target);
    if (!real) return Fail(real.error());
    TargetFile file{*real};
    struct stat st {};
    if (::lstat(real->c_str(), &st) != 0) {
        if (errno != ENOENT) return Fail(FileErrorMessage(target, errno));
        return file;
    }
    if (S_ISDIR(st.st_mode)) return Fail(FileErrorMessage(target, EISDIR));
    if (!S_ISREG(st.st_mode)) return Fail(target.string() + " is not a regular file.");
    file.exists = true;
    file.mode = st.st_mode & 07777;
    file.size = static_cast<std::uint64_t>(st.st_size);
    return file;
}

#endif

// The large old files the moves replace, held open so that a move does not
// free them: freeing a large file's blocks can take long (a tenth of a
// second for 300 MB on ext4 mounted with discard), and once the new set is
// in place nothing waits for it. Released, they are let go of on a thread of
// their own while the caller goes on.
class ReplacedFiles {
public:
    ReplacedFiles() = default;
    ReplacedFiles(const ReplacedFiles &) = delete;
    ReplacedFiles &operator=(const ReplacedFiles &) = delete;
#ifdef _WIN32
    void Hold(const TargetFile &) {}
    void Release() {}
#else
    ~ReplacedFiles()
    {
        for (const int fd : files_) ::close(fd);
    }
    void Hold(const TargetFile &file)
    {
        constexpr std::uint64_t kLarge = std::uint64_t{8} << 20;
        if (!file.exists || file.size < kLarge) return;
        const int fd = ::open(file.real.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd >= 0) files_.push_back(fd);
    }
    void Release()
    {
        if (files_.empty()) return;
        try {
            std::thread([files = files_] {
                for (const int fd : files) ::close(fd);
            }).detach();
            files_.clear();
        } catch (const std::system_error &) {
            // No thread to spare: the destructor closes them here.
        }
    }

private:
    std::vector<int> files_;
#endif
};

// One staged file on its way to its target.
struct Placement {
    std::filesystem::path staged;
    std::filesystem::path target; // the name in the output folder
    TargetFile file;
    // For a target in another folder: the content, copied beside it.
    bool copied = false;
    AtomicFileWriter copy;
};

// Everything that can fail before a file is replaced: the target is looked
// at, and a target in another folder gets its copy beside it.
Result<Placement> Prepare(const std::filesystem::path &folder, const std::filesystem::path &staged,
                          const std::filesystem::path &target)
{
    auto file = Examine(target);
    if (!file) return Fail(file.error());
    Placement placement;
    placement.staged = staged;
    placement.target = target;
    placement.file = *file;
    if (SameFolder(file->real.parent_path(), folder)) return placement;
    RandomAccessFile source;
    if (auto status = source.Open(staged); !status) return Fail(status.error());
    if (auto status = placement.copy.Open(target); !status) return Fail(status.error());
    if (auto status = placement.copy.Append(source, 0, source.size()); !status) return Fail(status.error());
    placement.copied = true;
    return placement;
}

// Replaces the target; afterwards the staged file is gone.
#ifdef _WIN32
Status Place(Placement &placement, ReplacedFiles &)
{
    if (placement.copied) {
        if (auto status = placement.copy.Commit(); !status) return status;
        RemoveFile(placement.staged);
        return {};
    }
    if (const unsigned long error = MoveFileInto(placement.staged, placement.file.real, true); error != 0)
        return Fail(SystemErrorMessage(placement.target, error));
    return {};
}
#else
Status Place(Placement &placement, ReplacedFiles &replaced)
{
    if (placement.copied) {
        if (auto status = placement.copy.Commit(); !status) return status;
        RemoveFile(placement.staged);
        return {};
    }
    // The replaced file's permissions stay.
    if (placement.file.exists) ::chmod(placement.staged.c_str(), placement.file.mode);
    replaced.Hold(placement.file);
    if (::rename(placement.staged.c_str(), placement.file.real.c_str()) != 0)
        return Fail(FileErrorMessage(placement.target, errno));
    return {};
}
#endif

std::string NameList(const std::vector<std::string> &names)
{
    std::string text;
    for (const std::string &name : names) text += (text.empty() ? "" : ", ") + name;
    return text;
}

// Holds the lock of a staging folder, which its writer holds while it works.
#ifdef _WIN32
// There the writer holds the folder open without leave to remove it; once it
// can be opened for removal, the writer has let go.
class StagingLock {
public:
    bool Acquire(const std::filesystem::path &staging)
    {
        const auto until = std::chrono::steady_clock::now() + kWriterWait;
        for (;;) {
            void *folder = OpenSharedFile(staging, DELETE, OPEN_EXISTING,
                                          FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT);
            if (folder != nullptr) {
                CloseSystemFile(folder);
                return true;
            }
            if (::GetLastError() != ERROR_SHARING_VIOLATION) return true;
            if (std::chrono::steady_clock::now() >= until) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
};
#else
class StagingLock {
public:
    ~StagingLock()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    // False when the writer kept it past the wait. A missing folder needs no
    // lock.
    bool Acquire(const std::filesystem::path &staging)
    {
        fd_ = ::open(staging.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
        if (fd_ < 0) return true;
        const auto until = std::chrono::steady_clock::now() + kWriterWait;
        while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK && errno != EINTR) return true;
            if (std::chrono::steady_clock::now() >= until) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }

private:
    int fd_ = -1;
};
#endif

// Finishes one journal; the targets put in place, or none when all were
// already.
Result<std::vector<std::string>> Complete(const std::filesystem::path &folder, const std::string &journalName)
{
    const auto journal = folder / journalName;
    const std::string stagingName = StagingNameOf(journalName);
    const auto staging = folder / stagingName;
    StagingLock lock;
    if (!lock.Acquire(staging))
        return Fail(folder.string() + " is being written by another run (" + journalName +
                    " is in use); try again when it has ended.");
#ifdef _WIN32
    auto journalType = TypeOf(journal, journal);
    if (!journalType) return Fail(journalType.error());
    // Its writer finished while the lock was waited for.
    if (*journalType == std::filesystem::file_type::not_found) return std::vector<std::string>{};
    if (*journalType != std::filesystem::file_type::regular) return Fail(Refused(journal, "it is not a regular file"));
    std::error_code sizeError;
    if (std::filesystem::file_size(journal, sizeError) > kMaxJournalSize || sizeError)
        return Fail(Refused(journal, "it is too large"));
#else
    struct stat st {};
    if (::lstat(journal.c_str(), &st) != 0) {
        // Its writer finished while the lock was waited for.
        if (errno == ENOENT) return std::vector<std::string>{};
        return Fail(FileErrorMessage(journal, errno));
    }
    if (!S_ISREG(st.st_mode)) return Fail(Refused(journal, "it is not a regular file"));
    if (static_cast<std::uint64_t>(st.st_size) > kMaxJournalSize) return Fail(Refused(journal, "it is too large"));
#endif
    auto bytes = ReadWholeFile(journal);
    if (!bytes) return Fail(bytes.error());
    auto outputs =
        ParseOutputJournal(std::string_view(reinterpret_cast<const char *>(bytes->data()), bytes->size()), journal);
    if (!outputs) return Fail(outputs.error());

    std::vector<std::string> placed;
    ReplacedFiles replaced;
    for (const StagedOutput &output : *outputs) {
        const auto staged = staging / output.staged;
#ifdef _WIN32
        auto stagedType = TypeOf(staged, staged);
        if (!stagedType) return Fail(stagedType.error());
        if (*stagedType == std::filesystem::file_type::not_found) continue; // in place already
        const bool regular = *stagedType == std::filesystem::file_type::regular;
#else
        if (::lstat(staged.c_str(), &st) != 0) {
            if (errno == ENOENT) continue; // in place already
            return Fail(FileErrorMessage(staged, errno));
        }
        const bool regular = S_ISREG(st.st_mode);
#endif
        if (!regular) return Fail(Refused(journal, output.staged + " in its folder is not a regular file"));
        auto placement = Prepare(folder, staged, folder / output.target);
        Status status = placement ? Place(*placement, replaced) : Status(Fail(placement.error()));
        if (!status)
            return Fail(status.error() + " The new files a stopped run left in " + folder.string() +
                        " could not all be put in place; " + journal.string() + " still names them.");
        placed.push_back(output.target);
    }
    SyncFolder(folder);
    RemoveFile(journal);
    std::error_code ec;
    std::filesystem::remove_all(staging, ec);
    return placed;
}

} // namespace

Result<std::vector<StagedOutput>> ParseOutputJournal(std::string_view text, const std::filesystem::path &journal)
{
    if (text.size() < 2 || text.back() != '\n') return Fail(Refused(journal, "it is cut short"));
    const std::size_t checkLine = text.rfind('\n', text.size() - 2);
    const std::size_t checkAt = checkLine == std::string_view::npos ? 0 : checkLine + 1;
    const std::string_view body = text.substr(0, checkAt);
    const std::string_view check = text.substr(checkAt, text.size() - 1 - checkAt);
    if (check.substr(0, kCheck.size()) != kCheck ||
        check.substr(std::min(kCheck.size(), check.size())) != HashText(Hash(body)))
        return Fail(Refused(journal, "it is damaged"));
    if (body.substr(0, kHeader.size() + 1) != std::string(kHeader) + '\n')
        return Fail(Refused(journal, "it is of another kind or version"));
    const std::string journalName = journal.filename().string();
    const std::string stagingName = StagingNameOf(journalName);
    std::vector<StagedOutput> outputs;
    int lineNumber = 1;
    for (std::size_t at = kHeader.size() + 1; at < body.size();) {
        const std::size_t end = body.find('\n', at);
        const std::string_view line = body.substr(at, end - at);
        at = end + 1;
        ++lineNumber;
        const std::string where = "line " + std::to_string(lineNumber);
        const std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos || line.find('\t', tab + 1) != std::string_view::npos)
            return Fail(Refused(journal, where + " is damaged"));
        auto staged = Unescape(line.substr(0, tab));
        auto target = Unescape(line.substr(tab + 1));
        if (!staged || !target) return Fail(Refused(journal, where + " is damaged"));
        if (!IsPlainName(*staged) || !IsPlainName(*target) || *target == journalName || *target == stagingName)
            return Fail(Refused(journal, where + " names a file outside its folder"));
        outputs.push_back({std::move(*staged), std::move(*target)});
    }
    return outputs;
}

Status CheckOutputTargets(const std::filesystem::path &folder, const std::vector<std::string> &targets)
{
    for (const std::string &target : targets)
        if (auto file = Examine(folder / target); !file) return Fail(file.error());
    return {};
}

Status InstallOutputs(const std::filesystem::path &folder, TemporaryFolder &staging,
                      const std::vector<StagedOutput> &outputs, FlushBatch *flushes)
{
    const std::string journalName = JournalNameOf(staging.Path().filename().string());
    if (journalName.empty()) return Fail(staging.Path().string() + " is not a staging folder of this program.");
    for (const StagedOutput &output : outputs)
        if (!IsPlainName(output.staged) || !IsPlainName(output.target))
            return Fail((folder / output.target).string() + " is not a file name in " + folder.string() + ".");
    std::vector<Placement> placements;
    for (const StagedOutput &output : outputs) {
        auto placement = Prepare(folder, staging.Path() / output.staged, folder / output.target);
        if (!placement) return Fail(placement.error());
        placements.push_back(std::move(*placement));
    }
    // The staged files and their names first, then the journal's: a journal
    // never names a file that a power failure could take back.
    if (flushes && flushes->IsActive()) {
        if (auto status = flushes->Finish(); !status) return status;
    } else {
        SyncFolder(staging.Path());
    }
    const std::string text = OutputJournalText(outputs);
    const auto journal = folder / journalName;
    if (auto status = WriteFileAtomic(journal, {reinterpret_cast<const std::uint8_t *>(text.data()), text.size()});
        !status)
        return status;
    SyncFolder(folder);
    ReplacedFiles replaced;
    for (Placement &placement : placements) {
        if (auto status = Place(placement, replaced); !status) {
            staging.Keep();
            return Fail(status.error() + " The new files are only partly in place in " + folder.string() +
                        "; the next run that writes or reads there puts the rest in place.");
        }
    }
    SyncFolder(folder);
    RemoveFile(journal);
    staging.Remove();
    replaced.Release();
    return {};
}

Result<std::vector<std::string>> CompletePendingOutputs(const std::filesystem::path &folder)
{
    std::vector<std::string> journals;
    std::error_code ec;
    const auto dir = folder.empty() ? std::filesystem::path(".") : folder;
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!StagingNameOf(name).empty()) journals.push_back(name);
    }
    std::sort(journals.begin(), journals.end());
    std::vector<std::string> notes;
    for (const std::string &journal : journals) {
        auto placed = Complete(dir, journal);
        if (!placed) return Fail(placed.error());
        if (placed->empty()) continue;
        notes.push_back(dir.string() + ": a run that was stopped had put only part of its new files in place; " +
                        "the rest are in place now (" + NameList(*placed) +
                        "), so the folder holds its whole new set.");
    }
    return notes;
}

} // namespace quarnel
