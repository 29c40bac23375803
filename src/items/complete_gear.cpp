#include "items/complete_gear.h"

#include "base/text.h"
#include "model/archive.h"

namespace quarnel {

QUARNEL_IMPLEMENT_CLASS(CCompleteGear, CComplete, 0);
QUARNEL_IMPLEMENT_CLASS(CCompleteGearAnim, CComplete, 0);

namespace {
// Gear files of every schema read alike.
constexpr std::int32_t kGearSchema = 1;
// Schema 2 files carry no replacement number.
constexpr std::int32_t kGearAnimSchema = 3;

std::string Hex(std::int32_t v) { return Format("%X", static_cast<unsigned>(v)); }
} // namespace

// ---------------------------------------------------------------- CCompleteGear

CCompleteGear::CCompleteGear()
    : art(std::make_unique<CBlockArt>()), maleGump(std::make_unique<CBlockGumpArt>()),
      femaleGump(std::make_unique<CBlockGumpArt>()), tileData(std::make_unique<CBlockTileData>())
{
    name = "New Gear";
}

void CCompleteGear::Serialize(Archive &ar)
{
    CComplete::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteInt(kGearSchema);
        ar.WriteInt(itemId);
        ar.WriteInt(gumpId);
        ar.WriteObject(art.get());
        ar.WriteObject(maleGump.get());
        ar.WriteObject(femaleGump.get());
        ar.WriteObject(tileData.get());
    } else {
        art.reset();
        maleGump.reset();
        femaleGump.reset();
        tileData.reset();
        (void)ar.ReadInt();
        itemId = ar.ReadInt();
        gumpId = ar.ReadInt();
        art = ar.ReadObjectOf<CBlockArt>();
        maleGump = ar.ReadObjectOf<CBlockGumpArt>();
        femaleGump = ar.ReadObjectOf<CBlockGumpArt>();
        tileData = ar.ReadObjectOf<CBlockTileData>();
    }
}

void CCompleteGear::FillListView(ReportList &list)
{
    const int row = InsertListRow(list, Format("%09d", itemId));
    list.SetCellText(row, 1, name);
    list.SetCellText(row, 2, Hex(itemId));
    list.SetCellText(row, 3, Hex(gumpId));
    FillTileDataCells(list, row, 4, tileData.get());
}

void CCompleteGear::CopyFrom(const CFlashObj &other)
{
    const auto *o = dynamic_cast<const CCompleteGear *>(&other);
    if (!o || o == this) return;
    CopyCompleteFrom(*o, true);
    itemId = o->itemId;
    gumpId = o->gumpId;
    CopyOwnedBlock(art, o->art);
    CopyOwnedBlock(maleGump, o->maleGump);
    CopyOwnedBlock(femaleGump, o->femaleGump);
    CopyOwnedBlock(tileData, o->tileData);
}

void CCompleteGear::DrawThumbnail(DrawSurface &surface, const Rect &rect)
{
    DrawArtThumbnail(surface, rect, art.get());
}

void CCompleteGear::UnlockContent()
{
    if (art) art->Unlock();
}

// ---------------------------------------------------------------- CCompleteGearAnim

namespace {
std::unique_ptr<CArrayBlockAnim> NewPeopleAnims()
{
    auto anims = std::make_unique<CArrayBlockAnim>();
    anims->layoutType = CArrayBlockAnim::kPeople;
    return anims;
}
} // namespace

CCompleteGearAnim::CCompleteGearAnim()
    : art(std::make_unique<CBlockArt>()), maleGump(std::make_unique<CBlockGumpArt>()),
      femaleGump(std::make_unique<CBlockGumpArt>()), tileData(std::make_unique<CBlockTileData>()),
      anims(NewPeopleAnims())
{
    name = "New Anim Gear";
}

std::int32_t CCompleteGearAnim::AnimBaseOf(std::int32_t gumpId)
{
    const std::int64_t base = 175 * (static_cast<std::int64_t>(gumpId) - 50000) - 35000;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(base));
}

void CCompleteGearAnim::Serialize(Archive &ar)
{
    CComplete::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteInt(kGearAnimSchema);
        ar.WriteInt(itemId);
        ar.WriteInt(gumpId);
        ar.WriteObject(art.get());
        ar.WriteObject(maleGump.get());
        ar.WriteObject(femaleGump.get());
        ar.WriteObject(tileData.get());
        ar.WriteObject(anims.get());
        ar.WriteInt(replacementId);
    } else {
        art.reset();
        maleGump.reset();
        femaleGump.reset();
        tileData.reset();
        anims.reset();
        std::int32_t schema = ar.ReadInt();
        itemId = ar.ReadInt();
        gumpId = ar.ReadInt();
        art = ar.ReadObjectOf<CBlockArt>();
        maleGump = ar.ReadObjectOf<CBlockGumpArt>();
        femaleGump = ar.ReadObjectOf<CBlockGumpArt>();
        tileData = ar.ReadObjectOf<CBlockTileData>();
        anims = ar.ReadObjectOf<CArrayBlockAnim>();
        replacementId = schema >= 3 ? ar.ReadInt() : 0;
    }
}

void CCompleteGearAnim::FillListView(ReportList &list)
{
    const int row = InsertListRow(list, Format("%09d", itemId));
    list.SetCellText(row, 1, name);
    list.SetCellText(row, 2, Hex(itemId));
    list.SetCellText(row, 3, Hex(gumpId));
    list.SetCellText(row, 4, Hex(replacementId));
    FillTileDataCells(list, row, 5, tileData.get());
}

void CCompleteGearAnim::CopyFrom(const CFlashObj &other)
{
    const auto *o = dynamic_cast<const CCompleteGearAnim *>(&other);
    if (!o || o == this) return;
    CopyCompleteFrom(*o, true);
    itemId = o->itemId;
    gumpId = o->gumpId;
    replacementId = o->replacementId;
    CopyOwnedBlock(art, o->art);
    CopyOwnedBlock(maleGump, o->maleGump);
    CopyOwnedBlock(femaleGump, o->femaleGump);
    CopyOwnedBlock(tileData, o->tileData);
    if (!o->anims) {
        anims.reset();
    } else {
        if (!anims) anims = NewPeopleAnims();
        anims->CopyFrom(*o->anims);
    }
}

void CCompleteGearAnim::DrawThumbnail(DrawSurface &surface, const Rect &rect)
{
    DrawArtThumbnail(surface, rect, art.get());
}

void CCompleteGearAnim::UnlockContent()
{
    if (art) art->Unlock();
}

} // namespace quarnel
