// The originals read through a package container instead of an index and a
// data file: the entries found by the names of their numbers, their blocks
// read from the container on demand.

#include "base/text.h"
#include "gamefiles/index_file.h"
#include "gamefiles/package_container.h"

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace quarnel {

Status COriginalIndexed::LoadContainer(const std::filesystem::path &path)
{
    PackageContainer container;
    if (auto status = container.Open(path); !status) return status;
    if (auto status = LoadContainer(std::move(container)); !status) return status;
    sourcePath_ = path;
    return {};
}

Status COriginalIndexed::LoadContainer(PackageContainer opened)
{
    Clear();
    const ContainerLayout *layout = Layout();
    if (!layout) return Fail(opened.Name() + " holds no entries of this kind.");
    auto container = std::make_shared<const PackageContainer>(std::move(opened));
    dataPath = container->Name();
    const auto entries = container->Entries();
    // A client looks up every number below its own count, or below the
    // container's entry count when that is larger.
    const std::uint64_t slots = std::max<std::uint64_t>(layout->numberCount, entries.size());
    // Every number's entry, looked up a chunk at a time; the older spelling
    // for the numbers the first misses.
    const std::uint64_t first = std::min<std::uint64_t>(FirstRecord(), slots);
    constexpr std::size_t kChunk = 4096;
    std::vector<std::uint64_t> hashes(kChunk);
    std::vector<std::uint64_t> olderHashes;
    std::vector<std::uint32_t> missing;
    // At most one record per entry of the container: 12 bytes each, against
    // the 34 of each entry the container's table already holds.
    records_.reserve(std::min<std::uint64_t>(entries.size(), slots));
    std::int64_t last = -2;
    // Once every entry is some number's, the numbers after find nothing (a
    // container of one kind, or one of no entries, ends early).
    std::vector<bool> matched(entries.size());
    std::size_t unmatched = entries.size();
    const std::size_t header = ContainerHeaderSize();
    // With a start to read, the numbers kept, for ContainerRecord once it is
    // read.
    std::vector<std::int32_t> keptNumbers;
    for (std::uint64_t chunk = first; chunk < slots && unmatched > 0; chunk += kChunk) {
        const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(kChunk, slots - chunk));
        hashes.resize(count);
        layout->entryHashes(static_cast<std::uint32_t>(chunk), hashes);
        std::vector<const PackageEntry *> found = container->FindAll(hashes);
        if (layout->olderEntryHashes) {
            missing.clear();
            for (std::size_t k = 0; k < count; ++k)
                if (!found[k]) missing.push_back(static_cast<std::uint32_t>(k));
            if (!missing.empty()) {
                olderHashes.resize(count);
                layout->olderEntryHashes(static_cast<std::uint32_t>(chunk), olderHashes);
                hashes.clear();
                for (const std::uint32_t k : missing) hashes.push_back(olderHashes[k]);
                const std::vector<const PackageEntry *> older = container->FindAll(hashes);
                for (std::size_t m = 0; m < missing.size(); ++m) found[missing[m]] = older[m];
            }
        }
        for (std::size_t k = 0; k < count; ++k) {
            const PackageEntry *entry = found[k];
            const auto number = static_cast<std::int32_t>(chunk + k - first);
            if (!entry) continue;
            const auto place = static_cast<std::uint32_t>(entry - entries.data());
            if (!matched[place]) {
                matched[place] = true;
                --unmatched;
            }
            if (!KeepsRecord(number)) continue;
            // A record that needs its start is made once that is read.
            IndexRecord kept = header > 0 ? IndexRecord{} : ContainerRecord(number, entry->size, {});
            kept.offset = static_cast<std::int32_t>(place);
            if (number != last + 1) runs_.push_back({EntryCount(), number});
            last = number;
            records_.push_back(kept);
            if (header > 0) keptNumbers.push_back(number);
        }
    }
    // The starts are read in one pass over the container once every entry is
    // known. An entry whose start cannot be read is kept all the same: its
    // block reports why when it is read.
    if (header > 0) {
        std::vector<std::uint32_t> places(records_.size());
        for (std::size_t k = 0; k < records_.size(); ++k) places[k] = static_cast<std::uint32_t>(records_[k].offset);
        std::vector<std::uint8_t> read(records_.size()); // set from several threads
        const auto made = [&](std::size_t k, std::span<const std::uint8_t> start) {
            records_[k] = ContainerRecord(keptNumbers[k], entries[places[k]].size, start);
            records_[k].offset = static_cast<std::int32_t>(places[k]);
        };
        ContainerEntryStarts(*container, places, header, [&](int k, std::span<const std::uint8_t> bytes) {
            made(static_cast<std::size_t>(k), bytes);
            read[static_cast<std::size_t>(k)] = true;
        });
        for (std::size_t k = 0; k < records_.size(); ++k)
            if (!read[k]) made(k, {});
    }
    container_ = std::move(container);
    if (auto status = FinishLoad(); !status) {
        Clear();
        return status;
    }
    return {};
}

