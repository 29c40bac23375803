/*
 * Stores, lists and copies wearable gear, with and without body animations. Both classes delegate
 * to the same three helpers for archive fields, first row cells and copying, and add their own
 * schema number and extras around them. In the archive the CComplete part comes first, then the
 * gear schema, then the shared fields, then the animation list and replacement number where the
 * class has them. List cells are placed by column index, so they must agree with the column tables
 * of the gear lists.
 */
#include "items/complete_gear.h"

#include "base/text.h"
#include "model/archive.h"

namespace quarnel {

// Both classes name CComplete as their base here, passing over CCompleteGearBase and
// CCompleteArtItem, which have no runtime class of their own.
QUARNEL_IMPLEMENT_CLASS(CCompleteGear, CComplete, 0);
QUARNEL_IMPLEMENT_CLASS(CCompleteGearAnim, CComplete, 0);

namespace {
// Gear files of every schema read alike.
constexpr std::int32_t kGearSchema = 1;
// Schema 2 files carry no replacement number.
constexpr std::int32_t kGearAnimSchema = 3;

// The cast makes a negative number print as its 32-bit pattern: -1 gives FFFFFFFF.
std::string Hex(std::int32_t v) { return Format("%X", static_cast<unsigned>(v)); }
} // namespace

// ---------------------------------------------------------------- CCompleteGearBase

CCompleteGearBase::CCompleteGearBase()
    : maleGump(std::make_unique<CBlockGumpArt>()), femaleGump(std::make_unique<CBlockGumpArt>())
{}

const char *CCompleteGearBase::BlockTabLabel(const CFlashObj &block) const
{
    // The gumps share one class, so only their addresses tell them apart. Other blocks get null
    // and add their own tabs.
    if (&block == maleGump.get()) return "Male gump";
    if (&block == femaleGump.get()) return "Female gump";
    return nullptr;
}

CCompleteGearBase::~CCompleteGearBase() = default;

void CCompleteGearBase::SerializeGear(Archive &ar)
{
    if (ar.IsStoring()) {
        ar.WriteInt(itemId);
        ar.WriteInt(gumpId);
        ar.WriteObject(art.get());
        ar.WriteObject(maleGump.get());
        ar.WriteObject(femaleGump.get());
        ar.WriteObject(tileData.get());
    } else {
        // The old blocks go before the first read, so none of them can remain beside newly read
        // numbers if loading breaks off.
        art.reset();
        maleGump.reset();
        femaleGump.reset();
        tileData.reset();
        itemId = ar.ReadInt();
        gumpId = ar.ReadInt();
        art = ar.ReadObjectOf<CBlockArt>();
        maleGump = ar.ReadObjectOf<CBlockGumpArt>();
        femaleGump = ar.ReadObjectOf<CBlockGumpArt>();
        tileData = ar.ReadObjectOf<CBlockTileData>();
    }
}

int CCompleteGearBase::InsertGearRow(ReportList &list)
{
    // Leading zeros make text order equal number order for item numbers from 0 up to nine digits:
    // 63 becomes 000000063.
    const int row = InsertListRow(list, Format("%09d", itemId));
    list.SetCellText(row, 1, name);
    list.SetCellText(row, 2, Hex(itemId));
    list.SetCellText(row, 3, Hex(gumpId));
    return row;
}

void CCompleteGearBase::CopyGearFrom(const CCompleteGearBase &other)
{
    // Version is copied too. The blocks go through CopyOwnedBlock, so the two items share none
    // afterwards.
    CopyCompleteFrom(other, true);
    CopyArtItemFrom(other);
    gumpId = other.gumpId;
    CopyOwnedBlock(maleGump, other.maleGump);
    CopyOwnedBlock(femaleGump, other.femaleGump);
}

// ---------------------------------------------------------------- CCompleteGear

CCompleteGear::CCompleteGear() { name = "New Gear"; }

void CCompleteGear::Serialize(Archive &ar)
{
    CComplete::Serialize(ar);
    if (ar.IsStoring())
        ar.WriteInt(kGearSchema);
    else
        (void)ar.ReadInt();
    SerializeGear(ar);
}

// InsertGearRow fills cells 0 to 3, so tiledata starts at 4. The row appears even when there is no
// tiledata block.
void CCompleteGear::FillListView(ReportList &list) { FillTileDataCells(list, InsertGearRow(list), 4, tileData.get()); }

void CCompleteGear::CopyFrom(const CFlashObj &other)
{
    const auto *o = dynamic_cast<const CCompleteGear *>(&other);
    // An object of another class, CCompleteGearAnim included, leaves this item unchanged, and so
    // does a copy onto itself.
    if (!o || o == this) return;
    CopyGearFrom(*o);
}

// ---------------------------------------------------------------- CCompleteGearAnim

namespace {
// A default-made list would lack the people layout set here, so both the constructor and CopyFrom
// create theirs through this function.
std::unique_ptr<CArrayBlockAnim> NewPeopleAnims()
{
    auto anims = std::make_unique<CArrayBlockAnim>();
    anims->layoutType = CArrayBlockAnim::kPeople;
    return anims;
}
} // namespace

CCompleteGearAnim::CCompleteGearAnim() : anims(NewPeopleAnims()) { name = "New Anim Gear"; }

std::int32_t CCompleteGearAnim::AnimBaseOf(std::int32_t gumpId)
{
    // Widening to 64 bits keeps the product from overflowing; the casts then reduce it to 32 bits.
    // Gump 50400 gives 175 x 400 - 35000 = 35000, gump 50200 gives 0, and lower gumps down to
    // 50000 give negative results.
    const std::int64_t base = 175 * (static_cast<std::int64_t>(gumpId) - 50000) - 35000;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(base));
}

void CCompleteGearAnim::Serialize(Archive &ar)
{
    CComplete::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteInt(kGearAnimSchema);
        SerializeGear(ar);
        ar.WriteObject(anims.get());
        ar.WriteInt(replacementId);
    } else {
        anims.reset();
        const std::int32_t schema = ar.ReadInt();
        SerializeGear(ar);
        anims = ar.ReadObjectOf<CArrayBlockAnim>();
        // The number comes last in the archive, so files before schema 3 simply end sooner.
        // Setting 0 for them clears any value the item held before loading.
        replacementId = schema >= 3 ? ar.ReadInt() : 0;
    }
}

void CCompleteGearAnim::FillListView(ReportList &list)
{
    const int row = InsertGearRow(list);
    // The replacement number takes cell 4, which moves the tiledata group to 5, one further than
    // for plain gear.
    list.SetCellText(row, 4, Hex(replacementId));
    FillTileDataCells(list, row, 5, tileData.get());
}

void CCompleteGearAnim::CopyFrom(const CFlashObj &other)
{
    const auto *o = dynamic_cast<const CCompleteGearAnim *>(&other);
    if (!o || o == this) return;
    CopyGearFrom(*o);
    replacementId = o->replacementId;
    if (!o->anims) {
        anims.reset();
    } else {
        // CopyOwnedBlock is not used because it would create a missing list without the people
        // layout.
        if (!anims) anims = NewPeopleAnims();
        anims->CopyFrom(*o->anims);
    }
}

} // namespace quarnel
