#pragma once
// Classic index/data entries as the newer clients' package containers hold
// them, and back: art and sounds keep their bytes, a gump gains u32 width and
// u32 height (the index's extra) in front. For the compile's container copies
// and for tests that need a container built from a pair.

#include "gamefiles/package_container.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace quarnel {

// The kinds whose container entries are classic entries, one each.
enum class PackagedKind { Art, Gump, Sound };

// The entry name of record number record of the kind's index (art: land
// tiles 0 to 0x3FFF, then items from 0x4000).
std::string PackagedEntryName(PackagedKind kind, std::uint32_t record);

// A classic entry's bytes as its container entry holds them.
Bytes PackagedEntryBytes(PackagedKind kind, std::span<const std::uint8_t> data, std::int32_t extra);

struct ClassicEntryBytes {
    Bytes data;
    std::int32_t extra = 0;
};
// A container entry's bytes as the classic pair holds them; a gump shorter
// than its 8-byte size or larger than the index's 16-bit fields is refused.
Result<ClassicEntryBytes> ClassicEntryFromPackaged(PackagedKind kind, std::span<const std::uint8_t> entry);

// Every present record of a classic pair (offset not -1, length above 0) as
// a container entry, in record order, compressed as asked when written. A
// record that points past the end of the data file is an error naming it.
// The entries hold all the bytes: meant for pairs of test or patch size.
Result<std::vector<PackageWriteEntry>>
PackageEntriesFromClassicPair(PackagedKind kind, const std::filesystem::path &indexPath,
                              const std::filesystem::path &dataPath,
                              PackageCompression compression = PackageCompression::None);

} // namespace quarnel
