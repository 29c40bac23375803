/*
 * Loads an index of 12-byte records into a flat array of the present entries, and reads an entry's
 * bytes when its block is asked for. Both loaders clear the old state, open the data file and feed
 * the index to LoadRecords. Entry numbers are not stored per entry: runs of consecutive numbers
 * give them back for labels, messages and the bisection in EntryPositions. Blocks from GetBlock
 * and UnreadBlock live in a map under a mutex; records and runs have no lock, so they must not
 * change while other threads look entries up.
 */
#include "gamefiles/index_file.h"

#include "base/text.h"
#include "blocks/block_anim.h"
#include "gamefiles/package_container.h"
#include "model/archive.h"

#include <algorithm>
#include <limits>

namespace quarnel {

QUARNEL_IMPLEMENT_CLASS(CIndexAnim, CFlashObj, 0);

void CIndexAnim::Serialize(Archive &ar)
{
    if (ar.IsStoring()) {
        ar.WriteInt(1);
        ar.WriteInt(position);
        ar.WriteInt(size);
        ar.WriteInt(extra);
        ar.WriteObject(block.get());
    } else {
        // The leading 1 is read and dropped unchecked, but it must be consumed or the fields after
        // it would shift by one.
        ar.ReadInt();
        position = ar.ReadInt();
        size = ar.ReadInt();
        extra = ar.ReadInt();
        block = ar.ReadObjectOf<CBlockAnim>();
    }
}

void CIndexAnim::InsertTreeItem(TreeControl &tree, TreeItem parent)
{
    TreeItem node = tree.InsertItem(parent, "IndexAnim", Icon::Question, Icon::Question, this);
    tree.InsertItem(node, Format("%d", position), Icon::Question, Icon::Question, nullptr);
    tree.InsertItem(node, Format("%d", size), Icon::Question, Icon::Question, nullptr);
    tree.InsertItem(node, Format("%d", extra), Icon::Question, Icon::Question, nullptr);
}

void CIndexAnim::UpdateTreeItem(TreeControl &tree, TreeItem item) { tree.SetItemText(item, "IndexAnim"); }

void CIndexAnim::LoadData(ByteReader &indexRecord)
{
    position = indexRecord.I32();
    size = indexRecord.I32();
    extra = indexRecord.I32();
}

EntryPositionList::EntryPositionList(std::vector<int> positions) : listed_(true), list_(std::move(positions)) {}

EntryPositionList EntryPositionList::Run(int first, int count, int step)
{
    EntryPositionList run;
    run.first_ = first;
    // A negative count gives an empty run and a step below 1 becomes 1. Run(4, 3, 2) stands for
    // positions 4, 6 and 8.
    run.count_ = count > 0 ? count : 0;
    run.step_ = step < 1 ? 1 : step;
    return run;
}

std::vector<int> EntryPositionList::ToVector() const
{
    if (listed_) return list_;
    std::vector<int> out;
    out.reserve(static_cast<std::size_t>(count_));
    for (int i = 0; i < count_; ++i) out.push_back((*this)[i]);
    return out;
}

void COriginalIndexed::Serialize(Archive &ar) { ar.SerializeSchemaOnly(1); }

namespace {

// Records read at a time from an index file: a piece of 768 KiB.
constexpr std::size_t kRecordsPerPiece = 65536;

// Builds the fields from little-endian bytes one at a time, so neither the host's byte order nor
// the alignment of p matters. Twelve bytes must be readable at p. An offset stored as FF FF FF FF
// comes out as -1, an absent entry.
IndexRecord RecordAt(const std::uint8_t *p)
{
    auto word = [p](int k) {
        const std::uint8_t *q = p + 4 * k;
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(q[0]) | static_cast<std::uint32_t>(q[1]) << 8 |
                                         static_cast<std::uint32_t>(q[2]) << 16 |
                                         static_cast<std::uint32_t>(q[3]) << 24);
    };
    return {word(0), word(1), word(2)};
}

} // namespace

void COriginalIndexed::Clear()
{
    // clear() alone would keep the capacity of a large index, hence the request to shrink.
    // dataPath, the data file handle and lastError_ are left alone, so callers set dataPath
    // themselves.
    records_.clear();
    records_.shrink_to_fit();
    runs_.clear();
    runs_.shrink_to_fit();
    numbersAscend_ = true;
    container_.reset();
    sourcePath_.clear();
    std::lock_guard lock(blocksMutex_);
    blocks_.clear();
}

