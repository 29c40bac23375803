/*
 * Checks the picture codecs and the blocks built on them: item art and land tiles share DecodeArt,
 * which picks the format from the first four bytes, and gumps take their size from a separate
 * extra value. The codec tests compare exact bytes and pixels, then probe damaged data and size
 * limits. The block tests follow a picture from import or Commit into raw data and from there
 * through Lock back into a picture. Failed calls must leave the raw data as it was. One table of
 * block traits drives the checks that the three block classes share.
 */
#include "blocks/block_art.h"

#include "blocks/block_gump_art.h"
#include "blocks/block_static_item.h"
#include "blocks/register.h"
#include "imaging/image_file.h"
#include "model/archive.h"
#include "support/fakes.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>

namespace quarnel {
namespace {

using test::FakeSurface;

// These colours survive the 16-bit format unchanged, since their channels are either 0 or 255.
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kGreen{0, 255, 0};
constexpr Rgb kBlue{0, 0, 255};

// Makes a picture one pixel high, so that a test case reads like the row it encodes.
Picture Row(std::initializer_list<Rgb> pixels)
{
    Picture picture(static_cast<int>(pixels.size()), 1);
    int x = 0;
    for (Rgb c : pixels) picture.SetPixel(x++, 0, c);
    return picture;
}

Picture Filled(int width, int height, Rgb colour)
{
    Picture picture(width, height);
    picture.Fill(colour);
    return picture;
}

// Item art bytes: header 1, width, height, then the row table and run area
// as 16-bit words.
Bytes ItemArtBytes(std::uint32_t header, int width, int height, std::initializer_list<std::uint16_t> words)
{
    Bytes out;
    ByteWriter w(out);
    w.U32(header);
    w.U16(static_cast<std::uint16_t>(width));
    w.U16(static_cast<std::uint16_t>(height));
    // Nothing checks the words against the width and height, which lets tests build row tables
    // that are too short or point too far.
    for (std::uint16_t word : words) w.U16(word);
    return out;
}

struct EncodeCase {
    const char *name;
    Picture picture;
    Bytes expected;
};

TEST(ItemArtCodec, EncodesToExactBytesAndDecodesBack)
{
    Picture twoRows(2, 2);
    twoRows.SetPixel(1, 1, kBlue);
    // Row table entries count words from the start of the run area. A row is a list of skip,
    // length and colours, closed by 0, 0: the two runs case skips 0 and draws red, then skips 2
    // and draws green. In the last case the empty first row takes two words, so the second row
    // starts at 2. A channel loses its low three bits, so 7 becomes black and is skipped while 8
    // is kept as 1.
    const EncodeCase cases[] = {
        {"1x1 black", Row({kBlack}), ItemArtBytes(1, 1, 1, {0, /*runs*/ 0, 0})},
        {"black red black", Row({kBlack, kRed, kBlack}), ItemArtBytes(1, 3, 1, {0, 1, 1, 0x7C00, 0, 0})},
        {"opaque first pixel", Row({kRed, kBlack}), ItemArtBytes(1, 2, 1, {0, 0, 1, 0x7C00, 0, 0})},
        {"two runs", Row({kRed, kBlack, kBlack, kGreen}), ItemArtBytes(1, 4, 1, {0, 0, 1, 0x7C00, 2, 1, 0x03E0, 0, 0})},
        {"near black is left out", Row({Rgb{7, 7, 7}, Rgb{8, 0, 0}}), ItemArtBytes(1, 2, 1, {0, 1, 1, 0x0400, 0, 0})},
        {"second row starts after the first", twoRows, ItemArtBytes(1, 2, 2, {0, 2, 0, 0, 1, 1, 0x001F, 0, 0})},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto encoded = EncodeItemArt(c.picture);
        ASSERT_TRUE(encoded.ok()) << encoded.error();
        EXPECT_EQ(*encoded, c.expected);

        auto decoded = DecodeArt(*encoded);
        ASSERT_TRUE(decoded.ok()) << decoded.error();
        ASSERT_EQ(decoded->width(), c.picture.width());
        ASSERT_EQ(decoded->height(), c.picture.height());
        for (int y = 0; y < c.picture.height(); ++y)
            for (int x = 0; x < c.picture.width(); ++x) {
                // The source goes through the 16-bit format too, because near black and other
                // in-between colours do not come back exactly.
                const Color16 word = Color16::FromRgb(c.picture.GetPixel(x, y));
                EXPECT_EQ(decoded->GetPixel(x, y), word.ToRgb()) << x << "," << y;
                // Pixels that no run covers decode as black with alpha 64, not fully transparent.
                EXPECT_EQ(decoded->GetAlpha(x, y), word.IsBlack() ? 64 : 255) << x << "," << y;
            }
    }
}

TEST(ItemArtCodec, HeaderDecidesBetweenItemArtAndLandTile)
{
    // 65535 is still item art.
    auto item = DecodeArt(ItemArtBytes(65535, 1, 1, {0, 0, 1, 0x7C00, 0, 0}));
    ASSERT_TRUE(item.ok());
    EXPECT_EQ(item->width(), 1);
    EXPECT_EQ(item->GetPixel(0, 0), kRed);

    // Both neighbours of the item art range 1 to 65535 have to be taken as a land tile.
    for (std::uint32_t header : {0u, 65536u}) {
        SCOPED_TRACE(header);
        Bytes tile(LandTile::kDataSize, 0);
        // The header value is written low byte first over the first two pixel words, as a land
        // tile has no header of its own.
        for (int i = 0; i < 4; ++i) tile[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(header >> (8 * i));
        auto land = DecodeArt(tile);
        ASSERT_TRUE(land.ok()) << land.error();
        EXPECT_EQ(land->width(), 44);
        EXPECT_EQ(land->height(), 44);
    }
}

TEST(ItemArtCodec, LandTileOfAnyLengthIsFilledAsFarAsItsWordsGo)
{
    struct Case {
        std::size_t bytes;
        int opaque; // pixels drawn, in the tile's row order
    };
    // 4 bytes: the two pixels of the top row. An odd byte is no word. Past
    // 2024 bytes the tile is full and the rest is ignored.
    for (const Case c : {Case{4, 2}, {11, 5}, {100, 50}, {2023, 1011}, {2024, 1012}, {2030, 1012}, {5000, 1012}}) {
        SCOPED_TRACE(c.bytes);
        Bytes tile(c.bytes, 0);
        // The top bit is set on purpose and must not change the colour. It also makes the first
        // four bytes 0xFC00FC00, far above 65535, so even the shortest case counts as a land tile.
        for (std::size_t i = 0; i + 1 < tile.size(); i += 2) tile[i + 1] = 0x80 | 0x7C; // red, bit 15 set
        auto land = DecodeArt(tile);
        ASSERT_TRUE(land.ok()) << land.error();
        ASSERT_EQ(land->width(), 44);
        ASSERT_EQ(land->height(), 44);
        int opaque = 0;
        int seen = 0;
        for (int y = 0; y < 44; ++y) {
            // Rows go 2, 4, up to 44 at row 21, then from 44 at row 22 back to 2. Each half has
            // 506 pixels, together 1012 words or 2024 bytes.
            const int width = y < 22 ? 2 * (y + 1) : 2 * (44 - y);
            const int left = 22 - width / 2;
            for (int x = left; x < left + width; ++x, ++seen) {
                // The count runs across row ends, so the drawn pixels have to be the first ones in
                // reading order: 11 bytes give 5 words, two in row 0 and three of the four in row
                // 1.
                const bool drawn = seen < c.opaque;
                EXPECT_EQ(land->GetAlpha(x, y), drawn ? 255 : 64) << x << "," << y;
                EXPECT_EQ(land->GetPixel(x, y), drawn ? kRed : kBlack) << x << "," << y;
                opaque += land->GetAlpha(x, y) == 255;
            }
        }
        EXPECT_EQ(opaque, c.opaque);
    }
}

TEST(ItemArtCodec, LandTileRowsGrowThenShrinkCentred)
{
    // Word k is k + 1 in blue, so every pixel tells which word it came from.
    Bytes tile;
    ByteWriter w(tile);
    // Blue has five bits, so the number wraps after 31 and stays off 0. A shift of the words by
    // fewer than 31 places therefore shows in the colours.
    for (int k = 0; k < 1012; ++k) w.U16(static_cast<std::uint16_t>(0x0400 | (k % 31 + 1)));
    ASSERT_EQ(tile.size(), LandTile::kDataSize);
    // First word pair 0x0401 | 0x0402 << 16 is above 65535: a land tile.
    auto land = DecodeArt(tile);
    ASSERT_TRUE(land.ok()) << land.error();

    int word = 0;
    for (int y = 0; y < 44; ++y) {
        const int width = y < 22 ? 2 * (y + 1) : 2 * (44 - y);
        const int left = 22 - width / 2;
        for (int x = 0; x < 44; ++x) {
            const bool inside = x >= left && x < left + width;
            EXPECT_EQ(land->GetAlpha(x, y), inside ? 255 : 64) << x << "," << y;
            // Corners outside the diamond use up no word, so the word count must not advance for
            // them.
            if (!inside) {
                EXPECT_EQ(land->GetPixel(x, y), kBlack);
                continue;
            }
            EXPECT_EQ(land->GetPixel(x, y),
                      Color16::FromWord(static_cast<std::uint16_t>(0x0400 | (word % 31 + 1))).ToRgb())
                << x << "," << y;
            ++word;
        }
    }
    EXPECT_EQ(word, 1012);
    // Spot checks at the edges: rows 0 and 43 cover just x 21 and 22, while rows 21 and 22 span
    // the full width.
    EXPECT_EQ(land->GetAlpha(21, 0), 255);
    EXPECT_EQ(land->GetAlpha(20, 0), 64);
    EXPECT_EQ(land->GetAlpha(0, 21), 255);
    EXPECT_EQ(land->GetAlpha(43, 22), 255);
    EXPECT_EQ(land->GetAlpha(22, 43), 255);
    EXPECT_EQ(land->GetAlpha(23, 43), 64);
}

TEST(ItemArtCodec, DamagedRunsKeepWhatWasDrawn)
{
    struct Case {
        const char *name;
        Bytes data;
    };
    // Row 0 draws a red pixel at x 1; row 1 is damaged.
    const Case cases[] = {
        {"skip + length reaches 2048", ItemArtBytes(1, 2, 2, {0, 5, 1, 1, 0x7C00, 0, 0, 2000, 48, 0x001F, 0, 0})},
        {"data ends inside a run", ItemArtBytes(1, 2, 2, {0, 5, 1, 1, 0x7C00, 0, 0, 0, 3})},
        {"row table points past the end", ItemArtBytes(1, 2, 2, {0, 900, 1, 1, 0x7C00, 0, 0})},
    };
    // Row 0 takes the five words 1, 1, red, 0, 0, which is why the second table entry is 5 where
    // row 1 has data. The damage must cost no more than row 1: decoding succeeds and that row
    // stays at alpha 64.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto decoded = DecodeArt(c.data);
        ASSERT_TRUE(decoded.ok()) << decoded.error();
        EXPECT_EQ(decoded->GetPixel(1, 0), kRed);
        EXPECT_EQ(decoded->GetAlpha(1, 0), 255);
        EXPECT_EQ(decoded->GetAlpha(0, 0), 64);
        EXPECT_EQ(decoded->GetAlpha(0, 1), 64);
        EXPECT_EQ(decoded->GetAlpha(1, 1), 64);
    }

    // 2047 is still a valid run; pixels past the right edge are dropped.
    auto wide = DecodeArt(ItemArtBytes(1, 2, 1, {0, 1, 2046, 0x7C00, 0}));
    // Skip 1 plus length 2046 makes 2047, one below the refused sum. The data ends long before
    // 2046 pixels, yet the one that fits into the picture is drawn.
    ASSERT_TRUE(wide.ok());
    EXPECT_EQ(wide->GetAlpha(1, 0), 255);
}

TEST(ItemArtCodec, RefusesWhatCannotBeAPicture)
{
    // The zero width case has a full row table for its five rows plus a row end, so the width
    // alone is the reason for refusing it. The second case is shorter than the four bytes that
    // select the format.
    const Bytes cases[] = {
        {},
        {1, 0, 0},
        ItemArtBytes(1, 0, 5, {0, 0, 0, 0, 0, 0, 0}),
        ItemArtBytes(1, 5, 0, {}),
        ItemArtBytes(1, 2, 3, {0, 0}), // row table cut short
        ItemArtBytes(1, 65535, 65535, {0}),
    };
    for (const auto &data : cases) EXPECT_FALSE(DecodeArt(data).ok()) << data.size();
}

TEST(ItemArtCodec, EncoderRespectsTheFormatsLimits)
{
    // 253 opaque pixels take 257 words a row: 255 rows fill the 65535 words of
    // the run area exactly, one more row does not fit.
    auto fits = EncodeItemArt(Filled(253, 255, kRed));
    ASSERT_TRUE(fits.ok()) << fits.error();
    // 8 bytes of header, 255 row table words and 65535 run words. A row is skip, length, 253
    // colours and the closing pair: 257 words, and 257 x 255 = 65535.
    EXPECT_EQ(fits->size(), 8 + 2 * 255 + 2 * 65535u);
    auto decoded = DecodeArt(*fits);
    ASSERT_TRUE(decoded.ok());
    EXPECT_EQ(decoded->GetPixel(252, 254), kRed);

    // One row more needs 257 x 256 = 65792 words, above what the run area may hold.
    EXPECT_FALSE(EncodeItemArt(Filled(253, 256, kRed)).ok());
    // A run that reads back as corrupt is refused, one pixel less is fine.
    EXPECT_TRUE(EncodeItemArt(Filled(2047, 1, kRed)).ok());
    EXPECT_FALSE(EncodeItemArt(Filled(2048, 1, kRed)).ok());
    Picture late(2100, 1);
    // A single pixel is enough to be refused: the limit is on skip plus length, here 2099 + 1 =
    // 2100.
    late.SetPixel(2099, 0, kRed);
    EXPECT_FALSE(EncodeItemArt(late).ok());
    EXPECT_FALSE(EncodeItemArt(Picture()).ok());
}

TEST(ItemArtCodec, EmptyEntryOfALargeDeclaredSizeCostsNoPixels)
{
    // 524 bytes declaring 65535 x 256: every row points at one row end.
    std::vector<std::uint16_t> words(256, 0);
    // This is the one closing pair that the 256 table entries, all 0, point at. With 8 bytes of
    // header and 512 of table the entry comes to 524 bytes.
    words.push_back(0);
    words.push_back(0);
    Bytes entry = ItemArtBytes(1, 65535, 256, {});
    ByteWriter w(entry);
    for (std::uint16_t word : words) w.U16(word);
    entry.resize(524, 0);

    // 65535 x 256 is 16776960 pixels, just 256 below the limit, so the size itself is accepted.
    auto decoded = DecodeArt(entry);
    ASSERT_TRUE(decoded.ok()) << decoded.error();
    EXPECT_EQ(decoded->width(), 65535);
    EXPECT_EQ(decoded->height(), 256);
    // A uniform picture shows that no run touched a pixel, so the declared size did not have to be
    // filled in.
    EXPECT_TRUE(decoded->isUniform());
    EXPECT_EQ(decoded->GetAlpha(65534, 255), 64);

    // Written as one bit per pixel: a few kilobytes, not tens, and the same
    // pixels when read back.
    auto png = EncodeImage(*decoded, ImageFormat::Png);
    ASSERT_TRUE(png.ok()) << png.error();
    EXPECT_LT(png->size(), 8192u);
    const auto back = DecodeImage(*png, ImageFormat::Png);
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_EQ(back->width(), 65535);
    EXPECT_EQ(back->height(), 256);
    // Corners and a point in the middle, each of which must keep alpha 64 through the image file.
    for (auto [x, y] : {std::pair{0, 0}, {65534, 0}, {30000, 128}, {65534, 255}}) {
        EXPECT_EQ(back->GetPixel(x, y), kBlack);
        EXPECT_EQ(back->GetAlpha(x, y), 64);
    }

    // A gump whose rows hold no pairs is as cheap: nothing reaches its pixels.
    auto gump = DecodeGump(Bytes(4 * 256, 0), GumpExtra(65535, 256));
    ASSERT_TRUE(gump.ok()) << gump.error();
    EXPECT_TRUE(gump->isUniform());
    // Untouched gump pixels are fully transparent, unlike the alpha 64 of item art.
    EXPECT_EQ(gump->GetAlpha(100, 100), 0);
}

TEST(PictureBlocks, OneSizeLimitForImportEncodingAndDecoding)
{
    // 4096 x 4096 is exactly the limit; one more column is over it. Black
    // pictures, so that the files stay small.
    test::TempDir dir;
    ASSERT_EQ(kMaxImagePixels, 4096u * 4096u);
    ASSERT_TRUE(SavePicture(Picture(4096, 4096), dir / "limit.png", ImageFormat::Png).ok());
    ASSERT_TRUE(SavePicture(Picture(4097, 4096), dir / "over.png", ImageFormat::Png).ok());

    CBlockArt art;
    // Black rows take two words each, so 4096 of them need 8192 run words and stay below the other
    // limit, the size of the run area.
    ASSERT_TRUE(art.LoadPicture(dir / "limit.png", "png").ok());
    // Import leaves the picture in the block. Dropping it and locking again makes sure the size is
    // checked on a picture decoded from the encoded data.
    art.Unlock();
    ASSERT_TRUE(art.Lock().ok());
    EXPECT_EQ(art.picture->width(), 4096);
    EXPECT_EQ(art.picture->height(), 4096);

    CBlockGumpArt gump;
    ASSERT_TRUE(gump.LoadPicture(dir / "limit.png", "png").ok());
    gump.Unlock();
    ASSERT_TRUE(gump.Lock().ok());
    EXPECT_EQ(gump.picture->height(), 4096);

    // Over the limit: refused at import with the limit in the message, the
    // blocks keep what they had.
    const Bytes artBefore = art.Data();
    auto refused = art.LoadPicture(dir / "over.png", "png");
    ASSERT_FALSE(refused.ok());
    EXPECT_NE(refused.error().find("4097 x 4096"), std::string::npos) << refused.error();
    EXPECT_NE(refused.error().find("16777216 pixels"), std::string::npos) << refused.error();
    EXPECT_EQ(art.Data(), artBefore);
    EXPECT_FALSE(gump.LoadPicture(dir / "over.png", "png").ok());

    // The encoders refuse what the decoders would refuse.
    EXPECT_FALSE(EncodeItemArt(Picture(4097, 4096)).ok());
    CBlockGumpArt big;
    // The picture is set directly because LoadPicture would refuse it before Commit could be
    // tried.
    big.picture = std::make_unique<Picture>(4096, 4097);
    EXPECT_FALSE(big.Commit().ok());
    // The failed Commit leaves a block that had no raw data still without any.
    EXPECT_FALSE(big.HasData());

    // Decoding: the same sizes, declared by the data.
    std::vector<std::uint16_t> rows(4096, 0);
    Bytes atLimit = ItemArtBytes(1, 4096, 4096, {});
    Bytes overLimit = ItemArtBytes(1, 4097, 4096, {});
    for (Bytes *data : {&atLimit, &overLimit}) {
        ByteWriter w(*data);
        for (std::uint16_t word : rows) w.U16(word);
        // One closing pair serves the 4096 rows, since their table entries are all 0. The two
        // entries differ just in the declared width.
        w.U16(0);
        w.U16(0);
    }
    EXPECT_TRUE(DecodeArt(atLimit).ok());
    EXPECT_FALSE(DecodeArt(overLimit).ok());
    // The gump data has 4 bytes for each row and no pairs; the size is declared by the extra value
    // alone.
    EXPECT_TRUE(DecodeGump(Bytes(4 * 4096, 0), GumpExtra(4096, 4096)).ok());
    EXPECT_FALSE(DecodeGump(Bytes(4 * 4096, 0), GumpExtra(4097, 4096)).ok());
}

TEST(BlockArt, LockCommitAndUnlock)
{
    CBlockArt block;
    // No data: locks with no picture.
    EXPECT_TRUE(block.Lock().ok());
    EXPECT_TRUE(block.IsLocked());
    EXPECT_EQ(block.picture, nullptr);

    block.picture = std::make_unique<Picture>(Row({kBlack, kRed, kBlack}));
    // Set to values that encoding would not produce, to show that Commit changes the raw data and
    // its size but neither of these fields.
    block.extra = 7;
    block.position = 99;
    ASSERT_TRUE(block.Commit().ok());
    EXPECT_EQ(block.Data(), ItemArtBytes(1, 3, 1, {0, 1, 1, 0x7C00, 0, 0}));
    // 8 bytes of header plus six words: row table entry, skip, length, red and the closing pair.
    EXPECT_EQ(block.size, 20);
    EXPECT_EQ(block.extra, 7);
    EXPECT_EQ(block.position, 99);

    // Locking twice decodes afresh.
    ASSERT_TRUE(block.Lock().ok());
    // The second call meets a block that already has a picture and has to end in the same state.
    ASSERT_TRUE(block.Lock().ok());
    ASSERT_NE(block.picture, nullptr);
    EXPECT_EQ(block.picture->GetPixel(1, 0), kRed);
    block.Unlock();
    EXPECT_FALSE(block.IsLocked());
    EXPECT_EQ(block.picture, nullptr);

    // Commit without a picture, or with one that cannot be encoded, keeps
    // the raw data and its size.
    const Bytes before = block.Data();
    // Unlock above dropped the picture, so there is nothing to encode.
    EXPECT_FALSE(block.Commit().ok());
    EXPECT_EQ(block.Data(), before);
    // A run of 2048 pixels is one too long for the encoder, so this Commit fails after a picture
    // was found.
    block.picture = std::make_unique<Picture>(Filled(2048, 1, kRed));
    EXPECT_FALSE(block.Commit().ok());
    EXPECT_EQ(block.Data(), before);
    EXPECT_EQ(block.size, static_cast<std::int32_t>(before.size()));

    // A zero width fails the lock and leaves no picture.
    block.SetData(ItemArtBytes(1, 0, 1, {0, 0, 0}));
    EXPECT_FALSE(block.Lock().ok());
    // The picture assigned before SetData must not be left behind, or the block would show an
    // image that its data does not hold.
    EXPECT_EQ(block.picture, nullptr);
}

TEST(BlockArt, LoadImageFileByExtension)
{
    test::TempDir dir;
    Picture source = Row({kBlack, kRed, kBlack});
    ASSERT_TRUE(SavePicture(source, dir / "tile.png", ImageFormat::Png).ok());
    // Three bytes are no image, so this file passes the extension test and fails in the decoder.
    test::WriteFileBytes(dir / "broken.png", {1, 2, 3});

    CBlockArt block;
    // The block starts with data of its own; otherwise the checks that a failed import keeps it
    // would compare empty with empty.
    block.SetData(ItemArtBytes(1, 1, 1, {0, 0, 0}));
    const Bytes before = block.Data();

    // Extensions are compared exactly; "jpeg" is not "jpg".
    auto refused = block.LoadPicture(dir / "tile.jpeg", "jpeg");
    EXPECT_EQ(refused.error(), "Unsupported Format!");
    EXPECT_EQ(block.picture, nullptr);
    EXPECT_EQ(block.Data(), before);

    EXPECT_FALSE(block.LoadPicture(dir / "broken.png", "png").ok());
    EXPECT_EQ(block.picture, nullptr);
    EXPECT_EQ(block.Data(), before);
    EXPECT_EQ(block.size, static_cast<std::int32_t>(before.size()));

    ASSERT_TRUE(block.LoadPicture(dir / "tile.png", "png").ok());
    ASSERT_NE(block.picture, nullptr);
    // Import encodes at once: the raw data is the new picture without a separate Commit.
    EXPECT_EQ(block.Data(), ItemArtBytes(1, 3, 1, {0, 1, 1, 0x7C00, 0, 0}));

    CBlockGumpArt gump;
    ASSERT_TRUE(gump.LoadPicture(dir / "tile.png", "png").ok());
    // Gump data holds no width or height, so import has to update extra as well, or the new bytes
    // could not be decoded.
    EXPECT_EQ(gump.extra, GumpExtra(3, 1));
    // The file is a readable PNG; the extension argument alone leads to the refusal.
    EXPECT_EQ(gump.LoadPicture(dir / "tile.png", "tif").error(), "Unsupported Format!");
}

TEST(PictureThumbnail, CentresAndSqueezesIntoTheCell)
{
    struct Case {
        int width, height;
        Rect cell;
        Rect expected;
    };
    // The position is the middle of the cell less half the picture, each half rounded down: for 5
    // x 3 that is 10 + 32 - 2 = 40 and 20 + 64 - 1 = 83. Each direction is limited by itself, so
    // 100 x 50 becomes 64 x 50 and the proportions change.
    const Case cases[] = {
        {20, 30, {10, 20, 74, 148}, {32, 69, 52, 99}},   // smaller: natural size, centred
        {5, 3, {10, 20, 74, 148}, {40, 83, 45, 86}},     // odd sizes round down
        {100, 50, {10, 20, 74, 148}, {10, 59, 74, 109}}, // too wide: squeezed across
        {10, 300, {0, 0, 64, 128}, {27, 0, 37, 128}},    // too tall: squeezed down
        {64, 128, {0, 0, 64, 128}, {0, 0, 64, 128}},
    };
    for (const auto &c : cases) {
        FakeSurface surface;
        DrawPictureThumbnail(Picture(c.width, c.height), surface, c.cell);
        ASSERT_EQ(surface.pictures.size(), 1u);
        EXPECT_EQ(surface.pictures[0].dest, c.expected) << c.width << "x" << c.height;
        // The picture is handed over at its own width, and the target rectangle alone does the
        // squeezing.
        EXPECT_EQ(surface.pictures[0].picture.width(), c.width);
    }
}

TEST(BlockArt, ThumbnailLocksFirstAndDrawsNothingWithoutPicture)
{
    CBlockArt block;
    block.SetData(ItemArtBytes(1, 3, 1, {0, 1, 1, 0x7C00, 0, 0}));
    FakeSurface surface;
    // No Lock before this call, so the thumbnail has to decode the data itself.
    block.DrawThumbnail(surface, {0, 0, 64, 128});
    ASSERT_EQ(surface.pictures.size(), 1u);
    EXPECT_EQ(surface.pictures[0].dest, (Rect{31, 64, 34, 65}));
    EXPECT_EQ(surface.pictures[0].picture.GetAlpha(0, 0), 64);

    CBlockArt empty;
    FakeSurface none;
    empty.DrawThumbnail(none, {0, 0, 64, 128});
    // With zero width and height Lock fails, which has to end the same way as having no data:
    // nothing is drawn.
    empty.SetData(ItemArtBytes(1, 0, 0, {}));
    empty.DrawThumbnail(none, {0, 0, 64, 128});
    EXPECT_TRUE(none.pictures.empty());
}

// The constants and control operations of the three picture and item blocks.
struct BlockTraits {
    const char *className;
    // Makes a fresh block for each check, so state from one test does not reach the next.
    std::function<std::unique_ptr<CBlock>()> make;
    const char *label;
    int image;
    Size thumbnail;
    const char *dialog;
};

// A class listed here runs through both the constants test and the storage test.
const BlockTraits kBlocks[] = {
    {"CBlockArt", [] { return std::make_unique<CBlockArt>(); }, "Art", 4, {64, 128}, "CDialogBlockArt"},
    {"CBlockGumpArt", [] { return std::make_unique<CBlockGumpArt>(); }, "Gump", 5, {128, 64}, "CDialogBlockGumpArt"},
    {"CBlockStaticItem",
     [] { return std::make_unique<CBlockStaticItem>(); },
     "StaticItem",
     4,
     {32, 32},
     "CDialogBlockStaticItem"},
};

TEST(PictureBlocks, ConstantsTreeAndTabs)
{
    for (const auto &t : kBlocks) {
        SCOPED_TRACE(t.className);
        auto block = t.make();
        EXPECT_STREQ(block->GetRuntimeClass()->name, t.className);
        // The direct base is compared, so a class put in between would fail here.
        EXPECT_EQ(block->GetRuntimeClass()->base, &CBlock::kClass);
        EXPECT_EQ(block->GetImageIndex(), t.image);
        EXPECT_EQ(block->GetThumbnailSize(), t.thumbnail);
        EXPECT_STREQ(block->GetDialogClass(), t.dialog);
        EXPECT_STREQ(block->GetViewClass(), "CTabFormView");

        test::FakeTree tree;
        // A parent other than the root shows that the node is inserted where the caller asked for
        // it.
        TreeItem parent = tree.InsertItem(kTreeRoot, "parent", 1, 1, nullptr);
        block->InsertTreeItem(tree, parent);
        TreeItem node = tree.FirstChild(parent);
        ASSERT_NE(node, kNoTreeItem);
        EXPECT_EQ(tree.NodeAt(node).label, t.label);
        EXPECT_EQ(tree.NodeAt(node).image, t.image);
        EXPECT_EQ(tree.NodeAt(node).selectedImage, t.image);
        EXPECT_EQ(tree.NodeAt(node).data, block.get());
        // The label is spoiled first; otherwise the check after the update would pass even if the
        // update did nothing.
        tree.SetItemText(node, "changed");
        block->UpdateTreeItem(tree, node);
        EXPECT_EQ(tree.NodeAt(node).label, t.label);

        test::FakeTabs tabs;
        block->AddTabs(tabs);
        ASSERT_EQ(tabs.tabs.size(), 1u);
        EXPECT_EQ(tabs.tabs[0].label, t.label);
        EXPECT_EQ(tabs.tabs[0].image, t.image);
        EXPECT_EQ(tabs.tabs[0].object, block.get());
    }
}

TEST(PictureBlocks, SerializeRoundTripKeepsRawDataOnly)
{
    RegisterBlockClasses();
    for (const auto &t : kBlocks) {
        SCOPED_TRACE(t.className);
        auto block = t.make();
        // As item art this is header 1, size 3 x 1, table entry 0, then skip 1, length 1 and red,
        // with no closing pair. The same bytes have to lock in each of the three classes, and
        // extra declares 3 x 1 for the gump.
        block->SetData({1, 0, 0, 0, 3, 0, 1, 0, 0, 0, 1, 0, 1, 0, 0, 0x7C});
        block->extra = GumpExtra(3, 1);
        block->position = 1234;
        block->version = 5;
        ASSERT_TRUE(block->Lock().ok()); // being locked is not stored

        Archive ar;
        ar.WriteObject(block.get());
        Archive in(ar.Buffer());
        auto loaded = in.ReadObject(&CBlock::kClass);
        ASSERT_NE(loaded, nullptr);
        // The reader asks for a CBlock and must still get the class that was written, not the
        // base.
        EXPECT_STREQ(loaded->GetRuntimeClass()->name, t.className);
        auto *b = static_cast<CBlock *>(loaded.get());
        EXPECT_EQ(b->Data(), block->Data());
        EXPECT_EQ(b->size, block->size);
        EXPECT_EQ(b->extra, block->extra);
        EXPECT_EQ(b->position, 1234);
        EXPECT_EQ(b->version, 5);
        EXPECT_FALSE(b->IsLocked());
        EXPECT_EQ(in.Remaining(), 0u);
    }
    // A block that never had data has to survive storage too.
    auto art = std::make_unique<CBlockArt>();
    Archive ar;
    ar.WriteObject(art.get());
    Archive in(ar.Buffer());
    EXPECT_NE(in.ReadObjectOf<CBlockArt>(), nullptr);
}

TEST(PictureBlocks, CopyFromCopiesRawDataNotThePicture)
{
    CBlockArt source;
    source.SetData(ItemArtBytes(1, 1, 1, {0, 0, 1, 0x7C00, 0, 0}));
    source.extra = 3;
    source.position = 4;
    // The source is locked so that it has a picture, which the copy must not take over; the copy
    // decodes its own when it is locked.
    ASSERT_TRUE(source.Lock().ok());

    CBlockArt copy;
    copy.CopyFrom(source);
    EXPECT_EQ(copy.Data(), source.Data());
    EXPECT_EQ(copy.size, source.size);
    EXPECT_EQ(copy.extra, 3);
    EXPECT_EQ(copy.position, 4);
    EXPECT_EQ(copy.picture, nullptr);
}

} // namespace
} // namespace quarnel
