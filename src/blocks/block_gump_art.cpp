/*
 * Converts gump data to pictures and back, and draws gumps as thumbnails and previews. The data is
 * a table with one 32-bit start per row, followed by pairs of colour and length, all counted in
 * units of 4 bytes from the start of the data. The picture's size is kept apart from the data in
 * extra, so the two must change together: DecodePicture reads both and EncodePicture sets both.
 */
#include "blocks/block_gump_art.h"

#include "blocks/block_art.h"
#include "imaging/image_file.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace quarnel {

QUARNEL_IMPLEMENT_CLASS(CBlockGumpArt, CBlock, 0);

namespace {
constexpr std::uint8_t kBlackAlpha = 64;
constexpr std::uint8_t kPixelAlpha = 255;
} // namespace

Result<RunPicture> DecodeGumpRuns(std::span<const std::uint8_t> data, std::int32_t extra)
{
    const int width = GumpExtraWidth(extra);
    const int height = GumpExtraHeight(extra);
    if (width == 0 || height == 0) return Fail("The gump has a width or height of 0.");
    if (std::string error; !CheckImageSize(width, height, error)) return Fail("The gump is too large: " + error + ".");

    const auto rows = static_cast<std::size_t>(height);
    ByteReader reader(data);
    auto table = reader.View(GumpArt::kUnit * rows);
    if (reader.Failed()) return Fail("The gump's row table runs past the end of its data.");
    ByteReader tableReader(table);
    std::vector<std::uint32_t> starts(rows);
    for (auto &start : starts) start = tableReader.U32();
    const std::uint64_t end = data.size() / GumpArt::kUnit;

    // The picture starts with alpha 0, so pixels no pair reaches differ from stored black, which
    // is drawn with kBlackAlpha.
    RunPicture picture(width, height, Rgb{}, true, 0);
    for (std::size_t row = 0; row < rows; ++row) {
        const std::uint64_t first = starts[row];
        // A row ends where the next one starts, and the last row ends with the data. With starts 2
        // and 3, row 0 is the single pair at bytes 8 to 11 and row 1 runs from byte 12 on.
        const std::uint64_t last = row + 1 < rows ? starts[row + 1] : end;
        // Rows that are empty, run backwards or start past the data are left blank. This also
        // keeps the subtraction below from wrapping.
        if (last <= first || first >= end) continue;
        // Only pairs inside the data are read.
        const std::uint64_t count = std::min(last, end) - first;
        auto pairs = data.subspan(static_cast<std::size_t>(first * GumpArt::kUnit),
                                  static_cast<std::size_t>(count * GumpArt::kUnit));
        const auto y = static_cast<int>(row);
        int x = 0;
        for (std::size_t p = 0; p < pairs.size() && x < width; p += GumpArt::kUnit) {
            const Color16 colour = Color16::FromBytes(pairs[p], pairs[p + 1]);
            // The run is cut at the right edge. A length of 0 leaves x alone, but p still moves
            // on, so the loop ends.
            const int length = std::min(width - x, pairs[p + 2] | (pairs[p + 3] << 8));
            picture.AddRun(y, x, length, colour.ToRgb(), colour.IsBlack() ? kBlackAlpha : kPixelAlpha);
            x += length;
        }
    }
    return picture;
}

Result<Picture> DecodeGump(std::span<const std::uint8_t> data, std::int32_t extra)
{
    auto runs = DecodeGumpRuns(data, extra);
    if (!runs) return Fail(runs.error());
    return runs->ToPicture();
}

// The picture must be at least one pixel wide, and each side must fit in 16 bits, as extra and the
// pair lengths hold no more. A size of 44 x 20 gives extra 0x2C0014.
EncodedGump EncodeGump(const Picture &picture)
{
    const int width = picture.width();
    const int height = picture.height();
    EncodedGump out;
    out.extra = GumpExtra(width, height);

    std::vector<std::uint32_t> pairs; // colour | length << 16
    std::vector<std::uint32_t> table(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        // The table itself takes height units, so the pairs begin after it. With two rows and a
        // single pair in row 0, the entries are 2 and 3.
        table[static_cast<std::size_t>(y)] = static_cast<std::uint32_t>(height + pairs.size());
        std::uint16_t current = GumpArt::kNoColour;
        std::uint32_t count = 0;
        for (int x = 0; x < width; ++x) {
            const std::uint16_t word = Color16::FromRgb(picture.GetPixel(x, y)).bits15();
            if (word != current) {
                // At the first pixel count is still 0, so the placeholder colour is never stored.
                if (count > 0) pairs.push_back(current | (count << 16));
                current = word;
                count = 0;
            }
            ++count;
        }
        // The row's last run is still open here, since only a change of colour closes one inside
        // the loop.
        pairs.push_back(current | (count << 16));
    }

    out.data.reserve(GumpArt::kUnit * (table.size() + pairs.size()));
    ByteWriter writer(out.data);
    for (std::uint32_t entry : table) writer.U32(entry);
    for (std::uint32_t pair : pairs) writer.U32(pair);
    return out;
}

void CBlockGumpArt::DrawThumbnail(DrawSurface &surface, const Rect &rect)
{
    if (!picture && !Lock()) return;
    if (picture) DrawPictureThumbnail(*picture, surface, rect);
}

void CBlockGumpArt::DrawPreview(DrawSurface &surface, const Rect &rect)
{
    if (!picture) return;
    const int w = picture->width();
    const int h = picture->height();
    const int left = rect.left + 20;
    const int top = rect.top + 20;
    surface.DrawPicture(*picture, Rect{left, top, left + w, top + h});
    picture->SetTransparentColour(Rgb{0, 0, 0});
    // The second copy starts 2 pixels below the first: with h 100 and rect.top 0, the first covers
    // 20 to 120 and the second starts at 122.
    const int below = rect.top + h + 22;
    surface.DrawPicture(*picture, Rect{left, below, left + w, below + h});
    // The picture is shared with other drawing, so the transparent colour is taken off again.
    picture->SetTransparentColour(std::nullopt);
}

Result<Picture> CBlockGumpArt::DecodePicture() const { return DecodeGump(Data(), extra); }

Status CBlockGumpArt::EncodePicture(const Picture &working)
{
    // An empty picture would give rows of zero-length runs.
    if (!working.isValid()) return Fail("The picture has a width or height of 0.");
    if (std::string error; !CheckImageSize(static_cast<std::uint64_t>(working.width()),
                                           static_cast<std::uint64_t>(working.height()), error))
        return Fail("The picture is too large for a gump: " + error + ".");
    EncodedGump encoded = EncodeGump(working);
    if (encoded.data.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        return Fail("The picture is too large for a gump.");
    SetData(std::move(encoded.data));
    // Set only once all checks have passed, so a refused picture leaves both the data and extra as
    // they were.
    extra = encoded.extra;
    return {};
}

} // namespace quarnel
