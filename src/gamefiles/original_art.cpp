#include "gamefiles/original_art.h"

#include "base/temporary_files.h"
#include "base/text.h"
#include "blocks/block_art.h"
#include "blocks/block_gump_art.h"
#include "gamefiles/classic_package.h"
#include "imaging/image_file.h"
#include "imaging/png_file.h"

#include <algorithm>
#include <cerrno>
#include <limits>
#include <map>
#include <mutex>
#include <system_error>
#include <tuple>
#include <utility>
#include <vector>

namespace quarnel {

QUARNEL_IMPLEMENT_CLASS(COriginalArt, CFlashObj, 0);
QUARNEL_IMPLEMENT_CLASS(COriginalGumpArt, CFlashObj, 0);

namespace {

// The spelling of a gump entry's name that some containers use.
void SevenDigitGumpEntryHashes(std::uint32_t first, std::span<std::uint64_t> out)
{
    NumberedEntryHashes("build/gumpartlegacymul/", 7, ".tga", first, out);
}

} // namespace

const ContainerLayout COriginalArt::kContainer{"artLegacyMUL.uop", &ArtEntryHashes, nullptr, 0x14000};
const ContainerLayout COriginalGumpArt::kContainer{"gumpartLegacyMUL.uop", &GumpEntryHashes, &SevenDigitGumpEntryHashes,
                                                   0x10000};

void COriginalPictures::InsertTreeItem(TreeControl &tree, TreeItem parent)
{
    tree.InsertItem(parent, FileLabel(), Icon::Sword, Icon::Sword, this);
}

ExtractCounts COriginalPictures::ExtractEntries(std::span<const int> positions, const std::filesystem::path &folder,
                                                const ExtractOptions &options) const
{
    // A cached block may be open in a viewer: decode from its bytes without
    // locking it. Other entries get a block of their own that dies here.
    const int pos = positions.front();
    std::unique_ptr<CBlock> own;
    const CBlock *block = CachedBlock(pos);
    if (!block) {
        auto read = ReadBlock(pos);
        if (!read) return {0, static_cast<int>(positions.size())};
        own = std::move(*read);
        block = own.get();
    }
    auto picture = DecodeBlock(*block);
    own.reset();
    if (!picture) return {0, static_cast<int>(positions.size())};
    auto encoded = EncodePngCheapest(*picture, options.pngLevel);
    if (!encoded) return {0, static_cast<int>(positions.size())};
    ExtractCounts counts;
    for (const int each : positions) {
        if (auto saved = WriteFileAtomic(folder / PictureFileName(options.naming, each, EntryNumber(each)), *encoded,
                                         FileSync::Deferred);
            !saved)
            return {counts.written, counts.skipped, saved.error()};
        ++counts.written;
    }
    return counts;
}

namespace {

// Entries of no bytes hold no picture (neither art nor gump data decodes
// from nothing): they are counted as skipped without being read.
bool HoldsNoBytes(const IndexRecord &record) { return record.length <= 0; }

} // namespace

// The entries in an order where records that point at the same bytes follow
// one another (entries of no bytes between them aside): position order when
// the offsets of the entries with bytes never go down (every index the
// client's tools write), so that nothing is kept per entry; otherwise the
// entries with bytes sorted by record (4 bytes each). A group is the entries
// of one run of equal offsets that also share length and extra: its bytes
// are decoded and encoded once.
class COriginalPictures::ExtractPlan {
public:
    explicit ExtractPlan(const COriginalPictures &original) : original_(original)
    {
        std::int64_t lastOffset = std::numeric_limits<std::int64_t>::min();
        for (int pos = 0; pos < original.EntryCount() && inPositionOrder_; ++pos) {
            const IndexRecord &record = original.EntryRecord(pos);
            if (HoldsNoBytes(record)) continue;
            inPositionOrder_ = record.offset >= lastOffset;
            lastOffset = record.offset;
        }
        if (!inPositionOrder_) {
            // The entries of no bytes are left out of the order and counted
            // with the first group.
            for (int pos = 0; pos < original.EntryCount(); ++pos) {
                if (HoldsNoBytes(original.EntryRecord(pos)))
                    ++leftOut_;
                else
                    sorted_.push_back(pos);
            }
            std::sort(sorted_.begin(), sorted_.end(), [&original](int a, int b) {
                const IndexRecord &x = original.EntryRecord(a);
                const IndexRecord &y = original.EntryRecord(b);
                return std::tie(x.offset, x.length, x.extra, a) < std::tie(y.offset, y.length, y.extra, b);
            });
        }
        // Count the groups, so that progress counts what is decoded.
        for (std::size_t at = 0; NextRun(at);) {
            groupCount_ += static_cast<int>(pending_.size());
            pending_.clear();
        }
        emptyCount_ = empties_ + leftOut_;
        empties_ = 0;
    }

