// Art block decoder: any bytes decode to a picture or fail with a reason.
// A decoded picture that encodes again as item art reads back with the same
// colours, opaque exactly where the colour is not black.
#include "blocks/block_art.h"
#include "imaging/png_file.h"

#include <cstdint>
#include <cstdlib>

namespace {

// Round trips of big pictures only slow the fuzzer down.
constexpr std::size_t kRoundTripPixels = 1 << 12;
constexpr std::size_t kMaxPixels = 1 << 16;

bool ValidAlpha(const quarnel::Picture &picture)
{
    for (std::uint8_t a : picture.alpha())
        if (a != 64 && a != 255) return false;
    return picture.alpha().size() == picture.pixels().size();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace quarnel;
    // Pictures of millions of pixels decode along the same paths as small
    // ones, only slower; leave them out.
    if (size >= 8 && data[0] != 0 &&
        std::size_t(data[4] | data[5] << 8) * std::size_t(data[6] | data[7] << 8) > kMaxPixels)
        return 0;
    CBlockArt block;
    block.SetData(Bytes(data, data + size));
    const Status locked = block.Lock();
    if (locked.ok() != (block.picture != nullptr)) std::abort();
    if (!locked.ok()) {
        if (locked.error().empty()) std::abort();
        return 0;
    }
    const Picture decoded = *block.picture;
    if (!decoded.isValid() || !ValidAlpha(decoded)) std::abort();
    if (decoded.pixels().size() > kRoundTripPixels) return 0;
    // Extraction encodes the runs straight to PNG: the same file.
    const auto runs = DecodeArtRuns(block.Data());
    if (!runs || runs->ToPicture() != decoded) std::abort();
    const auto fromRuns = EncodePng(*runs);
    const auto fromPixels = EncodePng(decoded);
    if (!fromRuns || !fromPixels || *fromRuns != *fromPixels) std::abort();

    const Bytes before = block.Data();
    if (!block.Commit().ok()) {
        // A picture that cannot be encoded leaves the raw data alone.
        if (block.Data() != before || block.size != static_cast<std::int32_t>(before.size())) std::abort();
        return 0;
    }
    if (block.size != static_cast<std::int32_t>(block.Data().size())) std::abort();
    if (!block.Lock().ok() || !block.picture) std::abort();
    const Picture &again = *block.picture;
    if (again.width() != decoded.width() || again.height() != decoded.height()) std::abort();
    for (int y = 0; y < decoded.height(); ++y)
        for (int x = 0; x < decoded.width(); ++x) {
            const Rgb c = decoded.GetPixel(x, y);
            if (again.GetPixel(x, y) != c) std::abort();
            const bool black = Color16::FromRgb(c).IsBlack();
            if (again.GetAlpha(x, y) != (black ? 64 : 255)) std::abort();
        }
    return 0;
}
