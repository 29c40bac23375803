/*
 * Pins the run-length format of gump pictures: a table with one 32-bit entry per row, telling
 * where that row's runs begin, then pairs of 16-bit colour and length. The codec tests feed
 * hand-built bytes and pictures to EncodeGump and DecodeGump, and the block tests reach the same
 * format through Commit and Lock. The dimensions are not in the bytes: they travel in extra, width
 * in the high 16 bits and height in the low 16, so decoding needs both.
 */
#include "blocks/block_gump_art.h"

#include "support/fakes.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

namespace quarnel {
namespace {

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kRed{255, 0, 0};

// Gump bytes: the row table, then (colour, length) pairs.
Bytes GumpBytes(std::initializer_list<std::uint32_t> table,
                std::initializer_list<std::pair<std::uint16_t, std::uint16_t>> pairs)
{
    Bytes out;
    ByteWriter w(out);
    // Entries count 32-bit units from the start of the data, and a pair fills one unit. With two
    // rows the table takes units 0 and 1, so the first run is at entry 2, byte 8.
    for (std::uint32_t entry : table) w.U32(entry);
    for (auto [colour, length] : pairs) {
        w.U16(colour);
        w.U16(length);
    }
    return out;
}

// Fills the picture row by row: with width 3, the fifth colour (i = 4) lands at x = 1, y = 1.
Picture Pixels(int width, int height, std::initializer_list<Rgb> pixels)
{
    Picture picture(width, height);
    int i = 0;
    for (Rgb c : pixels) {
        picture.SetPixel(i % width, i / width, c);
        ++i;
    }
    return picture;
}

TEST(GumpCodec, EncodesToExactBytes)
{
    struct Case {
        const char *name;
        Picture picture;
        Bytes expected;
        std::int32_t extra;
    };
    // Reduction keeps the top five bits of a channel: 8 becomes 1, so this grey is 0x0421. In the
    // same way 200 and 201 both give 25, 100 and 103 give 12, and 50 and 55 give 6, which is why
    // those two colours share a run.
    const Rgb grey{8, 8, 8};
    const Case cases[] = {
        {"red and black", Pixels(2, 1, {kRed, kBlack}), GumpBytes({1}, {{0x7C00, 1}, {0x0000, 1}}), 131073},
        {"all (8, 8, 8)", Pixels(3, 2, {grey, grey, grey, grey, grey, grey}),
         GumpBytes({2, 3}, {{0x0421, 3}, {0x0421, 3}}), (3 << 16) | 2},
        {"colours reducing alike form one run", Pixels(2, 1, {Rgb{200, 100, 50}, Rgb{201, 103, 55}}),
         GumpBytes({1}, {{Color16::FromRgb(Rgb{200, 100, 50}).word(), 2}}), (2 << 16) | 1},
        {"runs restart on every row", Pixels(2, 2, {kRed, kRed, kBlack, kRed}),
         GumpBytes({2, 3}, {{0x7C00, 2}, {0, 1}, {0x7C00, 1}}), (2 << 16) | 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EncodedGump encoded = EncodeGump(c.picture);
        EXPECT_EQ(encoded.data, c.expected);
        EXPECT_EQ(encoded.extra, c.extra);
    }
}

TEST(GumpCodec, DecodesColoursAndAlpha)
{
    auto grey = DecodeGump(GumpBytes({2, 3}, {{0x0421, 3}, {0x0421, 3}}), (3 << 16) | 2);
    ASSERT_TRUE(grey.ok()) << grey.error();
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            EXPECT_EQ(grey->GetPixel(x, y), (Rgb{8, 8, 8}));
            EXPECT_EQ(grey->GetAlpha(x, y), 255);
        }

    // Row 0: red, black; row 1 is one pixel short; the last run of row 0 runs
    // past the right edge.
    auto mixed = DecodeGump(GumpBytes({2, 4}, {{0x7C00, 1}, {0, 5}, {0x001F, 2}}), (3 << 16) | 2);
    // Entries 2 and 4 give row 0 two pairs and leave row 1 with one. The black run of 5 starts at
    // x = 1 and is clipped after x = 2; its remainder must not spill into row 1. Black pixels
    // decode with alpha 64, not 255.
    ASSERT_TRUE(mixed.ok());
    EXPECT_EQ(mixed->GetPixel(0, 0), kRed);
    EXPECT_EQ(mixed->GetAlpha(0, 0), 255);
    EXPECT_EQ(mixed->GetAlpha(1, 0), 64);
    EXPECT_EQ(mixed->GetAlpha(2, 0), 64);
    EXPECT_EQ(mixed->GetPixel(1, 1), (Rgb{0, 0, 255}));
    EXPECT_EQ(mixed->GetAlpha(2, 1), 0); // no run reaches it
}

TEST(GumpCodec, DecodesBigGumpsCompletely)
{
    // 1000 rows of 1024 one-pixel pairs, and a gump past those sizes.
    for (auto [rows, pairs] : {std::pair{1000, 1024}, std::pair{1100, 1200}}) {
        SCOPED_TRACE(rows);
        Bytes data;
        ByteWriter w(data);
        // The table fills the first `rows` units and a row takes `pairs` units, so with 1000 rows
        // of 1024 pairs row 1 starts at 2024.
        for (int r = 0; r < rows; ++r) w.U32(static_cast<std::uint32_t>(rows + r * pairs));
        for (int r = 0; r < rows; ++r)
            for (int p = 0; p < pairs; ++p) {
                w.U16(static_cast<std::uint16_t>((r + p) % 2 ? 0x7C00 : 0x001F));
                w.U16(1);
            }
        auto picture = DecodeGump(data, GumpExtra(pairs, rows));
        ASSERT_TRUE(picture.ok());
        // The last pixel has r + p = rows + pairs - 2, which has the same parity as rows + pairs.
        // Both sizes give an even sum, so blue is expected.
        EXPECT_EQ(picture->GetPixel(pairs - 1, rows - 1), ((rows + pairs) % 2 ? kRed : Rgb{0, 0, 255}));
        EXPECT_EQ(picture->GetAlpha(pairs - 1, rows - 1), 255);
        EXPECT_EQ(picture->GetAlpha(0, 0), 255);
    }
}

TEST(GumpCodec, DamagedDataStaysInBounds)
{
    // Row 0's entry lies after row 1's and row 2's past the end: both rows
    // stay empty. Row 1 starts inside the table (its last entry reads as the
    // pair (99, 0)) and runs to the end of the data.
    auto odd = DecodeGump(GumpBytes({3, 2, 99}, {{0x7C00, 1}, {0x7C00, 1}}), (1 << 16) | 3);
    // The data is five units long, so row 1 covers units 2 to 4. The zero-length pair paints
    // nothing, unit 3 paints x = 0, and unit 4 falls outside the width of 1.
    ASSERT_TRUE(odd.ok());
    EXPECT_EQ(odd->GetAlpha(0, 0), 0);
    EXPECT_EQ(odd->GetPixel(0, 1), kRed);
    EXPECT_EQ(odd->GetAlpha(0, 2), 0);

    EXPECT_FALSE(DecodeGump(GumpBytes({1}, {}), (1 << 16) | 2).ok());      // table cut short
    EXPECT_FALSE(DecodeGump(GumpBytes({1}, {{0x7C00, 1}}), 1).ok());       // width 0
    EXPECT_FALSE(DecodeGump(GumpBytes({1}, {{0x7C00, 1}}), 1 << 16).ok()); // height 0
    EXPECT_FALSE(DecodeGump(Bytes(16, 0), GumpExtra(65535, 65535)).ok());  // too large
}

TEST(BlockGumpArt, CommitSetsExtraAndLockReadsIt)
{
    CBlockGumpArt block;
    block.picture = std::make_unique<Picture>(Pixels(2, 1, {kRed, kBlack}));
    ASSERT_TRUE(block.Commit().ok());
    EXPECT_EQ(block.extra, 131073);
    // One table entry and two pairs, 4 bytes apiece.
    EXPECT_EQ(block.size, 12);
    EXPECT_EQ(block.Width(), 2);
    EXPECT_EQ(block.Height(), 1);

    ASSERT_TRUE(block.Lock().ok());
    ASSERT_NE(block.picture, nullptr);
    EXPECT_EQ(block.picture->GetPixel(0, 0), kRed);
    EXPECT_EQ(block.picture->GetAlpha(1, 0), 64);
    block.Unlock();
    EXPECT_EQ(block.picture, nullptr);

    // Unlock has dropped the picture, so there is nothing to encode. A failed Commit must leave
    // the stored bytes and extra as they were, both with no picture and with an empty one.
    const Bytes before = block.Data();
    EXPECT_FALSE(block.Commit().ok());
    EXPECT_EQ(block.Data(), before);
    block.picture = std::make_unique<Picture>();
    EXPECT_FALSE(block.Commit().ok());
    EXPECT_EQ(block.Data(), before);
    EXPECT_EQ(block.extra, 131073);

    // Zero extra means zero width and height, so decoding fails, and Lock must not leave the
    // picture assigned above in place.
    block.extra = 0;
    EXPECT_FALSE(block.Lock().ok());
    EXPECT_EQ(block.picture, nullptr);
}

TEST(BlockGumpArt, PreviewShowsTheGumpTwiceSecondWithoutBlack)
{
    CBlockGumpArt block;
    test::FakeSurface surface;
    block.SetData(GumpBytes({2, 3}, {{0x7C00, 3}, {0, 3}}));
    block.extra = GumpExtra(3, 2);
    // The preview does not lock.
    block.DrawPreview(surface, {0, 0, 400, 300});
    EXPECT_TRUE(surface.pictures.empty());
    EXPECT_FALSE(block.IsLocked());

    ASSERT_TRUE(block.Lock().ok());
    block.DrawPreview(surface, {0, 0, 400, 300});
    ASSERT_EQ(surface.pictures.size(), 2u);
    EXPECT_EQ(surface.pictures[0].dest, (Rect{20, 20, 23, 22}));
    EXPECT_FALSE(surface.pictures[0].picture.transparentColour().has_value());
    EXPECT_EQ(surface.pictures[1].dest, (Rect{20, 24, 23, 26}));
    EXPECT_EQ(surface.pictures[1].picture.transparentColour(), std::optional<Rgb>(kBlack));
    // Transparency belongs to the second drawn picture only; setting it on the block's own picture
    // would change later draws.
    EXPECT_FALSE(block.picture->transparentColour().has_value());

    test::FakeSurface thumb;
    block.DrawThumbnail(thumb, {0, 0, 128, 64});
    ASSERT_EQ(thumb.pictures.size(), 1u);
    // Centring subtracts halves rounded down: 128/2 - 3/2 = 63 and 64/2 - 2/2 = 31. Computing (128
    // - 3)/2 would give 62 instead.
    EXPECT_EQ(thumb.pictures[0].dest, (Rect{63, 31, 66, 33}));
}

} // namespace
} // namespace quarnel
