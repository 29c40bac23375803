#pragma once
// CBlockAnim: one animation entry of the client's Anim.mul (one action of one
// body from one direction), kept byte for byte as raw data. Lock decodes the
// palette and the run-encoded frames for display and export; the raw data is
// never re-encoded.

#include "blocks/block.h"
#include "imaging/picture.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace quarnel {

// Layout of an Anim.mul entry: the palette, then the frame count word from
// which every frame offset is counted.
namespace AnimLayout {
inline constexpr std::size_t kPaletteSize = 256;
inline constexpr std::size_t kFrameTableStart = 512; // the frame-count word
inline constexpr std::size_t kFrameHeaderSize = 8;
inline constexpr std::uint32_t kEndOfFrame = 0x7FFF7FFF;
inline constexpr int kMaxRunLength = 256;
// Upper bound on the pixels one block decodes into, across all its frames.
// Real entries stay far below; it keeps a forged size or frame count from
// allocating gigabytes.
inline constexpr std::uint64_t kMaxDecodedPixels = std::uint64_t{1} << 24;
} // namespace AnimLayout

// A run header: length in bits 0-11, then signed 10-bit y and x offsets.
struct AnimRunHeader {
    int length = 0;
    int xOffset = 0;
    int yOffset = 0;
    friend bool operator==(const AnimRunHeader &, const AnimRunHeader &) = default;
};

constexpr AnimRunHeader DecodeRunHeader(std::uint32_t h)
{
    return {static_cast<int>(h & 0xFFF), static_cast<std::int32_t>(h) >> 22, static_cast<std::int32_t>(h << 10) >> 22};
}

// The header of a run; offsets are taken modulo 1024, length modulo 4096.
constexpr std::uint32_t EncodeRunHeader(int length, int xOffset, int yOffset)
{
    return (static_cast<std::uint32_t>(xOffset) & 0x3FF) << 22 | (static_cast<std::uint32_t>(yOffset) & 0x3FF) << 12 |
           (static_cast<std::uint32_t>(length) & 0xFFF);
}

class CBlockAnim;

// One decoded frame of an animation block; never stored.
class CBlockAnimFrame {
public:
    explicit CBlockAnimFrame(const CBlockAnim *parent) : parent_(parent) {}
    virtual ~CBlockAnimFrame() = default;
    CBlockAnimFrame(const CBlockAnimFrame &) = delete;
    CBlockAnimFrame &operator=(const CBlockAnimFrame &) = delete;

    // Header texts of frame number k in column 100k and its picture at
    // (200k, 200).
    virtual void DrawPreview(DrawSurface &surface, int k) const;
    // Decodes the frame at the stream's place. Fails on a run longer than 256
    // pixels, on data past endPosition or the end of the entry, and when the
    // frame would take more pixels than pixelBudget (which is reduced by the
    // pixels allocated). A failed frame keeps what was decoded before.
    virtual bool ReadFrame(ByteReader &stream, std::uint64_t &pixelBudget);

    const CBlockAnim *Parent() const { return parent_; }

    std::int16_t CenterX = 0;
    std::int16_t CenterY = 0;
    std::int16_t Width = 0;
    std::int16_t Height = 0;
    std::uint32_t endPosition = 0;
    IndexedPicture picture;

private:
    const CBlockAnim *parent_;
};

class CBlockAnim : public CBlock {
    QUARNEL_DECLARE_CLASS(CBlockAnim)
public:
    CBlockAnim() = default;

    void CopyFrom(const CFlashObj &other) override;
    void DrawThumbnail(DrawSurface &surface, const Rect &rect) override;
    void AddToThumbnailList(ThumbnailList &list) override { list.Add(this); }
    Size GetThumbnailSize() const override { return {128, 65}; }
    const char *GetDialogClass() const override { return "CDialogBlockAnim"; }
    int GetImageIndex() const override { return Icon::FilmStrip; }

    void DrawPreview(DrawSurface &surface, const Rect &rect) override;
    Status Lock() override;
    void Unlock() override;

    const char *TreeLabel() const override { return "Anim"; }
    const char *TitleName() const override { return "Animation"; }
    const char *TabLabel() const override { return "Anim"; }

    // One W x H canvas per frame, appended to out (the block must be locked):
    // magenta and see-through, the frame's reference point at column W / 2,
    // row H - M with M = H * 0.2, and a red marker just above it.
    void RenderFrames(std::vector<Picture> &out, int width, int height) const;
    // The canvas of one frame, as RenderFrames makes it.
    Picture RenderFrame(std::size_t k, int width, int height) const;

    int FrameCount() const { return static_cast<int>(frames.size()); }

    std::array<Color16, AnimLayout::kPaletteSize> palette{};
    std::uint32_t m_dwFramesCount = 0;
    std::vector<std::uint32_t> frameOffsets;
    std::vector<std::unique_ptr<CBlockAnimFrame>> frames;
    // Pixels Lock may allocate for all frames together (not stored).
    std::uint64_t maxDecodedPixels = AnimLayout::kMaxDecodedPixels;
};

} // namespace quarnel