    int GroupCount() const { return groupCount_; }
    // Entries of no bytes in all.
    int EmptyCount() const { return emptyCount_; }

    // The next group's positions, in order; empty when none is left. skipped
    // counts the entries of no bytes passed on the way (the last group takes
    // those after it too). Called by one worker at a time.
    std::vector<int> NextGroup(int &skipped)
    {
        skipped += std::exchange(leftOut_, 0);
        if (pending_.empty()) {
            const int emptiesBefore = empties_;
            NextRun(cursor_);
            skipped += empties_ - emptiesBefore;
        }
        if (pending_.empty()) return {};
        std::vector<int> group = std::move(pending_.back());
        pending_.pop_back();
        if (++handedOut_ == groupCount_) {
            // Nothing but entries of no bytes is left.
            const int emptiesBefore = empties_;
            while (cursor_ < Length()) {
                if (HoldsNoBytes(Record(cursor_))) ++empties_;
                ++cursor_;
            }
            skipped += empties_ - emptiesBefore;
        }
        return group;
    }

private:
    std::size_t Length() const
    {
        return inPositionOrder_ ? static_cast<std::size_t>(original_.EntryCount()) : sorted_.size();
    }
    int At(std::size_t i) const { return inPositionOrder_ ? static_cast<int>(i) : sorted_[i]; }
    const IndexRecord &Record(std::size_t i) const { return original_.EntryRecord(At(i)); }

    // Moves at past the next run of entries of one offset and leaves its
    // groups in pending_; false when none is left.
    bool NextRun(std::size_t &at)
    {
        while (at < Length() && HoldsNoBytes(Record(at))) {
            ++empties_;
            ++at;
        }
        if (at >= Length()) return false;
        const std::int32_t offset = Record(at).offset;
        std::map<std::pair<std::int32_t, std::int32_t>, std::vector<int>> groups;
        // Entries of no bytes inside the run are counted where they lie.
        std::size_t end = at;
        for (std::size_t j = at; j < Length(); ++j) {
            const IndexRecord &record = Record(j);
            if (HoldsNoBytes(record)) continue;
            if (record.offset != offset) break;
            groups[{record.length, record.extra}].push_back(At(j));
            end = j + 1;
        }
        for (std::size_t j = at; j < end; ++j)
            if (HoldsNoBytes(Record(j))) ++empties_;
        at = end;
        for (auto &[key, positions] : groups) pending_.push_back(std::move(positions));
        return true;
    }

