#include "compile/compile.h"

#include "base/byte_io.h"
#include "base/file_io.h"
#include "base/output_journal.h"
#include "base/temporary_files.h"
#include "base/text.h"
#include "blocks/array_block_anim.h"
#include "blocks/block_anim.h"
#include "blocks/block_art.h"
#include "blocks/block_gump_art.h"
#include "blocks/block_multi.h"
#include "blocks/block_tiledata.h"
#include "gamefiles/anim_frame_container.h"
#include "gamefiles/client_containers.h"
#include "gamefiles/client_pairs.h"
#include "gamefiles/index_file.h"
#include "gamefiles/original_radarcol.h"
#include "gamefiles/original_tiledata.h"
#include "gamefiles/original_verdata.h"
#include "gamefiles/verdata.h"
#include "gamefiles/verdata_file.h"
#include "gamefiles/verdata_lists.h"
#include "items/complete_critter.h"
#include "items/complete_gear.h"
#include "items/complete_landtile.h"
#include "items/complete_lists.h"
#include "items/complete_multi.h"
#include "items/sphere.h"
#include "items/sphere_critter_multi.h"
#include "model/list_reader.h"
#include "project/library_doc.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <unordered_map>
#include <unordered_set>

namespace quarnel {

namespace {

constexpr const char *kRule = "//---------------------------------\r\n";

std::string SectionHead(const char *title)
{
    return std::string(kRule) + "//     " + title + "\r\n" + kRule + "\r\n\r\n";
}

// The cast is unchecked: T must be the real type of every element in the list. The returned vector
// only borrows the pointers.
template <class T> std::vector<T *> Elements(const CArrayFlashObj &list)
{
    std::vector<T *> out;
    for (CFlashObj *e : list) out.push_back(static_cast<T *>(e));
    return out;
}

// What an entry came from, as warnings name it: 'gear "Robe"'. It points at
// the item's name and is spelled out only for a warning, so that the many
// entries of a large project cost no text.
struct Owner {
    const char *kind = "";
    // The name's text; null for an empty name.
    const char *name = nullptr;

    static Owner Named(const char *kind, const std::string &name)
    {
        return {kind, name.empty() ? nullptr : name.c_str()};
    }
    std::string Text() const
    {
        std::string text = kind;
        if (name) text.append(" \"").append(name).append("\"");
        return text;
    }
    WarnedItem Item() const { return {kind, name ? std::string(name) : std::string()}; }
};

// Names of items that are let go of while the compile runs, one after the
// other in blocks: a name costs its characters.
class NameStore {
public:
    const char *Keep(const std::string &name)
    {
        const std::size_t need = name.size() + 1;
        if (blocks_.empty() || kBlock - used_ < need) {
            blocks_.push_back(std::make_unique<char[]>(std::max(kBlock, need)));
            used_ = 0;
        }
        char *at = blocks_.back().get() + used_;
        std::copy(name.begin(), name.end(), at);
        at[name.size()] = '\0';
        used_ = need >= kBlock ? kBlock : used_ + need;
        return at;
    }

private:
    static constexpr std::size_t kBlock = std::size_t{64} << 10;
    std::vector<std::unique_ptr<char[]>> blocks_;
    std::size_t used_ = 0;
};

constexpr const char *kLoadedPatchFile = "the loaded Verdata.mul";

Status CheckPatchFileSize(const std::vector<PatchRecord> &records)
{
    const std::int64_t size = PatchFileSize(records);
    if (size <= VerdataLayout::kMaxFileSize) return {};
    return Fail(Format("The compile stopped before writing: the patch file would take %lld bytes for %zu entries, and "
                       "a patch file holds at most %lld bytes (its positions are 32-bit).",
                       static_cast<long long>(size), records.size(),
                       static_cast<long long>(VerdataLayout::kMaxFileSize)));
}

// A copy of one of the client's pairs or containers: where it comes from and
// what it adds. A container copy has no index.
struct ClientCopyPlan {
    const ClientPair *pair = nullptr;
    std::filesystem::path indexIn;
    std::filesystem::path dataIn; // the pair's data file, or the container
    std::vector<ClientCopyEntry> entries;
    // The animation frame containers, in the order clients search them, in
    // place of the pair (indexIn and dataIn then empty).
    std::vector<std::filesystem::path> frames;
    bool IsContainer() const { return indexIn.empty(); }
};

// A tiledata record to merge into the table: the item number and the block
// holding the 37-byte entry (null for none).
struct TileRecord {
    std::int32_t itemId = 0;
    // Or, for an item read one at a time, its record's bytes kept by the run
    // (see CompileRun::KeptRecord); -1 for none.
    std::int32_t kept = -1;
    const CBlock *content = nullptr;
};

// Empties a list and gives its memory back (clear keeps it).
template <class T> void Release(std::vector<T> &list) { std::vector<T>().swap(list); }

// One run: its working lists and random generator.
class CompileRun {
public:
    // A run that does not write (a check) stops before the first output,
    // once every check is made.
    CompileRun(CLibraryDoc &project, COriginalVerdata &verdata, COriginalTileData &tileData,
               COriginalRadarCol &radarCol, const CompileProgress &progress, const CompileOptions &options,
               bool writing)
        : project_(project), verdata_(verdata), tileData_(tileData), radarCol_(radarCol), progress_(progress),
          options_(options), writing_(writing)
    {}

    // Lets go of a script begun but not finished, so that its staging
    // folder can go (on Windows an open file keeps it).
    void AbortScript() { script_.Abort(); }
    Status Run(const std::filesystem::path &staging, const std::filesystem::path &outputFolder,
               CompileSummary &summary);
    // The files written, by name in the output folder: the compile's own,
    // then the client copies, once planned, as the client spells them.
    std::vector<std::string> OutputNames() const;

private:
    void Step(int n)
    {
        if (progress_) progress_(n);
    }
    CVerdata *NewEntry(std::int32_t fileId, std::int32_t blockId)
    {
        owned_.push_back(std::make_unique<CVerdata>(fileId));
        CVerdata *entry = owned_.back().get();
        entry->blockId = blockId;
        return entry;
    }
    // An output entry with the bytes of an item's block. The item keeps its
    // block unchanged; the entry only reads it while the file is written, so
    // nothing large is copied.
    static PatchRecord ItemRecord(std::int32_t fileId, std::int32_t blockId, const CBlock *block, std::int32_t extra)
    {
        return {fileId, blockId, extra, 0, block};
    }
    // Random extras go to the entry, then to its content; the content's is
    // the one written.
    std::int32_t RandomExtra()
    {
        (void)random_.NextWord();
        return random_.NextWord();
    }
    // An item's tiledata record, merged into the table as the item holds it
    // (nothing is copied). Its random extras are drawn all the same, so that
    // the extras of the entries after it stay as they are.
    TileRecord ItemTileRecord(std::int32_t itemId, const CBlockTileData *record)
    {
        (void)random_.NextWord();
        (void)random_.NextWord();
        return {itemId, -1, record};
    }
    static bool HasData(const CBlock *block) { return block && block->size != 0; }
    void Output(const PatchRecord &record, const Owner &owner)
    {
        output_.push_back(record);
        origins_.push_back(Own(owner));
    }
    // An entry's record; the entry is told where it was written.
    void OutputEntry(CVerdata &entry, const Owner &owner)
    {
        recordEntries_.push_back({output_.size(), &entry});
        Output(RecordOf(entry), owner);
    }
    // The owner's place in owners_: the entries, record and colour of one
    // item, given one after the other, share one.
    std::uint32_t Own(const Owner &owner)
    {
        if (owners_.empty() || owners_.back().kind != owner.kind || owners_.back().name != owner.name)
            owners_.push_back(owner);
        return static_cast<std::uint32_t>(owners_.size() - 1);
    }
    const Owner &OriginOf(std::size_t entry) const { return owners_[origins_[entry]]; }
    const Owner &RecordOwnerOf(std::size_t record) const { return owners_[recordOwners_[record]]; }
    // The loaded patch file's entries come first in the output; the project
    // made the rest (the loaded ones go into the client's files only when
    // asked).
    bool FromProject(std::size_t i) const { return i >= loadedEntries_; }
    // Reserves the working lists for every entry and record the project
    // gives: they are the compile's largest.
    void ReserveLists();
    Status OutputMulti(PatchRecord record, const Owner &owner);
    // The multi rows of the client copies: the given client version's, else
    // those of the client's own multi file (0 lets the copy judge them).
    std::size_t CopyMultiRowSize() const { return options_.clientVersion ? multiRowSize_ : 0; }
    void Record(const TileRecord &record, const Owner &owner)
    {
        records_.push_back(record);
        recordOwners_.push_back(Own(owner));
    }

