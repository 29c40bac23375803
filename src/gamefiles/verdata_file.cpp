/*
 * Converts the patch file between its bytes and CVerdata entries or PatchRecords, in both
 * directions. Reading checks the count first, then every header against the file length, and only
 * then builds entries that share one source for their bytes. Writing turns entries into records,
 * fixes the position of each one while building the header table, then emits the table and the
 * records' bytes in the same order. The file and in-memory variants share the checks, the layout
 * and the size rule, so both accept and produce the same format.
 */
#include "gamefiles/verdata_file.h"

#include "base/file_io.h"
#include "base/text.h"

#include <algorithm>
#include <limits>
#include <memory>

namespace quarnel {

using namespace VerdataLayout;

// Art item 5 is stored as 16389. Tiledata keeps only the group: item 70 gives 70 / 32 + 512 = 514,
// so the item's place within its group is lost.
std::int32_t StoredBlockNumber(std::int32_t fileId, std::int32_t blockId)
{
    // Unsigned arithmetic: any 32-bit value round-trips without overflow.
    const auto id = static_cast<std::uint32_t>(blockId);
    switch (fileId) {
    case VerdataFile::Art:
        return static_cast<std::int32_t>(id + static_cast<std::uint32_t>(kArtBlockBase));
    case VerdataFile::TileDataSection:
        return blockId / kTileGroupItems + kTileItemGroupBase;
    default:
        return blockId;
    }
}

// Reverses StoredBlockNumber exactly for art, where 16389 gives 5 again. A tiledata section comes
// back as the first item of its group: 514 gives 2 * 32 = 64, even if it was written from item 70.
std::int32_t BlockIdFromStored(std::int32_t fileId, std::int32_t stored)
{
    const auto raw = static_cast<std::uint32_t>(stored);
    switch (fileId) {
    case VerdataFile::Art:
        return static_cast<std::int32_t>(raw - static_cast<std::uint32_t>(kArtBlockBase));
    // Land groups (below 512) map onto the item group of the same number.
    case VerdataFile::TileDataSection:
        // The mask keeps 0 to 511 whatever the stored word is, so the result lies between 0 and
        // 16352 and a negative word cannot yield a negative block ID.
        return static_cast<std::int32_t>((raw & static_cast<std::uint32_t>(kTileGroupMask)) * kTileGroupItems);
    default:
        return stored;
    }
}

namespace {

Error Damaged(const std::string &name, const std::string &why)
{
    return Fail(Format("The patch file %s is damaged (%s); nothing was loaded.", name.c_str(), why.c_str()));
}

// Checks the count and every header against the file's length before any
// entry is built, so a damaged file allocates nothing from its numbers.
Result<std::int64_t> CheckCount(std::span<const std::uint8_t> countBytes, std::uint64_t fileSize,
                                const std::string &name)
{
    // Fewer than four bytes, or none, make the reader fail, and this is reported as damage.
    ByteReader reader(countBytes);
    const std::int32_t count = reader.I32();
    if (reader.Failed()) return Damaged(name, "it is shorter than its entry count");
    if (count < 0) return Damaged(name, Format("negative entry count %d", count));
    // DataStart works in 64 bits, so even the largest count cannot wrap. Three entries need 4 + 3
    // * 20 = 64 bytes; a file of exactly 64 passes. Callers rely on this bound when they size or
    // slice the header table.
    if (static_cast<std::uint64_t>(DataStart(count)) > fileSize)
        return Damaged(name, Format("%d entries do not fit in the file", count));
    return static_cast<std::int64_t>(count);
}

// A file too short for the count leaves countBytes empty, so CheckCount reports it as damaged
// instead of the read failing.
Result<std::int64_t> ReadCount(const RandomAccessFile &file, const std::string &name)
{
    Bytes countBytes;
    if (file.size() >= kCountSize) {
        if (auto status = file.ReadAt(0, kCountSize, countBytes); !status) return Fail(status.error());
    }
    return CheckCount(countBytes, file.size(), name);
}

// Checks count headers of table, the first being entry firstIndex.
Status CheckHeaders(std::span<const std::uint8_t> table, std::int64_t count, std::uint64_t fileSize,
                    const std::string &name, std::int64_t firstIndex = 0)
{
    ByteReader reader(table);
    for (std::int64_t i = firstIndex; i < firstIndex + count; ++i) {
        // Steps over the file number and block number; only position and size matter to this
        // check.
        reader.Skip(8);
        const std::int32_t position = reader.I32();
        const std::int32_t size = reader.I32();
        reader.Skip(4);
        if (reader.Failed()) return Damaged(name, "its header table is cut short");
        if (position < 0 || size < 0)
            return Damaged(name,
                           Format("entry %lld has position %d and size %d", static_cast<long long>(i), position, size));
        // Both values are known to be non-negative here, and the 64-bit sum cannot wrap. Ending
        // exactly at the file's end is allowed, so an empty entry may sit there.
        if (static_cast<std::uint64_t>(position) + static_cast<std::uint64_t>(size) > fileSize)
            return Damaged(name, Format("entry %lld runs past the end of the file", static_cast<long long>(i)));
    }
    // Entries may share or overlap bytes (other tools write files that do):
    // each reads its own range when it is used, so sharing costs nothing here.
    return {};
}

// Builds the entries from a checked header table.
VerdataEntries BuildEntries(std::span<const std::uint8_t> table, std::int64_t count,
                            const std::shared_ptr<const BlockSource> &source)
{
    // Needs a table that passed CheckHeaders, as nothing is checked again here.
    VerdataEntries entries;
    entries.reserve(static_cast<std::size_t>(count));
    ByteReader reader(table);
    for (std::int64_t i = 0; i < count; ++i) {
        auto entry = std::make_unique<CVerdata>();
        // Takes one header and leaves the reader at the next, so the i-th pass of the loop gets
        // the i-th header of the table.
        entry->ReadFromFile(reader, source);
        entry->fileIndex = static_cast<std::int32_t>(i);
        entries.push_back(std::move(entry));
    }
    return entries;
}

} // namespace

Result<VerdataEntries> ReadVerdataFile(const std::filesystem::path &path)
{
    RandomAccessFile file;
    if (auto status = file.Open(path); !status) return Fail(status.error());
    const std::string name = path.string();
    auto count = ReadCount(file, name);
    if (!count) return Fail(count.error());
    Bytes table;
    // The count has been checked against the file size, so this multiplication and the buffer it
    // asks for are bounded by the file's real length.
    if (auto status = file.ReadAt(kFirstHeader, static_cast<std::size_t>(*count) * kHeaderSize, table); !status)
        return Fail(status.error());
    if (auto status = CheckHeaders(table, *count, file.size(), name); !status) return Fail(status.error());
    // The file moves into the shared source last, because the checks above still need its size.
    // The entries read through that source from here on.
    return BuildEntries(table, *count, std::make_shared<FileBlockSource>(std::move(file)));
}

// The visitor runs only after the whole table has passed. A read that fails in the second pass can
// still end the walk after some headers were handed over.
Status ForEachVerdataHeader(const std::filesystem::path &path, const std::function<void(const VerdataHeader &)> &visit)
{
    // 64K headers (1.25 MiB) of the table at a time.
    constexpr std::int64_t kSlice = std::int64_t{1} << 16;
    RandomAccessFile file;
    if (auto status = file.Open(path); !status) return status;
    const std::string name = path.string();
    auto count = ReadCount(file, name);
    if (!count) return Fail(count.error());
    // The first pass checks every header, so that a damaged file shows nothing.
    Bytes table;
    for (int pass = 0; pass < 2; ++pass) {
        for (std::int64_t first = 0; first < *count; first += kSlice) {
            // The last slice is cut to what is left: 70000 entries are read as 65536 and then
            // 4464, the second slice starting at byte 4 + 65536 * 20 = 1310724.
            const std::int64_t n = std::min(kSlice, *count - first);
            const auto offset = static_cast<std::uint64_t>(DataStart(first));
            if (auto status = file.ReadAt(offset, static_cast<std::size_t>(n) * kHeaderSize, table); !status)
                return status;
            if (pass == 0) {
                // Passing first makes a damage message name the entry's index in the whole table,
                // not in the slice.
                if (auto status = CheckHeaders(table, n, file.size(), name, first); !status) return status;
                continue;
            }
            ByteReader reader(table);
            for (std::int64_t i = 0; i < n; ++i) {
                VerdataHeader header;
                // The five words are read in file order, so these statements must not be
                // reordered. The block ID is derived in between without taking a word.
                header.fileId = reader.I32();
                header.storedBlockNumber = reader.I32();
                header.blockId = BlockIdFromStored(header.fileId, header.storedBlockNumber);
                header.position = reader.I32();
                header.size = reader.I32();
                header.extra = reader.I32();
                visit(header);
            }
        }
    }
    return {};
}

Result<VerdataEntries> ReadVerdataBytes(std::span<const std::uint8_t> bytes, const std::string &name)
{
    // Taking the smaller length keeps first() within its bounds on input shorter than the count.
    // CheckCount then guarantees that the subspan below lies inside the bytes.
    auto count = CheckCount(bytes.first(std::min(bytes.size(), kCountSize)), bytes.size(), name);
    if (!count) return Fail(count.error());
    auto table = bytes.subspan(kFirstHeader, static_cast<std::size_t>(*count) * kHeaderSize);
    if (auto status = CheckHeaders(table, *count, bytes.size(), name); !status) return Fail(status.error());
    return BuildEntries(table, *count, std::make_shared<MemoryBlockSource>(bytes));
}

// The record borrows the content's pointer, so the entry must keep its content until writing is
// done. The extra comes from the content, not from the entry's own field; an entry without content
// becomes a record of zero bytes with extra 0.
PatchRecord RecordOf(const CVerdata &entry)
{
    return {entry.fileId, entry.blockId, entry.content ? entry.content->extra : 0, 0, entry.content.get()};
}

// A block takes precedence over a source, and negative sizes count as 0. The layout and the byte
// writers all go through this rule, which keeps header sizes and written bytes in step.
std::int32_t PatchRecordSize(const PatchRecord &record)
{
    if (record.block) return std::max(record.block->size, 0);
    return record.source ? std::max(record.storedSize, 0) : 0;
}

namespace {

std::int32_t RecordSize(const PatchRecord &record) { return PatchRecordSize(record); }

// How many of the record's bytes its block or source holds (the rest are
// zeros).
std::size_t HeldBytes(const PatchRecord &record)
{
    return record.block ? record.block->ByteCount() : static_cast<std::size_t>(RecordSize(record));
}

// A record with neither block nor source must not get here. Its size is 0, and both callers return
// before copying in that case.
Status CopyRecordBytes(const PatchRecord &record, std::size_t from, std::span<std::uint8_t> out)
{
    if (record.block) return record.block->CopyBytes(from, out);
    return record.source->ReadInto(record.offset + from, out);
}

// Lays the records out, writes back what the entries are written with, and
// returns the count and headers.
Result<Bytes> LayOutHeaders(const std::vector<PatchRecord> &records, const std::string &name,
                            std::span<const RecordEntry> entries)
{
    // Kept in 64 bits so that the limit can be tested before narrowing. Two records of 10 and 5
    // bytes start at 44 and 54, and running ends at 59.
    std::int64_t running = DataStart(static_cast<std::int64_t>(records.size()));
    Bytes head;
    // The count of a large patch file makes the headers megabytes long.
    head.reserve(static_cast<std::size_t>(running));
    ByteWriter writer(head);
    writer.I32(static_cast<std::int32_t>(records.size()));
    auto next = entries.begin();
    for (std::size_t i = 0; i < records.size(); ++i) {
        const PatchRecord &record = records[i];
        const std::int32_t size = RecordSize(record);
        // Positions are 32-bit in the file.
        if (running > kMaxFileSize)
            return Fail(Format("%s: the patch entries do not fit in one patch file", name.c_str()));
        const auto position = static_cast<std::int32_t>(running);
        writer.I32(record.fileId);
        writer.I32(StoredBlockNumber(record.fileId, record.blockId));
        writer.I32(position);
        writer.I32(size);
        writer.I32(record.extra);
        // Both lists are walked once, so entries must be sorted by record index. An entry listed
        // after one with a higher index would never match and would keep its old values. Several
        // entries may name the same record.
        for (; next != entries.end() && next->record == i; ++next) {
            next->entry->position = position;
            next->entry->size = size;
            next->entry->extra = record.extra;
        }
        running += size;
    }
    // The check in the loop covers only where each record starts; this one covers the end of the
    // last record.
    if (running > kMaxFileSize) return Fail(Format("%s: the patch entries do not fit in one patch file", name.c_str()));
    return head;
}

// Gathers small writes into large ones; blocks are read straight into the
// buffer.
class BufferedOutput {
public:
    // The buffer starts uninitialised, which is fine because only the first used_ bytes are ever
    // written out. No destructor flushes it, so the caller must call Flush after the last write.
    explicit BufferedOutput(AtomicFileWriter &out)
        : out_(out), buffer_(std::make_unique_for_overwrite<std::uint8_t[]>(kCapacity))
    {}
    Status Write(std::span<const std::uint8_t> data)
    {
        return Fill(data.size(), [&](std::size_t from, std::span<std::uint8_t> to) {
            std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(from), to.size(), to.begin());
            return Status{};
        });
    }
    // The record's size in bytes: its block's, cut or padded with zeros.
    Status WriteRecord(const PatchRecord &record)
    {
        const auto size = static_cast<std::size_t>(RecordSize(record));
        if (size == 0) return {};
        // With size 100, a block holding 60 bytes gives 60 copied and 40 zeros; one holding 120
        // gives 100 copied and none. The minimum also keeps size - have from wrapping.
        const std::size_t have = std::min(size, HeldBytes(record));
        if (auto status = Fill(
                have, [&](std::size_t from, std::span<std::uint8_t> to) { return CopyRecordBytes(record, from, to); });
            !status)
            return status;
        return Fill(size - have, [](std::size_t, std::span<std::uint8_t> to) {
            std::fill(to.begin(), to.end(), std::uint8_t{0});
            return Status{};
        });
    }
    Status Flush()
    {
        Status status = out_.Write({buffer_.get(), used_});
        used_ = 0;
        return status;
    }

private:
    // Hands count bytes to fill in pieces of the buffer's free space.
    template <class Filler> Status Fill(std::size_t count, Filler fill)
    {
        // The filler gets its offset within the whole request, not within the buffer. With 6 bytes
        // free and 10 to write, it is asked for 6 from offset 0, then after a flush for 4 from
        // offset 6.
        for (std::size_t done = 0; done < count;) {
            if (used_ == kCapacity)
                if (auto status = Flush(); !status) return status;
            const std::size_t n = std::min(count - done, kCapacity - used_);
            if (auto status = fill(done, std::span<std::uint8_t>(buffer_.get() + used_, n)); !status) return status;
            used_ += n;
            done += n;
        }
        return {};
    }