namespace {

// Of a zlib stream, the first bytes it inflates to are in its first stored
// bytes, whatever follows.
constexpr std::size_t kStoredBytesForAStart = 4096;

// The first `want` bytes that stored inflates to, or fewer when they are not
// in it.
Result<Bytes> InflatedStart(std::span<const std::uint8_t> stored, std::size_t want)
{
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) return Fail("zlib could not start");
    Bytes out(want);
    stream.next_in = const_cast<std::uint8_t *>(stored.data());
    stream.avail_in = static_cast<uInt>(stored.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = inflate(&stream, Z_SYNC_FLUSH);
    const std::size_t got = want - stream.avail_out;
    inflateEnd(&stream);
    if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR) return Fail("the entry does not inflate");
    out.resize(got);
    return out;
}

} // namespace

Result<Bytes> COriginalIndexed::ContainerEntryStart(const PackageContainer &container, std::uint32_t place) const
{
    return ContainerEntryStart(container, place, ContainerHeaderSize());
}

Result<Bytes> COriginalIndexed::ContainerEntryStart(const PackageContainer &container, std::uint32_t place,
                                                    std::size_t count) const
{
    const PackageEntry &entry = container.Entries()[place];
    const std::size_t want = std::min<std::size_t>(count, entry.size);
    // A stored entry gives its first bytes straight from the file, a zlib
    // one from the start of its stream; one of the second compression is not
    // read whole for them (a client folder may hold tens of thousands).
    switch (entry.compression) {
    case PackageCompression::None: {
        if (entry.storedSize < want) return Fail("the entry is shorter than it says");
        Bytes start(want);
        if (auto status = container.Source().ReadInto(entry.DataOffset(), start); !status) return Fail(status.error());
        return start;
    }
    case PackageCompression::Zlib: {
        Bytes stored(std::min<std::size_t>(entry.storedSize, kStoredBytesForAStart));
        if (auto status = container.Source().ReadInto(entry.DataOffset(), stored); !status) return Fail(status.error());
        return InflatedStart(stored, want);
    }
    default:
        return Fail("the entry's start is known once it is read");
    }
}

void COriginalIndexed::ContainerEntryStarts(const PackageContainer &container, std::span<const std::uint32_t> places,
                                            std::size_t count, const EntryStartSink &got) const
{
    const auto entries = container.Entries();
    const RandomAccessFile *file = container.Source().BackingFile();
    // The entries from begin to end: those whose start is in the file's
    // bytes read together, the others one by one.
    const auto readBatch = [&](std::size_t begin, std::size_t end, std::vector<RandomAccessFile::Piece> &pieces,
                               std::vector<std::uint32_t> &owners) {
        pieces.clear();
        owners.clear();
        for (std::size_t k = begin; k < end; ++k) {
            const PackageEntry &entry = entries[places[k]];
            const bool stored = entry.compression == PackageCompression::None;
            if (file && (stored || entry.compression == PackageCompression::Zlib)) {
                const std::size_t want = std::min<std::size_t>(count, entry.size);
                if (stored && entry.storedSize < want) continue;
                const std::size_t read = stored ? want : std::min<std::size_t>(entry.storedSize, kStoredBytesForAStart);
                pieces.push_back({entry.DataOffset(), static_cast<std::uint32_t>(read)});
                owners.push_back(static_cast<std::uint32_t>(k));
            } else if (auto start = ContainerEntryStart(container, places[k], count)) {
                got(static_cast<int>(k), *start);
            }
        }
        if (pieces.empty()) return;
        file->ReadPieces(pieces, [&](std::size_t p, std::span<const std::uint8_t> bytes) {
            const std::uint32_t k = owners[p];
            const PackageEntry &entry = entries[places[k]];
            if (entry.compression == PackageCompression::None) {
                got(static_cast<int>(k), bytes);
            } else if (auto start = InflatedStart(bytes, std::min<std::size_t>(count, entry.size))) {
                got(static_cast<int>(k), *start);
            }
        });
    };
    // Each entry's start lies on a page of its own, which the system maps
    // for the first time: tens of thousands of them are read on several
    // threads, a batch of neighbours at a time, each batch's pages let go
    // once it is read (memory follows the batches, not the container). More
    // than four threads gain nothing: they wait on each other in the system.
    constexpr std::size_t kBatch = 1024;
    constexpr std::size_t kEntriesPerThread = 12000;
    constexpr std::size_t kMaxThreads = 4;
    const std::size_t batches = (places.size() + kBatch - 1) / kBatch;
    const std::size_t threadCount =
        file ? std::clamp<std::size_t>(
                   std::min<std::size_t>(places.size() / kEntriesPerThread, std::thread::hardware_concurrency()), 1,
                   kMaxThreads)
             : 1;
    std::atomic<std::size_t> nextBatch{0};
    const auto readBatches = [&] {
        std::vector<RandomAccessFile::Piece> pieces;
        std::vector<std::uint32_t> owners;
        for (std::size_t b = nextBatch++; b < batches; b = nextBatch++)
            readBatch(b * kBatch, std::min(places.size(), (b + 1) * kBatch), pieces, owners);
    };
    std::vector<std::thread> threads;
    for (std::size_t t = 1; t < threadCount; ++t) threads.emplace_back(readBatches);
    readBatches();
    for (std::thread &thread : threads) thread.join();
}

