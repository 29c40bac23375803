/*
 * Holds the table of client file kinds that can be patched and writes patched copies of a classic
 * index/data pair. WritePatchedClientPair sorts and filters its entries, appends their bytes to a
 * full copy of the client's data, and then builds an index that points at them and keeps the
 * client's records in between. The places noted while writing the data feed the index, so the data
 * has to come first. FindClientIndex tells where a kind's records are found and how many there
 * are, from the index file or else from the package container.
 */
#include "gamefiles/client_pairs.h"

#include "base/file_io.h"
#include "base/text.h"
#include "gamefiles/index_file.h"
#include "gamefiles/original_art.h"
#include "gamefiles/original_multi.h"
#include "gamefiles/package_container.h"
#include "gamefiles/verdata.h"

#include <algorithm>
#include <limits>

namespace quarnel {

namespace {

// ClientPairOf searches this table and returns pointers into it, which stay valid for the whole
// run of the program. A file number not listed here has no pair, and so no container either.
constexpr ClientPair kPairs[] = {
    {VerdataFile::Art, OriginalKind::Art, "art"},       {VerdataFile::Anim, OriginalKind::Anim, "animation"},
    {VerdataFile::Sound, OriginalKind::Sound, "sound"}, {VerdataFile::GumpArt, OriginalKind::GumpArt, "gump"},
    {VerdataFile::Multi, OriginalKind::Multi, "multi"},
};

// Absent records (offset -1) for the numbers between the client's last
// record and an entry beyond it, written a slice at a time.
Status PutAbsentRecords(AtomicFileWriter &out, std::int64_t count)
{
    // The slice is filled once and written repeatedly, so a wide gap costs little memory: 10000
    // absent records go out as 4096, 4096 and 1808. A count of 0 writes nothing.
    constexpr std::int64_t kSlice = 4096;
    Bytes slice;
    ByteWriter w(slice);
    for (std::int64_t i = 0; i < std::min(count, kSlice); ++i) PutIndexRecord(w, {});
    while (count > 0) {
        const std::int64_t n = std::min(count, kSlice);
        if (auto status = out.Write({slice.data(), static_cast<std::size_t>(n) * IndexRecord::kSize}); !status)
            return status;
        count -= n;
    }
    return {};
}

// Our multi blocks hold 12-byte component records; newer clients' multi
// files add a word to each.
Bytes WidenMultiRecords(const Bytes &raw, std::size_t recordSize)
{
    // Rows of the own size need no change, and the bytes are returned whole, including a partial
    // row at the end. The widening below keeps whole rows only. Going from 12 to 16 bytes, two
    // rows of 24 bytes become 32, with four zero bytes after each row.
    if (recordSize <= COriginalMulti::kOwnRecordSize) return raw;
    Bytes out;
    const std::size_t count = raw.size() / COriginalMulti::kOwnRecordSize;
    out.reserve(count * recordSize);
    for (std::size_t i = 0; i < count; ++i) {
        const auto from = raw.begin() + static_cast<std::ptrdiff_t>(i * COriginalMulti::kOwnRecordSize);
        out.insert(out.end(), from, from + static_cast<std::ptrdiff_t>(COriginalMulti::kOwnRecordSize));
        out.resize(out.size() + (recordSize - COriginalMulti::kOwnRecordSize), 0);
    }
    return out;
}

// Works out the row size from the record lengths in the index alone, without opening the data
// file. Absent records are left out, as their lengths say nothing about rows.
Result<std::size_t> MultiRecordSizeOf(const std::filesystem::path &indexIn)
{
    auto index = ReadWholeFile(indexIn);
    if (!index) return Fail(index.error());
    auto records = ReadIndexRecords(*index);
    if (!records) return Fail(records.error());
    std::vector<std::int32_t> lengths;
    for (const IndexRecord &r : *records)
        if (r.Present()) lengths.push_back(r.length);
    return DetectMultiRecordSize(lengths);
}

} // namespace

std::span<const ClientPair> ClientPairs() { return kPairs; }

const ClientPair *ClientPairOf(std::int32_t fileId)
{
    for (const ClientPair &pair : kPairs)
        if (pair.fileId == fileId) return &pair;
    return nullptr;
}

// Art numbers its land tiles before the items, so counting starts at the first item record. Art
// block 5 is therefore record 0x4005, while block 5 of another kind is record 5.
std::int64_t ClientFirstCountedRecord(std::int32_t fileId)
{
    return fileId == VerdataFile::Art ? COriginalArt::kFirstItemRecord : 0;
}

std::int64_t ClientRecordNumber(std::int32_t fileId, std::int32_t blockId)
{
    return ClientFirstCountedRecord(fileId) + blockId;
}

std::optional<ClientIndexFile> FindClientIndex(const std::filesystem::path &folder, const ClientPair &pair)
{
    if (folder.empty()) return std::nullopt;
    const OriginalKindInfo &kind = KindInfo(pair.kind);
    const auto path = FindFileNoCase(folder, kind.index);
    std::error_code ec;
    // The classic index wins when both forms are present; the container is tried only without it.
    // It must also open, because its entry count is needed: a numberCount of 1000 with 400 entries
    // gives 1000 records, and 1200 entries would give 1200.
    if (!std::filesystem::is_regular_file(path, ec)) {
        if (!kind.container) return std::nullopt;
        const auto packed = FindFileNoCase(folder, kind.container->fileName);
        PackageContainer container;
        if (!std::filesystem::is_regular_file(packed, ec) || !container.Open(packed)) return std::nullopt;
        // As a client sizes its table of entries.
        return ClientIndexFile{packed, std::max<std::int64_t>(kind.container->numberCount,
                                                              static_cast<std::int64_t>(container.Entries().size()))};
    }
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) return std::nullopt;
    // The division leaves a partial record at the end of the file out of the count.
    return ClientIndexFile{path, static_cast<std::int64_t>(size / IndexRecord::kSize)};
}