    void AddArtAndRecord(std::int32_t itemId, const CBlockArt *art, const CBlockTileData *record, const Owner &owner);
    // A land tile's entries, record, radar colour and script text. A tile read
    // one at a time (streamed) goes once this returns: what the run needs of
    // it later is kept.
    void AddLandTile(CCompleteLandTile &tile, bool streamed);
    Status AddLandTiles();
    // The block a record merges from: its own, or one made in scratch from
    // the bytes kept of it.
    const CBlock &RecordContent(const TileRecord &record, CBlockTileData &scratch) const;
    Status StartScript(const std::filesystem::path &path);
    void ScriptPiece(bool force = false);
    Status FinishScript();
    void AddArt(std::int32_t itemId, const CBlockArt *art, const Owner &owner);
    // Whether the item has a picture to write; the warnings of one without.
    bool CheckArt(std::int32_t itemId, const CBlockArt *art, const Owner &owner);
    // A warning that --strict does not stop for, given after the entries
    // beyond the client's tables.
    void Later(std::string text, const Owner &owner) { later_.push_back({std::move(text), owner}); }
    void CheckItemNumber(std::int32_t itemId, const Owner &owner);
    void CheckGear(const CCompleteGearBase &gear, const Owner &owner);
    void SetRadarColours(CompileSummary &summary);
    void WarnSharedEntries(CompileSummary &summary) const;
    void AddAnims(std::int64_t base, const CArrayBlockAnim *anims, const Owner &owner);
    void AddCritters(const std::vector<CCompleteCritter *> &critters);
    void AddGearAnims(const CCompleteGearAnim &gear, const Owner &owner, CompileSummary &summary);
    void CountHighFlagsDropped(CompileSummary &summary) const;
    void CheckAgainstClient(CompileSummary &summary) const;
    Status PlanClientCopies(const std::filesystem::path &outputFolder, CompileSummary &summary);
    Status WriteClientCopies(const std::filesystem::path &staging, CompileSummary &summary);
    void IndexGroup(CVerdata *group);
    std::vector<CVerdata *> GroupsCovering(std::uint32_t n) const;
    Status MergeRecords(CompileSummary &summary);
    Status MergeInto(CVerdata &group, const std::vector<const TileRecord *> &records);
    void ApplyGroups(CompileSummary &summary);

    CLibraryDoc &project_;
    COriginalVerdata &verdata_;
    COriginalTileData &tileData_;
    COriginalRadarCol &radarCol_;
    const CompileProgress &progress_;
    const CompileOptions &options_;
    const bool writing_;
    CompileRandom random_;

