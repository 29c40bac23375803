#pragma once
// What the edit pages of land tiles, gear, animated gear and creatures do to
// the item they edit (always the editor's working copy): fill and store their
// fields, keep decimal and hexadecimal number pairs in step, copy the name and
// the body number into the tiledata record, regenerate the creature's shrink
// script, and load or save pictures. The windows only move texts between
// these functions and their controls.

#include "base/result.h"
#include "imaging/picture.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quarnel {

class CBlockArt;
class CBlockGumpArt;
class CBlockTileData;
class CCompleteLandTile;
class CCompleteGear;
class CCompleteGearAnim;
class CCompleteCritter;

// The picture file dialogs of the item pages.
inline constexpr const char *kPictureFileFilter =
    "Bmp File (*.bmp)|*.bmp|Gif File (*.gif)|*.gif|Jpeg File (*.jpg)|*.jpg|Png File (*.png)|*.png|";
inline constexpr const char *kPictureFilePattern = "*.bmp";

// ---------------------------------------------------------------- number pairs

// "%X" of the text's decimal value (leading digits, 0 when none); negative
// values show their 32-bit two's complement.
std::string HexTextOfDecimal(std::string_view decimalText);
// "%d" of the lowercased text read as hexadecimal (leading hex digits, 0 when
// none); values from 80000000 up read as negative 32-bit numbers.
std::string DecimalTextOfHex(std::string_view hexText);

// Keeps a decimal field and its hexadecimal partner from echoing: while one
// writes the other, the partner's own change is ignored.
class NumberPairGuard {
public:
    using Writer = std::function<void(const std::string &)>;
    // The decimal field changed: unless the pair is being updated, writes
    // "%X" of its value into the partner. Returns whether it wrote.
    bool DecimalChanged(std::string_view text, const Writer &writeHex);
    // The hexadecimal field changed: likewise with "%d" into the partner.
    bool HexChanged(std::string_view text, const Writer &writeDecimal);
    bool Updating() const { return updating_; }

private:
    bool Write(const std::string &text, const Writer &write);
    bool updating_ = false;
};

// ---------------------------------------------------------------- live reactions

// Copies the first 20 characters of name into the tiledata record's name and
// encodes the record, so that the tiledata page shows it when reloaded.
void CopyNameToTileData(CBlockTileData *tileData, std::string_view name);
// Sets the record's animation to the body number of a gump number: the low
// 16 bits of gumpId - 50000 (the same as gumpId + 15536).
void SetTileDataAnimation(CBlockTileData *tileData, std::int32_t gumpId);

// The read-only fields of the gear page beside the male gump number.
struct GearGumpTexts {
    std::string femaleDecimal; // "%d" of gumpId + 10000
    std::string femaleHex;     // "%X" of gumpId + 10000
};
GearGumpTexts GearGumpTextsOf(std::int32_t gumpId);

// The read-only fields of the animated gear page, each "%05d" / "%05X".
struct GearAnimGumpTexts {
    std::string femaleDecimal, femaleHex;         // gumpId + 10000
    std::string animDecimal, animHex;             // gumpId - 50000
    std::string firstBlockDecimal, firstBlockHex; // AnimBase
    std::string lastBlockDecimal, lastBlockHex;   // AnimBase + 174
};
GearAnimGumpTexts GearAnimGumpTextsOf(std::int32_t gumpId);

// The male gump field (decimal) changed on a page: sets the tiledata
// animation of the edited item and returns the texts of the read-only fields.
// The editor's other pages are to be reloaded afterwards.
GearGumpTexts GearGumpChanged(CCompleteGear &gear, std::string_view gumpDecimalText);
GearAnimGumpTexts GearAnimGumpChanged(CCompleteGearAnim &gear, std::string_view gumpDecimalText);

// ---------------------------------------------------------------- page fields

// The editable fields of the land tile page. Numbers are the decimal texts
// the page shows; their hexadecimal partners follow from NumberPairGuard.
struct LandTilePageFields {
    std::string name;
    std::string itemId;
    std::string script;
    std::uint32_t radarColor = 0; // 0x00BBGGRR
    // The art picture to show (borrowed from the item's art block), if any.
    const Picture *artPicture = nullptr;
};
// Fills the fields from the item; locks the art block to show its picture.
LandTilePageFields LoadLandTilePage(CCompleteLandTile &tile);
void StoreLandTilePage(const LandTilePageFields &fields, CCompleteLandTile &tile);

