#pragma once
// The batch imports that turn many picture files into project objects at
// once: the gear picture import, the land tile batch, and the art and gump
// batches that create patch entries. The dialogs hold a list of candidate
// files with tick marks (BatchFileList); only ticked files are imported, and
// imported files leave the list. Each picture is read as the format its
// extension names (bmp, gif, jpg, png), a file of any other extension as BMP.

#include "base/number_range.h"
#include "base/result.h"
#include "blocks/block_tiledata.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quarnel {

class CArrayCompleteGear;
class CArrayCompleteLandTile;
class CArrayVerdata;

// ---------------------------------------------------------------- file list

struct BatchFile {
    std::filesystem::path path;
    bool ticked = false;
};

class BatchFileList {
public:
    // Appends the files of folder (not its sub-folders) whose names match
    // pattern ("*.bmp" or "*.*", letters compared without case), unticked,
    // in descending case-insensitive order of their full paths. Files already
    // in the list stay.
    Status AddFolder(const std::filesystem::path &folder, std::string_view pattern);
    void Add(std::filesystem::path path, bool ticked = false) { files.push_back({std::move(path), ticked}); }
    void TickAll(bool ticked);
    int TickedCount() const;
    // Removes every ticked file, from the last position to the first.
    void RemoveTicked();

    std::vector<BatchFile> files;
};

// The files of folder matching pattern, in the order AddFolder appends them.
Result<std::vector<std::filesystem::path>> ListBatchFolder(const std::filesystem::path &folder,
                                                           std::string_view pattern);

// A file whose object was created with an empty picture, and why: it did not
// decode, or it decoded but cannot be encoded as the block's format.
struct BatchProblem {
    std::filesystem::path file;
    std::string reason; // names the file
};

// ---------------------------------------------------------------- gear pictures

// Creates one gear item per file, in the given order: the number is the
// decimal value of the five characters before the file name's extension
// ("robe01234.bmp" gives 1234), the name is empty, the script
// "[ITEMDEF %05X]" of the number, and the art the file decoded as the format
// its extension names, BMP for any other (empty
// art when it does not decode or encode; problems, when given, receives why).
// Returns the number of items created.
int ImportGearPictures(CArrayCompleteGear &target, const std::vector<std::filesystem::path> &paths,
                       std::vector<BatchProblem> *problems = nullptr);
// Whether every file's number is an item number; the message names the
// first file whose number is not.
Status CheckGearPictureNumbers(const std::vector<std::filesystem::path> &paths);
// The same, and every name has five digits before its extension: a name
// without them would give item 0, which a command line refuses.
Status CheckGearPictureNames(const std::vector<std::filesystem::path> &paths);

// ---------------------------------------------------------------- land tiles

// The land tile batch dialog without its window: the common tiledata record
// every new tile copies, the common script, radar colour and start number.
class LandTileBatch {
public:
    LandTileBatch();

    // Changes to the common record, each encoded at once so that tiles
    // created afterwards copy it. The name is cut to 20 characters.
    void SetCommonName(std::string_view name);
    void SetCommonFlags(std::uint32_t flags);
    // One of the tiledata editor's presets: "Wall", "Floor", "Tree or Pilar",
    // "StainGlass". Sets exactly its flags; false for an unknown name.
    bool ApplyCommonPreset(std::string_view presetName);

    // "Create and remove": one land tile per ticked file, numbered from the
    // start number on, appended to target; the ticked files leave the list and
    // startId becomes the number after the last tile. Returns the count;
    // creates nothing when CheckNumbers fails.
    int CreateAndRemove(BatchFileList &files, CArrayCompleteLandTile &target);
    // Whether every ticked file would get a land tile number.
    Status CheckNumbers(const BatchFileList &files) const;

    // The common record; it lives as long as the batch.
    std::unique_ptr<CBlockTileData> commonTileData;
    std::string commonScript;
    // "Start ID" as typed (read as decimal, leading digits).
    std::string startId = "0";
    bool createDupeList = false;
    std::uint32_t radarColor = 0; // 0x00BBGGRR
    // The files of the last creation whose tiles got an empty picture.
    std::vector<BatchProblem> problems;
};

// ---------------------------------------------------------------- art and gumps

// The art and gump batch dialogs without their windows: each creates patch
// entries of one file number (art 4, gump 12) in the target list.
class PictureBatch {
public:
    enum class Kind { Art, Gump };
    explicit PictureBatch(Kind kind) : kind_(kind) {}

    // "Create && Remove": entries numbered from the start number on, one per
    // ticked file in list order; startAt becomes the number after the last.
    // Creates nothing when CheckStart fails.
    int CreateAndRemove(BatchFileList &files, CArrayVerdata &target);
    // "Decimal (123.bmp)" and "Hexa (1ab.bmp)": each ticked file's number is
    // read from its name without the folder and its last four characters;
    // startAt is left as it is.
    int CreateFromDecimalNames(BatchFileList &files, CArrayVerdata &target);
    int CreateFromHexNames(BatchFileList &files, CArrayVerdata &target);

    // The numbers the entries take: item numbers (art) or gump numbers.
    const NumberRange &Numbers() const;
    // Whether every ticked file gets a number of that range, numbered from
    // startAt or from its name (the message names the file); the creating
    // functions create nothing otherwise.
    Status CheckStart(const BatchFileList &files) const;
    Status CheckNames(const BatchFileList &files, bool hex) const;
    // The same, and every name starts with a (hexadecimal) digit: a name
    // without one would give number 0, which a command line refuses.
    Status CheckNamesGiveNumbers(const BatchFileList &files, bool hex) const;

    Kind GetKind() const { return kind_; }
    std::int32_t FileId() const;

    // "Start At:" as typed in its decimal field.
    std::string startAt = "0";
    // The files of the last creation whose entries got an empty picture.
    std::vector<BatchProblem> problems;

private:
    int CreateFromNames(BatchFileList &files, CArrayVerdata &target, bool hex);
    void CreateEntry(const std::filesystem::path &file, std::int32_t blockId, CArrayVerdata &target);

    Kind kind_;
};

// The number a file name gives: the name without folder and last four
// characters, read as decimal (leading digits) or, lowercased, as
// hexadecimal (leading hex digits); 0 without leading digits.
std::int32_t NumberFromFileName(const std::filesystem::path &path, bool hex);

} // namespace quarnel