    // What the output entries, records and radar colours came from, for
    // warnings: places in owners_.
    std::vector<Owner> owners_;
    std::vector<PatchRecord> output_;
    std::vector<RecordEntry> recordEntries_;
    std::vector<std::uint32_t> origins_;
    std::size_t loadedEntries_ = 0;
    // By output entry, in order: the block with this program's 12-byte multi
    // rows, where the entry writes a copy widened for newer clients.
    std::vector<std::pair<std::size_t, const CBlock *>> ownRows_;
    std::vector<std::uint32_t> recordOwners_;
    std::vector<ClientCopyPlan> copies_;
    std::vector<std::string> clientNames_;
    std::vector<std::unique_ptr<CVerdata>> owned_;
    std::vector<CVerdata *> groups_;
    std::vector<TileRecord> records_;
    int artLeftOut_ = 0; // items without art
    struct LaterWarning {
        std::string text;
        Owner owner;
    };
    std::vector<LaterWarning> later_;
    // The groups by item number / 32, so that a record finds its groups
    // without a scan of them all.
    std::unordered_map<std::uint32_t, std::vector<CVerdata *>> groupIndex_;
    // Each record (its place in records_) with a group that took it (its
    // place in takers_; kNoTaker for none), a pair per record and group: a
    // large project merges a record for every item.
    static constexpr std::uint32_t kNoTaker = std::numeric_limits<std::uint32_t>::max();
    std::vector<std::pair<std::uint32_t, std::uint32_t>> merged_;
    // The groups that took records, in the order they took their first.
    std::vector<CVerdata *> takers_;
    COriginalTileData working_;
    // Bytes per multi component row the client reads, and the widened copies
    // of the project's multis the patch file takes for 16.
    std::size_t multiRowSize_ = MultiComponent::kSize;
    std::vector<std::unique_ptr<CBlock>> widened_;
    // What is kept of land tiles read one at a time: names for warnings, the
    // bytes of their records, blocks not left in the file, the colours.
    NameStore keptNames_;
    // Each record's size and how many of its bytes are kept (its trailing
    // zeros, most of a short name, are not), one byte each (0xFF: four
    // each follow), then those bytes. TileRecord::kept is where it starts.
    Bytes keptBytes_;
    void KeepRecord(TileRecord &record, const Bytes &bytes);
    std::vector<std::unique_ptr<CBlock>> keptBlocks_;
    struct RadarColour {
        std::int32_t itemId = 0;
        std::int32_t colour = 0;
        std::uint32_t owner = 0;
    };
    std::vector<RadarColour> radarColours_;
    // Verdata.scp, written in pieces as it is made.
    AtomicFileWriter script_;
    std::string scriptText_;
    Status scriptWritten_;
};

// Multis of the project hold this program's 12-byte component rows; a
// client from 7.0.9.0 on reads 16-byte rows, so the patch file gets a copy
// widened to those (the client copies widen the rows themselves).
Status CompileRun::OutputMulti(PatchRecord record, const Owner &owner)
{
    const CBlock *own = record.block;
    if (multiRowSize_ != MultiComponent::kSize && own && own->size > 0) {
        auto bytes = PatchRecordBytes(record);
        if (!bytes) return Fail(bytes.error());
        auto widened = std::make_unique<CBlock>();
        widened->SetData(EncodeMultiComponents(DecodeMultiComponents(*bytes), multiRowSize_));
        widened->extra = own->extra;
        record.block = widened.get();
        ownRows_.emplace_back(output_.size(), own);
        widened_.push_back(std::move(widened));
    }
    Output(record, owner);
    return {};
}

// A record with flags of bits 32 to 63 loses them in a classic table.
void CompileRun::CountHighFlagsDropped(CompileSummary &summary) const
{
    if (working_.format != TileDataFormat::Classic) return;
    CBlockTileData scratch;
    for (const TileRecord &record : records_)
        if ((record.content || record.kept >= 0) &&
            static_cast<const CBlockTileData &>(RecordContent(record, scratch)).HighFlagsInData())
            ++summary.highFlagsDropped;
}

// An item without a picture writes no art entry: an empty one would blank
// the client's art of that number, which stays instead.
void CompileRun::AddArt(std::int32_t itemId, const CBlockArt *art, const Owner &owner)
{
    if (CheckArt(itemId, art, owner)) Output(ItemRecord(VerdataFile::Art, itemId, art, 1), owner);
}

bool CompileRun::CheckArt(std::int32_t itemId, const CBlockArt *art, const Owner &owner)
{
    CheckItemNumber(itemId, owner);
    if (HasData(art)) return true;
    ++artLeftOut_;
    Later(Format("%s has no picture: the client's art of item %d (0x%X) stays", owner.Text().c_str(), itemId,
                 static_cast<unsigned>(itemId)),
          owner);
    return false;
}

// A new item starts at number 0 and keeps it until the author gives it one;
// item 0 is the client's own.
void CompileRun::CheckItemNumber(std::int32_t itemId, const Owner &owner)
{
    if (itemId == 0)
        Later(Format("%s is at item number 0, which the client has already: it was likely never given a number",
                     owner.Text().c_str()),
              owner);
}

// Worn gear needs the gump the paperdoll shows and the layer (the quality of
// its tiledata record) it is worn on; a record without data keeps the
// client's.
void CompileRun::CheckGear(const CCompleteGearBase &gear, const Owner &owner)
{
    if (!HasData(gear.maleGump.get()))
        Later(Format(HasData(gear.femaleGump.get())
                         ? "%s has no male gump: the paperdoll of men shows the client's gump %d (0x%X) for it"
                         : "%s has no gump: the paperdoll shows the client's gump %d (0x%X) for it",
                     owner.Text().c_str(), gear.gumpId, static_cast<unsigned>(gear.gumpId)),
              owner);
    if (!gear.tileData || gear.tileData->DataIsEmpty()) return;
    BlockLock record(*gear.tileData);
    if (record.ok() && gear.tileData->quality == 0)
        Later(Format("%s has no layer (the quality of its tiledata record is 0): the client cannot wear it",
                     owner.Text().c_str()),
              owner);
}

void CompileRun::AddArtAndRecord(std::int32_t itemId, const CBlockArt *art, const CBlockTileData *record,
                                 const Owner &owner)
{
    AddArt(itemId, art, owner);
    Record(ItemTileRecord(itemId, record), owner);
}

void CompileRun::ReserveLists()
{
    std::size_t entries = verdata_.LendEntries().size(), records = 0;
    for (const CArrayFlashObj *list : std::initializer_list<const CArrayFlashObj *>{
             project_.gumpEntries.get(), project_.multiEntries.get(), project_.artEntries.get(),
             project_.otherEntries.get(), project_.multis.get()})
        entries += static_cast<std::size_t>(list->size());
    const std::size_t tiles = options_.landTiles ? static_cast<std::size_t>(std::max(options_.landTiles->Count(), 0))
                                                 : static_cast<std::size_t>(project_.landTiles->size());
    const auto gears = static_cast<std::size_t>(project_.gears->size());
    entries += tiles + 3 * gears;
    records += tiles + gears + static_cast<std::size_t>(project_.tileDataEntries->size());
    for (const auto *gear : Elements<CCompleteGearAnim>(*project_.gearAnims))
        entries += 3 + (gear->anims ? static_cast<std::size_t>(gear->anims->size()) : 0);
    records += static_cast<std::size_t>(project_.gearAnims->size());
    for (const CArrayFlashObj *list :
         std::initializer_list<const CArrayFlashObj *>{project_.critterHighs.get(), project_.critterLows.get()})
        for (const auto *critter : Elements<CCompleteCritter>(*list)) {
            entries += 1 + (critter->anims ? static_cast<std::size_t>(critter->anims->size()) : 0);
            ++records;
        }
    output_.reserve(entries);
    origins_.reserve(entries);
    // Room for an owner per entry and record: what is never used is never
    // touched, and costs no memory.
    owners_.reserve(entries + records);
    records_.reserve(records);
    recordOwners_.reserve(records);
}

const CBlock &CompileRun::RecordContent(const TileRecord &record, CBlockTileData &scratch) const
{
    if (record.content) return *record.content;
    ByteReader reader(keptBytes_);
    reader.Seek(static_cast<std::size_t>(record.kept));
    std::uint32_t size = reader.U8(), held = reader.U8();
    if (size == 0xFF) {
        size = reader.U32();
        held = reader.U32();
    }
    Bytes bytes(size, 0);
    const auto begin = keptBytes_.begin() + static_cast<std::ptrdiff_t>(reader.Offset());
    std::copy(begin, begin + held, bytes.begin());
    scratch.SetData(std::move(bytes));
    return scratch;
}

void CompileRun::KeepRecord(TileRecord &record, const Bytes &bytes)
{
    std::size_t held = bytes.size();
    while (held > 0 && bytes[held - 1] == 0) --held;
    record.kept = static_cast<std::int32_t>(keptBytes_.size());
    ByteWriter writer(keptBytes_);
    if (bytes.size() < 0xFF) {
        writer.U8(static_cast<std::uint8_t>(bytes.size()));
        writer.U8(static_cast<std::uint8_t>(held));
    } else {
        writer.U8(0xFF);
        writer.U8(0xFF);
        writer.U32(static_cast<std::uint32_t>(bytes.size()));
        writer.U32(static_cast<std::uint32_t>(held));
    }
    keptBytes_.insert(keptBytes_.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(held));
}

void CompileRun::AddLandTile(CCompleteLandTile &tile, bool streamed)
{
    // A streamed tile's name goes with the tile: the run keeps a copy.
    const Owner owner = !streamed ? Owner::Named("land tile", tile.name)
                                  : Owner{"land tile", tile.name.empty() ? nullptr : keptNames_.Keep(tile.name)};
    if (!streamed) {
        AddArtAndRecord(tile.itemId, tile.art.get(), tile.tileData.get(), owner);
    } else {
        if (const CBlockArt *art = tile.art.get(); CheckArt(tile.itemId, art, owner)) {
            if (auto at = art->StoredAt(); at && at->length == static_cast<std::size_t>(art->size)) {
                // The picture stays in the project file until Verdata.mul is
                // written.
                PatchRecord record{VerdataFile::Art, tile.itemId, 1, art->size, nullptr, at->source, at->offset};
                Output(record, owner);
            } else {
                keptBlocks_.push_back(std::move(tile.art));
                Output(ItemRecord(VerdataFile::Art, tile.itemId, art, 1), owner);
            }
        }
        TileRecord record = ItemTileRecord(tile.itemId, nullptr);
        if (tile.tileData) {
            // Unreadable bytes count as none, as for a record held in memory.
            auto bytes = tile.tileData->ReadBytes();
            if (bytes && !bytes->empty()) KeepRecord(record, *bytes);
        }
        Record(record, owner);
    }
    radarColours_.push_back({tile.itemId, tile.radarColor, Own(owner)});
    // A check writes no script.
    if (!writing_) return;
    AppendSphereText(scriptText_, tile);
    ScriptPiece();
}

Status CompileRun::AddLandTiles()
{
    ListReader *reader = options_.landTiles;
    if (!reader) {
        radarColours_.reserve(static_cast<std::size_t>(project_.landTiles->size()));
        for (auto *tile : Elements<CCompleteLandTile>(*project_.landTiles)) AddLandTile(*tile, false);
        return {};
    }
    // Reserved once, these hold no room to spare.
    const auto count = static_cast<std::size_t>(std::max(reader->Count(), 0));
    keptBytes_.reserve(count * (2 + TileDataLayout::kEntrySize));
    radarColours_.reserve(count);
    reader->Rewind();
    while (!reader->AtEnd()) {
        auto element = reader->Next();
        if (!element) return Fail(element.error());
        if (auto *tile = dynamic_cast<CCompleteLandTile *>(element->get())) AddLandTile(*tile, true);
    }
    return {};
}

// Slot k of the list is the animation entry base + k; an empty slot leaves
// the client's entry as it is.
void CompileRun::AddAnims(std::int64_t base, const CArrayBlockAnim *anims, const Owner &owner)
{
    if (!anims) return;
    for (int k = 0; k < anims->size(); ++k) {
        CBlockAnim *slot = anims->blockAt(k);
        if (!slot) continue;
        Output(ItemRecord(VerdataFile::Anim, static_cast<std::int32_t>(base + k), slot, RandomExtra()), owner);
    }
}

// The people layout's entries start at body 400 (entry 35000): below it the
// item's block range is negative or lies on the creatures' entries, which
// its 175 slots do not fit, so nothing is written and the author is told.
void CompileRun::AddGearAnims(const CCompleteGearAnim &gear, const Owner &owner, CompileSummary &summary)
{
    if (!gear.anims) return;
    const int filled = static_cast<int>(
        std::count_if(gear.anims->begin(), gear.anims->end(), [](const CFlashObj *slot) { return slot != nullptr; }));
    if (filled == 0) return;
    const std::int64_t body = std::int64_t{gear.gumpId} - 50000;
    const std::int64_t base = 175 * body - 35000;
    if (body < 400 || base + gear.anims->size() - 1 > std::numeric_limits<std::int32_t>::max()) {
        summary.Warn(Format("%s: body %lld (gump %d) has no people animation entries, so its %d animations are left "
                            "out; people bodies are 400 and up (gump 50400 and up)",
                            owner.Text().c_str(), static_cast<long long>(body), gear.gumpId, filled),
                     {owner.Item()});
        return;
    }
    AddAnims(base, gear.anims.get(), owner);
}

void CompileRun::AddCritters(const std::vector<CCompleteCritter *> &critters)
{
    for (CCompleteCritter *critter : critters) {
        const Owner owner = Owner::Named("creature", critter->name);
        const TileRecord record = ItemTileRecord(critter->itemId, critter->tileData.get());
        AddAnims(critter->AnimBase(), critter->anims.get(), owner);
        AddArt(critter->itemId, critter->art.get(), owner);
        Record(record, owner);
    }
}

void CompileRun::SetRadarColours(CompileSummary &summary)
{
    for (const RadarColour &tile : radarColours_) {
        if (radarCol_.SetItemColour(tile.itemId, static_cast<std::uint32_t>(tile.colour))) {
            ++summary.radarColoursSet;
            continue;
        }
        ++summary.radarColoursSkipped;
        const auto items = std::max<std::int64_t>(0, static_cast<std::int64_t>(radarCol_.colours.size()) -
                                                         COriginalRadarCol::kFirstItemWord);
        summary.Warn(Format("%s: item %d (0x%X) is beyond the client's RadarCol.mul, which holds %lld item colours; "
                            "its radar colour is left out",
                            owners_[tile.owner].Text().c_str(), tile.itemId, static_cast<unsigned>(tile.itemId),
                            static_cast<long long>(items)),
                     {owners_[tile.owner].Item()});
    }
}

Status CompileRun::MergeInto(CVerdata &group, const std::vector<const TileRecord *> &records)
{
    // Decoded for as long as its records take, then encoded and let go of:
    // the entries of one group at a time are in memory, however many groups
    // the records reach.
    auto &section = static_cast<CBlockTileDataSection &>(*group.content);
    if (auto status = section.Lock(); !status) return status;
    CBlockTileData scratch;
    for (const TileRecord *record : records) {
        const auto n = static_cast<std::uint32_t>(record->itemId);
        if (CBlockTileData *tile = section.Tile(static_cast<int>(n - static_cast<std::uint32_t>(section.firstId)))) {
            tile->CopyFrom(RecordContent(*record, scratch));
            if (auto status = tile->Lock(); !status) return status;
        }
    }
    if (auto status = section.Commit(); !status) return status;
    section.Unlock();
    return {};
}

namespace {

// Groups compare item numbers unsigned, as the client's numbers are.
std::uint32_t FirstItem(const CVerdata &group) { return static_cast<std::uint32_t>(group.blockId); }
// The unsigned sum may wrap: a group starting at 4294967290 would end at 25, and Covers then
// matches no item for it.
std::uint32_t LastItem(const CVerdata &group) { return FirstItem(group) + 31; }

bool Covers(const CVerdata &group, std::uint32_t n) { return FirstItem(group) <= n && n <= LastItem(group); }

// A record merges only when it holds bytes: a record never edited (or saved
// with size 0) leaves the client's record as it is.
bool HasRecord(const TileRecord &record)
{
    return record.kept >= 0 || (record.content && !record.content->DataIsEmpty());
}

} // namespace

void CompileRun::IndexGroup(CVerdata *group)
{
    // A group without content can take no record, so it stays out of the index. ApplyGroups counts
    // it as skipped.
    if (!group->content) return;
    auto &section = static_cast<CBlockTileDataSection &>(*group->content);
    // The section's range is set from the entry's block number, because MergeInto works out tile
    // positions from firstId.
    section.firstId = group->blockId;
    section.lastId = group->blockId + 31;
    // A group whose first item is not a multiple of 32 spans two slots.
    const std::uint32_t first = FirstItem(*group) / 32;
    const std::uint32_t last = LastItem(*group) / 32;
    groupIndex_[first].push_back(group);
    // A group starting at 40 covers items 40 to 71 and goes into slots 1 and 2. The second test
    // keeps out a range that wrapped round, whose last slot would lie at the start of the table.
    if (last != first && LastItem(*group) > FirstItem(*group)) groupIndex_[last].push_back(group);
}

std::vector<CVerdata *> CompileRun::GroupsCovering(std::uint32_t n) const
{
    std::vector<CVerdata *> out;
    // One slot is enough. Item 70 is looked up in slot 2, where groups starting at 64 and at 40
    // can both be found; for item 80 Covers drops the one that ends at 71.
    auto slot = groupIndex_.find(n / 32);
    if (slot == groupIndex_.end()) return out;
    for (CVerdata *group : slot->second)
        if (Covers(*group, n)) out.push_back(group);
    return out;
}

Status CompileRun::MergeRecords(CompileSummary &summary)
{
    for (CVerdata *group : groups_) IndexGroup(group);
    // The records each group takes, in record order; the groups are patched
    // afterwards, one at a time, in the order they first took one.
    std::unordered_map<const CVerdata *, std::uint32_t> takerOf;
    merged_.reserve(records_.size());
    for (std::size_t i = 0; i < records_.size(); ++i) {
        const TileRecord *record = &records_[i];
        if (!HasRecord(*record)) {
            ++summary.recordsEmpty;
            continue;
        }
        const auto n = static_cast<std::uint32_t>(record->itemId);
        // Every group covering the item takes the record: a patch file may
        // hold the same group twice, and the one applied last must not undo
        // the merge.
        std::vector<CVerdata *> covering = GroupsCovering(n);
        if (covering.empty()) {
            CBlockTileDataSection *source = record->itemId >= 0 ? working_.GetSection(record->itemId) : nullptr;
            if (!source) {
                merged_.emplace_back(static_cast<std::uint32_t>(i), kNoTaker);
                summary.Warn(
                    Format("%s: tiledata item %d (0x%X) is beyond the client's Tiledata.mul, which holds %d items; its "
                           "record is left out",
                           RecordOwnerOf(i).Text().c_str(), record->itemId, static_cast<unsigned>(record->itemId),
                           working_.ItemCount()),
                    {RecordOwnerOf(i).Item()});
                continue;
            }
            CVerdata *group = NewEntry(VerdataFile::TileDataSection, source->firstId);
            group->size = source->size;
            auto *section = static_cast<CBlockTileDataSection *>(group->content.get());
            section->CopyFrom(*source);
            source->Unlock();
            groups_.push_back(group);
            IndexGroup(group);
            covering.push_back(group);
        }
        for (CVerdata *group : covering) {
            const auto [at, added] = takerOf.try_emplace(group, static_cast<std::uint32_t>(takers_.size()));
            if (added) takers_.push_back(group);
            merged_.emplace_back(static_cast<std::uint32_t>(i), at->second);
        }
    }
    // By group, each group's records in record order (those no group took
    // come last).
    std::stable_sort(merged_.begin(), merged_.end(), [](const auto &a, const auto &b) { return a.second < b.second; });
    std::vector<const TileRecord *> records;
    for (std::size_t k = 0; k < merged_.size() && merged_[k].second != kNoTaker;) {
        records.clear();
        const std::uint32_t taker = merged_[k].second;
        for (; k < merged_.size() && merged_[k].second == taker; ++k) records.push_back(&records_[merged_[k].first]);
        if (auto status = MergeInto(*takers_[taker], records); !status) return status;
    }
    return {};
}

// Copies every group into the working table in list order (a later copy of a
// group wins) and counts the records that reached the table.
void CompileRun::ApplyGroups(CompileSummary &summary)
{
    std::unordered_set<const CVerdata *> applied;
    for (CVerdata *group : groups_) {
        const auto index = static_cast<std::size_t>(FirstItem(*group) / 32);
        if (!group->content || index >= working_.sections.size()) {
            ++summary.groupsSkipped;
            continue;
        }
        working_.sections[index]->CopyFrom(*group->content);
        applied.insert(group);
        ++summary.groupsWritten;
    }
    // Each item number counts once: merged when a group applied took it.
    const auto itemOf = [this](const std::pair<std::uint32_t, std::uint32_t> &merged) {
        return static_cast<std::uint32_t>(records_[merged.first].itemId);
    };
    std::sort(merged_.begin(), merged_.end(), [&](const auto &a, const auto &b) { return itemOf(a) < itemOf(b); });
    for (std::size_t i = 0; i < merged_.size();) {
        bool written = false;
        std::size_t k = i;
        for (; k < merged_.size() && itemOf(merged_[k]) == itemOf(merged_[i]); ++k)
            written = written || (merged_[k].second != kNoTaker && applied.count(takers_[merged_[k].second]) != 0);
        ++(written ? summary.recordsMerged : summary.recordsSkipped);
        i = k;
    }
    Release(merged_);
    Release(takers_);
    groupIndex_.clear();
}

namespace {

// Each position of at paired with the one before it of the same key, in the
// order of the later one: what a walk keeping the last position of every key
// finds, without a node per position.
template <class KeyOf>
std::vector<std::pair<std::uint32_t, std::uint32_t>> SameKeyPairs(std::vector<std::uint32_t> at, const KeyOf &keyOf)
{
    std::stable_sort(at.begin(), at.end(), [&](std::uint32_t a, std::uint32_t b) { return keyOf(a) < keyOf(b); });
    std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs;
    for (std::size_t k = 1; k < at.size(); ++k)
        if (keyOf(at[k - 1]) == keyOf(at[k])) pairs.emplace_back(at[k - 1], at[k]);
    std::sort(pairs.begin(), pairs.end(), [](const auto &a, const auto &b) { return a.second < b.second; });
    return pairs;
}

} // namespace

// Two objects of the project writing the same entry: the later one wins,
// and both are named. Art and tiledata of one item number shared by the
// same two objects make one line.
void CompileRun::WarnSharedEntries(CompileSummary &summary) const
{
    // Each pair found, in the order found: the entries', then the records'.
    // A pair joins the line of the first one before it that names the same
    // two objects (by their text), the same thing and number, adding its
    // kind. The lines are spelled out only as they are given, one at a
    // time, so that the many a big project may give are not all held.
    struct Shared {
        std::uint32_t earlier, later;
        bool record;
    };
    std::vector<Shared> shared;
    {
        std::vector<std::uint32_t> fromProject;
        for (std::size_t i = loadedEntries_; i < output_.size(); ++i)
            fromProject.push_back(static_cast<std::uint32_t>(i));
        for (const auto &[earlier, later] : SameKeyPairs(std::move(fromProject), [&](std::uint32_t i) {
                 return std::pair{output_[i].fileId, output_[i].blockId};
             }))
            shared.push_back({earlier, later, false});
        std::vector<std::uint32_t> withData;
        for (std::size_t i = 0; i < records_.size(); ++i)
            if (HasRecord(records_[i])) withData.push_back(static_cast<std::uint32_t>(i));
        for (const auto &[earlier, later] :
             SameKeyPairs(std::move(withData), [&](std::uint32_t i) { return records_[i].itemId; }))
            shared.push_back({earlier, later, true});
    }
    if (shared.empty()) return;
    struct Named {
        const Owner *first, *later;
        const char *what;
        std::int32_t number;
        const char *kind;
    };
    auto named = [&](const Shared &pair) -> Named {
        if (pair.record)
            return {&RecordOwnerOf(pair.earlier), &RecordOwnerOf(pair.later), "item", records_[pair.later].itemId,
                    "tiledata"};
        const PatchRecord &entry = output_[pair.later];
        const ClientPair *client = ClientPairOf(entry.fileId);
        const char *what = entry.fileId == VerdataFile::Art ? "item" : client ? client->label : "entry";
        return {&OriginOf(pair.earlier), &OriginOf(pair.later), what, entry.blockId,
                client ? client->label : "patch entry"};
    };
    // The order of the lines' texts up to the kinds: by number, thing,
    // then each object's kind and name.
    auto text = [](const char *a) { return a ? a : ""; };
    auto compareOwners = [&](const Owner &a, const Owner &b) {
        if (const int c = std::strcmp(a.kind, b.kind)) return c;
        if (!a.name != !b.name) return a.name ? 1 : -1;
        return std::strcmp(text(a.name), text(b.name));
    };
    auto compare = [&](const Named &a, const Named &b) {
        if (a.number != b.number) return a.number < b.number ? -1 : 1;
        if (const int c = std::strcmp(a.what, b.what)) return c;
        if (const int c = compareOwners(*a.first, *b.first)) return c;
        return compareOwners(*a.later, *b.later);
    };
    std::vector<std::uint32_t> order(shared.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<std::uint32_t>(i);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return compare(named(shared[a]), named(shared[b])) < 0; });
    // The first pair of each line, where its members start in order.
    constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();
    std::vector<std::uint32_t> lineAt(shared.size(), kNone);
    for (std::size_t k = 0; k < order.size(); ++k)
        if (k == 0 || compare(named(shared[order[k - 1]]), named(shared[order[k]])) != 0)
            lineAt[order[k]] = static_cast<std::uint32_t>(k);
    for (std::size_t i = 0; i < shared.size(); ++i) {
        if (lineAt[i] == kNone) continue;
        const Named first = named(shared[i]);
        std::string kinds = first.kind;
        for (std::size_t k = lineAt[i] + 1; k < order.size(); ++k) {
            const Named member = named(shared[order[k]]);
            if (compare(first, member) != 0) break;
            kinds += std::string(", ") + member.kind;
        }
        const std::string a = first.first->Text(), b = first.later->Text();
        std::string line = a;
        line.append(a == b ? " and another " : " and ").append(b).append(" both write ");
        line.append(Format("%s %d (0x%X)", first.what, first.number, static_cast<unsigned>(first.number)));
        line.append(" (").append(kinds).append(")");
        if (a == b)
            line.append("; the later one wins");
        else
            line.append("; the later, ").append(b).append(", wins");
        summary.Warn(std::move(line), {first.first->Item(), first.later->Item()});
    }
}

void CompileRun::CheckAgainstClient(CompileSummary &summary) const
{
    if (options_.clientFolder.empty()) return;
    std::vector<std::optional<ClientIndexFile>> indexes;
    for (const ClientPair &pair : ClientPairs()) indexes.push_back(FindClientIndex(options_.clientFolder, pair));
    for (std::size_t i = 0; i < output_.size(); ++i) {
        const PatchRecord &entry = output_[i];
        const ClientPair *pair = ClientPairOf(entry.fileId);
        if (!pair) continue;
        const auto &index = indexes[static_cast<std::size_t>(pair - ClientPairs().data())];
        if (!index) continue;
        const std::int64_t first = ClientFirstCountedRecord(entry.fileId);
        const std::int64_t record = ClientRecordNumber(entry.fileId, entry.blockId);
        if (record >= first && record < index->records) continue;
        const bool gump = pair->kind == OriginalKind::GumpArt;
        summary.Warn(Format("%s: %s %d (0x%X) is beyond the client's %s, which holds %lld %s; %s",
                            OriginOf(i).Text().c_str(), pair->label, entry.blockId,
                            static_cast<unsigned>(entry.blockId), index->path.filename().string().c_str(),
                            static_cast<long long>(std::max<std::int64_t>(0, index->records - first)),
                            first > 0 ? "item entries" : "entries",
                            gump ? "common clients fail to start with it" : "common clients do not show it"),
                     {OriginOf(i).Item()});
    }
}

Status CompileRun::PlanClientCopies(const std::filesystem::path &outputFolder, CompileSummary &summary)
{
    const std::filesystem::path &client = options_.clientFolder;
    for (const ClientPair &pair : ClientPairs()) {
        // The loaded patch file's entries come first in the output, so that
        // the project's win over them in a copy.
        std::vector<ClientCopyEntry> entries;
        for (std::size_t i = 0; i < output_.size(); ++i) {
            const PatchRecord &entry = output_[i];
            if (entry.fileId != pair.fileId || !(FromProject(i) || options_.withVerdata)) continue;
            // An empty entry keeps the client's (a creature's art is written
            // even when it has none).
            if (PatchRecordSize(entry) <= 0) continue;
            const std::int64_t record = ClientRecordNumber(entry.fileId, entry.blockId);
            if (record < 0 || record >= kMaxClientRecords) {
                summary.Warn(Format("%s: %s %d (0x%X) cannot be placed in a copy of the client's files and is left "
                                    "out of it",
                                    OriginOf(i).Text().c_str(), pair.label, entry.blockId,
                                    static_cast<unsigned>(entry.blockId)),
                             {OriginOf(i).Item()});
                continue;
            }
            PatchRecord patch = entry;
            // The copies widen the program's rows themselves.
            const auto own = std::lower_bound(ownRows_.begin(), ownRows_.end(), std::pair{i, (const CBlock *)nullptr});
            if (own != ownRows_.end() && own->first == i) patch.block = own->second;
            entries.push_back({record, patch});
        }
        if (entries.empty()) continue;
        const OriginalKindInfo &names = KindInfo(pair.kind);
        std::vector<ClientCopyPlan> plans;
        ClientCopyPlan pairPlan{&pair, FindFileNoCase(client, names.index), FindFileNoCase(client, names.data), {}, {}};
        std::error_code ec;
        if (!client.empty() && std::filesystem::is_regular_file(pairPlan.dataIn, ec) &&
            std::filesystem::is_regular_file(pairPlan.indexIn, ec))
            plans.push_back(std::move(pairPlan));
        // Clients that find the container read it and not the pair, so a
        // folder holding both gets both copies.
        if (auto container = FindClientContainer(client, pair.fileId)) plans.push_back({&pair, {}, *container, {}, {}});
        if (plans.empty()) {
            // Clients without Anim.mul read the frame containers.
            if (pair.fileId == VerdataFile::Anim && !client.empty()) {
                if (auto files = FindAnimFrameFiles(client); !files.frames.empty()) {
                    for (const auto &frame : files.frames) {
                        const std::string name = frame.filename().string();
                        if (!outputFolder.empty() &&
                            std::filesystem::is_directory(FindFileNoCase(outputFolder, name), ec))
                            return Fail(FileErrorMessage(outputFolder / name, EISDIR));
                    }
                    ClientCopyPlan plan{&pair, {}, {}, std::move(entries), std::move(files.frames)};
                    copies_.push_back(std::move(plan));
                    continue;
                }
            }
            const ContainerLayout *layout = ClientContainerOf(pair.fileId);
            const char *container = layout ? layout->fileName
                                    : pair.fileId == VerdataFile::Anim
                                        ? "animation frame containers (AnimationFrame1.uop ...)"
                                        : nullptr;
            return Fail(Format("The project has %s entries, but %s holds no %s and %s%s%s to copy them into.",
                               pair.label, client.string().c_str(), names.data, names.index, container ? " nor " : "",
                               container ? container : ""));
        }
        for (ClientCopyPlan &plan : plans) {
            for (const auto &in : {plan.dataIn, plan.indexIn}) {
                if (in.empty()) continue;
                const std::string name = in.filename().string();
                if (!outputFolder.empty() && std::filesystem::is_directory(FindFileNoCase(outputFolder, name), ec))
                    return Fail(FileErrorMessage(outputFolder / name, EISDIR));
                clientNames_.push_back(name);
            }
            plan.entries = entries;
            copies_.push_back(std::move(plan));
        }
    }
    return {};
}

Status CompileRun::WriteClientCopies(const std::filesystem::path &staging, CompileSummary &summary)
{
    for (ClientCopyPlan &plan : copies_) {
        if (!plan.frames.empty()) {
            // Only the containers that take an entry are written, and only
            // they are installed.
            auto report = WritePatchedAnimFrameContainers(plan.frames, staging, std::move(plan.entries), clientNames_);
            if (!report) return Fail(report.error());
            summary.clientEntries += report->entriesAdded;
            continue;
        }
        const std::string name = plan.dataIn.filename().string();
        auto report = plan.IsContainer() ? WritePatchedClientContainer(plan.pair->fileId, plan.dataIn, staging / name,
                                                                       std::move(plan.entries))
                                         : WritePatchedClientPair(plan.pair->fileId, plan.indexIn, plan.dataIn,
                                                                  staging / plan.indexIn.filename(), staging / name,
                                                                  std::move(plan.entries), CopyMultiRowSize());
        if (!report) return Fail(report.error());
        summary.clientEntries += report->entriesAdded;
        // Some readers tell client generations apart by the art index's
        // record count (0xC000, 0x13FDC); a grown index stands out.
        if (!plan.IsContainer() && report->recordsAfter > report->recordsBefore)
            summary.Warn(Format(
                "the copy of %s grows from %lld to %lld records to take the project's %s entries%s",
                plan.indexIn.filename().string().c_str(), static_cast<long long>(report->recordsBefore),
                static_cast<long long>(report->recordsAfter), plan.pair->label,
                plan.pair->fileId == VerdataFile::Art
                    ? ": readers that tell client generations by that count may take the copy for another client "
                      "generation"
                    : ""));
    }
    copies_.clear();
    return {};
}

// Verdata.scp is written in pieces as it is made: a large project's text is
// not held whole beside the project.
Status CompileRun::StartScript(const std::filesystem::path &path)
{
    if (auto status = script_.Open(path); !status) return status;
    scriptText_ += kRule;
    scriptText_ += "//Sphere Script File\r\n";
    scriptText_ += "//Generated with Quarnel\r\n";
    scriptText_ += std::string(kRule) + "\r\n\r\n";
    scriptText_ += SectionHead("LAND TILES");
    return {};
}

void CompileRun::ScriptPiece(bool force)
{
    constexpr std::size_t kPiece = std::size_t{64} << 10;
    if (!force && scriptText_.size() < kPiece) return;
    if (scriptWritten_)
        scriptWritten_ =
            script_.Write({reinterpret_cast<const std::uint8_t *>(scriptText_.data()), scriptText_.size()});
    scriptText_.clear();
}

Status CompileRun::FinishScript()
{
    const SphereTextFlush flush = [&](std::string &) { ScriptPiece(); };
    scriptText_ += SectionHead("GEAR");
    AppendSphereTexts(scriptText_, *project_.gears, flush);
    scriptText_ += SectionHead("GEAR ANIM");
    AppendSphereTexts(scriptText_, *project_.gearAnims, flush);
    scriptText_ += SectionHead("CRITTER");
    AppendSphereTexts(scriptText_, *project_.critterHighs, flush);
    AppendSphereTexts(scriptText_, *project_.critterLows, flush);
    scriptText_ += SectionHead("MULTI");
    AppendSphereTexts(scriptText_, *project_.multis, flush);
    scriptText_ += "[EOF]";
    ScriptPiece(true);
    if (!scriptWritten_) return scriptWritten_;
    return script_.Commit(FileSync::Durable);
}

std::vector<std::string> CompileRun::OutputNames() const
{
    std::vector<std::string> names{kCompileTileData, kCompileVerdata, kCompileScript, kCompileRadarCol};
    names.insert(names.end(), clientNames_.begin(), clientNames_.end());
    return names;
}

Status CompileRun::Run(const std::filesystem::path &staging, const std::filesystem::path &outputFolder,
                       CompileSummary &summary)
{
    Step(0);
    // Those --strict stops for are kept until it is known whether it stops.
    if (!options_.strict) summary.PassWarningsTo(&options_.onWarning);
    // The multi rows of the client the output is for: its version decides,
    // else the loaded tiledata's layout.
    const bool newerClient = options_.clientVersion ? *options_.clientVersion >= kWideMultiRowsVersion
                                                    : tileData_.format == TileDataFormat::Wide;
    multiRowSize_ = newerClient ? MultiComponent::kWideSize : MultiComponent::kSize;
    summary.multiRowSize = static_cast<int>(multiRowSize_);
    summary.wideTileData = tileData_.format == TileDataFormat::Wide;
    ReserveLists();
    for (CVerdata *e : verdata_.LendEntries()) OutputEntry(*e, Owner{kLoadedPatchFile});
    loadedEntries_ = output_.size();
    auto addEntries = [&](CArrayFlashObj &list) {
        for (auto *e : Elements<CVerdata>(list)) OutputEntry(*e, Owner::Named("patch entry", e->name));
    };
    Step(1);
    addEntries(*project_.gumpEntries);
    for (auto *e : Elements<CVerdata>(*project_.multiEntries)) {
        recordEntries_.push_back({output_.size(), e});
        if (auto status = OutputMulti(RecordOf(*e), Owner::Named("patch entry", e->name)); !status) return status;
    }
    Step(2);
    for (auto *e : Elements<CVerdata>(*project_.artEntries)) {
        e->extra = 1;
        if (e->content) e->content->extra = 1;
    }
    addEntries(*project_.artEntries);
    Step(3);
    addEntries(*project_.otherEntries);

    Step(5);
    if (writing_)
        if (auto status = StartScript(staging / kCompileScript); !status) return status;
    if (auto status = AddLandTiles(); !status) return status;

    auto addGear = [&](auto &gear, const char *kind) {
        const Owner owner = Owner::Named(kind, gear.name);
        AddArtAndRecord(gear.itemId, gear.art.get(), gear.tileData.get(), owner);
        CheckGear(gear, owner);
        // The female gump is 10000 further on, where that is still a number.
        const std::int64_t female = std::int64_t{gear.gumpId} + 10000;
        for (auto [gump, number] :
             {std::pair{gear.maleGump.get(), std::int64_t{gear.gumpId}}, std::pair{gear.femaleGump.get(), female}}) {
            if (!HasData(gump) || number > std::numeric_limits<std::int32_t>::max()) continue;
            Output(ItemRecord(VerdataFile::GumpArt, static_cast<std::int32_t>(number), gump, gump->extra), owner);
        }
    };
    Step(6);
    for (auto *gear : Elements<CCompleteGear>(*project_.gears)) addGear(*gear, "gear");
    Step(7);
    for (auto *gear : Elements<CCompleteGearAnim>(*project_.gearAnims)) {
        addGear(*gear, "animated gear");
        AddGearAnims(*gear, Owner::Named("animated gear", gear->name), summary);
    }

    Step(8);
    AddCritters(Elements<CCompleteCritter>(*project_.critterHighs));
    Step(8);
    AddCritters(Elements<CCompleteCritter>(*project_.critterLows));
    Step(8);
    for (auto *multi : Elements<CCompleteMulti>(*project_.multis)) {
        // Without components a multi has nothing to replace the client's
        // with; an empty entry would blank the client's multi of that number.
        const CBlock *blocks = multi->blocks.get();
        const Owner owner = Owner::Named("multi", multi->name);
        if (!HasData(blocks)) {
            ++summary.multisSkipped;
            Later(Format("%s has no components and is left out: the client's multi %d (0x%X) stays",
                         owner.Text().c_str(), multi->multiId, static_cast<unsigned>(multi->multiId)),
                  owner);
            continue;
        }
        if (auto status = OutputMulti(ItemRecord(VerdataFile::Multi, multi->multiId, blocks, blocks->extra), owner);
            !status)
            return status;
    }
    summary.multisWidened = static_cast<int>(widened_.size());
    // Every entry of the patch file is known now, and with them its size: a
    // project the file cannot hold is refused before anything is written.
    if (auto status = CheckPatchFileSize(output_); !status) return status;
    // Land-tile groups hold records of another layout; merging item records
    // into them would damage the table.
    for (auto *group : Elements<CVerdata>(*verdata_.sectionList)) {
        if (group->storedBlockNumber >= 0 && group->storedBlockNumber < VerdataLayout::kTileItemGroupBase) {
            ++summary.landGroupsLeftOut;
            continue;
        }
        groups_.push_back(group);
    }

    Step(9);
    for (auto *e : Elements<CVerdata>(*project_.tileDataEntries))
        Record({e->blockId, -1, e->content.get()}, Owner::Named("patch entry", e->name));
    Step(10);
    working_.CopyFrom(tileData_);
    CountHighFlagsDropped(summary);
    Step(11);
    if (auto status = MergeRecords(summary); !status) return status;
    // The records' bytes are in the groups now.
    Release(keptBytes_);
    Step(12);
    ApplyGroups(summary);
    CheckAgainstClient(summary);
    if (options_.strict && !summary.warnings.empty()) {
        const auto count = static_cast<int>(summary.warnings.size());
        std::string message = Format("The compile stopped before writing: %d %s beyond the client's tables.", count,
                                     count == 1 ? "entry lies" : "entries lie");
        for (const std::string &warning : summary.warnings) message += "\n" + warning;
        return Fail(message);
    }
    summary.PassWarningsTo(&options_.onWarning);
    // Not a reason for --strict to stop: the client's tables hold these.
    for (LaterWarning &warning : later_) summary.Warn(std::move(warning.text), {warning.owner.Item()});
    later_.clear();
    WarnSharedEntries(summary);
    Release(records_);
    Release(recordOwners_);
    summary.artLeftOut = artLeftOut_;
    if (options_.clientFiles)
        if (auto status = PlanClientCopies(outputFolder, summary); !status) return status;
    // Only warnings name the owners, and they are all made but the radar
    // colours', which name theirs in owners_.
    Release(origins_);
    if (!writing_) {
        summary.entriesWritten = static_cast<int>(output_.size());
        SetRadarColours(summary);
        return {};
    }
    // The new files replace the old ones only at the end, but the old ones'
    // memory is let go of now, for the new ones to be written into.
    for (const std::string &name : OutputNames()) ReleaseCachedPages(FindFileNoCase(outputFolder, name));

    Step(13);
    if (auto status = working_.WriteFile(staging / kCompileTileData); !status) return status;
    Step(14);
    if (auto status = WritePatchRecords(staging / kCompileVerdata, output_, recordEntries_); !status) return status;
    summary.entriesWritten = static_cast<int>(output_.size());
    Step(15);

    Step(16);
    owned_.clear();
    Step(17);
    Step(18);
    if (auto status = FinishScript(); !status) return status;
    Step(19);
    SetRadarColours(summary);
    Step(20);
    if (auto status = radarCol_.WriteFile(staging / kCompileRadarCol); !status) return status;
    if (auto status = WriteClientCopies(staging, summary); !status) return status;
    Step(21);
    output_.clear();
    widened_.clear();
    groups_.clear();
    records_.clear();
    return {};
}

} // namespace

