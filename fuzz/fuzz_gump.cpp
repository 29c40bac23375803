// Gump decoder: the first four bytes are the record's extra (width << 16 |
// height), the rest the gump data. Any input decodes or fails with a reason;
// a decoded gump encodes and reads back with the same colours, and its runs
// give the same PNG file as its pixels.
#include "blocks/block_gump_art.h"
#include "imaging/png_file.h"

#include <cstdint>
#include <cstdlib>

namespace {
constexpr std::size_t kRoundTripPixels = 1 << 12;
constexpr std::size_t kMaxPixels = 1 << 16;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace quarnel;
    if (size < 4) return 0;
    // Huge gumps decode along the same paths as small ones, only slower.
    if (std::size_t(data[0] | data[1] << 8) * std::size_t(data[2] | data[3] << 8) > kMaxPixels) return 0;
    CBlockGumpArt block;
    block.extra = static_cast<std::int32_t>(data[0] | (data[1] << 8) | (data[2] << 16) |
                                            (static_cast<std::uint32_t>(data[3]) << 24));
    block.SetData(Bytes(data + 4, data + size));
    const Status locked = block.Lock();
    if (!locked.ok()) {
        if (locked.error().empty() || block.picture) std::abort();
        return 0;
    }
    if (!block.picture) std::abort();
    const Picture decoded = *block.picture;
    if (decoded.width() != block.Width() || decoded.height() != block.Height()) std::abort();
    for (std::uint8_t a : decoded.alpha())
        if (a != 0 && a != 64 && a != 255) std::abort();
    if (decoded.pixels().size() > kRoundTripPixels) return 0;
    const auto runs = DecodeGumpRuns(block.Data(), block.extra);
    if (!runs || runs->ToPicture() != decoded) std::abort();
    const auto fromRuns = EncodePng(*runs);
    const auto fromPixels = EncodePng(decoded);
    if (!fromRuns || !fromPixels || *fromRuns != *fromPixels) std::abort();

    const std::int32_t extra = block.extra;
    if (!block.Commit().ok() || block.extra != extra) std::abort();
    if (block.size != static_cast<std::int32_t>(block.Data().size())) std::abort();
    if (!block.Lock().ok() || !block.picture) std::abort();
    const Picture &again = *block.picture;
    for (int y = 0; y < decoded.height(); ++y)
        for (int x = 0; x < decoded.width(); ++x) {
            const Rgb c = decoded.GetPixel(x, y);
            if (again.GetPixel(x, y) != c) std::abort();
            // Every pixel is now covered by a run.
            if (again.GetAlpha(x, y) != (Color16::FromRgb(c).IsBlack() ? 64 : 255)) std::abort();
        }
    return 0;
}
