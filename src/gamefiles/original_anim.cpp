/*
 * Translates entry numbers into body, action and direction and back, fills the animation original
 * from several sources and saves its entries as pictures. Index loads go through the base class,
 * which asks KeepsRecord about each present record, so the range has to be set first; the other
 * loaders add entries one by one with AppendEntry. For frame containers, frameRefs_ runs parallel
 * to the entry positions and ReadElsewhere turns a position into bytes. Extract picks positions
 * and hands them to RunExtraction, where each entry is decoded in a private copy and then saved.
 */
#include "gamefiles/original_anim.h"

#include "base/file_io.h"
#include "base/temporary_files.h"
#include "base/text.h"
#include "gamefiles/anim_sheet.h"
#include "imaging/gif_file.h"
#include "imaging/image_file.h"

#include <array>
#include <limits>
#include <map>
#include <vector>

namespace quarnel {

QUARNEL_IMPLEMENT_CLASS(COriginalAnim, CFlashObj, 0);

// ---------------------------------------------------------------------------
// Numbering

std::optional<AnimBodyGroup> AnimGroupOfBody(std::int64_t body)
{
    if (body < 0) return std::nullopt;
    if (body < AnimNumbering::kFirstLowBody) return AnimBodyGroup::HighCreature;
    if (body < AnimNumbering::kFirstPeopleBody) return AnimBodyGroup::LowCreature;
    return AnimBodyGroup::People;
}

int AnimEntriesPerBody(AnimBodyGroup group)
{
    // Each count is actions times five directions: 22, 13 and 35 actions. The same 110, 65 and 175
    // stand as plain numbers in FirstEntryOf, AnimPlaceOfEntry and, for people,
    // AnimExportEntryFolder, so they must change together.
    switch (group) {
    case AnimBodyGroup::HighCreature:
        return 110;
    case AnimBodyGroup::LowCreature:
        return 65;
    case AnimBodyGroup::People:
        return 175;
    }
    return 0;
}

NumberRange AnimBodyNumbers(AnimBodyGroup group)
{
    switch (group) {
    case AnimBodyGroup::HighCreature:
        return {0, AnimNumbering::kFirstLowBody - 1, "high creature body"};
    case AnimBodyGroup::LowCreature:
        return {AnimNumbering::kFirstLowBody, AnimNumbering::kFirstPeopleBody - 1, "low creature body"};
    case AnimBodyGroup::People:
        return {AnimNumbering::kFirstPeopleBody, 0xFFFF, "people body"};
    }
    return {};
}

int AnimActionsPerBody(AnimBodyGroup group) { return AnimEntriesPerBody(group) / AnimNumbering::kDirections; }

namespace {

// The groups lie one after another, each counting its bodies from its own first one: the second
// low body starts 65 entries after kFirstLowEntry. body must belong to group. The products are
// made in 64 bits, and AnimFirstEntry checks that the result fits.
std::int64_t FirstEntryOf(AnimBodyGroup group, std::int64_t body)
{
    switch (group) {
    case AnimBodyGroup::HighCreature:
        return body * 110;
    case AnimBodyGroup::LowCreature:
        return AnimNumbering::kFirstLowEntry + (body - AnimNumbering::kFirstLowBody) * 65;
    case AnimBodyGroup::People:
        return AnimNumbering::kFirstPeopleEntry + (body - AnimNumbering::kFirstPeopleBody) * 175;
    }
    return 0;
}

} // namespace

std::optional<std::int32_t> AnimFirstEntry(std::int64_t body)
{
    const auto group = AnimGroupOfBody(body);
    // Bodies this large do not occur; the bound keeps the products exact.
    if (!group || body > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
    const std::int64_t first = FirstEntryOf(*group, body);
    // The body's last entry must fit in 32 bits as well as its first, so AnimEntryNumber can add
    // action and direction without overflow.
    if (first + AnimEntriesPerBody(*group) - 1 > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
    return static_cast<std::int32_t>(first);
}

std::optional<std::int32_t> AnimEntryNumber(std::int64_t body, int action, int direction)
{
    const auto first = AnimFirstEntry(body);
    if (!first) return std::nullopt;
    // AnimFirstEntry gave a value, so the body has a group and the dereference holds.
    if (action < 0 || action >= AnimActionsPerBody(*AnimGroupOfBody(body))) return std::nullopt;
    if (direction < 0 || direction >= AnimNumbering::kDirections) return std::nullopt;
    // Body 3, action 2, direction 1 gives 330 + 2 * 5 + 1 = 341.
    return *first + action * AnimNumbering::kDirections + direction;
}

std::optional<AnimEntryPlace> AnimPlaceOfEntry(std::int64_t entry)
{
    // Undoes AnimEntryNumber: entry 341 is 341 / 110 = 3 for the body with 11 left over, and 11 is
    // action 2, direction 1. Since negative entries are turned away here, the remainders below are
    // never negative.
    if (entry < 0) return std::nullopt;
    AnimEntryPlace place;
    std::int64_t inBody = 0;
    if (entry < AnimNumbering::kFirstLowEntry) {
        place.body = entry / 110;
        inBody = entry % 110;
    } else if (entry < AnimNumbering::kFirstPeopleEntry) {
        place.body = AnimNumbering::kFirstLowBody + (entry - AnimNumbering::kFirstLowEntry) / 65;
        inBody = (entry - AnimNumbering::kFirstLowEntry) % 65;
    } else {
        place.body = AnimNumbering::kFirstPeopleBody + (entry - AnimNumbering::kFirstPeopleEntry) / 175;
        inBody = (entry - AnimNumbering::kFirstPeopleEntry) % 175;
    }
    place.action = static_cast<int>(inBody / AnimNumbering::kDirections);
    place.direction = static_cast<int>(inBody % AnimNumbering::kDirections);
    return place;
}

std::string AnimActionName(AnimBodyGroup group, int action)
{
    const int slots = AnimEntriesPerBody(group);
    // Checked before the lookup, because the names of the groups sit in one array and a wrong
    // action could pick another group's name or run off the end.
    if (action < 0 || action >= AnimActionsPerBody(group)) return {};
    std::string name =
        CArrayBlockAnim::actionNames[static_cast<std::size_t>(CArrayBlockAnim::FirstActionName(slots) + action)];
    // The list labels keep trailing blanks that tell apart equal names.
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return name;
}

const char *AnimDirectionName(int direction)
{
    static constexpr std::array<const char *, AnimNumbering::kDirections> kNames = {"South", "Southeast", "East",
                                                                                    "Northeast", "North"};
    if (direction < 0 || direction >= AnimNumbering::kDirections) return nullptr;
    return kNames[static_cast<std::size_t>(direction)];
}

std::string AnimEntryLabel(std::int64_t entry)
{
    const std::string number = Format("%lld", static_cast<long long>(entry));
    const auto place = AnimPlaceOfEntry(entry);
    // A negative entry has no place and so no group; its label is the bare number.
    const auto group = place ? AnimGroupOfBody(place->body) : std::nullopt;
    if (!group) return number;
    const std::string action = AnimActionName(*group, place->action);
    return Format("%s - body %lld, %s, %s", number.c_str(), static_cast<long long>(place->body),
                  action.empty() ? Format("action %d", place->action).c_str() : action.c_str(),
                  AnimDirectionName(place->direction));
}

std::optional<std::string> AnimSlotTag(std::int64_t entry)
{
    const auto place = AnimPlaceOfEntry(entry);
    const auto group = place ? AnimGroupOfBody(place->body) : std::nullopt;
    if (!group) return std::nullopt;
    return AnimActionName(*group, place->action) + "_" + AnimDirectionName(place->direction);
}

std::filesystem::path AnimExportEntryFolder(std::int32_t entry)
{
    // As unsigned, a negative entry becomes a very large number and takes the people branch, so
    // AnimPlaceOfEntry below always has a value to dereference.
    const auto number = static_cast<std::uint32_t>(entry);
    const auto firstPeople = static_cast<std::uint32_t>(AnimNumbering::kFirstPeopleEntry);
    const std::string entryFolder = Format("A_%05u", number);
    // People folders count from the first people body and have no letter, others carry a C and the
    // body number: entry 341 goes to C00003/A_00341, and the entry 180 past the first of the
    // people goes under 00001.
    if (number >= firstPeople) return std::filesystem::path(Format("%05u", (number - firstPeople) / 175)) / entryFolder;
    const std::int64_t body = AnimPlaceOfEntry(number)->body;
    return std::filesystem::path(Format("C%05lld", static_cast<long long>(body))) / entryFolder;
}

AnimRangeBounds BoundsOf(AnimRange range)
{
    // Both bounds are inclusive. KeepsRecord applies them, so with All too an index record
    // numbered above 1000000 is left out.
    switch (range) {
    case AnimRange::All:
        return {0, 1000000};
    case AnimRange::High:
        return {0, 21999};
    case AnimRange::Low:
        return {22000, 34999};
    case AnimRange::Gear:
        return {35000, 1000000};
    }
    return {0, 1000000};
}

// ---------------------------------------------------------------------------
// COriginalAnim

Status COriginalAnim::LoadIndex(const std::filesystem::path &indexPath, const std::filesystem::path &dataFile,
                                AnimRange range)
{
    // The range comes first because KeepsRecord reads it during the load. The frame state must go
    // too: the base class knows nothing of it, and ReadElsewhere would go on answering for the old
    // containers' positions.
    range_ = range;
    frameContainers_.reset();
    frameRefs_.clear();
    return COriginalIndexed::LoadIndex(indexPath, dataFile);
}

Status COriginalAnim::LoadIndexFromBytes(std::span<const std::uint8_t> index, const std::filesystem::path &dataFile,
                                         AnimRange range)
{
    range_ = range;
    frameContainers_.reset();
    frameRefs_.clear();
    return COriginalIndexed::LoadIndexFromBytes(index, dataFile);
}

Status COriginalAnim::LoadFrameContainers(const AnimFrameFiles &files, AnimRange range)
{
    if (files.frames.empty()) return Fail("No animation frame container (AnimationFrame1.uop ...) was given.");
    auto containers = std::make_shared<AnimFrameContainers>();
    // Opening comes before AddFrameEntries clears anything, so a container that fails to open
    // leaves the present entries in place.
    if (auto status = containers->Open(files); !status) return status;
    return AddFrameEntries(std::move(containers), range);
}

Status COriginalAnim::LoadFrameContainerBytes(std::span<const Bytes> frames, const Bytes *sequence, AnimRange range)
{
    auto containers = std::make_shared<AnimFrameContainers>();
    if (auto status = containers->OpenBytes(frames, sequence); !status) return status;
    return AddFrameEntries(std::move(containers), range);
}

Status COriginalAnim::AddFrameEntries(std::shared_ptr<const AnimFrameContainers> containers, AnimRange range)
{
    range_ = range;
    // Clear empties the base class's entries; frameRefs_ has to be emptied with it, as it is
    // indexed by the same positions.
    Clear();
    frameRefs_.clear();
    dataPath.clear();
    // Bodies ascending and, inside one, actions and directions: the order
    // of Anim.idx.
    for (std::uint32_t body : containers->Bodies()) {
        const auto group = AnimGroupOfBody(body);
        const int actions = group ? AnimActionsPerBody(*group) : 0;
        for (int action = 0; action < actions; ++action) {
            const AnimFrameContainers::Located *located = containers->Find(body, static_cast<std::uint32_t>(action));
            if (!located) continue;
            for (int direction = 0; direction < AnimNumbering::kDirections; ++direction) {
                const auto number = AnimEntryNumber(body, action, direction);
                if (!number || !KeepsRecord(*number)) continue;
                // The bytes come from the frame containers (ReadElsewhere).
                AppendEntry(*number, IndexRecord{0, 0, 0});
                // One reference per AppendEntry, so that frameRefs_[pos] belongs to entry pos; an
                // entry skipped above must skip both. located is a plain pointer obtained from the
                // containers, which therefore have to outlive frameRefs_.
                frameRefs_.push_back({located, direction});
            }
        }
    }
    frameContainers_ = std::move(containers);
    return {};
}

std::optional<Result<std::unique_ptr<CBlock>>> COriginalAnim::ReadElsewhere(int pos) const
{
    // An empty answer sends ReadBlock on to the data file; an error wrapped in a Result, as below,
    // ends the read there.
    if (!frameContainers_ || pos < 0 || static_cast<std::size_t>(pos) >= frameRefs_.size()) return std::nullopt;
    const FrameRef &ref = frameRefs_[static_cast<std::size_t>(pos)];
    // All directions of the action are read at once and only the wanted one is kept, so reading
    // the five entries of an action reads it five times.
    auto directions = frameContainers_->ReadDirections(*ref.located);
    if (!directions) return Result<std::unique_ptr<CBlock>>(Fail(directions.error()));
    auto block = std::make_unique<CBlockAnim>();
    block->SetData(std::move((*directions)[static_cast<std::size_t>(ref.direction)]));
    return Result<std::unique_ptr<CBlock>>(std::unique_ptr<CBlock>(std::move(block)));
}

bool COriginalAnim::KeepsRecord(std::int32_t number) const
{
    const AnimRangeBounds bounds = BoundsOf(range_);
    return number >= bounds.first && number <= bounds.last;
}

std::unique_ptr<CBlock> COriginalAnim::CreateBlock(const IndexRecord &) const { return std::make_unique<CBlockAnim>(); }

bool COriginalAnim::ListsNumber(std::int32_t number, std::int32_t first, std::int32_t last) const
{
    // As unsigned, negative numbers rank above all others: -1 is listed for first 0 and last -1,
    // but not for last 1000000. For numbers and bounds that are not negative this agrees with the
    // signed order, which is what lets EntryPositions bisect without calling this.
    const auto index = static_cast<std::uint32_t>(number);
    return index >= static_cast<std::uint32_t>(first) && index <= static_cast<std::uint32_t>(last);
}

void COriginalAnim::InsertTreeItem(TreeControl &tree, TreeItem parent)
{
    tree.InsertItem(parent, FileLabel(), Icon::Sword, Icon::Sword, this);
}

std::string COriginalAnim::FileLabel() const { return frameContainers_ ? "AnimationFrame.uop" : "Anim.mul"; }

void COriginalAnim::Append(std::int32_t index, std::unique_ptr<CBlockAnim> block)
{
    // The block holds the bytes; the record only keeps the entry's place.
    AppendEntry(index, IndexRecord{0, 0, 0}, std::move(block));
}

Status COriginalAnim::AddPatchEntries(const Result<VerdataEntries> &read)
{
    if (!read) return Fail(read.error());
    // Nothing is cleared and KeepsRecord is not asked: entries go after those already there,
    // whatever the range, and an id that occurs twice gives two entries.
    for (const auto &entry : *read) {
        if (entry->fileId != VerdataFile::Anim || !entry->content) continue;
        // The patch file is not kept open as this original's data file: the
        // entry takes its bytes now, and one that cannot be read is left out.
        auto bytes = entry->content->ReadBytes();
        if (!bytes) continue;
        auto block = std::make_unique<CBlockAnim>();
        block->CopyFrom(*entry->content);
        // Comes after CopyFrom, so that the bytes just read are what the block ends up holding.
        block->SetData(std::move(*bytes));
        Append(entry->blockId, std::move(block));
    }
    return {};
}

Status COriginalAnim::LoadFromPatchFile(const std::filesystem::path &path)
{
    return AddPatchEntries(ReadVerdataFile(path));
}

Status COriginalAnim::LoadFromPatchBytes(std::span<const std::uint8_t> bytes)
{
    return AddPatchEntries(ReadVerdataBytes(bytes));
}

Status COriginalAnim::AddUopRecords(Result<std::vector<UopRecord>> records)
{
    if (!records) return Fail(records.error());
    for (auto &record : *records) {
        auto block = std::make_unique<CBlockAnim>();
        block->SetData(std::move(record.data));
        Append(static_cast<std::int32_t>(record.entry), std::move(block));
    }
    return {};
}

Status COriginalAnim::LoadFromUop(const std::filesystem::path &path) { return AddUopRecords(ReadUopAnimations(path)); }

Status COriginalAnim::LoadFromUopBytes(std::span<const std::uint8_t> bytes)
{
    return AddUopRecords(ReadUopAnimationBytes(bytes));
}

Result<int> SaveAnimEntryPictures(const CBlockAnim &block, const std::filesystem::path &entryFolder,
                                  const ExtractOptions &options)
{
    constexpr int kCanvas = COriginalAnim::kExtractCanvas;
    if (options.animGif) {
        std::vector<Picture> frames;
        block.RenderFrames(frames, kCanvas, kCanvas);
        // An entry without frames writes no file and creates no folder here, and counts as 0
        // pictures.
        if (frames.empty()) return 0;
        auto gif = EncodeGifFrames(frames, kAnimGifFrameDelay);
        if (!gif) return Fail(gif.error());
        // For a GIF the entry folder only lends its name: A_00341 becomes the file A_00341.gif in
        // the body's folder, so just the parent is created.
        if (auto created = CreateFolders(entryFolder.parent_path()); !created) return Fail(created.error());
        auto file = entryFolder;
        file += ".gif";
        if (auto written = WriteFileAtomic(file, *gif, FileSync::Deferred); !written) return Fail(written.error());
        return 1;
    }
    std::error_code ec;
    const bool made = std::filesystem::create_directories(entryFolder, ec);
    if (ec) return Fail(FileErrorMessage(entryFolder, ec.value()));
    if (!made) CleanStaleTemporaries(entryFolder); // a run before may have been killed here
    for (int k = 0; k < block.FrameCount(); ++k) {
        // One canvas at a time: an entry may hold many frames.
        const Picture canvas = block.RenderFrame(static_cast<std::size_t>(k), kCanvas, kCanvas);
        if (auto saved = SavePicture(canvas, entryFolder / Format("%03d.png", k), ImageFormat::Png, FileSync::Deferred,
                                     options.pngLevel);
            !saved)
            return Fail(saved.error());
    }
    return block.FrameCount();
}

std::unique_ptr<CBlockAnim> COriginalAnim::LockedCopy(int pos) const
{
    // A cached block may be shown in a viewer: decode a copy of it instead.
    auto block = std::make_unique<CBlockAnim>();
    if (const CBlock *cached = CachedBlock(pos)) {
        block->CopyFrom(*cached);
    } else {
        // The block read here is not kept in the map, so extracting a whole file does not fill
        // memory with its blocks.
        auto read = ReadBlock(pos);
        if (!read) return nullptr;
        block->CopyFrom(**read);
    }
    if (!block->Lock()) return nullptr;
    return block;
}

ExtractCounts COriginalAnim::ExtractEntry(int pos, const std::filesystem::path &base,
                                          const ExtractOptions &options) const
{
    ExtractCounts counts;
    const auto block = LockedCopy(pos);
    if (!block) {
        // A block that cannot be read or decoded counts as skipped; only a failed save sets the
        // error.
        ++counts.skipped;
        return counts;
    }
    auto written = SaveAnimEntryPictures(*block, base / AnimExportEntryFolder(EntryNumber(pos)), options);
    if (!written)
        counts.error = written.error();
    else
        counts.written += *written;
    return counts;
}

ExtractCounts COriginalAnim::ExtractSheet(const std::vector<int> &positions, const std::filesystem::path &base,
                                          const ExtractOptions &options) const
{
    ExtractCounts counts;
    std::vector<std::unique_ptr<CBlockAnim>> blocks;
    std::vector<AnimSheetEntry> entries;
    for (int pos : positions) {
        const auto place = AnimPlaceOfEntry(EntryNumber(pos));
        const auto group = place ? AnimGroupOfBody(place->body) : std::nullopt;
        // No group means no block, so *group below is reached only when it has a value.
        auto block = group ? LockedCopy(pos) : nullptr;
        if (!block) {
            ++counts.skipped;
            continue;
        }
        entries.push_back(
            {block.get(), AnimActionName(*group, place->action) + "_" + AnimDirectionName(place->direction)});
        // entries holds plain pointers to the blocks, so this vector owns them until the sheet is
        // saved; moving the unique_ptr does not move the block itself.
        blocks.push_back(std::move(block));
    }
    // Also keeps positions.front() from being called on an empty list.
    if (entries.empty()) return counts;
    // The body's folder name is taken from the first position, so all positions must belong to one
    // body.
    auto written = SaveAnimSheet(
        entries, base, AnimExportEntryFolder(EntryNumber(positions.front())).parent_path().string(), options.pngLevel);
    if (!written)
        counts.error = written.error();
    else
        counts.written += *written;
    return counts;
}

Result<ExtractReport> COriginalAnim::Extract(const std::filesystem::path &chosenFolder, const ExtractProgress &progress,
                                             unsigned threads, const ExtractOptions &options) const
{
    ExtractReport report;
    report.folder = chosenFolder / "Anim";
    if (auto created = CreateFolders(report.folder); !created) return Fail(created.error());

    std::vector<int> positions;
    for (int pos = 0; pos < EntryCount(); ++pos) {
        if (options.bodies) {
            const auto place = AnimPlaceOfEntry(EntryNumber(pos));
            if (!place || !options.bodies->Contains(place->body)) continue;
        }
        positions.push_back(pos);
    }

    if (options.animSheet) {
        // One sheet per body, the body's entries in file order.
        std::map<std::filesystem::path, std::vector<int>> byBody;
        // The body's folder name serves as the key, so a sheet covers the same entries as that
        // folder of single pictures would.
        for (int pos : positions) byBody[AnimExportEntryFolder(EntryNumber(pos)).parent_path()].push_back(pos);
        std::vector<const std::vector<int> *> bodies;
        // RunExtraction hands out plain indexes, which a map cannot look up, hence this list. The
        // pointers stay valid because byBody is not changed any more.
        for (const auto &body : byBody) bodies.push_back(&body.second);
        const ExtractCounts counts = RunExtraction(static_cast<int>(bodies.size()), threads, progress, [&](int i) {
            return ExtractSheet(*bodies[static_cast<std::size_t>(i)], report.folder, options);
        });
        return WithCounts(std::move(report), counts);
    }
    // The work is counted by place in positions, not by entry position: with positions {4, 9}, i =
    // 1 extracts the entry at position 9.
    const ExtractCounts counts = RunExtraction(static_cast<int>(positions.size()), threads, progress, [&](int i) {
        return ExtractEntry(positions[static_cast<std::size_t>(i)], report.folder, options);
    });
    return WithCounts(std::move(report), counts);
}

} // namespace quarnel