    static constexpr std::size_t kCapacity = std::size_t{1} << 20;
    AtomicFileWriter &out_;
    std::unique_ptr<std::uint8_t[]> buffer_;
    std::size_t used_ = 0;
};

// Appends the record's bytes to out, cut or padded with zeros to its size.
Status AppendRecord(const PatchRecord &record, Bytes &out)
{
    const auto size = static_cast<std::size_t>(RecordSize(record));
    if (size == 0) return {};
    const std::size_t start = out.size();
    // Growing with zeros supplies the padding, so only the held bytes need copying. The
    // destination pointer is taken after this, since resizing can move the storage.
    out.resize(start + size, 0);
    const std::size_t have = std::min(size, HeldBytes(record));
    return CopyRecordBytes(record, 0, {out.data() + start, have});
}

std::vector<PatchRecord> RecordsOf(const std::vector<CVerdata *> &entries)
{
    std::vector<PatchRecord> records;
    records.reserve(entries.size());
    for (CVerdata *entry : entries) records.push_back(RecordOf(*entry));
    return records;
}

// Each entry with its record, the i-th with the i-th.
std::vector<RecordEntry> EntriesOfRecords(const std::vector<CVerdata *> &entries)
{
    std::vector<RecordEntry> out;
    out.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) out.push_back({i, entries[i]});
    return out;
}

} // namespace