namespace {

// The name an output takes in folder. A file already there under another
// spelling keeps its spelling: clients on case-sensitive systems read one
// spelling only, and a second file beside it would never be read. Of
// several spellings the exact lower-case one is taken, the one clients
// prefer (the others are named in others); several without it are refused,
// since which of them a client reads is not known.
Result<std::string> OutputSpelling(const std::filesystem::path &folder, const std::string &name,
                                   std::vector<std::string> &others)
{
    const std::string lower = ToLowerAscii(name);
    std::vector<std::string> found;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string present = it->path().filename().string();
        if (ToLowerAscii(present) == lower) found.push_back(std::move(present));
    }
    std::sort(found.begin(), found.end());
    if (found.empty()) return name;
    if (found.size() == 1) return found.front();
    if (std::find(found.begin(), found.end(), lower) == found.end()) {
        std::string list;
        for (const std::string &present : found) list += (list.empty() ? "" : " and ") + present;
        return Fail(Format("%s holds %s: a client reads only one of them, and which one is not known. Remove the "
                           "ones that are not wanted and compile again.",
                           folder.string().c_str(), list.c_str()));
    }
    for (const std::string &present : found)
        if (present != lower) others.push_back(present);
    return lower;
}

// Where each output goes, every target checked (links followed) before
// anything is replaced.
struct OutputPlan {
    std::vector<StagedOutput> outputs;
    std::vector<std::string> warnings;
};

