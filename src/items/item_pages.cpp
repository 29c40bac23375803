/*
 * Moves values between items and the texts that edit them, and carries out what an edit changes
 * besides its own field. Land tiles and gear use functions over a field struct held by the caller.
 * A creature page keeps its texts itself: Edited takes the new text and React passes it on to the
 * partner number, the block range, the shrink script and the tiledata name. Tiledata changes are
 * encoded at once, whereas edited texts reach the item when a store function runs. Pictures are
 * handed out as pointers borrowed from the item's blocks.
 */
#include "items/item_pages.h"

#include "base/text.h"
#include "blocks/block_art.h"
#include "blocks/block_gump_art.h"
#include "blocks/block_tiledata.h"
#include "imaging/image_file.h"
#include "items/complete_critter.h"
#include "items/complete_gear.h"
#include "items/complete_landtile.h"
#include "items/sphere_critter_multi.h"

#include <algorithm>

namespace quarnel {

namespace {

// A gump number is a body number plus 50000, and the female gump lies 10000 above the male one:
// body 400 has the gumps 50400 and 60400.
constexpr std::int32_t kFemaleGumpOffset = 10000;
constexpr std::int32_t kBodyGumpOffset = 50000;
// Added to the first animation slot, so the range shown covers 175 slots with both ends counted.
constexpr std::int32_t kLastAnimSlot = 174;

// Sums as the page's 32-bit arithmetic gives them.
std::int32_t Add32(std::int32_t a, std::int32_t b)
{
    // Unsigned addition wraps where signed overflow would be undefined, so an extreme number typed
    // into a field still gives a defined sum: 2147483647 plus 10000 becomes -2147473649.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

std::string Dec(std::int32_t v) { return Format("%d", v); }
std::string Hex(std::int32_t v) { return Format("%X", static_cast<unsigned>(v)); }
// The width pads with zeros and does not cut: 400 becomes 00400, while 123456 stays whole.
std::string Dec5(std::int32_t v) { return Format("%05d", v); }
std::string Hex5(std::int32_t v) { return Format("%05X", static_cast<unsigned>(v)); }

// Decodes the block and returns its picture, or null when the block is missing or cannot be read.
// The block keeps ownership, so the pointer must not be used once the block drops or replaces its
// picture.
template <class Block> const Picture *PictureOf(Block *block)
{
    if (!block || !block->Lock()) return nullptr;
    return block->picture.get();
}

// Changes a tiledata record and encodes it at once. A record whose bytes
// cannot be read is left as it was.
template <class Change> void ChangeTileData(CBlockTileData *tileData, Change change)
{
    if (!tileData || !tileData->EnsureLocked()) return;
    change(*tileData);
    // When encoding fails the decoded record is let go, so the rejected change does not linger
    // beside raw data that lacks it.
    if (!tileData->Commit()) tileData->Unlock();
}

} // namespace

// ---------------------------------------------------------------- number pairs

std::string HexTextOfDecimal(std::string_view decimalText) { return Hex(ParseLeadingInt(decimalText)); }

// For example, 1F gives 31 and FFFFFFFF gives -1.
std::string DecimalTextOfHex(std::string_view hexText)
{
    return Dec(static_cast<std::int32_t>(ParseLeadingHex(ToLowerAscii(hexText))));
}

bool NumberPairGuard::Write(const std::string &text, const Writer &write)
{
    // The flag stays up for the whole callback, including the partner's reaction that the writer
    // sets off. That nested call finds it set and stops.
    updating_ = true;
    write(text);
    updating_ = false;
    return true;
}

bool NumberPairGuard::DecimalChanged(std::string_view text, const Writer &writeHex)
{
    if (updating_) return false;
    return Write(HexTextOfDecimal(text), writeHex);
}

bool NumberPairGuard::HexChanged(std::string_view text, const Writer &writeDecimal)
{
    if (updating_) return false;
    return Write(DecimalTextOfHex(text), writeDecimal);
}

// ---------------------------------------------------------------- live reactions

void CopyNameToTileData(CBlockTileData *tileData, std::string_view name)
{
    ChangeTileData(tileData,
                   [&](CBlockTileData &t) { t.SetName(std::string(name.substr(0, TileDataLayout::kNameSize))); });
}

void SetTileDataAnimation(CBlockTileData *tileData, std::int32_t gumpId)
{
    ChangeTileData(tileData, [&](CBlockTileData &t) {
        // The record holds the body number in 16 bits: gump 50400 stores 400, and gump 0 wraps to
        // 15536.
        t.animation = static_cast<std::uint16_t>(Add32(gumpId, -kBodyGumpOffset) & 0xFFFF);
    });
}

GearGumpTexts GearGumpTextsOf(std::int32_t gumpId)
{
    const std::int32_t female = Add32(gumpId, kFemaleGumpOffset);
    return {Dec(female), Hex(female)};
}

GearAnimGumpTexts GearAnimGumpTextsOf(std::int32_t gumpId)
{
    // For gump 50400 the female texts are 60400 and 0EBF0, the body texts 00400 and 00190.
    const std::int32_t female = Add32(gumpId, kFemaleGumpOffset);
    const std::int32_t body = Add32(gumpId, -kBodyGumpOffset);
    const std::int32_t first = CCompleteGearAnim::AnimBaseOf(gumpId);
    const std::int32_t last = Add32(first, kLastAnimSlot);
    // The braces fill the struct by position, so this order must follow the declaration of
    // GearAnimGumpTexts. All its members are strings, so the compiler would accept a swapped pair.
    return {Dec5(female), Hex5(female), Dec5(body), Hex5(body), Dec5(first), Hex5(first), Dec5(last), Hex5(last)};
}

// Parses once, so the record and the returned texts come from the same number. The item's own
// gumpId keeps its value until StoreGearPage runs.
GearGumpTexts GearGumpChanged(CCompleteGear &gear, std::string_view gumpDecimalText)
{
    const std::int32_t g = ParseLeadingInt(gumpDecimalText);
    SetTileDataAnimation(gear.tileData.get(), g);
    return GearGumpTextsOf(g);
}

GearAnimGumpTexts GearAnimGumpChanged(CCompleteGearAnim &gear, std::string_view gumpDecimalText)
{
    const std::int32_t g = ParseLeadingInt(gumpDecimalText);
    SetTileDataAnimation(gear.tileData.get(), g);
    return GearAnimGumpTextsOf(g);
}

// ---------------------------------------------------------------- page fields

LandTilePageFields LoadLandTilePage(CCompleteLandTile &tile)
{
    LandTilePageFields fields;
    fields.name = tile.name;
    fields.itemId = Dec(tile.itemId);
    fields.script = tile.script;
    fields.radarColor = static_cast<std::uint32_t>(tile.radarColor);
    fields.artPicture = PictureOf(tile.art.get());
    return fields;
}

void StoreLandTilePage(const LandTilePageFields &fields, CCompleteLandTile &tile)
{
    tile.name = fields.name;
    tile.itemId = ParseLeadingInt(fields.itemId);
    tile.script = ToCrLf(fields.script);
    // Drops the top byte and keeps the three colour bytes: 0xFF102030 is stored as 0x102030.
    tile.radarColor = static_cast<std::int32_t>(fields.radarColor & 0xFFFFFF);
}

namespace {
// Serves both gear types through their like-named members. It leaves replacementId empty, and
// LoadGearAnimPage fills it afterwards.
template <class Gear> GearPageFields LoadGearFields(Gear &gear)
{
    GearPageFields fields;
    fields.name = gear.name;
    fields.itemId = Dec(gear.itemId);
    fields.gumpId = Dec(gear.gumpId);
    fields.script = gear.script;
    fields.artPicture = PictureOf(gear.art.get());
    fields.malePicture = PictureOf(gear.maleGump.get());
    fields.femalePicture = PictureOf(gear.femaleGump.get());
    return fields;
}

// Leaves replacementId out, so storing plain gear ignores whatever that field holds.
template <class Gear> void StoreGearFields(const GearPageFields &fields, Gear &gear)
{
    gear.name = fields.name;
    gear.itemId = ParseLeadingInt(fields.itemId);
    gear.gumpId = ParseLeadingInt(fields.gumpId);
    gear.script = ToCrLf(fields.script);
}
} // namespace

GearPageFields LoadGearPage(CCompleteGear &gear) { return LoadGearFields(gear); }
void StoreGearPage(const GearPageFields &fields, CCompleteGear &gear) { StoreGearFields(fields, gear); }

GearPageFields LoadGearAnimPage(CCompleteGearAnim &gear)
{
    GearPageFields fields = LoadGearFields(gear);
    fields.replacementId = Dec(gear.replacementId);
    return fields;
}

void StoreGearAnimPage(const GearPageFields &fields, CCompleteGearAnim &gear)
{
    StoreGearFields(fields, gear);
    gear.replacementId = ParseLeadingInt(fields.replacementId);
}

// ---------------------------------------------------------------- creature pages

CritterPage::CritterPage(CCompleteCritter &critter) : critter_(critter) {}

// The enumerator is the array index, so a new field needs kCritterFieldCount raised with it, or
// this would read past the end of texts_.
const std::string &CritterPage::Text(CritterField field) const { return texts_[static_cast<std::size_t>(field)]; }

// Writes the texts through Set without running React, which is why filling the page neither
// regenerates the script nor encodes the tiledata.
CritterPageChange CritterPage::Load()
{
    CritterPageChange change;
    // What the page shows once every field's reaction has run: the numbers
    // with their partners and the block range, then the stored script over
    // the generated one.
    Set(CritterField::Name, critter_.name, change);
    Set(CritterField::ItemId, Dec(critter_.itemId), change);
    Set(CritterField::ItemIdHex, Hex(critter_.itemId), change);
    Set(CritterField::CritterId, Dec(critter_.critterId), change);
    Set(CritterField::CritterIdHex, Hex(critter_.critterId), change);
    // Reads the CritterId text, so it has to follow the Set of that field.
    ShowBlockRange(change);
    Set(CritterField::ShrinkScript, critter_.script, change);
    Set(CritterField::NpcScript, critter_.npcScript, change);
    // The art page shows the stored picture; one that does not decode shows none.
    if (critter_.art && !critter_.art->Lock()) critter_.art->Unlock();
    return change;
}

// Reads the decimal texts alone, since React keeps their hexadecimal partners in step. It must run
// before Load when edits are to be kept, because Load overwrites the texts from the item.
void CritterPage::Store()
{
    critter_.name = Text(CritterField::Name);
    critter_.itemId = ParseLeadingInt(Text(CritterField::ItemId));
    critter_.critterId = ParseLeadingInt(Text(CritterField::CritterId));
    critter_.script = Text(CritterField::ShrinkScript);
    critter_.npcScript = Text(CritterField::NpcScript);
}

// Lists a field once per change however often it is written; the last text wins.
void CritterPage::Set(CritterField field, std::string text, CritterPageChange &change)
{
    TextRef(field) = std::move(text);
    if (std::find(change.fields.begin(), change.fields.end(), field) == change.fields.end())
        change.fields.push_back(field);
}

CritterPageChange CritterPage::Edited(CritterField field, std::string_view text)
{
    CritterPageChange change;
    switch (field) {
    case CritterField::FirstBlock:
    case CritterField::FirstBlockHex:
    case CritterField::LastBlock:
    case CritterField::LastBlockHex:
        return change;
    default:
        break;
    }
    if (Text(field) == text) return change;
    // Written directly and not through Set, so the change does not list the typed field and its
    // control keeps the author's spelling, such as 1f for 1F.
    TextRef(field) = std::string(text);
    React(field, change);
    return change;
}

// Typing 1F into ItemIdHex writes 31 into ItemId. The nested reaction of ItemId finds the guard
// set and leaves the hexadecimal field alone, but still regenerates the script, so the hexadecimal
// cases need no script call of their own.
void CritterPage::React(CritterField field, CritterPageChange &change)
{
    auto writer = [this, &change](CritterField partner) {
        return [this, &change, partner](const std::string &t) {
            Set(partner, t, change);
            React(partner, change);
        };
    };
    switch (field) {
    case CritterField::Name:
        RegenerateScript(change);
        CopyNameToTileData(critter_.tileData.get(), Text(CritterField::Name));
        change.reloadOtherPages = true;
        break;
    case CritterField::ItemId:
        guard_.DecimalChanged(Text(field), writer(CritterField::ItemIdHex));
        RegenerateScript(change);
        break;
    case CritterField::ItemIdHex:
        guard_.HexChanged(Text(field), writer(CritterField::ItemId));
        break;
    case CritterField::CritterId:
        guard_.DecimalChanged(Text(field), writer(CritterField::CritterIdHex));
        // Runs even when the guard has refused the write, so an edit of CritterIdHex refreshes the
        // block range too.
        ShowBlockRange(change);
        RegenerateScript(change);
        break;
    case CritterField::CritterIdHex:
        guard_.HexChanged(Text(field), writer(CritterField::CritterId));
        break;
    default:
        break;
    }
}

// Builds the script from the current texts and not from the item, which may lack edits that are
// not stored yet. Changes made by hand to the script text are replaced.
void CritterPage::RegenerateScript(CritterPageChange &change)
{
    Set(CritterField::ShrinkScript,
        CritterShrinkScript(ParseLeadingInt(Text(CritterField::ItemId)), Text(CritterField::Name),
                            ParseLeadingInt(Text(CritterField::CritterId))),
        change);
}

void CritterPage::ShowBlockRange(CritterPageChange &change)
{
    // Uses the number in the text, because critter_ keeps its old one until Store.
    const CritterBlockRange range = critter_.BlockRangeOf(ParseLeadingInt(Text(CritterField::CritterId)));
    Set(CritterField::FirstBlock, range.first, change);
    Set(CritterField::FirstBlockHex, range.firstHex, change);
    Set(CritterField::LastBlock, range.last, change);
    Set(CritterField::LastBlockHex, range.lastHex, change);
}

// Does not decode anything: it returns what Load or LoadArt has left in the block.
const Picture *CritterPage::ArtPicture() const { return critter_.art ? critter_.art->picture.get() : nullptr; }

Result<CritterPageChange> CritterPage::LoadArt(const std::filesystem::path &path)
{
    // Load below fills the texts from the item again, so without this step unsaved edits would be
    // lost. The texts stay stored even if the picture then fails to load.
    Store();
    if (auto loaded = LoadArtPicture(critter_.art.get(), path); !loaded) return Fail(loaded.error());
    CritterPageChange change = Load();
    change.reloadOtherPages = true;
    return change;
}

Status CritterPage::SaveArt(const std::filesystem::path &path) const
{
    return SaveArtPicture(critter_.art.get(), path);
}

// ---------------------------------------------------------------- pictures

Status LoadArtPicture(CBlockArt *art, const std::filesystem::path &path)
{
    if (!art) return Fail("The item has no art block.");
    return art->LoadPicture(path, LowerExtension(path));
}

Status LoadGumpPicture(CBlockGumpArt *gump, const std::filesystem::path &path)
{
    if (!gump) return Fail("The item has no gump block.");
    return gump->LoadPicture(path, LowerExtension(path));
}

Status SaveArtPicture(CBlockArt *art, const std::filesystem::path &path)
{
    if (!art) return Fail("The item has no art block.");
    // A picture already decoded is used as it is, and locking is tried when there is none. The
    // next check covers a block that locks but still holds no picture.
    if (!art->picture && !art->Lock()) return Fail("The item has no picture to save.");
    if (!art->picture) return Fail("The item has no picture to save.");
    return SavePicture(*art->picture, path, ImageFormat::Bmp);
}

} // namespace quarnel