// forEachPiece(visit) calls visit(bytes) for consecutive pieces of the index
// from FirstRecord() on, each a whole number of records but the last; it is
// called twice: to count the entries and runs, then to keep them in arrays
// of exactly that size.
template <class ForEachPiece> Status COriginalIndexed::LoadRecords(ForEachPiece &&forEachPiece)
{
    std::size_t entries = 0;
    std::size_t runs = 0;
    // number is passed by reference because it runs on from piece to piece, and it advances for
    // absent and unwanted records too, since it names the record's place. Present, absent, present
    // gives entries 0 and 2, held in the runs {0, 0} and {1, 2}.
    auto scan = [this](std::span<const std::uint8_t> piece, std::int64_t &number, auto &&keep) {
        for (std::size_t at = 0; at + IndexRecord::kSize <= piece.size(); at += IndexRecord::kSize, ++number) {
            const IndexRecord record = RecordAt(piece.data() + at);
            const auto n = static_cast<std::int32_t>(number);
            if (!record.Present() || !KeepsRecord(n)) continue;
            keep(n, record);
        }
    };

    std::int64_t number = 0;
    // -2 makes record 0 open a run, as -2 + 1 is not 0; starting at -1 would take it for a
    // continuation and leave the first entries without a run.
    std::int64_t last = -2;
    auto count = [&](std::int32_t n, const IndexRecord &) {
        if (n != last + 1) ++runs;
        last = n;
        ++entries;
    };
    if (auto status = forEachPiece([&](std::span<const std::uint8_t> piece) { scan(piece, number, count); }); !status)
        return status;
    // Numbers are 32-bit, as the positions that address the entries.
    if (entries > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return Fail(Format("The index of %s holds more entries than can be kept.", dataPath.c_str()));

    records_.reserve(entries);
    runs_.reserve(runs);
    // Both counters restart so that the second pass numbers the records and splits the runs just
    // as the first did.
    number = 0;
    last = -2;
    auto keep = [&](std::int32_t n, const IndexRecord &record) {
        // Pushed before the record, so EntryCount() is still the position the new entry is about
        // to take.
        if (n != last + 1) runs_.push_back({EntryCount(), n});
        last = n;
        records_.push_back(record);
    };
    return forEachPiece([&](std::span<const std::uint8_t> piece) { scan(piece, number, keep); });
}

Status COriginalIndexed::LoadIndex(const std::filesystem::path &indexPath, const std::filesystem::path &path)
{
    Clear();
    dataPath = path.string();
    sourcePath_ = indexPath;
    RandomAccessFile index;
    // A failure to open either file leaves the original empty, since Clear has already run, though
    // dataPath and sourcePath_ name the files tried.
    if (auto status = index.Open(indexPath); !status) return status;
    if (auto status = OpenData(); !status) return status;

    const std::uint64_t start = static_cast<std::uint64_t>(FirstRecord()) * IndexRecord::kSize;
    // Read as far as the file went when it was opened; a trailing partial
    // record is not a record.
    const std::uint64_t end = index.size() - index.size() % IndexRecord::kSize;
    Bytes piece;
    auto forEachPiece = [&](auto &&visit) -> Status {
        // start and end are both multiples of 12, so each piece holds whole records. When start
        // lies at or past end the loop never runs and no entries are kept.
        for (std::uint64_t at = start; at < end;) {
            const auto n =
                static_cast<std::size_t>(std::min<std::uint64_t>(end - at, kRecordsPerPiece * IndexRecord::kSize));
            piece.resize(n);
            if (auto status = index.ReadInto(at, piece); !status) return status;
            visit(std::span<const std::uint8_t>(piece));
            at += n;
        }
        return {};
    };
    Status status = LoadRecords(forEachPiece);
    if (status) status = FinishLoad();
    // A read that fails in the second pass leaves part of the records behind, so they are all
    // dropped.
    if (!status) Clear();
    return status;
}

Status COriginalIndexed::LoadIndexFromBytes(std::span<const std::uint8_t> index, const std::filesystem::path &path)
{
    Clear();
    dataPath = path.string();
    if (auto status = OpenData(); !status) return status;

    const std::uint64_t start = static_cast<std::uint64_t>(FirstRecord()) * IndexRecord::kSize;
    // subspan with an offset past the end is undefined, so a short index gives an empty span
    // instead. A trailing partial record is passed on and left out by the loop condition in
    // LoadRecords.
    const auto rest = start < index.size() ? index.subspan(static_cast<std::size_t>(start)) : index.subspan(0, 0);
    Status status = LoadRecords([&](auto &&visit) -> Status {
        visit(rest);
        return {};
    });
    if (status) status = FinishLoad();
    if (!status) Clear();
    return status;
}

std::int32_t COriginalIndexed::EntryNumber(int pos) const
{
    // The last run that starts at or before pos.
    auto run =
        std::upper_bound(runs_.begin(), runs_.end(), pos, [](int p, const NumberRun &r) { return p < r.position; });
    if (run == runs_.begin()) return 0;
    --run;
    // With the runs {0, 0} and {1, 2}, position 2 falls in the second: 2 + (2 - 1) gives number 3.
    return static_cast<std::int32_t>(static_cast<std::int64_t>(run->number) + (pos - run->position));
}

void COriginalIndexed::AppendEntry(std::int32_t number, const IndexRecord &record, std::unique_ptr<CBlock> block)
{
    // A run goes on only when number is the last one plus 1; the sum is made in 64 bits so that it
    // cannot overflow at the largest number.
    if (records_.empty() || static_cast<std::int64_t>(EntryNumber(EntryCount() - 1)) + 1 != number) {
        // An equal or smaller number ends the ascending order for good, until Clear;
        // EntryPositions then tests entry by entry instead of bisecting.
        if (!records_.empty() && number <= EntryNumber(EntryCount() - 1)) numbersAscend_ = false;
        runs_.push_back({EntryCount(), number});
    }
    const int pos = EntryCount();
    records_.push_back(record);
    if (block) {
        block->entryLabel = EntryLabel(pos);
        std::lock_guard lock(blocksMutex_);
        blocks_[pos] = std::move(block);
    }
}

Status COriginalIndexed::OpenData()
{
    // Always reopen: the file may have been replaced since the last load, and
    // a kept handle would still see the old contents and size.
    return dataFile_.Open(dataPath);
}

CBlock *COriginalIndexed::CachedBlock(int pos) const
{
    // The lock covers the lookup, not the block: the pointer returned stays owned by the map, and
    // Clear deletes what it points to.
    std::lock_guard lock(blocksMutex_);
    const auto it = blocks_.find(pos);
    return it == blocks_.end() ? nullptr : it->second.get();
}

std::size_t COriginalIndexed::CachedBlockCount() const
{
    std::lock_guard lock(blocksMutex_);
    return blocks_.size();
}

CBlock *COriginalIndexed::GetBlock(int pos)
{
    lastError_.clear();
    if (pos < 0 || pos >= EntryCount()) {
        lastError_ = Format("no entry at position %d", pos);
        return nullptr;
    }
    CBlock *cached = CachedBlock(pos);
    // A kept block without data, such as one made by UnreadBlock, still has to be read.
    if (cached && cached->HasData()) return cached;
    auto block = ReadBlock(pos);
    if (!block) {
        lastError_ = block.error();
        return nullptr;
    }
    // A node of the tree may already show the unread block: fill that one.
    if (cached) {
        cached->CopyFrom(**block);
        return cached;
    }
    (*block)->entryLabel = EntryLabel(pos);
    std::lock_guard lock(blocksMutex_);
    auto &kept = blocks_[pos];
    kept = std::move(*block);
    return kept.get();
}

std::string COriginalIndexed::GetWindowTitle() const
{
    return FileLabel() + " - " + CountText(EntryCount(), "entry", "entries");
}

std::string COriginalIndexed::EntryLabel(int pos) const { return Format("%d", EntryNumber(pos)); }

CBlock *COriginalIndexed::UnreadBlock(int pos)
{
    if (pos < 0 || pos >= EntryCount()) return nullptr;
    if (CBlock *cached = CachedBlock(pos)) return cached;
    auto block = CreateBlock(EntryRecord(pos));
    if (!block) return nullptr;
    block->position = EntryRecord(pos).offset;
    block->entryLabel = EntryLabel(pos);
    std::lock_guard lock(blocksMutex_);
    auto &kept = blocks_[pos];
    kept = std::move(block);
    return kept.get();
}

int COriginalIndexed::PositionOf(const CBlock *block) const
{
    if (!block) return -1;
    std::lock_guard lock(blocksMutex_);
    for (const auto &[pos, kept] : blocks_)
        if (kept.get() == block) return pos;
    return -1;
}

std::string COriginalIndexed::EntryProblem(int pos) const
{
    const IndexRecord &entry = EntryRecord(pos);
    const std::uint64_t fileSize = dataFile_.IsOpen() ? dataFile_.size() : 0;
    // An empty entry is accepted whatever its offset, as there is nothing to read.
    if (entry.length == 0) return {};
    // Added in 64 bits, so large fields cannot wrap around. In a file of 100 bytes, offset 90 with
    // length 10 ends at 100 and passes; length 11 does not.
    if (entry.length > 0 && entry.offset >= 0 &&
        static_cast<std::uint64_t>(entry.offset) + static_cast<std::uint64_t>(entry.length) <= fileSize)
        return {};
    return Format("%s: entry %d claims %d bytes at offset %d, outside the file (%llu bytes)",
                  std::filesystem::path(dataPath).filename().string().c_str(), EntryNumber(pos), entry.length,
                  entry.offset, static_cast<unsigned long long>(fileSize));
}

Result<std::unique_ptr<CBlock>> COriginalIndexed::ReadBlock(int pos) const
{
    if (pos < 0 || pos >= EntryCount()) return Fail(Format("no entry at position %d", pos));
    if (container_) return ReadContainerBlock(pos);
    // Asked before the record is looked at, because an entry kept elsewhere may carry a record
    // that says nothing about the data file.
    if (auto elsewhere = ReadElsewhere(pos)) return std::move(*elsewhere);
    const IndexRecord &entry = EntryRecord(pos);
    if (!dataFile_.IsOpen()) return Fail("the data file is not open");
    // Checked before any block or buffer exists.
    if (std::string problem = EntryProblem(pos); !problem.empty()) return Fail(problem);
    auto block = CreateBlock(entry);
    if (!block) return Fail("this file keeps only its index");
    // LoadData is given only the file, so the block must know its size and place first.
    block->size = entry.length;
    block->position = entry.offset;
    if (auto status = block->LoadData(dataFile_); !status) return Fail(status.error());
    if (auto status = PrepareBlock(*block); !status) return Fail(status.error());
    return block;
}

void COriginalIndexed::FillEntryList(ReportList &list, int first, int last, int step) const
{
    const EntryPositionList positions = EntryPositions(first, last, step);
    for (int i = 0; i < positions.size(); ++i) list.InsertValueRow(EntryRowText(positions[i]), -1, positions[i]);
}

EntryPositionList COriginalIndexed::EntryPositions(std::int32_t first, std::int32_t last, int step) const
{
    if (step < 1) step = 1;
    const int count = EntryCount();
    // Ascending numbers, none below 0, in a range of numbers that are not
    // negative: the listed entries are one run of positions, found by
    // bisection, whatever the original's way of comparing numbers.
    if (numbersAscend_ && (count == 0 || EntryNumber(0) >= 0) && first >= 0 && last >= 0) {
        auto below = [this](int pos, std::int32_t n) { return EntryNumber(pos) < n; };
        auto positionOf = [&](std::int64_t n) {
            int low = 0;
            int high = count;
            while (low < high) {
                const int mid = low + (high - low) / 2;
                if (below(mid, static_cast<std::int32_t>(n)))
                    low = mid + 1;
                else
                    high = mid;
            }
            return low;
        };
        const int begin = positionOf(first);
        // The largest last has no successor in 32 bits, so the run then reaches to the end.
        const int end = last == std::numeric_limits<std::int32_t>::max() ? count : positionOf(std::int64_t{last} + 1);
        if (begin >= end) return EntryPositionList::Run(0, 0, step);
        // Positions 0, step, 2 step ... from begin on.
        const int firstListed = static_cast<int>((static_cast<std::int64_t>(begin) + step - 1) / step * step);
        if (firstListed >= end) return EntryPositionList::Run(0, 0, step);
        // With begin 5, end 15 and step 4, firstListed is (5 + 3) / 4 * 4 = 8, and (14 - 8) / 4 +
        // 1 = 2 rows follow, positions 8 and 12.
        return EntryPositionList::Run(firstListed, (end - 1 - firstListed) / step + 1, step);
    }
    std::vector<int> positions;
    for (std::int64_t pos = 0; pos < count; pos += step) {
        const int p = static_cast<int>(pos);
        if (ListsNumber(EntryNumber(p), first, last)) positions.push_back(p);
    }
    return EntryPositionList(std::move(positions));
}

std::string COriginalIndexed::EntryRowText(int pos) const
{
    if (pos < 0 || pos >= EntryCount()) return {};
    return Format("%5d", EntryNumber(pos));
}

Result<std::vector<IndexRecord>> ReadIndexRecords(std::span<const std::uint8_t> index)
{
    std::vector<IndexRecord> records;
    ByteReader reader(index);
    // Absent records are kept too, so element i is record i of the index; a tail shorter than a
    // record is left out.
    while (reader.Remaining() >= IndexRecord::kSize) {
        IndexRecord r;
        r.offset = reader.I32();
        r.length = reader.I32();
        r.extra = reader.I32();
        records.push_back(r);
    }
    return records;
}

} // namespace quarnel
