#pragma once
// What the block edit pages show and write back: the rows of the list pages,
// the fields of the tiledata page with its presets and layer menu, and the
// frame fields of the animation page. The pages only move these texts into
// and out of their controls.

#include "base/result.h"
#include "model/controls.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

namespace quarnel {

class CBlockAnim;
class CBlockArtAnim;
class CBlockGumpArt;
class CBlockMulti;
class CBlockSound;
class CBlockStaticItem;
class CBlockTileData;

// ---------------------------------------------------------------- gump page

// "Save Image" of the gump page: the gump's picture as BMP whatever the
// extension chosen (the art page's is SaveArtPicture).
Status SaveGumpPicture(CBlockGumpArt &gump, const std::filesystem::path &path);

// ---------------------------------------------------------------- list pages

// Column "Info" (300 wide): "-Frame %d: %d" for each of the entry's frames,
// then "Unknown: %d", "Count: %d", "Interval: %d" and "Start: %d".
void FillArtAnimRows(const CBlockArtAnim &block, ReportList &list);
// Column "Info" (300 wide): one "id - x - y - z - hue" row per item.
void FillStaticItemRows(const CBlockStaticItem &block, ReportList &list);
// Columns "ID" (60 wide), "X", "Y", "Z", "Flg" (40 wide), one row per
// component.
void FillMultiComponentRows(const CBlockMulti &block, ReportList &list);

// ---------------------------------------------------------------- tiledata page

// The fields of the tiledata page as decimal texts, its 32 flag boxes, and
// the 32 boxes of the newer clients' flags (bits 32 to 63).
struct TileDataPageFields {
    std::string name;
    std::string weight;
    std::string quality; // "Quality/Layer/LightID"
    std::string hue;     // "WC:"
    std::string animation;
    std::string height;
    // The page's "Unknown1:" to "Unknown4:" and "Value:" show the record's
    // value, unknown1, unknown2, unknown3 and unknown4, in that order.
    std::string value;
    std::string unknown1;
    std::string unknown2;
    std::string unknown3;
    std::string unknown4;
    std::array<bool, 32> flags{};
    std::array<bool, 32> highFlags{};
    // Whether the record can hold the high flags: not a record of a classic
    // table (the page greys their boxes out then).
    bool highFlagsEditable = true;
};

// The block must be locked.
TileDataPageFields TileDataPageFieldsOf(const CBlockTileData &block);
// Writes the fields into the record (numbers read as decimal, anything that
// is not a number as 0, each cut to its field's width; the name cut to 20
// characters; the high flags where the record can hold them), then commits
// it. A record of no table that is given a high flag takes the newer layout.
Status StoreTileDataPage(const TileDataPageFields &fields, CBlockTileData &block);
// The flag boxes a preset button sets ("Wall", "Floor", "Tree or Pilar",
// "StainGlass" for 0 to 3): exactly the preset's flags.
std::array<bool, 32> TileDataPresetFlags(int preset);

// The layers of the second column of the layer menu, by draw priority.
inline constexpr std::array<int, 21> kLayersByDrawPriority = {1,  2, 6, 18, 10, 12, 22, 23, 7, 19, 15,
                                                              14, 9, 8, 17, 13, 24, 3,  4,  5, 20};
// The quality field's text after a layer was chosen from the menu.
std::string QualityTextOfLayer(int layer);

// ---------------------------------------------------------------- animation page

struct AnimFrameFields {
    std::string width, height, centerX, centerY;
};
// Frame k's numbers as decimal texts (empty texts for a frame that does not
// exist); the block must be locked.
AnimFrameFields AnimFrameFieldsOf(const CBlockAnim &block, int k);
// "<<" and ">>": the frame delta steps to, staying at current beyond the
// first or the last frame.
int StepAnimFrame(int current, int delta, int frameCount);

// ---------------------------------------------------------------- sound page

// The sound page's two lines: the entry's name, and its length ("%u samples,
// %.2f seconds"); an entry that cannot be read says why instead.
struct SoundPageTexts {
    std::string name;
    std::string length;
};
SoundPageTexts SoundPageTextsOf(const CBlockSound &sound);

} // namespace quarnel
