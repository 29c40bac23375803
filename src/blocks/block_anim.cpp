/*
 * Decodes an animation entry into a palette and indexed frames, and draws them as thumbnails,
 * previews or canvases. Lock reads the palette, the frame count and the offsets from the raw
 * bytes, then has each frame decode its runs through ReadFrame, with one pixel budget shared by
 * all. The frames stay until Unlock clears them, and the drawing methods work from them, not from
 * the raw bytes. RenderFrame places frames by their reference point, so canvases of equal size
 * line up.
 */
#include "blocks/block_anim.h"

#include "base/text.h"

#include <algorithm>
#include <limits>
#include <string>

namespace quarnel {

QUARNEL_IMPLEMENT_CLASS(CBlockAnim, CBlock, 0);

namespace {

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kCanvasBackground{255, 0, 255};
constexpr Rgb kReferenceMarker{255, 0, 0};
constexpr std::uint8_t kMarkerAlpha = 128;

const Font &PreviewFont()
{
    static const Font font{"Arial", 12, false};
    return font;
}

// The surface centres text in its rectangle; a rectangle about as wide as the
// text keeps it starting near x.
void TextAt(DrawSurface &surface, int x, int y, const std::string &text)
{
    // Seven pixels are allowed per character, so a text of 10 characters gets a rectangle 70 wide.
    constexpr int kCharWidth = 7;
    constexpr int kLineHeight = 18;
    surface.DrawText({x, y, x + static_cast<int>(text.size()) * kCharWidth, y + kLineHeight}, text, kBlack,
                     PreviewFont());
}

} // namespace

// ---------------------------------------------------------------------------
// CBlockAnimFrame

bool CBlockAnimFrame::ReadFrame(ByteReader &stream, std::uint64_t &pixelBudget)
{
    if (!stream.Has(AnimLayout::kFrameHeaderSize)) return false;
    CenterX = stream.I16();
    CenterY = stream.I16();
    Width = stream.I16();
    Height = stream.I16();

    const std::uint64_t area =
        static_cast<std::uint64_t>(std::max<int>(Width, 0)) * static_cast<std::uint64_t>(std::max<int>(Height, 0));
    // Checked before Create, so an oversized frame allocates nothing. Its header fields are
    // already set by then, so Width and Height can be larger than the picture.
    if (area > pixelBudget) return false;
    pixelBudget -= area;
    picture.Create(Width, Height);
    if (parent_)
        for (int i = 0; i < 256; ++i) picture.palette(i) = parent_->palette[static_cast<std::size_t>(i)].ToRgb();

    const int width = picture.width();
    const int height = picture.height();
    std::uint32_t h = stream.U32();
    if (stream.Failed()) return false;
    for (;;) {
        // Must come before the length test: the low 12 bits of the end mark are 4095, which would
        // be refused as a run that is too long.
        if (h == AnimLayout::kEndOfFrame) return true;
        const AnimRunHeader run = DecodeRunHeader(h);
        if (run.length > AnimLayout::kMaxRunLength) return false;
        // Run offsets count from the reference point, and this turns them into picture
        // coordinates. With Height 40, CenterY 10 and yOffset -50 the row is 0; with CenterX 20
        // and xOffset -20 the column is 0.
        const int row = Height + CenterY + run.yOffset;
        const int column = CenterX + run.xOffset;
        const std::size_t available = std::min<std::size_t>(static_cast<std::size_t>(run.length), stream.Remaining());
        // Taken before the row test, so that a run outside the picture still uses up its pixels
        // and the next header is read from the right place.
        const auto pixels = stream.View(available);
        if (row >= 0 && row < height) {
            // Clips the run to the picture: column -3, 10 pixels and width 5 give k from 3 to 7,
            // which fill columns 0 to 4.
            const int first = std::max(0, -column);
            const int last = std::min(static_cast<int>(available), width - column);
            for (int k = first; k < last; ++k) {
                picture.SetIndex(column + k, row, pixels[static_cast<std::size_t>(k)]);
                picture.SetAlpha(column + k, row, 255);
            }
        }
        // A run cut off by the end of the data has its available pixels drawn before the frame
        // fails.
        if (available < static_cast<std::size_t>(run.length)) return false;
        h = stream.U32();
        if (stream.Failed() || stream.Offset() > endPosition) return false;
    }
}

void CBlockAnimFrame::DrawPreview(DrawSurface &surface, int k) const
{
    const int x = 100 * k;
    TextAt(surface, x, 105, Format("CenterX: %d", CenterX));
    TextAt(surface, x, 125, Format("CenterY: %d", CenterY));
    TextAt(surface, x, 145, Format("Width: %d", Width));
    TextAt(surface, x, 165, Format("Height: %d", Height));
    if (picture.width() > 0 && picture.height() > 0) {
        const int left = 200 * k;
        surface.DrawPicture(picture.ToPicture(), {left, 200, left + Width, 200 + Height});
    }
}

// ---------------------------------------------------------------------------
// CBlockAnim

void CBlockAnim::CopyFrom(const CFlashObj &other)
{
    CBlock::CopyFrom(other);
    // A locked copy must show the data it now holds; one whose data cannot
    // be read is not locked.
    if (IsLocked() && !Lock()) Unlock();
}

Status CBlockAnim::Lock()
{
    // On a block already locked, CBlock::Lock calls the virtual Unlock, which empties frames. The
    // loop below only appends, so it relies on this.
    if (auto status = CBlock::Lock(); !status || !HasData()) return status;

    const Bytes &raw = Data();
    ByteReader stream(raw);
    for (auto &colour : palette) colour = Color16::FromWord(stream.U16());
    constexpr std::uint64_t P = AnimLayout::kFrameTableStart;
    std::uint32_t count = stream.U32();
    if (stream.Failed()) count = 0;
    // Only offsets that are present in the data make frames.
    count = static_cast<std::uint32_t>(std::min<std::size_t>(count, stream.Remaining() / 4));
    m_dwFramesCount = count;
    frameOffsets.assign(count, 0);
    for (auto &offset : frameOffsets) offset = stream.U32();

    const std::uint64_t entryEnd = static_cast<std::uint64_t>(std::max(size, 0));
    std::uint64_t budget = maxDecodedPixels;
    frames.reserve(count);
    for (std::uint32_t k = 0; k < count; ++k) {
        auto frame = std::make_unique<CBlockAnimFrame>(this);
        // A frame ends where the next one starts, and the last one at the end of the entry.
        // Offsets count from the count word at byte 512, so an offset of 44 means byte 556.
        const std::uint64_t end = k + 1 < count ? P + frameOffsets[k + 1] : entryEnd;
        frame->endPosition = static_cast<std::uint32_t>(std::min<std::uint64_t>(end, 0xFFFFFFFFu));
        const std::uint64_t start = P + frameOffsets[k];
        if (start <= raw.size()) {
            ByteReader frameStream(raw);
            frameStream.Seek(static_cast<std::size_t>(start));
            // The result is dropped on purpose: a broken frame keeps what it decoded, and Lock
            // still succeeds. Each frame has its own reader, so the next one is not affected.
            frame->ReadFrame(frameStream, budget);
        }
        // Added even when its start lies past the data, so that frames and frameOffsets keep the
        // same indexes.
        frames.push_back(std::move(frame));
    }
    return {};
}

// The palette is not cleared, so it keeps its last decoded colours.
void CBlockAnim::Unlock()
{
    CBlock::Unlock();
    frames.clear();
    frameOffsets.clear();
    m_dwFramesCount = 0;
}

Picture CBlockAnim::RenderFrame(std::size_t k, int width, int height) const
{
    Picture canvas(width, height);
    if (!canvas.isValid() || k >= frames.size()) return canvas;
    canvas.Fill(kCanvasBackground);
    canvas.CreateAlpha();

    const int margin = static_cast<int>(height * 0.2);
    const int cx = width / 2;
    const CBlockAnimFrame &frame = *frames[k];
    const IndexedPicture &pic = frame.picture;
    const int left = cx - frame.CenterX;
    // A 200 x 100 canvas has margin 20 and cx 100. A frame with CenterX 20, CenterY 10 and Height
    // 40 gets left 80 and top 30. Added to the row and column of ReadFrame, the centre values
    // cancel out, and a pixel lands at cx + xOffset, height - margin + yOffset.
    const int top = height - margin - frame.CenterY - frame.Height;
    // Only the part of the frame that falls on the canvas.
    const int firstY = std::max(0, -top);
    // The bounds come from the picture, not from Width and Height, because a refused frame has a
    // header but no pixels.
    const int endY = std::min(pic.height(), height - top);
    const int firstX = std::max(0, -left);
    const int endX = std::min(pic.width(), width - left);
    for (int y = firstY; y < endY; ++y) {
        for (int x = firstX; x < endX; ++x) {
            if (pic.GetAlpha(x, y) != 255) continue;
            canvas.SetPixel(left + x, top + y, pic.palette(pic.GetIndex(x, y)));
            canvas.SetAlpha(left + x, top + y, 255);
        }
    }
    // Drawn last, so the marker stays visible over the frame's own pixels.
    canvas.SetPixel(cx, height - 1 - margin, kReferenceMarker);
    canvas.SetAlpha(cx, height - 1 - margin, kMarkerAlpha);
    return canvas;
}

void CBlockAnim::RenderFrames(std::vector<Picture> &out, int width, int height) const
{
    for (std::size_t k = 0; k < frames.size(); ++k) out.push_back(RenderFrame(k, width, height));
}

void CBlockAnim::DrawThumbnail(DrawSurface &surface, const Rect &rect)
{
    // Locks on first use and leaves the block locked, so later draws reuse the decoded frames.
    if (!IsLocked() && !Lock()) return;
    if (frames.empty()) return;
    const CBlockAnimFrame &frame = *frames.front();
    Picture picture = frame.picture.ToPicture();
    if (!picture.isValid()) return;
    const int left = rect.left + rect.width() / 2 - frame.Width / 2;
    const int top = rect.top + rect.height() / 2 - frame.Height / 2;
    const Rect clipped = Rect{left, top, left + frame.Width, top + frame.Height}.Intersected(rect);
    if (clipped.isEmpty()) return;
    surface.DrawPicture(picture, clipped);
}

void CBlockAnim::DrawPreview(DrawSurface &surface, const Rect &)
{
    // Each colour is a bar 2 pixels wide, so the strip runs from x 5 to 517.
    for (int i = 0; i < 256; ++i)
        surface.FillRect({5 + 2 * i, 15, 7 + 2 * i, 37}, palette[static_cast<std::size_t>(i)].ToRgb());
    TextAt(surface, 5, 45, Format("m_dwFramesCount: %u", m_dwFramesCount));
    for (std::size_t k = 0; k < frames.size(); ++k) frames[k]->DrawPreview(surface, static_cast<int>(k));
}

} // namespace quarnel
