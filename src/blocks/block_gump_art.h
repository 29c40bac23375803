#pragma once
// CBlockGumpArt: an interface or paperdoll picture held as the client's gump
// runs. The data does not repeat the size: it travels in extra as
// width << 16 | height.

#include "base/number_range.h"
#include "blocks/block.h"
#include "imaging/picture.h"
#include "imaging/run_picture.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string_view>

namespace quarnel {

// Gump numbers are 16-bit in the client.
inline constexpr NumberRange kGumpNumbers{0, 0xFFFF, "gump number"};

namespace GumpArt {
// Row table entries and pair lengths are counted in these units.
inline constexpr std::size_t kUnit = 4;
// The colour no reduced pixel has, so the first pixel of a row always starts
// a run.
inline constexpr std::uint16_t kNoColour = 0xFFFF;
} // namespace GumpArt

inline constexpr std::int32_t GumpExtra(int width, int height)
{
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(width) << 16) | static_cast<std::uint32_t>(height));
}
inline constexpr int GumpExtraWidth(std::int32_t extra)
{
    return static_cast<int>((static_cast<std::uint32_t>(extra) >> 16) & 0xFFFF);
}
inline constexpr int GumpExtraHeight(std::int32_t extra)
{
    return static_cast<int>(static_cast<std::uint32_t>(extra) & 0xFFFF);
}

// Decodes gump data of the size extra gives. Rows with more pairs or gumps
// with more rows than the client's own tables allow are decoded all the same;
// every read stays within data.
Result<Picture> DecodeGump(std::span<const std::uint8_t> data, std::int32_t extra);
// The same picture as runs, at a cost in proportion to the data.
Result<RunPicture> DecodeGumpRuns(std::span<const std::uint8_t> data, std::int32_t extra);

struct EncodedGump {
    Bytes data;
    std::int32_t extra = 0;
};
EncodedGump EncodeGump(const Picture &picture);

class CBlockGumpArt : public PictureBlock {
    QUARNEL_DECLARE_CLASS(CBlockGumpArt)
public:
    CBlockGumpArt() = default;

    void DrawThumbnail(DrawSurface &surface, const Rect &rect) override;
    Size GetThumbnailSize() const override { return {128, 64}; }
    const char *GetDialogClass() const override { return "CDialogBlockGumpArt"; }
    int GetImageIndex() const override { return Icon::Sword; }

    // The gump as stored, and below it with its black background left out;
    // draws only an already decoded picture.
    void DrawPreview(DrawSurface &surface, const Rect &rect) override;

    const char *TreeLabel() const override { return "Gump"; }
    const char *TitleName() const override { return "Gump"; }
    const char *TabLabel() const override { return "Gump"; }

    int Width() const { return GumpExtraWidth(extra); }
    int Height() const { return GumpExtraHeight(extra); }

protected:
    // Fails when extra gives a width or height of 0.
    Result<Picture> DecodePicture() const override;
    // Also sets extra. An empty picture leaves the raw data as it was.
    Status EncodePicture(const Picture &working) override;
};

} // namespace quarnel
