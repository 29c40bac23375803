/*
 * Builds the texts for a file that is not regular, already exists, shrank while open or is read
 * past its end, so that callers report the same condition in the same words.
 */
#pragma once
// Messages of the file layer that the systems' parts of it share.

#include "base/file_io.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace quarnel {

inline std::string NotRegularMessage(const std::filesystem::path &path)
{
    return path.string() + " is not a regular file.";
}

inline std::string ExistsMessage(const std::filesystem::path &path) { return path.string() + " already exists."; }

inline std::string CutShortMessage(const RandomAccessFile &file)
{
    return file.Path().string() + " was cut short on disk while it was open; the bytes needed are gone.";
}

// Count comes before offset: 20 and 90 give "20 bytes at offset 90".
inline std::string PastEndMessage(const std::filesystem::path &path, std::uint64_t count, std::uint64_t offset)
{
    return path.string() + ": " + std::to_string(count) + " bytes at offset " + std::to_string(offset) +
           " run past the end of the file";
}

} // namespace quarnel