// The editable fields of the gear and animated gear pages.
struct GearPageFields {
    std::string name;
    std::string itemId;
    std::string gumpId;
    std::string replacementId; // animated gear only
    std::string script;
    const Picture *artPicture = nullptr;
    const Picture *malePicture = nullptr;
    const Picture *femalePicture = nullptr;
};
// Fills the fields; locks the art and both gumps to show their pictures.
GearPageFields LoadGearPage(CCompleteGear &gear);
void StoreGearPage(const GearPageFields &fields, CCompleteGear &gear);
GearPageFields LoadGearAnimPage(CCompleteGearAnim &gear);
void StoreGearAnimPage(const GearPageFields &fields, CCompleteGearAnim &gear);

// ---------------------------------------------------------------- creature pages

// The fields of the high and low creature pages.
enum class CritterField {
    Name,
    ItemId,
    ItemIdHex,
    CritterId,
    CritterIdHex,
    FirstBlock, // read-only: the block range
    FirstBlockHex,
    LastBlock,
    LastBlockHex,
    ShrinkScript,
    NpcScript,
};
inline constexpr int kCritterFieldCount = 11;

// What a change did beyond the field typed in.
struct CritterPageChange {
    // Fields whose texts were rewritten: the page shows Text() of each.
    std::vector<CritterField> fields;
    // The item changed outside the page's fields (the tiledata name, the
    // picture): the editor reloads its other pages.
    bool reloadOtherPages = false;
};

// The logic of a creature page on the editor's working copy. The page holds
// the texts of its fields here; any edit of the name or of either number
// replaces the shrink script with a freshly generated one.
class CritterPage {
public:
    // critter must outlive the page.
    explicit CritterPage(CCompleteCritter &critter);
    CritterPage(const CritterPage &) = delete;
    CritterPage &operator=(const CritterPage &) = delete;

    // LoadFromObject: the name and numbers with their partners and block
    // range, then the stored shrink script (not the generated one) and the
    // NPC script; locks the art to show its picture. Loading changes nothing
    // in the item: the tiledata name is copied only when the author edits the
    // name, so a tiledata name set on its own page survives reopening.
    CritterPageChange Load();
    // StoreToObject: name, numbers (leading decimal digits, 0 when none) and
    // both scripts.
    void Store();

    const std::string &Text(CritterField field) const;
    // The author changed a field to text. The number pairs update each other
    // under one guard so that neither echoes; the name and the numbers
    // regenerate the shrink script, the body number the block range, and the
    // name is copied into the tiledata record. Text equal to what the field
    // holds changes nothing, so a control set from Text() may report its
    // change back harmlessly. Read-only fields ignore edits.
    CritterPageChange Edited(CritterField field, std::string_view text);

    // The figurine picture to show (borrowed from the art block), if any.
    const Picture *ArtPicture() const;
    // "Load": stores the page, lets the art load the file by its extension,
    // loads the page again. The change lists every field.
    Result<CritterPageChange> LoadArt(const std::filesystem::path &path);
    // "Save": the figurine picture as BMP.
    Status SaveArt(const std::filesystem::path &path) const;

private:
    void Set(CritterField field, std::string text, CritterPageChange &change);
    void React(CritterField field, CritterPageChange &change);
    void RegenerateScript(CritterPageChange &change);
    void ShowBlockRange(CritterPageChange &change);
    std::string &TextRef(CritterField field) { return texts_[static_cast<std::size_t>(field)]; }

    CCompleteCritter &critter_;
    NumberPairGuard guard_; // one for the page, as both pairs share it
    std::string texts_[kCritterFieldCount];
};

// ---------------------------------------------------------------- pictures

// The "Load" buttons: the block loads the file by its extension ("bmp", "gif",
// "jpg", "png"; anything else is refused with "Unsupported Format!" and the
// block keeps its data).
Status LoadArtPicture(CBlockArt *art, const std::filesystem::path &path);
Status LoadGumpPicture(CBlockGumpArt *gump, const std::filesystem::path &path);
// The "Save" button of the art: writes the art picture as BMP whatever the
// extension chosen.
Status SaveArtPicture(CBlockArt *art, const std::filesystem::path &path);

} // namespace quarnel
