#pragma once
// CCompleteLandTile: a static item drawn as a floor tile, with one art
// picture, one tiledata item record and a radar colour, all placed at its
// item number by the compile.

#include "blocks/block_art.h"
#include "blocks/block_tiledata.h"
#include "items/complete.h"

#include <cstdint>
#include <memory>

namespace quarnel {

// Land tiles are the first 16384 art entries.
inline constexpr NumberRange kLandTileNumbers{0, 0x3FFF, "land tile number", true};

class CCompleteLandTile : public CCompleteArtItem {
    QUARNEL_DECLARE_CLASS(CCompleteLandTile)
public:
    CCompleteLandTile();

    void Serialize(Archive &ar) override;
    void FillListView(ReportList &list) override;
    // Copies everything, version included; the blocks become deep copies.
    void CopyFrom(const CFlashObj &other) override;
    const char *GetViewClass() const override { return "CTabFormView"; }
    const char *GetDialogClass() const override { return "CDialogCompleteLandTile"; }
    int GetImageIndex() const override { return Icon::Crystal; }
    std::string GetWindowTitle() const override { return TreeLabel(); }
    std::vector<CFlashObj *> Blocks() const override { return {art.get(), tileData.get()}; }

    const char *TabLabel() const override { return "Land Tile"; }

    // 0x00BBGGRR: red in the low byte.
    std::int32_t radarColor = 0;
};

} // namespace quarnel