// The sum is 64-bit, so it can exceed kMaxFileSize and still be compared with it.
std::int64_t PatchFileSize(const std::vector<PatchRecord> &records)
{
    std::int64_t size = DataStart(static_cast<std::int64_t>(records.size()));
    for (const PatchRecord &record : records) size += RecordSize(record);
    return size;
}

Result<Bytes> PatchRecordBytes(const PatchRecord &record)
{
    Bytes out;
    if (auto status = AppendRecord(record, out); !status) return Fail(status.error());
    return out;
}

Status WritePatchRecords(const std::filesystem::path &path, const std::vector<PatchRecord> &records,
                         std::span<const RecordEntry> entries)
{
    // Laying out first means a patch that is too large is refused before the output file is
    // opened.
    auto head = LayOutHeaders(records, path.string(), entries);
    if (!head) return Fail(head.error());
    AtomicFileWriter file;
    if (auto status = file.Open(path); !status) return status;
    BufferedOutput out(file);
    if (auto status = out.Write(*head); !status) return status;
    // Must follow the order used for the layout, as the positions in the header table are already
    // fixed.
    for (const PatchRecord &record : records)
        if (auto status = out.WriteRecord(record); !status) return status;
    // Sends the last partly filled buffer; committing before it would leave out the file's tail.
    if (auto status = out.Flush(); !status) return status;
    return file.Commit();
}

Status WriteVerdataFile(const std::filesystem::path &path, const std::vector<CVerdata *> &entries)
{
    return WritePatchRecords(path, RecordsOf(entries), EntriesOfRecords(entries));
}

Result<Bytes> WriteVerdataBytes(const std::vector<CVerdata *> &entries)
{
    const auto records = RecordsOf(entries);
    auto head = LayOutHeaders(records, "Verdata.mul", EntriesOfRecords(entries));
    if (!head) return head;
    // The head already ends at the first record's position, so appending the records in order puts
    // each one where its header says.
    Bytes out = std::move(*head);
    for (const PatchRecord &record : records)
        if (auto status = AppendRecord(record, out); !status) return Fail(status.error());
    return out;
}

} // namespace quarnel
