// BMP variants that ImageMagick does not write (top-down rows, RLE4, the old
// core header, odd masks), built byte by byte.

#include "imaging/image_file.h"

#include <gtest/gtest.h>

#include <map>

namespace quarnel {
namespace {

// The defaults describe an uncompressed 24-bit file with the 40-byte header, so a case names just
// what differs. Nothing is checked for consistency, which lets the malformed cases use it too.
struct BmpParts {
    std::uint32_t headerSize = 40;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint16_t bits = 24;
    std::uint32_t compression = 0;
    std::vector<Rgb> palette{};
    // Inside a header of 56 bytes or more, otherwise after the header.
    std::vector<std::uint32_t> masks{};
    std::uint32_t coloursUsed = 0;
    Bytes pixels{};
};

// Writes the file in its fixed order: 14-byte file header, info header, masks, colour table,
// pixels. The pixels are taken as given, so callers supply the row padding themselves. The header
// size must be 12 or at least 40, because the filler after the known fields is an unsigned
// difference; the case with size 20 patches finished bytes instead.
Bytes Build(const BmpParts &parts)
{
    const bool core = parts.headerSize == 12;
    const bool masksInside = parts.headerSize >= 56;
    const std::size_t entry = core ? 3 : 4;
    // For 5-6-5 masks after a 40-byte header this is 14 + 40 + 12 = 66. The core header has 3-byte
    // colour entries instead of 4, and masks inside the header are already counted in its size.
    const std::size_t pixelOffset =
        14 + parts.headerSize + (masksInside ? 0 : 4 * parts.masks.size()) + entry * parts.palette.size();
    Bytes out;
    ByteWriter w(out);
    w.U16(0x4D42);
    w.U32(static_cast<std::uint32_t>(pixelOffset + parts.pixels.size()));
    w.U32(0);
    w.U32(static_cast<std::uint32_t>(pixelOffset));
    w.U32(parts.headerSize);
    if (core) {
        // The core header stores its dimensions in 16 bits and has no compression, size or colour
        // count fields.
        w.U16(static_cast<std::uint16_t>(parts.width));
        w.U16(static_cast<std::uint16_t>(parts.height));
        w.U16(1);
        w.U16(parts.bits);
    } else {
        w.I32(parts.width);
        w.I32(parts.height);
        w.U16(1);
        w.U16(parts.bits);
        w.U32(parts.compression);
        w.U32(static_cast<std::uint32_t>(parts.pixels.size()));
        w.Zeros(8);
        w.U32(parts.coloursUsed);
        w.U32(0);
        if (masksInside) {
            // The four mask slots always exist in a header this long, so missing masks become 0.
            // They fill bytes 40 to 55, and a V5 header then gets 124 - 56 = 68 more bytes.
            for (std::size_t i = 0; i < 4; ++i) w.U32(i < parts.masks.size() ? parts.masks[i] : 0);
            w.Zeros(parts.headerSize - 56);
        } else {
            w.Zeros(parts.headerSize - 40);
            for (std::uint32_t mask : parts.masks) w.U32(mask);
        }
    }
    for (const Rgb &c : parts.palette) {
        // Colours are stored blue first, and entries outside the core header have an unused fourth
        // byte.
        w.U8(c.b);
        w.U8(c.g);
        w.U8(c.r);
        if (!core) w.U8(0);
    }
    w.Append(parts.pixels);
    return out;
}

// Expected pictures are drawn with one letter per pixel; '.' is a pixel with
// alpha 0 (its colour does not matter), 'R' red at alpha 128.
struct Paint {
    Rgb colour;
    std::uint8_t alpha = 255;
};
// Some colours come from widening short channels. A 5-bit 16 becomes 132, while a 6-bit 32 becomes
// 130, which separates h (5-5-5) from j (5-6-5). For q, the 10-bit values 1023, 0 and 512 become
// 255, 0 and 128.
const std::map<char, Paint> kLegend = {
    {'k', {{0, 0, 0}}},     {'w', {{255, 255, 255}}}, {'r', {{255, 0, 0}}},      {'g', {{0, 255, 0}}},
    {'b', {{0, 0, 255}}},   {'y', {{255, 255, 0}}},   {'h', {{132, 132, 132}}},  {'j', {{132, 130, 132}}},
    {'q', {{255, 0, 128}}}, {'.', {{0, 0, 0}, 0}},    {'R', {{255, 0, 0}, 128}},
};

const Rgb k{0, 0, 0}, wh{255, 255, 255}, r{255, 0, 0}, g{0, 255, 0}, b{0, 0, 255};

// Rows are listed as seen on screen, while a positive height stores the bottom row first. Each
// stored row is padded to a multiple of 4 bytes: three 24-bit pixels take 9 bytes and 3 of
// padding.
struct DecodeCase {
    const char *what;
    BmpParts parts;
    std::vector<std::string> rows; // top row first
    int bits;
};

// In the RLE8 case, 2,1 paints rr on the bottom row. The delta 0,2,1,1 moves one right and one up,
// and 1,2 puts g in the last column. After the line end 0,0 the literal 0,3 takes 1,2,3 and a
// padding byte, and 0,1 ends the picture. Pixels that were skipped stay transparent. In RLE4 a run
// alternates the two halves of its byte, so 5,0x12 gives rgrgr, and the literal's 3 bytes are
// padded to 4.
const DecodeCase kDecodeCases[] = {
    {"24-bit top-down",
     {.width = 3, .height = -2, .pixels = {0,   0,   255, 0, 255, 0, 255, 0,   0,   0, 0, 0,   // r g b
                                           255, 255, 255, 0, 0,   0, 0,   255, 255, 0, 0, 0}}, // w k y
     {"rgb", "wky"},
     24},
    {"24-bit bottom-up",
     {.width = 3, .height = 2, .pixels = {0,   0,   255, 0, 255, 0, 255, 0,   0,   0, 0, 0,
                                          255, 255, 255, 0, 0,   0, 0,   255, 255, 0, 0, 0}},
     {"wky", "rgb"},
     24},
    {"1-bit with the core header",
     {.headerSize = 12,
      .width = 10,
      .height = 2,
      .bits = 1,
      .palette = {k, wh},
      .pixels = {0xAA, 0x80, 0, 0, 0xFF, 0xC0, 0, 0}},
     {"wwwwwwwwww", "wkwkwkwkwk"},
     1},
    {"4-bit, an index past the colour table is black",
     {.width = 3, .height = 1, .bits = 4, .palette = {k, r, g}, .pixels = {0x12, 0x50, 0, 0}},
     {"rgk"},
     4},
    {"8-bit with two colours used",
     {.width = 3, .height = 1, .bits = 8, .palette = {r, g}, .coloursUsed = 2, .pixels = {0, 1, 7, 0}},
     {"rgk"},
     8},
    {"16-bit without masks is 5-5-5",
     {.width = 3, .height = 1, .bits = 16, .pixels = {0x00, 0x7C, 0xE0, 0x03, 0x10, 0x42, 0, 0}},
     {"rgh"},
     16},
    {"16-bit 5-6-5 masks after the info header",
     {.width = 4,
      .height = 1,
      .bits = 16,
      .compression = 3,
      .masks = {0xF800, 0x07E0, 0x001F},
      .pixels = {0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00, 0x10, 0x84}},
     {"rgbj"},
     16},
    {"32-bit without masks ignores the fourth byte",
     {.width = 2, .height = 1, .bits = 32, .pixels = {0, 0, 255, 0, 0, 255, 0, 255}},
     {"rg"},
     32},
    {"32-bit masks in RGBX order",
     {.width = 2,
      .height = 1,
      .bits = 32,
      .compression = 3,
      .masks = {0x0000FF, 0x00FF00, 0xFF0000},
      .pixels = {255, 0, 0, 0, 0, 0, 255, 0}},
     {"rb"},
     32},
    {"32-bit with an alpha mask (ALPHABITFIELDS)",
     {.width = 3,
      .height = 1,
      .bits = 32,
      .compression = 6,
      .masks = {0xFF0000, 0xFF00, 0xFF, 0xFF000000},
      .pixels = {0, 0, 255, 128, 0, 255, 0, 0, 255, 0, 0, 255}},
     {"R.b"},
     32},
    {"V5 header whose alpha is all 0 is opaque",
     {.headerSize = 124,
      .width = 2,
      .height = 1,
      .bits = 32,
      .compression = 3,
      .masks = {0xFF0000, 0xFF00, 0xFF, 0xFF000000},
      .pixels = {0, 0, 255, 0, 0, 255, 0, 0}},
     {"rg"},
     32},
    {"10-bit channel masks",
     {.headerSize = 56,
      .width = 1,
      .height = 1,
      .bits = 32,
      .compression = 3,
      .masks = {0x3FF00000, 0x000FFC00, 0x000003FF},
      .pixels = {0x00, 0x02, 0xF0, 0x3F}},
     {"q"},
     32},
    {"RLE8 with a delta, an end of line and a literal run",
     {.width = 4,
      .height = 3,
      .bits = 8,
      .compression = 1,
      .palette = {k, r, g, b},
      .pixels = {2, 1, 0, 2, 1, 1, 1, 2, 0, 0, 0, 3, 1, 2, 3, 0, 0, 1}},
     {"rgb.", "...g", "rr.."},
     8},
    {"RLE4 with runs, a padded literal run and a delta",
     {.width = 5, .height = 3, .bits = 4, .compression = 2, .palette = {k, r, g, b}, .pixels = {5,    0x12, 0,    0,
                                                                                                0,    5,    0x12, 0x31,
                                                                                                0x20, 0,    0,    0,
                                                                                                0,    2,    2,    0,
                                                                                                2,    0x33, 0,    1}},
     {"..bb.", "rgbrg", "rgrgr"},
     4},
    {"RLE8 runs past the right edge are clipped",
     {.width = 2, .height = 1, .bits = 8, .compression = 1, .palette = {k, r}, .pixels = {9, 1, 0, 1}},
     {"rr"},
     8},
};

class BmpDecodeTest : public testing::TestWithParam<DecodeCase> {};

TEST_P(BmpDecodeTest, Pixels)
{
    const DecodeCase &c = GetParam();
    const auto image = DecodeImage(Build(c.parts), ImageFormat::Bmp);
    ASSERT_TRUE(image.ok()) << image.error();
    const Picture &picture = *image;
    // The size checks stop the test on failure, because the loops below index the expected rows
    // with the picture's own dimensions.
    ASSERT_EQ(picture.height(), static_cast<int>(c.rows.size()));
    ASSERT_EQ(picture.width(), static_cast<int>(c.rows[0].size()));
    EXPECT_EQ(picture.sourceBitsPerPixel(), c.bits);
    bool anyAlpha = false;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const Paint &paint = kLegend.at(c.rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]);
            // The picture must report alpha exactly when some expected pixel is not opaque. The V5
            // case has an alpha mask but zeros throughout, and there the answer has to be no.
            anyAlpha |= paint.alpha != 255;
            EXPECT_EQ(picture.GetAlpha(x, y), paint.alpha) << x << "," << y;
            if (paint.alpha != 0) {
                const Rgb got = picture.GetPixel(x, y);
                EXPECT_EQ(got, paint.colour)
                    << x << "," << y << ": " << int(got.r) << "," << int(got.g) << "," << int(got.b);
            }
        }
    EXPECT_EQ(picture.hasAlpha(), anyAlpha);
}

