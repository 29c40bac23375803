#pragma once
// The patch file Verdata.mul: an entry count, one 20-byte header per entry
// (file number, block number, position, size, extra), then the entries' bytes.

#include "base/byte_io.h"
#include "base/result.h"
#include "gamefiles/verdata.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace quarnel {

namespace VerdataLayout {
inline constexpr std::size_t kCountSize = 4;            // int32 entry count at offset 0
inline constexpr std::size_t kHeaderSize = 20;          // five int32 per entry
inline constexpr std::size_t kFirstHeader = 4;          // headers follow the count
inline constexpr std::int32_t kArtBlockBase = 0x4000;   // art: item number + 16384
inline constexpr std::int32_t kTileGroupItems = 32;     // items per tiledata group
inline constexpr std::int32_t kTileItemGroupBase = 512; // item groups follow 512 land groups
inline constexpr std::int32_t kTileGroupMask = 511;

// The largest patch file: positions are signed 32-bit words.
inline constexpr std::int64_t kMaxFileSize = 0x7FFFFFFF;

// Offset of the first entry's bytes in a file of count entries.
constexpr std::int64_t DataStart(std::int64_t count)
{
    return static_cast<std::int64_t>(kFirstHeader) + static_cast<std::int64_t>(kHeaderSize) * count;
}
} // namespace VerdataLayout

// The block number written to the patch file for an entry of the system's
// numbering, and back.
std::int32_t StoredBlockNumber(std::int32_t fileId, std::int32_t blockId);
std::int32_t BlockIdFromStored(std::int32_t fileId, std::int32_t stored);

using VerdataEntries = std::vector<std::unique_ptr<CVerdata>>;

// Reads every entry with its content. A file whose count, positions or sizes
// run past its end is refused as damaged and nothing is returned.
Result<VerdataEntries> ReadVerdataFile(const std::filesystem::path &path);
// The same over a file already in memory (tests, fuzzing); name is used in
// messages.
Result<VerdataEntries> ReadVerdataBytes(std::span<const std::uint8_t> bytes, const std::string &name = "Verdata.mul");

// One entry header as the patch file holds it, the block number also in the
// system's numbering.
struct VerdataHeader {
    std::int32_t fileId = 0;
    std::int32_t storedBlockNumber = 0;
    std::int32_t blockId = 0;
    std::int32_t position = 0;
    std::int32_t size = 0;
    std::int32_t extra = 0;
};
// Checks the whole header table as ReadVerdataFile does, then hands visit
// every header in file order. The table is read a slice at a time and no
// entry is built, so memory stays small at any file size.
Status ForEachVerdataHeader(const std::filesystem::path &path, const std::function<void(const VerdataHeader &)> &visit);

// One entry as written: its header words and the block whose bytes it
// takes, without owning or changing that block. The size is the block's;
// its raw data is zero-padded to it.
struct PatchRecord {
    std::int32_t fileId = 0;
    std::int32_t blockId = 0; // the system's numbering
    std::int32_t extra = 0;
    // Without a block: how many bytes of source it writes (see below).
    std::int32_t storedSize = 0;
    const CBlock *block = nullptr;
    // Without a block: the entry's bytes, storedSize of them at offset of
    // source (where a project file holds a block's data).
    const BlockSource *source = nullptr;
    std::uint64_t offset = 0;
};
// The bytes the record writes: its block's size, or its stored size.
std::int32_t PatchRecordSize(const PatchRecord &record);
// The record of an entry: its content's bytes and extra.
PatchRecord RecordOf(const CVerdata &entry);
// An entry that receives the position, size and extra its record (the
// record-th of those written) was written with. Kept apart from the records:
// a big project writes many records and few of them have an entry.
struct RecordEntry {
    std::size_t record = 0;
    CVerdata *entry = nullptr;
};
// The size of the patch file of these records, headers included, known
// without reading or encoding any block; it must not pass
// VerdataLayout::kMaxFileSize.
std::int64_t PatchFileSize(const std::vector<PatchRecord> &records);
// The bytes a record writes: its block's raw data cut or padded with zeros to
// the block's size.
Result<Bytes> PatchRecordBytes(const PatchRecord &record);

// Lays the entries out in order (updating their position, size and extra)
// and writes the patch file through a temporary file.
Status WriteVerdataFile(const std::filesystem::path &path, const std::vector<CVerdata *> &entries);
// The same over records, which lets a caller write blocks it does not own;
// entries (in the order of their records) receive what theirs was written
// with.
Status WritePatchRecords(const std::filesystem::path &path, const std::vector<PatchRecord> &records,
                         std::span<const RecordEntry> entries = {});
// The same file in memory.
Result<Bytes> WriteVerdataBytes(const std::vector<CVerdata *> &entries);

} // namespace quarnel