Result<OutputPlan> PlanOutputs(const std::filesystem::path &folder, const std::vector<std::string> &names)
{
    OutputPlan plan;
    std::vector<std::string> targets;
    for (const std::string &name : names) {
        std::vector<std::string> others;
        auto spelled = OutputSpelling(folder, name, others);
        if (!spelled) return Fail(spelled.error());
        for (const std::string &other : others)
            plan.warnings.push_back(Format("%s also holds %s, which clients do not read beside %s; it was left as "
                                           "it is",
                                           folder.string().c_str(), other.c_str(), spelled->c_str()));
        plan.outputs.push_back({name, *spelled});
        targets.push_back(*spelled);
    }
    if (auto status = CheckOutputTargets(folder, targets); !status) return Fail(status.error());
    return plan;
}

} // namespace

Result<ClientVersion> ParseClientVersion(std::string_view text)
{
    auto refuse = [&] {
        return Fail(Format("\"%.*s\" is not a client version: four numbers separated by dots are needed, such as "
                           "7.0.9.0",
                           static_cast<int>(std::min<std::size_t>(text.size(), 64)), text.data()));
    };
    std::uint32_t parts[4] = {};
    std::size_t at = 0;
    for (int k = 0; k < 4; ++k) {
        if (k > 0) {
            if (at >= text.size() || text[at] != '.') return refuse();
            ++at;
        }
        const std::size_t start = at;
        std::uint32_t value = 0;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9' && at - start < 5)
            value = value * 10 + static_cast<std::uint32_t>(text[at++] - '0');
        if (at == start || (at < text.size() && text[at] >= '0' && text[at] <= '9')) return refuse();
        parts[k] = value;
    }
    if (at != text.size()) return refuse();
    return ClientVersion{parts[0], parts[1], parts[2], parts[3]};
}

