/*
 * Takes animation entries from an opened source and appends them to a target block list, or
 * exports them as pictures or sheets. A source is loaded into a fresh object and replaces the
 * current one only on success; the row list is then rebuilt for a range of entries, and the import
 * and export calls work on those rows. Each row pairs an entry number, which decides slots and
 * file names, with a position, which is what the source is asked for. Opening a source empties the
 * rows, so the list has to be rebuilt before anything can be chosen from it. Importing carries on
 * past unreadable entries and reports the first failure at the end.
 */
#include "gamefiles/anim_importer.h"

#include "base/file_io.h"
#include "base/text.h"
#include "gamefiles/anim_sheet.h"

#include <algorithm>
#include <limits>
#include <map>

namespace quarnel {

namespace {

// High body b starts at b * 110, so bodies 0 to 199 take entries 0 to 21999 and the low bodies go
// on from there.
constexpr std::int64_t kHighEntriesPerBody = 110;
constexpr std::int64_t kLowEntriesPerBody = 65;
// Low body b starts at b * 65 + 9000, which is 22000 for the first low body.
constexpr std::int64_t kLowEntryOffset = 9000;
constexpr std::int64_t kPeopleEntriesPerBody = 175;

// Clamps rather than wraps, so a huge body number gives a range at the edge of the 32-bit numbers
// instead of one that lands on unrelated entries.
std::int32_t Clamp32(std::int64_t v)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// The end is inclusive: first 22000 with count 65 gives 22000 to 22064. The sum is done in 64 bits
// and clamped afterwards.
AnimEntryRange RangeFrom(std::int64_t first, std::int64_t count)
{
    return {Clamp32(first), Clamp32(first + count - 1)};
}

// Row indices in list order, each once, dropping those that are not rows.
std::vector<int> ValidRows(std::span<const int> selected, std::size_t rowCount)
{
    // For example, a selection of 3, 1, 3, 9 in a list of 5 rows gives 1, 3. RemoveSelected relies
    // on both the order and the uniqueness.
    std::vector<int> rows;
    for (int r : selected)
        if (r >= 0 && static_cast<std::size_t>(r) < rowCount) rows.push_back(r);
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

// An empty text stands for success, so whatever records a failure must give it a non-empty
// message.
Status Outcome(const std::string &firstError)
{
    if (firstError.empty()) return {};
    return Fail(firstError);
}

// Keeps the rows FillEntryList writes, with the position it attaches.
class RowCollector : public ReportList {
public:
    // Holds references to the source and to the rows it appends to, so both must outlive it;
    // RebuildList uses it for a single fill. The column and cell calls do nothing because only the
    // attached value matters here.
    explicit RowCollector(const COriginalAnim &source, std::vector<AnimSourceRow> &rows) : source_(source), rows_(rows)
    {}
    void SetFullRowSelect(bool) override {}
    void SetGridLines(bool) override {}
    int InsertColumn(std::string_view, int, ColumnAlign) override { return 0; }
    int ColumnCount() const override { return 1; }
    int InsertRow(std::string_view, int, CFlashObj *) override { return -1; }
    // The value is the entry's position in the source. It is checked against the entry count while
    // still 64 bits wide, so the cast to int cannot cut it short; a value out of range adds no row
    // and returns -1.
    int InsertValueRow(std::string_view, int, std::int64_t value) override
    {
        if (value < 0 || value >= source_.EntryCount()) return -1;
        const int pos = static_cast<int>(value);
        rows_.push_back({source_.EntryNumber(pos), pos});
        return static_cast<int>(rows_.size()) - 1;
    }
    void SetCellText(int, int, std::string_view) override {}
    int RowCount() const override { return static_cast<int>(rows_.size()); }

private:
    const COriginalAnim &source_;
    std::vector<AnimSourceRow> &rows_;
};

} // namespace

// The text is read as hexadecimal, unlike the body numbers of the next two functions.
AnimEntryRange AnimRangeOfGearGump(std::string_view hexText)
{
    const std::int64_t gump = ParseLeadingHex(hexText);
    return RangeFrom(AnimGearFirstEntry(gump), kPeopleEntriesPerBody);
}

// Body 5 gives entries 550 to 659. The body is not checked against the high range, so a larger
// number simply runs on past it.
AnimEntryRange AnimRangeOfHighBody(std::string_view decimalText)
{
    const std::int64_t body = ParseLeadingInt(decimalText);
    return RangeFrom(body * kHighEntriesPerBody, kHighEntriesPerBody);
}

// Body 200 gives 200 * 65 + 9000 = 22000 up to 22064, and body 201 starts at 22065.
AnimEntryRange AnimRangeOfLowBody(std::string_view decimalText)
{
    const std::int64_t body = ParseLeadingInt(decimalText);
    return RangeFrom(body * kLowEntriesPerBody + kLowEntryOffset, kLowEntriesPerBody);
}

// Picks the entry count from the body's own group instead of assuming one. The group is
// dereferenced unchecked, which relies on AnimGroupOfBody knowing every body that AnimFirstEntry
// accepts.
std::optional<AnimEntryRange> AnimRangeOfBody(std::int64_t body)
{
    const auto first = AnimFirstEntry(body);
    if (!first) return std::nullopt;
    return RangeFrom(*first, AnimEntriesPerBody(*AnimGroupOfBody(body)));
}

// Both ends must lie in the same range. Entries that run from the high bodies into the low ones
// fit neither, so the whole index is chosen.
AnimRange AnimIndexRangeHolding(const AnimEntryRange &entries)
{
    for (AnimRange range : {AnimRange::High, AnimRange::Low, AnimRange::Gear}) {
        const AnimRangeBounds bounds = BoundsOf(range);
        if (entries.begin >= bounds.first && entries.end <= bounds.last) return range;
    }
    return AnimRange::All;
}

AnimImporter::AnimImporter(CArrayBlockAnim &target) : target_(target) {}

// The rows hold positions in the old source, which mean nothing in the new one, so they go with
// it. A null source is allowed: the calls that need one check for it.
void AnimImporter::SetSource(std::unique_ptr<COriginalAnim> source)
{
    rows_.clear();
    source_ = std::move(source);
}

// On failure the candidate is dropped, and the source and rows already open stay usable.
Status AnimImporter::OpenWith(std::unique_ptr<COriginalAnim> candidate, Status loaded)
{
    if (!loaded) return loaded;
    SetSource(std::move(candidate));
    return {};
}

Status AnimImporter::OpenClientFiles(const std::filesystem::path &dataPath, const std::filesystem::path &indexPath,
                                     AnimRange range)
{
    auto candidate = std::make_unique<COriginalAnim>();
    // LoadIndex takes the index first and the data second, the reverse of this method's own
    // parameters.
    Status loaded = candidate->LoadIndex(indexPath, dataPath, range);
    return OpenWith(std::move(candidate), std::move(loaded));
}

Status AnimImporter::OpenPatchFile(const std::filesystem::path &path)
{
    auto candidate = std::make_unique<COriginalAnim>();
    Status loaded = candidate->LoadFromPatchFile(path);
    return OpenWith(std::move(candidate), std::move(loaded));
}

Status AnimImporter::OpenUopFile(const std::filesystem::path &path)
{
    auto candidate = std::make_unique<COriginalAnim>();
    Status loaded = candidate->LoadFromUop(path);
    return OpenWith(std::move(candidate), std::move(loaded));
}

Status AnimImporter::OpenFrameContainers(const AnimFrameFiles &files, AnimRange range)
{
    auto candidate = std::make_unique<COriginalAnim>();
    Status loaded = candidate->LoadFrameContainers(files, range);
    return OpenWith(std::move(candidate), std::move(loaded));
}

Status AnimImporter::OpenSource(const std::filesystem::path &path, AnimRange indexRange)
{
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        // The classic pair is preferred. Frame containers are used only when one of the two files
        // is missing and the folder has a container; with neither, the classic files are still
        // tried and that call's status is returned.
        const auto data = FindFileNoCase(path, "Anim.mul");
        const auto index = FindFileNoCase(path, "Anim.idx");
        if (!std::filesystem::is_regular_file(data, ec) || !std::filesystem::is_regular_file(index, ec))
            if (AnimFrameFiles files = FindAnimFrameFiles(path); !files.frames.empty())
                return OpenFrameContainers(files, indexRange);
        return OpenClientFiles(data, index, indexRange);
    }
    // A package container and a UOPatch file share the extension: the magic
    // tells them apart. A frame container takes the remapping beside it.
    if (PackageContainer::HasMagic(path)) {
        AnimFrameFiles files;
        files.frames.push_back(path);
        // A bare file name has an empty parent path, so the current folder is searched instead.
        const auto sequence =
            FindFileNoCase(path.parent_path().empty() ? "." : path.parent_path(), "AnimationSequence.uop");
        // The equivalence test keeps a path that is itself the sequence from being given as its
        // own remapping.
        if (std::filesystem::is_regular_file(sequence, ec) && !std::filesystem::equivalent(sequence, path, ec))
            files.sequence = sequence;
        return OpenFrameContainers(files, indexRange);
    }
    if (ToLowerAscii(path.extension().string()) == ".uop") return OpenUopFile(path);
    return OpenPatchFile(path);
}

void AnimImporter::RebuildList(std::string_view beginText, std::string_view endText, std::string_view stepsText)
{
    RebuildList(ParseLeadingInt(beginText), ParseLeadingInt(endText), ParseLeadingInt(stepsText));
}

// The collector turns the source's list filling into rows, so the choice of entries stays in
// FillEntryList. Steps below 1 count as 1.
void AnimImporter::RebuildList(std::int32_t begin, std::int32_t end, int steps)
{
    if (!source_) return;
    rows_.clear();
    RowCollector collector(*source_, rows_);
    source_->FillEntryList(collector, begin, end, steps < 1 ? 1 : steps);
}

void AnimImporter::FillSourceList(ReportList &list) const
{
    // The text shows the entry number while the attached value is the position.
    for (const AnimSourceRow &row : rows_) list.InsertValueRow(Format("%5d", row.entry), -1, row.position);
}

void AnimImporter::AddThumbnails(ThumbnailList &list)
{
    if (!source_ || !ShowsThumbnails()) return;
    for (const AnimSourceRow &row : rows_) list.Add(source_->GetBlock(row.position), row.entry);
}

// The row index refers to the current list; a missing source or an index outside the list gives
// null.
CBlockAnim *AnimImporter::RowBlock(int row)
{
    if (!source_ || row < 0 || static_cast<std::size_t>(row) >= rows_.size()) return nullptr;
    return source_->GetBlock(rows_[static_cast<std::size_t>(row)].position);
}

// Returns null on failure and keeps only the first reason, so one string can be passed through a
// whole loop. The source must be set, which the callers make sure of before they get here.
std::unique_ptr<CBlockAnim> AnimImporter::CopyOf(int pos, std::string &firstError)
{
    auto failed = [&](const std::string &reason) -> std::unique_ptr<CBlockAnim> {
        if (firstError.empty())
            firstError = reason.empty() ? Format("The entry at position %d could not be read.", pos) : reason;
        return nullptr;
    };
    if (pos < 0 || pos >= source_->EntryCount()) return failed({});
    // A block the source already holds is copied; any other is read for the
    // target alone, so that importing does not keep each entry twice.
    if (const CBlock *cached = source_->CachedBlock(pos); cached && cached->HasData()) {
        auto copy = std::make_unique<CBlockAnim>();
        copy->CopyFrom(*cached);
        return copy;
    }
    auto read = source_->ReadBlock(pos);
    if (!read) return failed(read.error());
    // ReadBlock hands over a base class pointer. Ownership moves to the new pointer, and the cast
    // relies on this source making CBlockAnim blocks.
    return std::unique_ptr<CBlockAnim>(static_cast<CBlockAnim *>(read->release()));
}

// An entry that cannot be read is left out without a gap, so later ones move up; AddAsType keeps
// the slot instead.
Status AnimImporter::AddSelected(std::span<const int> selectedRows)
{
    if (!source_) return {};
    std::string firstError;
    for (int r : ValidRows(selectedRows, rows_.size()))
        if (auto copy = CopyOf(rows_[static_cast<std::size_t>(r)].position, firstError)) target_.Add(std::move(copy));
    return Outcome(firstError);
}

// Counts positions in the source from the chosen row, not rows of the list, so entries the list
// stepped over are added too. With 100 entries, a start at position 98 and a count of 5, only 98
// and 99 are added. A count of 0 or less adds nothing.
Status AnimImporter::AddRun(int firstSelectedRow, std::string_view countText)
{
    if (!source_ || firstSelectedRow < 0 || static_cast<std::size_t>(firstSelectedRow) >= rows_.size()) return {};
    const std::int64_t count = ParseLeadingInt(countText);
    const std::int64_t first = rows_[static_cast<std::size_t>(firstSelectedRow)].position;
    const std::int64_t last = std::min<std::int64_t>(first + count, source_->EntryCount());
    std::string firstError;
    for (std::int64_t pos = first; pos < last; ++pos)
        if (auto copy = CopyOf(static_cast<int>(pos), firstError)) target_.Add(std::move(copy));
    return Outcome(firstError);
}

// Adds exactly as many slots as the layout has, the first row's entry being slot 0. Rows for
// entries 550, 551 and 553 fill slots 0, 1 and 3, and the slots between and after are empty. The
// single pass needs rows in ascending entry order, since r moves on only when its entry's slot is
// reached.
Status AnimImporter::AddAsType()
{
    const std::int32_t slots = target_.layoutType;
    if (!CArrayBlockAnim::IsTypedLayout(slots)) return {};
    // Without a source or rows every slot stays empty.
    const bool haveRows = source_ && !rows_.empty();
    const std::int64_t base = haveRows ? rows_.front().entry : 0;
    std::size_t r = 0;
    std::string firstError;
    for (std::int32_t j = 0; j < slots; ++j) {
        if (haveRows && r < rows_.size() && rows_[r].entry == base + j) {
            // An entry that cannot be read still takes its slot, as an empty
            // one, so the layout stays aligned.
            target_.Add(CopyOf(rows_[r].position, firstError));
            ++r;
        } else {
            target_.Add(nullptr);
        }
    }
    return Outcome(firstError);
}

// Here the caller fixes which entry is slot 0, so a list that starts later still lines up: with
// base 550, entry 553 goes to slot 3 even if it is the first row. Rows may be in any order,
// because they are mapped to slots before anything is added.
Status AnimImporter::AddAsType(std::int32_t base)
{
    const std::int32_t slots = target_.layoutType;
    if (!CArrayBlockAnim::IsTypedLayout(slots)) return {};
    std::vector<int> rowOfSlot(static_cast<std::size_t>(slots), -1);
    if (source_) {
        for (std::size_t r = 0; r < rows_.size(); ++r) {
            // Subtracted in 64 bits, so a far-off base cannot overflow. Entries outside the layout
            // are ignored.
            const std::int64_t j = std::int64_t{rows_[r].entry} - base;
            if (j < 0 || j >= slots) continue;
            int &row = rowOfSlot[static_cast<std::size_t>(j)];
            // When two rows fall on one slot, the earlier row in the list keeps it.
            if (row < 0) row = static_cast<int>(r);
        }
    }
    std::string firstError;
    for (int row : rowOfSlot) {
        if (row < 0)
            target_.Add(nullptr);
        else
            target_.Add(CopyOf(rows_[static_cast<std::size_t>(row)].position, firstError));
    }
    return Outcome(firstError);
}

// The folder is created even when there is no source. An entry without a block is counted as
// skipped and the export goes on, but the call fails at the end with the number of files written;
// a failed write ends it at once.
Result<ExtractReport> AnimImporter::ExportSelected(std::span<const int> selectedRows,
                                                   const std::filesystem::path &chosenFolder,
                                                   const ExtractProgress &progress, const ExtractOptions &options)
{
    ExtractReport report;
    report.folder = chosenFolder / "Anim";
    if (auto created = CreateFolders(report.folder); !created) return Fail(created.error());
    if (!source_) return report;

    const std::vector<int> rows = ValidRows(selectedRows, rows_.size());
    if (options.animSheet) return ExportSheets(rows, report, options);
    const int total = static_cast<int>(rows.size());
    std::string firstError;
    for (int done = 0; done < total; ++done) {
        const AnimSourceRow &row = rows_[static_cast<std::size_t>(rows[static_cast<std::size_t>(done)])];
        CBlockAnim *block = source_->GetBlock(row.position);
        if (!block) {
            ++report.skipped;
            if (firstError.empty()) {
                firstError = Format("Entry %d could not be read.", row.entry);
                if (!source_->LastError().empty()) firstError += " " + source_->LastError();
            }
        } else {
            // A thumbnail may have decoded it already.
            if (block->EnsureLocked()) {
                auto written = SaveAnimEntryPictures(*block, report.folder / AnimExportEntryFolder(row.entry), options);
                if (!written) return Fail(written.error());
                report.written += *written;
            }
        }
        // The callback runs after each row, so returning false stops before the next one and what
        // was written stays.
        if (progress && !progress(done + 1, total)) break;
    }
    if (!firstError.empty()) return Fail(Format("%d files written; ", report.written) + firstError);
    return report;
}

// Grouping by the body's export folder gives one sheet per body, named after it. The rows arrive
// sorted, so each sheet follows list order. Entries without a slot tag, without a block or that
// fail to decode are counted as skipped, and the rest of their body is still written.
Result<ExtractReport> AnimImporter::ExportSheets(const std::vector<int> &rows, ExtractReport report,
                                                 const ExtractOptions &options)
{
    // The rows by body, each body's entries in entry order.
    std::map<std::filesystem::path, std::vector<AnimSheetEntry>> bodies;
    for (int r : rows) {
        const AnimSourceRow &row = rows_[static_cast<std::size_t>(r)];
        const auto tag = AnimSlotTag(row.entry);
        CBlockAnim *block = source_->GetBlock(row.position);
        if (!block || !tag || !block->EnsureLocked()) {
            ++report.skipped;
            continue;
        }
        bodies[AnimExportEntryFolder(row.entry).parent_path()].push_back({block, *tag});
    }
    for (const auto &[body, entries] : bodies) {
        auto written = SaveAnimSheet(entries, report.folder, body.string(), options.pngLevel);
        if (!written) return Fail(written.error());
        report.written += *written;
    }
    return report;
}

void AnimImporter::AddNoAnim() { target_.Add(nullptr); }

void AnimImporter::RemoveSelected(std::span<const int> targetRows)
{
    // The walk below needs these rows ascending and unique. Taking slot 2 before slot 5 would move
    // the latter to 4, and a repeated row would take a neighbour as well.
    const std::vector<int> rows = ValidRows(targetRows, static_cast<std::size_t>(target_.size()));
    if (rows.empty()) return;
    // By position, from the last: removing by pointer would take every
    // empty slot with it, not just the selected ones.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) target_.TakeAt(*row);
}

} // namespace quarnel
