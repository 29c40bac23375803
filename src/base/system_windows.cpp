#include "base/system_windows.h"

#include "base/temporary_files.h"
#include "base/thread_scratch.h"

#include <cstddef>
#include <cstring>
#include <vector>

#include <windows.h>

namespace quarnel {

namespace {

// Names this long or longer need the "\\?\" prefix (MAX_PATH less room for
// the 8.3 file name the system may append to a folder's name).
constexpr std::size_t kShortPathLimit = 248;

// A lock byte far past any file's data: locks on Windows are mandatory for
// the bytes they cover.
constexpr DWORD kLockOffsetHigh = 0x40000000;

// FileRenameInfoEx (Windows 10 1709 on), which the headers declare only for
// a version number of their own.
constexpr auto kFileRenameInfoEx = static_cast<FILE_INFO_BY_HANDLE_CLASS>(22);

} // namespace

std::wstring SystemPath(const std::filesystem::path &path)
{
    std::wstring name = path.native();
    if (name.size() < kShortPathLimit || name.starts_with(L"\\\\?\\")) return name;
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    if (ec) return name;
    name = absolute.lexically_normal().make_preferred().native();
    if (name.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + name.substr(2);
    return L"\\\\?\\" + name;
}

std::string Utf8FromWide(const std::wstring &text)
{
    if (text.empty()) return {};
    const int length =
        ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    if (length <= 0) return {};
    std::string out(static_cast<std::size_t>(length), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), length, nullptr, nullptr);
    return out;
}

std::string SystemErrorMessage(const std::filesystem::path &path, unsigned long error)
{
    const std::string name = path.string();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return name + " was not found.";
    wchar_t *text = nullptr;
    const DWORD length = ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                              FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_MAX_WIDTH_MASK,
                                          nullptr, error, 0, reinterpret_cast<wchar_t *>(&text), 0, nullptr);
    std::string reason;
    if (length > 0 && text != nullptr) reason = Utf8FromWide(std::wstring(text, length));
    if (text != nullptr) ::LocalFree(text);
    while (!reason.empty() && (reason.back() == ' ' || reason.back() == '\r' || reason.back() == '\n'))
        reason.pop_back();
    if (reason.empty()) reason = "system error " + std::to_string(error);
    return name + ": " + reason;
}

void *OpenSharedFile(const std::filesystem::path &path, unsigned long access, unsigned long disposition,
                     unsigned long flags)
{
    HANDLE handle =
        ::CreateFileW(SystemPath(path).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                      disposition, FILE_ATTRIBUTE_NORMAL | flags, nullptr);
    return handle == INVALID_HANDLE_VALUE ? nullptr : handle;
}

void CloseSystemFile(void *handle)
{
    if (handle != nullptr) ::CloseHandle(handle);
}

bool TryLockFile(void *handle)
{
    OVERLAPPED at{};
    at.OffsetHigh = kLockOffsetHigh;
    return ::LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at) != 0;
}

bool GetSystemFileId(void *handle, SystemFileId &id)
{
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(handle, &info)) return false;
    id.volume = info.dwVolumeSerialNumber;
    id.index = (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
    return true;
}

namespace {

// Renames the file open as handle with POSIX semantics (Windows 10 1809 on):
// a file that readers hold open is replaced as well, and they go on reading
// the old one. ERROR_NOT_SUPPORTED or the like where the system or the file
// system cannot.
DWORD RenameOpenFile(HANDLE handle, const std::filesystem::path &to, bool replace)
{
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(to, ec);
    if (ec) return ERROR_INVALID_PARAMETER;
    const std::wstring name = SystemPath(absolute.native().size() < 248 ? absolute : to);
    const std::size_t nameBytes = name.size() * sizeof(wchar_t);
    std::vector<std::uint8_t> buffer(offsetof(FILE_RENAME_INFO, FileName) + nameBytes + sizeof(wchar_t), 0);
    auto *info = reinterpret_cast<FILE_RENAME_INFO *>(buffer.data());
    // Flags share their place with the older ReplaceIfExists.
    const DWORD flags = FILE_RENAME_FLAG_POSIX_SEMANTICS | (replace ? FILE_RENAME_FLAG_REPLACE_IF_EXISTS : 0);
    std::memcpy(buffer.data(), &flags, sizeof flags);
    info->RootDirectory = nullptr;
    info->FileNameLength = static_cast<DWORD>(nameBytes);
    std::memcpy(info->FileName, name.data(), nameBytes);
    if (::SetFileInformationByHandle(handle, kFileRenameInfoEx, info, static_cast<DWORD>(buffer.size())))
        return ERROR_SUCCESS;
    return ::GetLastError();
}

} // namespace