Result<CompileSummary> Compile(CLibraryDoc &project, COriginalVerdata &verdata, COriginalTileData &tileData,
                               COriginalRadarCol &radarCol, const std::filesystem::path &outputFolder,
                               const CompileProgress &progress, const CompileOptions &options)
{
    std::error_code ec;
    std::filesystem::create_directories(outputFolder, ec);
    if (!std::filesystem::is_directory(outputFolder, ec)) return Fail(outputFolder.string() + " is not a folder.");
    // A set of outputs a stopped run left half in place is finished first.
    auto pending = CompletePendingOutputs(outputFolder);
    if (!pending) return Fail(pending.error());
    // A target that cannot take its file (a folder, a link loop, two
    // spellings) would stop the final renames; refuse it before anything is
    // written.
    if (auto planned = PlanOutputs(outputFolder, {kCompileTileData, kCompileVerdata, kCompileScript, kCompileRadarCol});
        !planned)
        return Fail(planned.error());

    // The files are made in a hidden folder beside the outputs, so that the
    // final renames stay on one file system. Folders and files that killed
    // runs left there go first.
    CleanStaleTemporaries(outputFolder);
    TemporaryFolder staging;
    if (auto made = staging.Create(outputFolder); !made) return Fail(made.error());
    const std::string stagingText = staging.Path().string();
    // The staged files are flushed together, just before they are put in
    // place: each one's write-back runs while the next ones are made.
    // Without the batch (the folder just made cannot be opened) each is
    // flushed on its own.
    FlushBatch flushes;
    (void)flushes.Start(staging.Path());

    CompileSummary summary;
    if (options.onNote)
        for (const std::string &note : *pending) options.onNote(note);
    else
        summary.notes = std::move(*pending);
    CompileRun run(project, verdata, tileData, radarCol, progress, options, true);
    Status status = run.Run(staging.Path(), outputFolder, summary);
    if (status) {
        // All outputs replace the old ones together (see output_journal.h).
        auto plan = PlanOutputs(outputFolder, run.OutputNames());
        status = plan ? InstallOutputs(outputFolder, staging, plan->outputs, &flushes) : Status(Fail(plan.error()));
        if (status) {
            for (const StagedOutput &output : plan->outputs) {
                const auto target = outputFolder / output.target;
                summary.files.push_back(target);
                if (output.target != output.staged) summary.keptNames.push_back({output.staged, target});
            }
            for (std::string &warning : plan->warnings) summary.Warn(std::move(warning));
        }
    }
    run.AbortScript();
    staging.Remove();
    if (!status) {
        // Staged files carry the temporary folder's name; name the output.
        std::string message = status.error();
        if (auto at = message.find(stagingText); at != std::string::npos)
            message.replace(at, stagingText.size(), outputFolder.string());
        return Fail(message);
    }
    if (progress) progress(22);
    summary.PassWarningsTo(nullptr);
    return summary;
}

