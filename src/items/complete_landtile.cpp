#include "items/complete_landtile.h"

#include "base/text.h"
#include "model/archive.h"

namespace quarnel {

QUARNEL_IMPLEMENT_CLASS(CCompleteLandTile, CComplete, 0);

namespace {
// Schema 1 files carry no radar colour.
constexpr std::int32_t kLandTileSchema = 2;
} // namespace

CCompleteLandTile::CCompleteLandTile()
    : art(std::make_unique<CBlockArt>()), tileData(std::make_unique<CBlockTileData>())
{
    name = "New Land Tile";
}

void CCompleteLandTile::Serialize(Archive &ar)
{
    CComplete::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteInt(kLandTileSchema);
        ar.WriteInt(itemId);
        ar.WriteObject(art.get());
        ar.WriteObject(tileData.get());
        ar.WriteInt(radarColor);
    } else {
        art.reset();
        tileData.reset();
        std::int32_t schema = ar.ReadInt();
        itemId = ar.ReadInt();
        art = ar.ReadObjectOf<CBlockArt>();
        tileData = ar.ReadObjectOf<CBlockTileData>();
        radarColor = schema >= 2 ? ar.ReadInt() : 0;
    }
}

void CCompleteLandTile::FillListView(ReportList &list)
{
    const int row = InsertListRow(list, Format("%09d", itemId));
    list.SetCellText(row, 1, name);
    list.SetCellText(row, 2, Format("%X", static_cast<unsigned>(itemId)));
    FillTileDataCells(list, row, 3, tileData.get());
}

void CCompleteLandTile::CopyFrom(const CFlashObj &other)
{
    const auto *o = dynamic_cast<const CCompleteLandTile *>(&other);
    if (!o || o == this) return;
    CopyCompleteFrom(*o, true);
    itemId = o->itemId;
    radarColor = o->radarColor;
    CopyOwnedBlock(art, o->art);
    CopyOwnedBlock(tileData, o->tileData);
}

void CCompleteLandTile::DrawThumbnail(DrawSurface &surface, const Rect &rect)
{
    DrawArtThumbnail(surface, rect, art.get());
}

void CCompleteLandTile::UnlockContent()
{
    if (art) art->Unlock();
}

} // namespace quarnel
