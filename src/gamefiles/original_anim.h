#pragma once
// COriginalAnim: the client's animations (Anim.mul read through Anim.idx),
// whole or one body group, or the animation entries of a patch file or a
// .uop file; entries are read into CBlockAnim on first use. Also the
// numbering that turns body, action and direction into entry numbers.

#include "base/number_range.h"
#include "blocks/array_block_anim.h"
#include "blocks/block_anim.h"
#include "gamefiles/anim_frame_container.h"
#include "gamefiles/index_file.h"
#include "gamefiles/original_art.h"
#include "gamefiles/uop_file.h"
#include "gamefiles/verdata_file.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

namespace quarnel {

// ---------------------------------------------------------------------------
// Entry numbering. Each body owns a run of consecutive entries; inside it,
// entry = first entry of the body + action * 5 + direction.

enum class AnimBodyGroup { HighCreature, LowCreature, People };

namespace AnimNumbering {
inline constexpr int kDirections = 5;
inline constexpr int kFirstLowBody = 200;
inline constexpr int kFirstPeopleBody = 400;
inline constexpr std::int32_t kFirstLowEntry = 22000;
inline constexpr std::int32_t kFirstPeopleEntry = 35000;
// A paperdoll gump g shows the gear of body g - 50000.
inline constexpr std::int64_t kGearGumpBase = 50000;
} // namespace AnimNumbering

// The bodies of a group whose entries lie in that group's part of Anim.idx:
// high creatures 0 to 199, low creatures 200 to 399, people from 400 (16-bit
// bodies).
NumberRange AnimBodyNumbers(AnimBodyGroup group);

// The group of a body number (negative bodies have none).
std::optional<AnimBodyGroup> AnimGroupOfBody(std::int64_t body);
// 110, 65 or 175.
int AnimEntriesPerBody(AnimBodyGroup group);
// 22, 13 or 35.
int AnimActionsPerBody(AnimBodyGroup group);
// The first entry of a body; none for a negative body or one whose entries
// lie beyond the 32-bit entry numbers.
std::optional<std::int32_t> AnimFirstEntry(std::int64_t body);
// The entry of one action of a body seen from one direction (0..4: S, SO, O,
// NO, N); none when the action or direction is out of the group's range.
std::optional<std::int32_t> AnimEntryNumber(std::int64_t body, int action, int direction);

struct AnimEntryPlace {
    std::int64_t body = 0;
    int action = 0;
    int direction = 0;
    friend bool operator==(const AnimEntryPlace &, const AnimEntryPlace &) = default;
};
// Body, action and direction of an entry number; none for a negative number.
std::optional<AnimEntryPlace> AnimPlaceOfEntry(std::int64_t entry);
// The first entry of the gear shown by paperdoll gump g: g * 175 - 8785000
// (negative for gumps below the people bodies).
constexpr std::int64_t AnimGearFirstEntry(std::int64_t gump)
{
    return AnimNumbering::kFirstPeopleEntry +
           (gump - AnimNumbering::kGearGumpBase - AnimNumbering::kFirstPeopleBody) * 175;
}

// The name of an action of a body's group ("Walk", "Attack with Bow and
// Arrow"), as the creature and gear lists label their slots; null for an
// action the group does not have (empty).
std::string AnimActionName(AnimBodyGroup group, int action);
// The name of a direction 0 to 4: "South" to "North"; null outside them.
const char *AnimDirectionName(int direction);
// The tag of an entry's slot in a sprite sheet, ACTION_DIRECTION
// ("Walk_South"); none for an entry without a place.
std::optional<std::string> AnimSlotTag(std::int64_t entry);
// How a window names an animation entry: "555 - body 5, Walk, South"; the
// number alone for one without a place.
std::string AnimEntryLabel(std::int64_t entry);

// Where the frames of an entry go under the "Anim" folder of an export,
// relative to it: "<body>/A_<entry %05u>". People and gear entries (35000 and
// up, as unsigned numbers) take the body folder "%05u" of (entry - 35000) /
// 175, so body 400 is 00000; creature entries take "C%05d" of their body
// number, so that they neither collide with those nor land in huge numbers.
std::filesystem::path AnimExportEntryFolder(std::int32_t entry);

// ---------------------------------------------------------------------------

// Which records of Anim.idx an original keeps.
enum class AnimRange { All = 0, High = 1, Low = 2, Gear = 3 };

struct AnimRangeBounds {
    std::int32_t first = 0;
    std::int32_t last = 0;
};
AnimRangeBounds BoundsOf(AnimRange range);

// Delay between the frames of an exported animated GIF (1/100 s).
inline constexpr int kAnimGifFrameDelay = 10;

// Writes the frames of a locked block as 128 x 128 canvases: each to
// entryFolder/"%03d.png", or with options.animGif all of them to one animated
// "entryFolder.gif" (each through a temporary file). Creates the folder the
// files go in; returns how many files were written. The error names the file.
Result<int> SaveAnimEntryPictures(const CBlockAnim &block, const std::filesystem::path &entryFolder,
                                  const ExtractOptions &options);

class COriginalAnim : public COriginalIndexed {
    QUARNEL_DECLARE_CLASS(COriginalAnim)
public:
    static constexpr int kExtractCanvas = 128;

