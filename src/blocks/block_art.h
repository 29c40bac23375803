#pragma once
// CBlockArt: an item picture held as the client's item art runs, with the
// codec for those runs and for 44 x 44 land tiles. Also the two picture
// helpers that art and gump blocks share: loading an image file chosen by
// extension, and drawing a picture centred into a thumbnail cell.

#include "blocks/block.h"
#include "imaging/picture.h"
#include "imaging/run_picture.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

namespace quarnel {

namespace ItemArt {
// header (uint32), width (uint16), height (uint16)
inline constexpr std::size_t kHeaderSize = 8;
inline constexpr std::uint32_t kHeader = 1;
// Headers in 1..kMaxHeader mark item art; anything else may be a land tile.
inline constexpr std::uint32_t kMaxHeader = 65535;
// The row table holds 16-bit word offsets into the run area.
inline constexpr std::size_t kMaxRunAreaWords = 65535;
// A run whose skip + length reaches this is corrupt.
inline constexpr unsigned kCorruptRun = 2048;
} // namespace ItemArt

namespace LandTile {
inline constexpr int kSide = 44;
// 22 rows growing from 2 to 44 pixels, 22 shrinking back: 1012 words.
inline constexpr std::size_t kDataSize = 2024;
} // namespace LandTile

// Decodes the raw data of an art block: item art runs, or a land tile.
// Item art whose runs turn corrupt keeps the pixels drawn before.
Result<Picture> DecodeArt(std::span<const std::uint8_t> data);
// The same picture as runs, at a cost in proportion to the data.
Result<RunPicture> DecodeArtRuns(std::span<const std::uint8_t> data);
// The width and height art data starting with these bytes declares, read
// from its header alone (kHeaderSize bytes are enough): a land tile is 44 x
// 44. Null when the start is too short to tell.
struct DeclaredSize {
    int width = 0;
    int height = 0;
};
std::optional<DeclaredSize> DeclaredArtSize(std::span<const std::uint8_t> start);
// Encodes a picture as item art; black pixels are left out.
Result<Bytes> EncodeItemArt(const Picture &picture);
// A 44 x 44 land tile filled with the data's words as far as they go:
// shorter data leaves the rest see-through, longer data has words to spare.
Picture DecodeLandTile(std::span<const std::uint8_t> data);

// Loads an image file as the editors choose it: by its extension, lower case
// and without the dot ("bmp", "gif", "jpg", "png"); anything else is refused
// with "Unsupported Format!".
Result<Picture> LoadPictureFile(const std::filesystem::path &path, std::string_view extension);
// Draws picture centred in cell, squeezed along each axis where it is larger.
void DrawPictureThumbnail(const Picture &picture, DrawSurface &surface, const Rect &cell);

class CBlockArt : public PictureBlock {
    QUARNEL_DECLARE_CLASS(CBlockArt)
public:
    CBlockArt() = default;

    void DrawThumbnail(DrawSurface &surface, const Rect &rect) override;
    Size GetThumbnailSize() const override { return {64, 128}; }
    const char *GetDialogClass() const override { return "CDialogBlockArt"; }
    int GetImageIndex() const override { return Icon::Diamond; }

    const char *TreeLabel() const override { return "Art"; }
    const char *TitleName() const override { return "Art"; }
    const char *TabLabel() const override { return "Art"; }

protected:
    Result<Picture> DecodePicture() const override;
    Status EncodePicture(const Picture &working) override;
};

} // namespace quarnel