INSTANTIATE_TEST_SUITE_P(Bmp, BmpDecodeTest, testing::ValuesIn(kDecodeCases),
                         [](const testing::TestParamInfo<DecodeCase> &param) {
                             // Test names may hold letters, digits and underscores but no spaces,
                             // so the index is used instead of the description, starting at case0.
                             return "case" + std::to_string(param.index);
                         });

// Overwrites four bytes in little-endian order on a copy, so 5000 becomes 88 13 00 00. There is no
// bounds check: the four bytes must exist. Offset 10 is the pixel offset and 14 the info header
// size.
Bytes WithU32(Bytes data, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i) data[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
    return data;
}

// Meant for shortening; a size beyond the current one would append zeros instead.
Bytes Cut(Bytes data, std::size_t size)
{
    data.resize(size);
    return data;
}

TEST(Bmp, MalformedFilesFailWithAReason)
{
    // A valid base file of 70 bytes: 54 of headers and two rows of 6 pixel bytes, each padded to
    // 8. Each failure below then comes from one change.
    const BmpParts rgb24{.width = 2, .height = 2, .pixels = Bytes(16, 0x40)};
    const BmpParts rle8{
        .width = 2, .height = 2, .bits = 8, .compression = 1, .palette = {r}, .pixels = {2, 0, 0, 0, 2, 0, 0, 1}};
    // The parts are taken by value, so a change made for one case does not leak into the next.
    auto with = [](BmpParts parts, auto change) {
        change(parts);
        return Build(parts);
    };
    struct Case {
        const char *what;
        Bytes data;
        const char *reason;
    };
    // The reasons show which check refused the file. The last row may lack its padding, so the
    // truncated 24-bit file needs 8 + 6 = 14 bytes, not 16. The RLE file without its end code is
    // cut after 54 header bytes, a 4-byte colour entry and 6 of its 8 data bytes, which removes
    // the final 0,1.
    const Case cases[] = {
        {"no signature", WithU32(Build(rgb24), 0, 0x00004D42 ^ 0x0101), "not a BMP file"},
        {"empty", {}, "not a BMP file"},
        {"header cut", Cut(Build(rgb24), 30), "ends inside the info header"},
        {"unknown header size", WithU32(Build(rgb24), 14, 20), "unknown info header size 20"},
        {"7 bits per pixel", with(rgb24, [](BmpParts &p) { p.bits = 7; }), "7 bits per pixel"},
        {"RLE8 at 24 bits", with(rgb24, [](BmpParts &p) { p.compression = 1; }), "do not go with compression 1"},
        {"embedded PNG", with(rgb24, [](BmpParts &p) { p.compression = 5; }), "JPEG or PNG"},
        {"unknown compression", with(rgb24, [](BmpParts &p) { p.compression = 9; }), "unknown compression 9"},
        {"OS/2 Huffman", with(rgb24, [](BmpParts &p) { p.headerSize = 64, p.bits = 1, p.compression = 3; }), "OS/2"},
        {"masks cut",
         Cut(with(rgb24,
                  [](BmpParts &p) {
                      // These masks follow the 40-byte header, filling bytes 54 to 65, so cutting
                      // at 60 leaves half of them.
                      p.bits = 32, p.compression = 3, p.masks = {1, 2, 3};
                  }),
             60),
         "colour masks"},
        {"width 0", with(rgb24, [](BmpParts &p) { p.width = 0; }), "outside 1 to 65535"},
        {"width 70000", with(rgb24, [](BmpParts &p) { p.width = 70000; }), "outside 1 to 65535"},
        {"negative width", with(rgb24, [](BmpParts &p) { p.width = -2; }), "outside 1 to 65535"},
        {"height 0", with(rgb24, [](BmpParts &p) { p.height = 0; }), "outside 1 to 65535"},
        {"top-down RLE", with(rle8, [](BmpParts &p) { p.height = -2; }), "bottom-up"},
        {"colour table cut", Cut(WithU32(Build(rle8), 10, 5000), 60), "colour table runs past"},
        {"pixel offset past the end", WithU32(Build(rgb24), 10, 5000), "lies past the end"},
        {"rows missing", Cut(Build(rgb24), 54 + 10), "needs 14 bytes but only 10 follow"},
        {"RLE without the end code", Cut(Build(rle8), 54 + 4 + 6), "end-of-picture"},
        {"RLE delta cut",
         with(rle8,
              [](BmpParts &p) {
                  // The delta code 0,2 needs two offsets and just one follows.
                  p.pixels = {0, 2, 1};
              }),
         "delta"},
        {"RLE literal cut",
         with(rle8,
              [](BmpParts &p) {
                  // The literal promises five indices and the data ends after two.
                  p.pixels = {0, 5, 0, 0};
              }),
         "literal run"},
    };
    for (const Case &c : cases) {
        const auto image = DecodeImage(c.data, ImageFormat::Bmp);
        EXPECT_FALSE(image.ok()) << c.what;
        // Matches part of the message, so a file that is refused for a different reason still
        // fails the test.
        EXPECT_NE(image.error().find(c.reason), std::string::npos) << c.what << ": " << image.error();
    }
}

} // namespace
} // namespace quarnel