Result<std::vector<ClientCopyEntry>> KeptClientEntries(const std::filesystem::path &file,
                                                       std::vector<ClientCopyEntry> entries)
{
    // Checks the whole input before sorting or dropping, so a number out of range is refused even
    // on an entry that would be left out. The upper bound also limits how many absent records a
    // far-off number can make the index writer put in.
    for (const ClientCopyEntry &entry : entries)
        if (entry.record < 0 || entry.record >= kMaxClientRecords)
            return Fail(Format("%s: record %lld cannot be written into a copy of it", file.filename().string().c_str(),
                               static_cast<long long>(entry.record)));
    // By record; of an entry given twice the last one stays.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const ClientCopyEntry &a, const ClientCopyEntry &b) { return a.record < b.record; });
    std::vector<ClientCopyEntry> kept;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // The stable sort keeps equal records in the order given, so the last of a run is the last
        // one given. This test must come before the one for size: when the last entry for a record
        // has no bytes, the earlier ones go too and the client's own stays.
        if (i + 1 < entries.size() && entries[i + 1].record == entries[i].record) continue;
        if (PatchRecordSize(entries[i].patch) <= 0) continue;
        kept.push_back(entries[i]);
    }
    return kept;
}

Result<ClientCopyReport> WritePatchedClientPair(std::int32_t fileId, const std::filesystem::path &indexIn,
                                                const std::filesystem::path &dataIn,
                                                const std::filesystem::path &indexOut,
                                                const std::filesystem::path &dataOut,
                                                std::vector<ClientCopyEntry> entries, std::size_t multiRowSize)
{
    auto kept = KeptClientEntries(indexIn, std::move(entries));
    if (!kept) return Fail(kept.error());

    // A row size given by the caller is used as it is and spares the detection; 0 asks for it, and
    // for multis the size is then read from the client's index.
    std::size_t multiRecordSize = multiRowSize ? multiRowSize : COriginalMulti::kOwnRecordSize;
    if (fileId == VerdataFile::Multi && multiRowSize == 0) {
        auto detected = MultiRecordSizeOf(indexIn);
        if (!detected) return Fail(detected.error());
        multiRecordSize = *detected;
    }

    RandomAccessFile index;
    RandomAccessFile data;
    if (auto status = index.Open(indexIn); !status) return Fail(status.error());
    if (auto status = data.Open(dataIn); !status) return Fail(status.error());

    // The data file: the client's bytes, then the new entries'.
    AtomicFileWriter dataFile;
    if (auto status = dataFile.Open(dataOut); !status) return Fail(status.error());
    // The client's bytes keep their positions, so the offsets in its index records remain right
    // and those records can be copied unchanged. The old bytes of a replaced record stay in the
    // file without a record pointing at them.
    if (auto status = dataFile.Append(data, 0, data.size()); !status) return Fail(status.error());
    std::vector<IndexRecord> placed;
    std::uint64_t end = data.size();
    for (const ClientCopyEntry &entry : *kept) {
        auto bytes = PatchRecordBytes(entry.patch);
        if (!bytes) return Fail(bytes.error());
        // Widened before the size is used, so that the limit check, the record's length and the
        // next offset all count the bytes really written.
        if (fileId == VerdataFile::Multi) *bytes = WidenMultiRecords(*bytes, multiRecordSize);
        // Index offsets are 32-bit.
        if (end + bytes->size() > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
            return Fail(Format("%s: the new entries do not fit after the client's %llu bytes",
                               dataIn.filename().string().c_str(), static_cast<unsigned long long>(data.size())));
        if (auto status = dataFile.Write(*bytes); !status) return Fail(status.error());
        // Element i belongs to element i of kept, which the index loop relies on. After 1000
        // client bytes, entries of 40 and 60 bytes get offsets 1000 and 1040. The casts cannot
        // overflow, because the check above limits offset and size together.
        placed.push_back({static_cast<std::int32_t>(end), static_cast<std::int32_t>(bytes->size()), entry.patch.extra});
        end += bytes->size();
    }

    // The index: the client's records between the new ones copied as they
    // are.
    const auto records = static_cast<std::int64_t>(index.size() / IndexRecord::kSize);
    AtomicFileWriter indexFile;
    if (auto status = indexFile.Open(indexOut); !status) return Fail(status.error());
    std::int64_t next = 0; // the first record not yet written
    // Relies on kept being in ascending order without duplicates. With 10 client records and
    // entries for 3 and 12, it copies 0 to 2, writes 3, copies 4 to 9, puts absent records for 10
    // and 11, and writes 12. That leaves next at 13, the new count.
    for (std::size_t i = 0; i < kept->size(); ++i) {
        const std::int64_t record = (*kept)[i].record;
        const std::int64_t copied = std::min(record, records);
        if (copied > next)
            if (auto status = indexFile.Append(index, static_cast<std::uint64_t>(next) * IndexRecord::kSize,
                                               static_cast<std::uint64_t>(copied - next) * IndexRecord::kSize);
                !status)
                return Fail(status.error());
        // Beyond the client's last record copied stays at records while next has moved on. Without
        // the max, next would fall back and the gap would be filled a second time.
        next = std::max(next, copied);
        if (record > next)
            if (auto status = PutAbsentRecords(indexFile, record - next); !status) return Fail(status.error());
        Bytes bytes;
        ByteWriter w(bytes);
        PutIndexRecord(w, {placed[i].offset, placed[i].length, placed[i].extra});
        if (auto status = indexFile.Write(bytes); !status) return Fail(status.error());
        next = record + 1;
    }
    // The rest, with a trailing partial record kept as long as no record was
    // added after it.
    if (next <= records)
        if (auto status = indexFile.Append(index, static_cast<std::uint64_t>(next) * IndexRecord::kSize,
                                           index.size() - static_cast<std::uint64_t>(next) * IndexRecord::kSize);
            !status)
            return Fail(status.error());

    // Nothing is committed until both files are written in full. The data goes first because the
    // old index still fits the longer data file, whereas a new index beside the old data would
    // point past its end.
    if (auto status = dataFile.Commit(); !status) return Fail(status.error());
    if (auto status = indexFile.Commit(); !status) return Fail(status.error());
    return ClientCopyReport{static_cast<int>(kept->size()), records, std::max(records, next)};
}

} // namespace quarnel