void COriginalIndexed::ReadEntryStarts(int first, int count, std::size_t want, const EntryStartSink &got) const
{
    const int begin = std::max(first, 0);
    const int end = static_cast<int>(std::min<std::int64_t>(EntryCount(), std::int64_t{first} + std::max(count, 0)));
    // Appended entries' bytes are in their blocks.
    const bool anyKept = CachedBlockCount() > 0;
    std::vector<std::uint32_t> places;
    std::vector<RandomAccessFile::Piece> pieces;
    std::vector<int> owners;
    for (int pos = begin; pos < end; ++pos) {
        if (const CBlock *kept = anyKept ? CachedBlock(pos) : nullptr; kept && kept->HasData()) {
            const Bytes &data = kept->Data();
            got(pos - first, std::span<const std::uint8_t>(data).first(std::min(want, data.size())));
            continue;
        }
        const IndexRecord &record = EntryRecord(pos);
        if (container_) {
            if (record.offset < 0 || static_cast<std::size_t>(record.offset) >= container_->Entries().size()) continue;
            places.push_back(static_cast<std::uint32_t>(record.offset));
        } else {
            if (!dataFile_.IsOpen() || !EntryProblem(pos).empty()) continue;
            pieces.push_back({static_cast<std::uint64_t>(record.offset),
                              static_cast<std::uint32_t>(std::min(want, static_cast<std::size_t>(record.length)))});
        }
        owners.push_back(pos - first);
    }
    auto forward = [&](std::size_t k, std::span<const std::uint8_t> bytes) { got(owners[k], bytes); };
    if (container_)
        ContainerEntryStarts(*container_, places, want, [&](int k, std::span<const std::uint8_t> bytes) {
            forward(static_cast<std::size_t>(k), bytes);
        });
    else
        dataFile_.ReadPieces(pieces, forward);
}

Result<std::unique_ptr<CBlock>> COriginalIndexed::ReadContainerBlock(int pos) const
{
    const IndexRecord &record = EntryRecord(pos);
    const auto entries = container_->Entries();
    if (record.offset < 0 || static_cast<std::size_t>(record.offset) >= entries.size())
        return Fail(Format("%s: entry %d is not in the container", container_->Name().c_str(), EntryNumber(pos)));
    auto block = CreateBlock(record);
    if (!block) return Fail("this file keeps only its index");
    auto bytes = container_->Read(entries[static_cast<std::size_t>(record.offset)]);
    if (!bytes) return Fail(bytes.error());
    if (auto filled = FillFromContainer(*block, std::move(*bytes)); !filled)
        return Fail(Format("%s: entry %d: %s", std::filesystem::path(container_->Name()).filename().string().c_str(),
                           EntryNumber(pos), filled.error().c_str()));
    block->position = record.offset;
    if (auto status = PrepareBlock(*block); !status) return Fail(status.error());
    return block;
}

Result<Bytes> COriginalIndexed::ReadEntryStart(int pos, std::size_t count) const
{
    if (pos < 0 || pos >= EntryCount()) return Fail(Format("no entry at position %d", pos));
    // An appended entry's bytes are in its block.
    if (const CBlock *kept = CachedBlock(pos); kept && kept->HasData()) {
        const Bytes &data = kept->Data();
        return Bytes(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(std::min(count, data.size())));
    }
    const IndexRecord &record = EntryRecord(pos);
    if (container_) {
        const auto entries = container_->Entries();
        if (record.offset < 0 || static_cast<std::size_t>(record.offset) >= entries.size())
            return Fail(Format("%s: entry %d is not in the container", container_->Name().c_str(), EntryNumber(pos)));
        return ContainerEntryStart(*container_, static_cast<std::uint32_t>(record.offset), count);
    }
    if (!dataFile_.IsOpen()) return Fail("the data file is not open");
    if (std::string problem = EntryProblem(pos); !problem.empty()) return Fail(problem);
    return dataFile_.ReadAt(static_cast<std::uint64_t>(record.offset),
                            std::min(count, static_cast<std::size_t>(record.length)));
}

std::string COriginalIndexed::SourceLabel(const char *pairLabel) const
{
    if (!container_) return pairLabel;
    if (!sourcePath_.empty()) return sourcePath_.filename().string();
    return Layout() ? Layout()->fileName : pairLabel;
}

} // namespace quarnel
