// Animation entries: any bytes lock into frames without crashing or
// allocating beyond the pixel budget; locking again gives the same frames;
// rendering and the thumbnail stay inside their canvases.
#include "blocks/block_anim.h"

#include <cstdint>
#include <cstdlib>

namespace {

class NullSurface : public quarnel::DrawSurface {
public:
    void FillRect(const quarnel::Rect &, quarnel::Rgb) override {}
    void DrawText(const quarnel::Rect &, std::string_view, quarnel::Rgb, const quarnel::Font &) override {}
    void DrawPicture(const quarnel::Picture &picture, const quarnel::Rect &dest) override
    {
        if (!picture.isValid() || dest.isEmpty()) std::abort();
        if (dest.left < 0 || dest.top < 0 || dest.right > 128 || dest.bottom > 65) std::abort();
    }
    void DrawLine(int, int, int, int, quarnel::Rgb) override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace quarnel;
    CBlockAnim block;
    // A smaller budget than the program's keeps runs fast; the checks are
    // the same.
    constexpr std::uint64_t kBudget = 1u << 18;
    block.maxDecodedPixels = kBudget;
    block.SetData(Bytes(data, data + size));
    if (!block.Lock() || !block.IsLocked()) std::abort();
    if (block.frames.size() != block.m_dwFramesCount || block.frameOffsets.size() != block.frames.size()) std::abort();
    if (size < AnimLayout::kFrameTableStart + 4 + 4 * block.frames.size() && !block.frames.empty()) std::abort();

    std::uint64_t pixels = 0;
    for (const auto &frame : block.frames) {
        const int w = frame->picture.width();
        const int h = frame->picture.height();
        if (w != 0 && (w != frame->Width || h != frame->Height)) std::abort();
        pixels += static_cast<std::uint64_t>(w) * static_cast<std::uint64_t>(h);
    }
    if (pixels > kBudget) std::abort();

    // A few frames on small canvases: the canvas size is the caller's.
    const std::size_t rendered = block.frames.size() < 4 ? block.frames.size() : 4;
    std::vector<Picture> first;
    for (std::size_t k = 0; k < rendered; ++k) {
        first.push_back(block.RenderFrame(k, 48, 40));
        if (first.back().width() != 48 || first.back().height() != 40) std::abort();
    }

    NullSurface surface;
    block.DrawThumbnail(surface, {0, 0, 128, 65});

    if (!block.Lock()) std::abort();
    for (std::size_t k = 0; k < rendered; ++k)
        if (!(block.RenderFrame(k, 48, 40) == first[k])) std::abort();
    block.Unlock();
    if (!block.frames.empty() || block.Data().size() != size) std::abort();
    return 0;
}