    COriginalAnim() = default;

    // Reads the records of the range; those with position -1 or outside the
    // range are dropped (their numbers still count). Anim.mul is not read.
    Status LoadIndex(const std::filesystem::path &indexPath, const std::filesystem::path &dataFile,
                     AnimRange range = AnimRange::All);
    Status LoadIndexFromBytes(std::span<const std::uint8_t> index, const std::filesystem::path &dataFile,
                              AnimRange range = AnimRange::All);

    // The block of the entry at position pos, read on first use and kept;
    // null (with the reason in LastError()) when it cannot be read.
    CBlockAnim *GetBlock(int pos) { return static_cast<CBlockAnim *>(COriginalIndexed::GetBlock(pos)); }

    // Appends the animation entries (file number 6) of a patch file, each a
    // copy of the entry's block with the entry's block number as index. A
    // file that cannot be read or is damaged adds nothing.
    Status LoadFromPatchFile(const std::filesystem::path &path);
    Status LoadFromPatchBytes(std::span<const std::uint8_t> bytes);

    // Appends the animation records of a .uop file, each a block holding the
    // record's bytes with the record's entry number as index. A file that
    // cannot be read or is damaged adds nothing.
    Status LoadFromUop(const std::filesystem::path &path);
    Status LoadFromUopBytes(std::span<const std::uint8_t> bytes);

    // Replaces the entries with those of frame containers (AnimationFrame1.uop
    // ..., with the remapping of AnimationSequence.uop when given): every
    // action of a body that the classic numbering has (high, low or people
    // body) and a container holds becomes five entries, one per direction,
    // numbered as in Anim.idx and kept to range. The entries are read and
    // converted when first asked for; a damaged container loads nothing.
    Status LoadFrameContainers(const AnimFrameFiles &files, AnimRange range = AnimRange::All);
    Status LoadFrameContainerBytes(std::span<const Bytes> frames, const Bytes *sequence,
                                   AnimRange range = AnimRange::All);
    // Whether the entries come from frame containers.
    bool FromFrameContainers() const { return frameContainers_ != nullptr; }

    // Writes the frames of every entry, or of those of options.bodies, as
    // 128 x 128 PNG canvases: Anim/<AnimExportEntryFolder>/<frame %03d>.png
    // under chosenFolder. Cached blocks are decoded from a copy and left as
    // they are. written counts the files written; skipped counts the
    // entries chosen that could not be read. A file or folder that cannot be
    // written ends the run with its error. progress counts the entries
    // chosen. The files do not depend on the number of threads.
    Result<ExtractReport> Extract(const std::filesystem::path &chosenFolder, const ExtractProgress &progress = {},
                                  unsigned threads = DefaultExtractThreads(), const ExtractOptions &options = {}) const;

    void InsertTreeItem(TreeControl &tree, TreeItem parent) override;
    void UpdateTreeItem(TreeControl &, TreeItem) override {}
    std::string FileLabel() const override;
    // "555 - body 5, Walk, South".
    std::string EntryLabel(int pos) const override { return AnimEntryLabel(EntryNumber(pos)); }
    const char *GetViewClass() const override { return "CFormViewOriginalAnim"; }
    const char *GetDialogClass() const override { return nullptr; }

    AnimRange Range() const { return range_; }

protected:
    std::unique_ptr<CBlock> CreateBlock(const IndexRecord &record) const override;
    bool KeepsRecord(std::int32_t number) const override;
    // FillEntryList lists positions 0, step, 2 step... whose index lies in
    // first..last, compared as unsigned 32-bit numbers. A step below 1 counts
    // as 1.
    bool ListsNumber(std::int32_t number, std::int32_t first, std::int32_t last) const override;
    std::optional<Result<std::unique_ptr<CBlock>>> ReadElsewhere(int pos) const override;

private:
    // Writes the frames of entry pos.
    ExtractCounts ExtractEntry(int pos, const std::filesystem::path &base, const ExtractOptions &options) const;
    // The sheet of one body's entries (options.animSheet).
    ExtractCounts ExtractSheet(const std::vector<int> &positions, const std::filesystem::path &base,
                               const ExtractOptions &options) const;
    // A decoded copy of the entry at pos, read from the file or copied from
    // the kept block; null when it cannot be read or decoded.
    std::unique_ptr<CBlockAnim> LockedCopy(int pos) const;
    void Append(std::int32_t index, std::unique_ptr<CBlockAnim> block);
    // Add what a reader returned, or pass its failure on.
    Status AddPatchEntries(const Result<VerdataEntries> &read);
    Status AddUopRecords(Result<std::vector<UopRecord>> records);

    Status AddFrameEntries(std::shared_ptr<const AnimFrameContainers> containers, AnimRange range);

    AnimRange range_ = AnimRange::All;
    // The entries read from frame containers, by position (entries appended
    // later, from patch files, have none).
    struct FrameRef {
        const AnimFrameContainers::Located *located = nullptr;
        int direction = 0;
    };
    std::shared_ptr<const AnimFrameContainers> frameContainers_;
    std::vector<FrameRef> frameRefs_;
};

} // namespace quarnel