Result<CompileSummary> CheckCompile(CLibraryDoc &project, COriginalVerdata &verdata, COriginalTileData &tileData,
                                    COriginalRadarCol &radarCol, const CompileProgress &progress,
                                    const CompileOptions &options)
{
    CompileSummary summary;
    CompileRun run(project, verdata, tileData, radarCol, progress, options, false);
    if (auto status = run.Run({}, {}, summary); !status) return Fail(status.error());
    summary.PassWarningsTo(nullptr);
    return summary;
}

void CompileSummary::Warn(std::string text, std::vector<WarnedItem> items)
{
    ++warningCount;
    if (sink_) {
        (*sink_)(text, items);
        return;
    }
    warnings.push_back(std::move(text));
    warningItems.push_back(std::move(items));
}

void CompileSummary::PassWarningsTo(const CompileWarningSink *sink)
{
    sink_ = sink && *sink ? sink : nullptr;
    if (!sink_) return;
    for (std::size_t i = 0; i < warnings.size(); ++i)
        (*sink_)(warnings[i], i < warningItems.size() ? warningItems[i] : std::vector<WarnedItem>{});
    Release(warnings);
    Release(warningItems);
}

const char *CompileStepText(int step)
{
    // Each text says what the run does from its step until the next.
    static constexpr const char *kTexts[kLastCompileStep + 1] = {
        "taking the loaded Verdata.mul's entries",
        "adding gump and multi entries",
        "adding art entries",
        "adding the other patch entries",
        "adding the other patch entries",
        "adding land tiles",
        "adding gear",
        "adding animated gear",
        "adding creatures and multis",
        "adding tiledata entries",
        "copying Tiledata.mul",
        "merging tiledata records",
        "checking entries against the client's tables",
        "writing Tiledata.mul",
        "writing Verdata.mul",
        "writing Verdata.mul",
        "writing Verdata.scp",
        "writing Verdata.scp",
        "writing Verdata.scp",
        "setting radar colours",
        "writing RadarCol.Mul and the client copies",
        "putting the files in place",
        "done",
    };
    return step >= 0 && step <= kLastCompileStep ? kTexts[step] : "";
}