    const COriginalPictures &original_;
    bool inPositionOrder_ = true;
    std::vector<int> sorted_;
    int groupCount_ = 0;
    int emptyCount_ = 0;
    int leftOut_ = 0; // entries of no bytes not in sorted_, not counted yet
    int handedOut_ = 0;
    int empties_ = 0;
    std::size_t cursor_ = 0;
    std::vector<std::vector<int>> pending_;
};

Result<ExtractReport> COriginalPictures::Extract(const std::filesystem::path &chosenFolder,
                                                 const ExtractProgress &progress, unsigned threads,
                                                 const ExtractOptions &options) const
{
    ExtractReport report;
    report.folder = chosenFolder / SubFolder();
    std::error_code ec;
    std::filesystem::create_directories(report.folder, ec);
    if (ec || !std::filesystem::is_directory(report.folder))
        return Fail(FileErrorMessage(report.folder, ec ? ec.value() : ENOTDIR));
    CleanStaleTemporaries(report.folder);

    // Records that point at the same bytes give the same file, decoded and
    // encoded once: an index of many records for one entry costs one entry.
    // Each task takes the next group, whichever number it was handed.
    ExtractPlan plan(*this);
    std::mutex planMutex;
    ExtractCounts counts = RunExtraction(plan.GroupCount(), threads, progress, [&](int) {
        int skipped = 0;
        std::vector<int> group;
        {
            std::lock_guard lock(planMutex);
            group = plan.NextGroup(skipped);
        }
        ExtractCounts done;
        if (!group.empty()) done = ExtractEntries(group, report.folder, options);
        done.skipped += skipped;
        return done;
    });
    // With no group, no task passes the entries of no bytes.
    if (plan.GroupCount() == 0) counts.skipped += plan.EmptyCount();
    return WithCounts(std::move(report), counts);
}

Result<RunPicture> COriginalArt::DecodeBlock(const CBlock &block) const { return DecodeArtRuns(block.Data()); }

std::vector<std::optional<DeclaredSize>> COriginalPictures::EntrySizes(int first, int count) const
{
    std::vector<std::optional<DeclaredSize>> sizes(static_cast<std::size_t>(std::max(count, 0)));
    for (std::size_t i = 0; i < sizes.size(); ++i) sizes[i] = EntrySize(first + static_cast<int>(i));
    return sizes;
}

std::vector<std::optional<DeclaredSize>> COriginalArt::EntrySizes(int first, int count) const
{
    std::vector<std::optional<DeclaredSize>> sizes(static_cast<std::size_t>(std::max(count, 0)));
    ReadEntryStarts(first, count, ItemArt::kHeaderSize, [&sizes](int i, std::span<const std::uint8_t> start) {
        sizes[static_cast<std::size_t>(i)] = DeclaredArtSize(start);
    });
    return sizes;
}

std::optional<DeclaredSize> COriginalArt::EntrySize(int pos) const
{
    auto start = ReadEntryStart(pos, ItemArt::kHeaderSize);
    if (!start) return std::nullopt;
    return DeclaredArtSize(*start);
}

std::string COriginalArt::EntryLabel(int pos) const
{
    return Format("0x%04X", static_cast<unsigned>(EntryNumber(pos)));
}

std::unique_ptr<CBlock> COriginalArt::CreateBlock(const IndexRecord &) const { return std::make_unique<CBlockArt>(); }

Result<RunPicture> COriginalGumpArt::DecodeBlock(const CBlock &block) const
{
    return DecodeGumpRuns(block.Data(), block.extra);
}

std::optional<DeclaredSize> COriginalGumpArt::EntrySize(int pos) const
{
    if (pos < 0 || pos >= EntryCount()) return std::nullopt;
    const std::int32_t extra = EntryRecord(pos).extra;
    // A container entry listed without its start has no extra yet.
    if (extra == 0) return std::nullopt;
    return DeclaredSize{GumpExtraWidth(extra), GumpExtraHeight(extra)};
}

std::unique_ptr<CBlock> COriginalGumpArt::CreateBlock(const IndexRecord &record) const
{
    auto block = std::make_unique<CBlockGumpArt>();
    block->extra = record.extra;
    return block;
}

std::size_t COriginalGumpArt::ContainerHeaderSize() const { return 8; }

IndexRecord COriginalGumpArt::ContainerRecord(std::int32_t, std::uint32_t size,
                                              std::span<const std::uint8_t> start) const
{
    const std::int32_t length =
        size > ContainerHeaderSize() ? static_cast<std::int32_t>(size - ContainerHeaderSize()) : 0;
    // A start that holds no usable size leaves the extra at 0: the entry's
    // block then says what is wrong when it is read.
    auto sized = ClassicEntryFromPackaged(PackagedKind::Gump, start);
    return {0, length, sized ? sized->extra : 0};
}

Status COriginalGumpArt::FillFromContainer(CBlock &block, Bytes entry) const
{
    auto classic = ClassicEntryFromPackaged(PackagedKind::Gump, entry);
    if (!classic) return Fail(classic.error());
    block.extra = classic->extra;
    block.SetData(std::move(classic->data));
    return {};
}

} // namespace quarnel
