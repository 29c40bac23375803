#pragma once
// UOPatch .uop files, as far as this program uses them: a 12-byte header with
// the record count, then records of a file number, an entry number and the
// entry's bytes. Only animation records are kept.

#include "base/byte_io.h"
#include "base/result.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace quarnel {

namespace UopLayout {
inline constexpr std::size_t kHeaderSize = 12; // 4 bytes ignored, count, 4 bytes ignored
inline constexpr std::size_t kCountOffset = 4;
inline constexpr std::size_t kRecordHeaderSize = 13; // file id, entry, length, 4 bytes ignored
inline constexpr std::uint8_t kAnimFileId = 6;
} // namespace UopLayout

struct UopRecord {
    std::uint32_t entry = 0;
    Bytes data;
};

// The animation records of a .uop file, in file order; the bytes of other
// records are skipped without being read. A file whose header or records run
// past its end is refused as damaged and nothing is returned.
Result<std::vector<UopRecord>> ReadUopAnimations(const std::filesystem::path &path);
// The same over a file in memory (tests, fuzzing); name is used in messages.
Result<std::vector<UopRecord>> ReadUopAnimationBytes(std::span<const std::uint8_t> bytes,
                                                     const std::string &name = "patch.uop");

} // namespace quarnel