namespace {

std::string Counted(int count, const char *one, const char *many)
{
    // Only a count of 1 takes the singular, so 0 gives "0 patch entries".
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

} // namespace

std::vector<std::string> DescribeCompile(const CompileSummary &summary)
{
    std::vector<std::string> phrases = {
        Counted(summary.entriesWritten, "patch entry", "patch entries"),
        Counted(summary.recordsMerged, "tiledata record", "tiledata records") + " merged into " +
            Counted(summary.groupsWritten, "group", "groups"),
        Counted(summary.radarColoursSet, "radar colour", "radar colours") + " set",
    };
    struct IfAny {
        int count;
        const char *one, *many, *rest;
    };
    const IfAny ifAny[] = {
        {summary.recordsSkipped, "tiledata record", "tiledata records",
         " left out: no group of the tiledata covers the item"},
        {summary.recordsEmpty, "record without data", "records without data", ": the client's record stays"},
        {summary.groupsSkipped, "tiledata group", "tiledata groups",
         " of the patch file left out: beyond the tiledata table"},
        {summary.multisSkipped, "multi without components", "multis without components", " left out"},
        {summary.artLeftOut, "item without art", "items without art", ": the client's art of its number stays"},
        {summary.radarColoursSkipped, "radar colour", "radar colours",
         " left out: the item is beyond the radar colour table"},
        {summary.landGroupsLeftOut, "land tile group", "land tile groups", " of the loaded Verdata.mul left out"},
        {summary.clientEntries, "entry", "entries", " added to the client's own files"},
        {summary.highFlagsDropped, "tiledata record", "tiledata records",
         " lost the flags of newer clients (bits 32 to 63): the client's Tiledata.mul has the classic layout"},
        {summary.multisWidened, "multi", "multis", " written with 16-byte component rows (clients from 7.0.9.0 on)"},
    };
    for (const IfAny &line : ifAny)
        if (line.count > 0) phrases.push_back(Counted(line.count, line.one, line.many) + line.rest);
    if (summary.wideTileData) phrases.push_back("Tiledata.mul in the newer clients' layout (64-bit flags)");
    for (const KeptOutputName &kept : summary.keptNames)
        phrases.push_back(kept.name + " replaced " + kept.file.filename().string() +
                          " under its name (the folder held it in another letter case)");
    return phrases;
}

} // namespace quarnel
