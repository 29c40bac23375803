#pragma once
// An independent reader of package containers for tests, written from the
// format's facts (not from the product's code), so that a fault shared by
// the product's reader and writer cannot hide.

#include "base/byte_io.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <map>
#include <vector>

namespace quarnel::test {

// Header of u32 magic, version, signature, u64
// first table, u32 capacity, u32 files; tables of i32 count, u64 next, then
// 34-byte records (i64 offset, i32 header length, i32 stored size, i32 size,
// u64 hash, u32 data hash, i16 compression).

inline std::uint32_t Le32(const Bytes &b, std::size_t at)
{
    return static_cast<std::uint32_t>(b.at(at)) | static_cast<std::uint32_t>(b.at(at + 1)) << 8 |
           static_cast<std::uint32_t>(b.at(at + 2)) << 16 | static_cast<std::uint32_t>(b.at(at + 3)) << 24;
}
inline std::uint64_t Le64(const Bytes &b, std::size_t at) { return Le32(b, at) | std::uint64_t{Le32(b, at + 4)} << 32; }
inline std::uint16_t Le16(const Bytes &b, std::size_t at)
{
    return static_cast<std::uint16_t>(b.at(at) | b.at(at + 1) << 8);
}

struct MiniEntry {
    std::uint64_t offset, hash;
    std::uint32_t headerLength, stored, size, dataHash;
    std::uint16_t compression;
};

// Reads every entry into hash -> bytes; at most 100 tables.
inline std::map<std::uint64_t, Bytes> MiniRead(const Bytes &file, std::vector<MiniEntry> *records = nullptr)
{
    std::map<std::uint64_t, Bytes> out;
    EXPECT_EQ(Le32(file, 0), 0x0050594Du);
    std::uint64_t table = Le64(file, 12);
    for (int guard = 0; table != 0 && guard < 100; ++guard) {
        const auto count = static_cast<std::int32_t>(Le32(file, table));
        const std::uint64_t next = Le64(file, table + 4);
        for (std::int32_t i = 0; i < count; ++i) {
            const std::size_t at = table + 12 + std::size_t(i) * 34;
            MiniEntry e{Le64(file, at),      Le64(file, at + 20), Le32(file, at + 8), Le32(file, at + 12),
                        Le32(file, at + 16), Le32(file, at + 28), Le16(file, at + 32)};
            if (e.offset == 0) continue;
            if (records) records->push_back(e);
            const auto first = file.begin() + static_cast<std::ptrdiff_t>(e.offset + e.headerLength);
            Bytes stored(first, first + e.stored);
            if (e.compression == 1) {
                Bytes inflated(e.size);
                uLongf length = e.size;
                EXPECT_EQ(uncompress(inflated.data(), &length, stored.data(), stored.size()), Z_OK);
                EXPECT_EQ(length, e.size);
                out[e.hash] = inflated;
            } else {
                out[e.hash] = stored;
            }
        }
        table = next;
    }
    return out;
}

} // namespace quarnel::test
