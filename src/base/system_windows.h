#pragma once
// The Windows side of the file layer (built only there): names as the system
// takes them, its messages, and the calls the other files share.

#include "base/result.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace quarnel {

// path as the wide name the system takes; a long one made absolute with the
// "\\?\" prefix, which lifts the old limit of 260 characters.
std::wstring SystemPath(const std::filesystem::path &path);

// UTF-8 from the system's wide text.
std::string Utf8FromWide(const std::wstring &text);

// The user-facing text for a failed system call on path: the system's own
// reason (FormatMessageW) after the file name; a missing file reads as on
// other systems.
std::string SystemErrorMessage(const std::filesystem::path &path, unsigned long error);

// Opens path with every kind of sharing (readers, writers and a rename over
// it go on while it is open); null on failure, with GetLastError set.
void *OpenSharedFile(const std::filesystem::path &path, unsigned long access, unsigned long disposition,
                     unsigned long flags = 0);
void CloseSystemFile(void *handle);

// An exclusive lock that the system lets go of when the process dies. It
// covers a byte far past any data, so that reads and writes of the file
// itself by other handles are not blocked by it.
bool TryLockFile(void *handle);

// The identity of an open file (volume and file number), to tell whether a
// name still stands for it.
struct SystemFileId {
    std::uint64_t volume = 0;
    std::uint64_t index = 0;
    bool operator==(const SystemFileId &) const = default;
};
bool GetSystemFileId(void *handle, SystemFileId &id);

// Moves from over to (replacing it unless replace is false), with the move
// on disk before it returns; 0 or the system's error code.
unsigned long MoveFileInto(const std::filesystem::path &from, const std::filesystem::path &to, bool replace);
void DeleteSystemFile(const std::filesystem::path &path);

} // namespace quarnel
