#pragma once
// What the animation importer does to its lists: the source list of entries
// of a loaded animation original, and the target animation list of a creature
// or animated gear item that the author fills from it. Every imported block is
// a byte copy of the source entry; the window only shows the lists and passes
// the selections in.

#include "base/result.h"
#include "blocks/array_block_anim.h"
#include "gamefiles/extraction.h"
#include "gamefiles/original_anim.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace quarnel {

// First and last entry number of one body, as the three body edits set Begin
// and End.
struct AnimEntryRange {
    std::int32_t begin = 0;
    std::int32_t end = 0;
    friend bool operator==(const AnimEntryRange &, const AnimEntryRange &) = default;
};

// "Gear from Gump": the hexadecimal gump number g shows body g - 50000, whose
// entries are g * 175 - 8785000 to g * 175 - 8784826. Numbers past the 32-bit
// entry range are held at its ends.
AnimEntryRange AnimRangeOfGearGump(std::string_view hexText);
// "High from ID": b * 110 to b * 110 + 109.
AnimEntryRange AnimRangeOfHighBody(std::string_view decimalText);
// "Low from ID": b * 65 + 9000 to b * 65 + 9064.
AnimEntryRange AnimRangeOfLowBody(std::string_view decimalText);

// The entries of a body (Anim numbering: high, low or people); none for a
// negative body or one past the 32-bit entry numbers.
std::optional<AnimEntryRange> AnimRangeOfBody(std::int64_t body);
// The smallest part of Anim.idx that holds the entries (All when they span
// two groups).
AnimRange AnimIndexRangeHolding(const AnimEntryRange &entries);

// One row of the source list: the entry number it shows and the entry's
// position in the source.
struct AnimSourceRow {
    std::int32_t entry = 0;
    int position = 0;
    friend bool operator==(const AnimSourceRow &, const AnimSourceRow &) = default;
};

class AnimImporter {
public:
    // Thumbnails are shown only for source lists shorter than this.
    static constexpr std::size_t kMaxThumbnailRows = 10000;

    // target must outlive the importer.
    explicit AnimImporter(CArrayBlockAnim &target);
    AnimImporter(const AnimImporter &) = delete;
    AnimImporter &operator=(const AnimImporter &) = delete;

    CArrayBlockAnim &Target() const { return target_; }
    COriginalAnim *Source() const { return source_.get(); }

    // Replaces the source (the old one and its blocks are destroyed) and
    // empties the source list, whose positions belonged to the old source.
    void SetSource(std::unique_ptr<COriginalAnim> source);
    // The source buttons: the new source replaces the old one only when it
    // could be read, so a failure leaves the importer as it was.
    Status OpenClientFiles(const std::filesystem::path &dataPath, const std::filesystem::path &indexPath,
                           AnimRange range);
    Status OpenPatchFile(const std::filesystem::path &path);
    // A UOPatch file.
    Status OpenUopFile(const std::filesystem::path &path);
    // Animation frame containers (AnimationFrame1.uop ...), keeping the
    // entries of range.
    Status OpenFrameContainers(const AnimFrameFiles &files, AnimRange range = AnimRange::All);
    // Any of these by what path is: a client folder (Anim.mul and Anim.idx,
    // names matched without regard to case, loading the records of
    // indexRange; without them its frame containers), a package container
    // (told by its magic: a frame container, with AnimationSequence.uop
    // beside it when there), a UOPatch .uop file, or else a patch file.
    Status OpenSource(const std::filesystem::path &path, AnimRange indexRange = AnimRange::All);

    // "Rebuild List" with the texts of Begin, End and Steps (decimal; a step
    // below 1 counts as 1). Does nothing while no source is loaded.
    void RebuildList(std::string_view beginText, std::string_view endText, std::string_view stepsText);
    void RebuildList(std::int32_t begin, std::int32_t end, int steps);
    // "Clear the list": empties the source list only.
    void ClearList() { rows_.clear(); }
    const std::vector<AnimSourceRow> &Rows() const { return rows_; }
    // Rows "%5d" of the entry number, item data the source position.
    void FillSourceList(ReportList &list) const;
    bool ShowsThumbnails() const { return rows_.size() < kMaxThumbnailRows; }
    // One cell per row, in row order (a block that cannot be read leaves an
    // empty cell, so cells and rows keep the same indices); nothing for lists
    // of kMaxThumbnailRows rows or more.
    void AddThumbnails(ThumbnailList &list);
    // The source block a row shows (for the preview); null when none.
    CBlockAnim *RowBlock(int row);

    // ">> Selected": a copy of the entry of every selected row, in list
    // order. A failure names the first entry that could not be read; the
    // others are still copied.
    Status AddSelected(std::span<const int> selectedRows);
    // ">>": copies of the entries at the source positions p .. p + N - 1 that
    // exist, p being the position of the first selected row (-1: none).
    Status AddRun(int firstSelectedRow, std::string_view countText);
    // ">> As TYPE": exactly layoutType slots in the target's action layout,
    // taking the source rows whose entry numbers follow the first row's
    // without gaps and leaving an empty slot for every number the source
    // lacks. Adds nothing to a list without an action layout.
    Status AddAsType();
    // The same for the body whose slot 0 is entry base: slot j takes the
    // first row showing entry base + j wherever it stands in the list (a
    // patch file need not hold its entries in order, and a body may lack its
    // first entry), and stays empty when no row shows it.
    Status AddAsType(std::int32_t base);
    // "To bmp": the frames of the selected rows' entries, in list order, as
    // 128 x 128 PNG canvases under chosenFolder/"Anim", in the folders of
    // AnimExportEntryFolder; files of the same name are replaced. A folder or
    // file that cannot be written stops the export with an error naming it.
    // An entry that cannot be read is left out; the export goes on and then
    // fails naming the first such entry. progress counts rows.
    Result<ExtractReport> ExportSelected(std::span<const int> selectedRows, const std::filesystem::path &chosenFolder,
                                         const ExtractProgress &progress = {}, const ExtractOptions &options = {});

    // "Add a -No Anim-": an empty slot.
    void AddNoAnim();
    // "Selected <<": removes the elements at the selected rows of the target
    // list (rows and elements share indices); blocks are destroyed.
    void RemoveSelected(std::span<const int> targetRows);
    // "All <<".
    void RemoveAll() { target_.DeleteAll(); }

private:
    // A copy of the source block at pos, or null (with the reason noted in
    // firstError) when it cannot be read.
    std::unique_ptr<CBlockAnim> CopyOf(int pos, std::string &firstError);
    Status OpenWith(std::unique_ptr<COriginalAnim> candidate, Status loaded);

    CArrayBlockAnim &target_;
    Result<ExtractReport> ExportSheets(const std::vector<int> &rows, ExtractReport report,
                                       const ExtractOptions &options);
    std::unique_ptr<COriginalAnim> source_;
    std::vector<AnimSourceRow> rows_;
};

} // namespace quarnel