unsigned long MoveFileInto(const std::filesystem::path &from, const std::filesystem::path &to, bool replace)
{
    HANDLE file = ::CreateFileW(SystemPath(from).c_str(), DELETE | SYNCHRONIZE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        const DWORD error = RenameOpenFile(file, to, replace);
        if (error == ERROR_SUCCESS) ::FlushFileBuffers(file);
        ::CloseHandle(file);
        if (error == ERROR_SUCCESS || error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) return error;
    }
    // Older systems and file systems: the target must not be open.
    const DWORD flags = MOVEFILE_WRITE_THROUGH | (replace ? MOVEFILE_REPLACE_EXISTING : 0);
    if (::MoveFileExW(SystemPath(from).c_str(), SystemPath(to).c_str(), flags)) return 0;
    const DWORD error = ::GetLastError();
    if (!replace || (error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION)) return error;
    // The target is open (a project being saved over while its blocks are
    // read from it): its readers let it be renamed, so it steps aside under
    // a name of its own, the new file takes its place, and the old one goes
    // once its readers close it. A name that a clean-up leaves alone, so
    // that a stop right between the two moves loses nothing.
    std::string aside = TemporaryName(TemporaryKind::File);
    aside.replace(aside.size() - 4, 4, ".old");
    const auto old = to.parent_path() / aside;
    if (!::MoveFileExW(SystemPath(to).c_str(), SystemPath(old).c_str(), MOVEFILE_WRITE_THROUGH)) return error;
    if (!::MoveFileExW(SystemPath(from).c_str(), SystemPath(to).c_str(), flags)) {
        const DWORD placeError = ::GetLastError();
        ::MoveFileExW(SystemPath(old).c_str(), SystemPath(to).c_str(), MOVEFILE_WRITE_THROUGH);
        return placeError;
    }
    ::DeleteFileW(SystemPath(old).c_str());
    return 0;
}

void DeleteSystemFile(const std::filesystem::path &path) { ::DeleteFileW(SystemPath(path).c_str()); }

unsigned long NewThreadSlot(void (*destroy)(void *))
{
    const DWORD slot = ::FlsAlloc(reinterpret_cast<PFLS_CALLBACK_FUNCTION>(destroy));
    // Out of slots: the objects are made anew each time and never deleted,
    // which costs memory but stays correct.
    return slot;
}

void *ThreadSlotValue(unsigned long slot) { return slot == FLS_OUT_OF_INDEXES ? nullptr : ::FlsGetValue(slot); }

void SetThreadSlotValue(unsigned long slot, void *value)
{
    if (slot != FLS_OUT_OF_INDEXES) ::FlsSetValue(slot, value);
}

} // namespace quarnel

// Names in UTF-8 inside, wide at the system: std::filesystem::path turns
// narrow names into wide ones (and back) through the C library's multibyte
// conversions, which MinGW's runtime does byte for byte ("C" locale) and
// cannot do in UTF-8 at all. The program's narrow text is UTF-8 throughout,
// so these conversions are UTF-8 here, as under a UTF-8 locale elsewhere.
// Characters beyond the Basic Multilingual Plane become U+FFFD on the way in
// (one call gives one wide character).
namespace {

constexpr wchar_t kReplacement = 0xFFFD;

int Utf8MaxBytes() { return 4; }

} // namespace

