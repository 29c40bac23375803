/*
 * Saves, lists and copies floor tile items, leaving the art, tiledata record and item number to
 * the shared base's copy helper and handling the radar colour itself.
 */
#include "items/complete_landtile.h"

#include "base/text.h"
#include "model/archive.h"

namespace quarnel {

QUARNEL_IMPLEMENT_CLASS(CCompleteLandTile, CComplete, 0);

namespace {
// Schema 1 files carry no radar colour.
constexpr std::int32_t kLandTileSchema = 2;
} // namespace

CCompleteLandTile::CCompleteLandTile() { name = "New Land Tile"; }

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
        // Both blocks are released before reading, and the reads then mirror the write order. A
        // schema 1 file stops after the tiledata record, so its colour becomes 0.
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
    // Cells 0 to 2 are taken above, so the tiledata group starts at 3, matching the three columns
    // the land tile list defines.
    FillTileDataCells(list, row, 3, tileData.get());
}

void CCompleteLandTile::CopyFrom(const CFlashObj &other)
{
    const auto *o = dynamic_cast<const CCompleteLandTile *>(&other);
    if (!o || o == this) return;
    CopyCompleteFrom(*o, true);
    CopyArtItemFrom(*o);
    radarColor = o->radarColor;
}

} // namespace quarnel