extern "C" {

// What MB_CUR_MAX reads, called directly or through the import's pointer.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wattributes" // declared as the runtime's import
int ___mb_cur_max_func(void) { return Utf8MaxBytes(); }
#pragma GCC diagnostic pop
int (*__imp____mb_cur_max_func)(void) = &Utf8MaxBytes;

size_t mbrtowc(wchar_t *out, const char *in, size_t count, mbstate_t *)
{
    if (in == nullptr) return 0;
    if (count == 0) return static_cast<size_t>(-2);
    const auto *bytes = reinterpret_cast<const unsigned char *>(in);
    const unsigned lead = bytes[0];
    wchar_t wide = kReplacement;
    size_t used = 1;
    if (lead < 0x80) {
        wide = static_cast<wchar_t>(lead);
    } else if (lead >= 0xC2 && lead <= 0xEF) {
        const size_t length = lead < 0xE0 ? 2 : 3;
        unsigned code = lead & (length == 2 ? 0x1Fu : 0x0Fu);
        size_t k = 1;
        for (; k < length && k < count && (bytes[k] & 0xC0) == 0x80; ++k) code = (code << 6) | (bytes[k] & 0x3Fu);
        const bool whole = k == length && (length == 2 || code >= 0x800) && (code < 0xD800 || code > 0xDFFF);
        if (whole) {
            wide = static_cast<wchar_t>(code);
            used = length;
        }
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        size_t k = 1;
        while (k < 4 && k < count && (bytes[k] & 0xC0) == 0x80) ++k;
        if (k == 4) used = 4;
    }
    if (out != nullptr) *out = wide;
    return wide == 0 ? 0 : used;
}

size_t wcrtomb(char *out, wchar_t wide, mbstate_t *state)
{
    static mbstate_t own = 0;
    mbstate_t &pending = state != nullptr ? *state : own;
    if (out == nullptr) {
        pending = 0;
        return 1;
    }
    unsigned code = static_cast<unsigned>(wide) & 0xFFFFu;
    if (code >= 0xD800 && code <= 0xDBFF) {
        pending = static_cast<mbstate_t>(code);
        return 0;
    }
    if (code >= 0xDC00 && code <= 0xDFFF) {
        const auto high = static_cast<unsigned>(pending);
        code = high >= 0xD800 && high <= 0xDBFF ? 0x10000 + ((high - 0xD800) << 10) + (code - 0xDC00) : 0xFFFD;
    }
    pending = 0;
    auto *bytes = reinterpret_cast<unsigned char *>(out);
    if (code < 0x80) {
        bytes[0] = static_cast<unsigned char>(code);
        return 1;
    }
    if (code < 0x800) {
        bytes[0] = static_cast<unsigned char>(0xC0 | (code >> 6));
        bytes[1] = static_cast<unsigned char>(0x80 | (code & 0x3F));
        return 2;
    }
    if (code < 0x10000) {
        bytes[0] = static_cast<unsigned char>(0xE0 | (code >> 12));
        bytes[1] = static_cast<unsigned char>(0x80 | ((code >> 6) & 0x3F));
        bytes[2] = static_cast<unsigned char>(0x80 | (code & 0x3F));
        return 3;
    }
    bytes[0] = static_cast<unsigned char>(0xF0 | (code >> 18));
    bytes[1] = static_cast<unsigned char>(0x80 | ((code >> 12) & 0x3F));
    bytes[2] = static_cast<unsigned char>(0x80 | ((code >> 6) & 0x3F));
    bytes[3] = static_cast<unsigned char>(0x80 | (code & 0x3F));
    return 4;
}

size_t mbrlen(const char *in, size_t count, mbstate_t *state) { return mbrtowc(nullptr, in, count, state); }

size_t mbsrtowcs(wchar_t *out, const char **in, size_t count, mbstate_t *state)
{
    size_t made = 0;
    const char *from = *in;
    while (out == nullptr || made < count) {
        wchar_t wide = 0;
        const size_t used = mbrtowc(&wide, from, 4, state);
        if (used == 0) {
            if (out != nullptr) {
                out[made] = 0;
                *in = nullptr;
            }
            return made;
        }
        if (out != nullptr) out[made] = wide;
        from += used;
        ++made;
    }
    *in = from;
    return made;
}

size_t wcsrtombs(char *out, const wchar_t **in, size_t count, mbstate_t *state)
{
    size_t made = 0;
    const wchar_t *from = *in;
    for (;; ++from) {
        char bytes[4] = {};
        const size_t length = *from == 0 ? 1 : wcrtomb(bytes, *from, state);
        if (out != nullptr && made + length > count) break;
        if (out != nullptr) std::memcpy(out + made, bytes, length);
        if (*from == 0) {
            if (out != nullptr) {
                out[made] = 0;
                *in = nullptr;
            }
            return made;
        }
        made += length;
    }
    *in = from;
    return made;
}

} // extern "C"
