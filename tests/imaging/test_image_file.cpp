/*
 * Tests loading, decoding, encoding and saving of BMP, GIF, JPEG and PNG pictures. Fixture files
 * are compared with pixels computed from formulas: each table row names a file, the formula and
 * alpha pattern it was drawn with, and the tolerance allowed. The same rows feed tests that cut or
 * damage the file bytes. Other tests save pictures and load them back, or inspect the encoded
 * bytes directly. The last group patches the size fields of real fixtures, or adds noise to a
 * signature, and expects a failure with a reason.
 */
#include "imaging/image_file.h"

#include "support/test_support.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <random>
#include <set>

namespace quarnel {
namespace {

// The pictures that tests/data/images/make.sh draws; keep the two in step.
enum class Source { Colours, Corners, Mono, Grey, GreyKeyed, Gradient, GradientGrey };
// Binary holds only 0 and 255, as a colour key can express; Partial adds 128 and so needs a real
// alpha channel.
enum class Alpha { None, Binary, Partial };

// This is the width; SourceHeight derives the height from it. 13 is odd on purpose of packing: at
// 1 bit per pixel a row takes two bytes and leaves three bits unused.
int SourceSize(Source source) { return source == Source::Gradient || source == Source::GradientGrey ? 16 : 13; }
int SourceHeight(Source source) { return SourceSize(source) == 16 ? 16 : 5; }

// Gives the exact colour at (x, y). The formulas assume coordinates inside the source's own size,
// where only the blue of Colours needs wrapping.
Rgb Expected(Source source, int x, int y)
{
    auto u8 = [](int v) { return static_cast<std::uint8_t>(v); };
    switch (source) {
    case Source::Colours:
        // Over 13 x 5 pixels red runs from 10 to 210 and green from 100 to 212, so both fit a
        // byte. Blue reaches 13 * 12 * 4 = 624, which wraps to 112. All 65 pixels differ in
        // colour.
        return {u8(15 * x + 5 * y + 10), u8(200 - 25 * y + x), u8((13 * x * y) % 256)};
    case Source::Corners: {
        // The three bits of i switch red, green and blue: at (3, 1) i is 5, which gives red and
        // blue at 255 and green at 0. Channels of only 0 or 255 survive 5-bit and 6-bit storage
        // exactly.
        const int i = (x + 2 * y) % 8;
        return {u8(i & 4 ? 255 : 0), u8(i & 2 ? 255 : 0), u8(i & 1 ? 255 : 0)};
    }
    case Source::Mono: {
        const auto m = u8((x * y + x) % 3 == 0 ? 255 : 0);
        return {m, m, m};
    }
    case Source::Grey: {
        // 0, 85, 170 and 255 are the four levels of 2-bit grey, so the same picture is exact at 2,
        // 4, 8 and 16 bits.
        const auto v = u8(((x + y) % 4) * 85);
        return {v, v, v};
    }
    case Source::GreyKeyed: {
        // The greys are 17, 34, 51 and 68, so neither black nor white occurs among them.
        const auto v = u8(17 * ((x + y) % 4 + 1));
        return {v, v, v};
    }
    case Source::Gradient:
        return {u8(16 * x + 8), u8(16 * y + 8), 128};
    case Source::GradientGrey: {
        // Rec. 709 luma, as the fixture was made.
        const auto v = u8(0.2126 * (16 * x + 8) + 0.7152 * (16 * y + 8) + 0.0722 * 128 + 0.5);
        return {v, v, v};
    }
    }
    // Reached only if source holds none of the enumerators; each case above returns.
    return {};
}

// Binary and Partial are transparent at the same pixels, those where x + y is a multiple of 3.
// Alpha::None means opaque everywhere, so callers can ask for a value without checking for a
// plane.
std::uint8_t ExpectedAlpha(Alpha alpha, int x, int y)
{
    switch (alpha) {
    case Alpha::None:
        return 255;
    case Alpha::Binary:
        return (x + y) % 3 == 0 ? 0 : 255;
    case Alpha::Partial:
        return std::array<std::uint8_t, 3>{0, 255, 128}[static_cast<std::size_t>((x + y) % 3)];
    }
    return 255;
}

// Builds in memory the picture a fixture should decode to, using the same two formulas as
// ExpectPixels.
Picture Draw(Source source, Alpha alpha = Alpha::None)
{
    Picture picture(SourceSize(source), SourceHeight(source));
    if (alpha != Alpha::None) picture.CreateAlpha();
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            picture.SetPixel(x, y, Expected(source, x, y));
            // With Alpha::None the value passed here is 255 at each pixel.
            picture.SetAlpha(x, y, ExpectedAlpha(alpha, x, y));
        }
    return picture;
}

// One row of the fixture table. A row that leaves out the tolerance demands exact colours.
struct Fixture {
    const char *file;
    ImageFormat format;
    Source source;
    Alpha alpha;
    int bits;          // sourceBitsPerPixel
    int tolerance = 0; // per channel; 0 for lossless files
};

// The bits are those of the file's own storage, not of the decoded picture: grey with alpha at 8
// bits each counts 16, while a palette or a colour key adds nothing. In transparent.gif, 22 of the
// 65 pixels are transparent; the 43 colours left fit a 6-bit table of 64. The JPEG rows need a
// tolerance because the compression is lossy.
const Fixture kFixtures[] = {
    {"bmp24.bmp", ImageFormat::Bmp, Source::Colours, Alpha::None, 24},
    {"bmp24core.bmp", ImageFormat::Bmp, Source::Colours, Alpha::None, 24},
    {"bmp8core.bmp", ImageFormat::Bmp, Source::Colours, Alpha::None, 8},
    {"bmp32alpha.bmp", ImageFormat::Bmp, Source::Colours, Alpha::Partial, 32},
    {"bmp8.bmp", ImageFormat::Bmp, Source::Colours, Alpha::None, 8},
    {"bmp8rle.bmp", ImageFormat::Bmp, Source::Colours, Alpha::None, 8},
    {"bmp4.bmp", ImageFormat::Bmp, Source::Corners, Alpha::None, 4},
    {"bmp1.bmp", ImageFormat::Bmp, Source::Mono, Alpha::None, 1},
    {"bmp565.bmp", ImageFormat::Bmp, Source::Corners, Alpha::None, 16},
    {"bmp555.bmp", ImageFormat::Bmp, Source::Corners, Alpha::None, 16},
    // ImageMagick cuts each channel to 4 bits without rounding.
    {"bmp4444.bmp", ImageFormat::Bmp, Source::Colours, Alpha::Binary, 16, 16},
    {"grey1.png", ImageFormat::Png, Source::Mono, Alpha::None, 1},
    {"grey2.png", ImageFormat::Png, Source::Grey, Alpha::None, 2},
    {"grey4.png", ImageFormat::Png, Source::Grey, Alpha::None, 4},
    {"grey8.png", ImageFormat::Png, Source::Grey, Alpha::None, 8},
    {"grey16.png", ImageFormat::Png, Source::Grey, Alpha::None, 16},
    {"greyalpha8.png", ImageFormat::Png, Source::GreyKeyed, Alpha::Binary, 16},
    {"greyalpha16.png", ImageFormat::Png, Source::GreyKeyed, Alpha::Binary, 32},
    {"greytrns.png", ImageFormat::Png, Source::GreyKeyed, Alpha::Binary, 8},
    {"palette1.png", ImageFormat::Png, Source::Mono, Alpha::None, 1},
    {"palette2.png", ImageFormat::Png, Source::Grey, Alpha::None, 2},
    {"palette4.png", ImageFormat::Png, Source::Corners, Alpha::None, 4},
    {"palette8.png", ImageFormat::Png, Source::Colours, Alpha::None, 8},
    {"palette8interlaced.png", ImageFormat::Png, Source::Colours, Alpha::None, 8},
    {"palettetrns.png", ImageFormat::Png, Source::Colours, Alpha::Binary, 8},
    {"rgb8.png", ImageFormat::Png, Source::Colours, Alpha::None, 24},
    {"rgb16.png", ImageFormat::Png, Source::Colours, Alpha::None, 48},
    {"rgbtrns.png", ImageFormat::Png, Source::Colours, Alpha::Binary, 24},
    {"rgba8.png", ImageFormat::Png, Source::Colours, Alpha::Partial, 32},
    {"rgba16.png", ImageFormat::Png, Source::Colours, Alpha::Partial, 64},
    {"rgba8interlaced.png", ImageFormat::Png, Source::Colours, Alpha::Partial, 32},
    // GIF: the bits of the colour table (65 colours need 7).
    {"colours.gif", ImageFormat::Gif, Source::Colours, Alpha::None, 7},
    {"interlaced.gif", ImageFormat::Gif, Source::Colours, Alpha::None, 7},
    {"transparent.gif", ImageFormat::Gif, Source::Colours, Alpha::Binary, 6},
    {"rgb.jpg", ImageFormat::Jpeg, Source::Gradient, Alpha::None, 24, 10},
    {"progressive.jpg", ImageFormat::Jpeg, Source::Gradient, Alpha::None, 24, 10},
    {"grey.jpg", ImageFormat::Jpeg, Source::GradientGrey, Alpha::None, 8, 10},
    {"cmyk.jpg", ImageFormat::Jpeg, Source::Gradient, Alpha::None, 32, 16},
};

Bytes FixtureBytes(const char *file) { return test::ReadFileBytes(test::TestDataPath(std::string("images/") + file)); }

// Compares pixels (within tolerance) and alpha; the colour of a fully
// transparent pixel is not part of the picture.
void ExpectPixels(const Picture &picture, Source source, Alpha alpha, int tolerance)
{
    // The size must match before the loops run, since the formulas hold only inside the source's
    // size. A failed ASSERT leaves this helper alone, not the test that called it, so code placed
    // after a call would still run.
    ASSERT_EQ(picture.width(), SourceSize(source));
    ASSERT_EQ(picture.height(), SourceHeight(source));
    ASSERT_EQ(picture.hasAlpha(), alpha != Alpha::None);
    int mismatches = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const std::uint8_t a = ExpectedAlpha(alpha, x, y);
            // Alpha must be exact even where the colours have a tolerance.
            EXPECT_EQ(picture.GetAlpha(x, y), a) << "at " << x << "," << y;
            if (a == 0) continue;
            const Rgb want = Expected(source, x, y), got = picture.GetPixel(x, y);
            // The byte channels are promoted to int before the subtraction, so a negative
            // difference is kept for std::abs rather than wrapping.
            const bool close = std::abs(want.r - got.r) <= tolerance && std::abs(want.g - got.g) <= tolerance &&
                               std::abs(want.b - got.b) <= tolerance;
            // Only the first five bad pixels are printed, but the count goes on, so the final
            // check reports the full number.
            if (!close && ++mismatches <= 5)
                ADD_FAILURE() << "at " << x << "," << y << ": want " << int(want.r) << "," << int(want.g) << ","
                              << int(want.b) << " got " << int(got.r) << "," << int(got.g) << "," << int(got.b);
        }
    EXPECT_EQ(mismatches, 0);
}

// Each TEST_P below runs once for each row of kFixtures, so a new row is also cut and damaged
// without further code.
class FixtureTest : public testing::TestWithParam<Fixture> {};

TEST_P(FixtureTest, LoadsTheRightPixels)
{
    const Fixture &f = GetParam();
    // The format is passed in from the table, not derived from the file name.
    const auto image = LoadImageFile(test::TestDataPath(std::string("images/") + f.file), f.format);
    ASSERT_TRUE(image.ok()) << image.error();
    // A successful result must carry no error text; the damaged copies rely on the same rule.
    EXPECT_EQ(image.error(), "");
    EXPECT_EQ(image->sourceBitsPerPixel(), f.bits);
    ExpectPixels(*image, f.source, f.alpha, f.tolerance);
}

TEST_P(FixtureTest, TruncatedFileFailsWithAReason)
{
    const Fixture &f = GetParam();
    const Bytes data = FixtureBytes(f.file);
    // With at least 41 bytes, every cut below is a true truncation, and half the file is 20 bytes
    // or more.
    ASSERT_GT(data.size(), 40u);
    // A cut of 0 is the empty input; 1 and 8 end inside or just after a signature, and 20 ends
    // within the first headers. Half the file typically leaves the headers whole and breaks the
    // pixel data.
    for (std::size_t cut : {std::size_t{0}, std::size_t{1}, std::size_t{8}, std::size_t{20}, data.size() / 2}) {
        const auto image = DecodeImage(std::span(data.data(), cut), f.format);
        EXPECT_FALSE(image.ok()) << "cut at " << cut;
        EXPECT_NE(image.error(), "") << "cut at " << cut;
    }
}

// A few hundred damaged copies of each fixture: no crash, and a failure
// always comes with a reason.
TEST_P(FixtureTest, DamagedCopiesNeverCrash)
{
    const Fixture &f = GetParam();
    const Bytes original = FixtureBytes(f.file);
    // The fixed seed gives the same damage on every run, so a failing round can be repeated.
    std::mt19937 random(12345);
    for (int round = 0; round < 300; ++round) {
        Bytes data = original;
        const int flips = 1 + static_cast<int>(random() % 8);
        // The position covers the whole file, headers included. A replacement may equal the old
        // byte or hit the same place twice, so a copy can have fewer than eight real changes.
        for (int i = 0; i < flips; ++i) data[random() % data.size()] = static_cast<std::uint8_t>(random());
        // Every third round also cuts the copy, to a length from 0 to one byte less than the
        // original.
        if (round % 3 == 0) data.resize(random() % data.size());
        const auto image = DecodeImage(data, f.format);
        // Damage may land where it does no harm, so success is allowed. What must hold is that an
        // error text is present exactly when decoding failed.
        EXPECT_EQ(image.ok(), image.error().empty()) << image.error();
    }
}

// GoogleTest accepts only letters, digits and underscores in parameter names, and they must be
// unique within the suite. Thus bmp24.bmp becomes bmp24_bmp.
std::string FixtureName(const testing::TestParamInfo<Fixture> &info)
{
    std::string name = info.param.file;
    std::replace(name.begin(), name.end(), '.', '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(Images, FixtureTest, testing::ValuesIn(kFixtures), FixtureName);

// The file holds a 13 x 5 frame at offset (3, 2) on a 20 x 10 screen. The picture must take the
// screen's size, with the area outside the frame transparent.
TEST(ImageFile, GifFramePlacedOnTheLogicalScreen)
{
    const auto image = LoadImageFile(test::TestDataPath("images/screen.gif"), ImageFormat::Gif);
    ASSERT_TRUE(image.ok()) << image.error();
    const Picture &picture = *image;
    ASSERT_EQ(picture.width(), 20);
    ASSERT_EQ(picture.height(), 10);
    ASSERT_TRUE(picture.hasAlpha());
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) {
            const bool inFrame = x >= 3 && x < 16 && y >= 2 && y < 7;
            EXPECT_EQ(picture.GetAlpha(x, y), inFrame ? 255 : 0) << x << "," << y;
            // Inside the frame the formula takes frame coordinates: screen pixel (3, 2) is the
            // source's (0, 0).
            EXPECT_EQ(picture.GetPixel(x, y), inFrame ? Expected(Source::Corners, x - 3, y - 2) : Rgb{})
                << x << "," << y;
        }
}

TEST(ImageFile, LoadReportsMissingFileAndWrongFormat)
{
    const auto missing = test::TestDataPath("images/no-such-file.png");
    auto image = LoadImageFile(missing, ImageFormat::Png);
    EXPECT_FALSE(image.ok());
    EXPECT_NE(image.error().find("no-such-file.png"), std::string::npos) << image.error();

    // A valid PNG is offered as each other format. The caller's format must be obeyed, so the load
    // fails instead of detecting the real type, and the message names the file.
    for (ImageFormat format : {ImageFormat::Bmp, ImageFormat::Gif, ImageFormat::Jpeg}) {
        image = LoadImageFile(test::TestDataPath("images/rgb8.png"), format);
        EXPECT_FALSE(image.ok());
        EXPECT_NE(image.error().find("rgb8.png"), std::string::npos) << image.error();
        EXPECT_NE(image.error().find("not a"), std::string::npos) << image.error();
    }
}

// Pictures for the round trips: odd widths for the BMP row padding, a single
// pixel, a tall strip, and one with an alpha plane.
std::vector<Picture> RoundTripPictures()
{
    std::vector<Picture> pictures;
    // At 3 bytes per pixel these rows take 3, 6, 9, 12 and 15 bytes, which need 1, 2, 3, 0 and 1
    // bytes of padding to reach a multiple of 4. So each possible padding occurs.
    for (int width : {1, 2, 3, 4, 5}) {
        Picture picture(width, 3);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < width; ++x)
                picture.SetPixel(x, y,
                                 {static_cast<std::uint8_t>(40 * x + y), static_cast<std::uint8_t>(90 * y),
                                  static_cast<std::uint8_t>(7 * x * y + 1)});
        pictures.push_back(picture);
    }
    pictures.push_back(Draw(Source::Colours));
    pictures.push_back(Draw(Source::Colours, Alpha::Partial));
    // The height goes past 255, which a size kept in one byte could not hold. The colours repeat
    // from row 256 on, so there are exactly 256 and a GIF can store them without loss.
    Picture strip(1, 300);
    for (int y = 0; y < 300; ++y)
        strip.SetPixel(0, y, {static_cast<std::uint8_t>(y), 0, static_cast<std::uint8_t>(255 - y % 256)});
    pictures.push_back(strip);
    return pictures;
}

TEST(ImageFile, SavedFilesLoadBackIdentical)
{
    test::TempDir dir;
    struct Case {
        ImageFormat format;
        const char *name;
        bool keepsAlpha;
    };
    // The first element names Case so that the type of the list can be deduced; the others can
    // then be plain braces.
    for (const Case c : {Case{ImageFormat::Png, "out.png", true},
                         {ImageFormat::Bmp, "out.bmp", false},
                         {ImageFormat::Gif, "out.gif", false}}) {
        for (const Picture &original : RoundTripPictures()) {
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(original.width()) + " x " +
                         std::to_string(original.height()));
            ASSERT_TRUE(SavePicture(original, dir / c.name, c.format).ok());
            const auto loaded = LoadImageFile(dir / c.name, c.format);
            ASSERT_TRUE(loaded.ok()) << loaded.error();
            EXPECT_EQ(loaded->width(), original.width());
            EXPECT_EQ(loaded->height(), original.height());
            // This compares every pixel, including those with alpha 0, so PNG must keep the colour
            // beneath full transparency. ExpectPixels ignores such pixels.
            EXPECT_EQ(loaded->pixels(), original.pixels());
            // A format that does not keep alpha must load back with no plane at all, not with one
            // filled with 255.
            EXPECT_EQ(loaded->alpha(), c.keepsAlpha ? original.alpha() : std::vector<std::uint8_t>{});
        }
    }
    // Saving replaced the file each time, through a temporary that is gone.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 3);
}

TEST(ImageFile, PngOfFewColoursIsWrittenOverTheSmallestPalette)
{
    // Distinct colour and alpha pairs against the bit depth and colour type
    // of the written file; odd widths leave part of each row's last byte.
    struct Case {
        int colours;
        bool alpha;
        int depth;
        int colourType; // 3 palette, 2 RGB, 6 RGBA
    };
    for (const Case c : {Case{1, true, 1, 3},
                         {2, false, 1, 3},
                         {3, true, 2, 3},
                         {4, false, 2, 3},
                         {5, true, 4, 3},
                         {16, false, 4, 3},
                         {17, true, 8, 3},
                         {256, false, 8, 3},
                         {257, false, 8, 2},
                         {257, true, 8, 6}}) {
        SCOPED_TRACE(std::to_string(c.colours) + (c.alpha ? " with alpha" : ""));
        // 1,040 pixels in runs of three give 347 runs, enough for all 257 colours of the largest
        // case to appear.
        Picture picture(13, 80);
        if (c.alpha) picture.CreateAlpha();
        for (int i = 0; i < 13 * 80; ++i) {
            // Runs of three, so that repeated colours are met in between.
            const int k = (i / 3) % c.colours;
            // Green takes the bits of k above the low byte, so colour 256 is (0, 1, 7) and stays
            // distinct from colour 0, which is (0, 0, 7).
            picture.SetPixel(i % 13, i / 13, {static_cast<std::uint8_t>(k), static_cast<std::uint8_t>(k >> 8), 7});
            // Alpha depends only on k, so it adds no further pairs: the number of colour and alpha
            // pairs stays c.colours.
            if (c.alpha) picture.SetAlpha(i % 13, i / 13, static_cast<std::uint8_t>(k % 2 == 0 ? 255 : 64));
        }
        auto png = EncodeImage(picture, ImageFormat::Png);
        ASSERT_TRUE(png.ok()) << png.error();
        // A PNG has 8 signature bytes, then 8 bytes of chunk length and type, then width and
        // height of 4 bytes each. The bit depth therefore sits at byte 24 and the colour type at
        // byte 25.
        EXPECT_EQ((*png)[24], c.depth);
        EXPECT_EQ((*png)[25], c.colourType);
        const auto back = DecodeImage(*png, ImageFormat::Png);
        ASSERT_TRUE(back.ok()) << back.error();
        EXPECT_EQ(back->pixels(), picture.pixels());
        EXPECT_EQ(back->alpha(), picture.alpha());
    }
}

TEST(ImageFile, SavedBmpLayout)
{
    Picture picture(3, 2);
    picture.SetPixel(0, 0, {1, 2, 3}); // top left
    picture.SetPixel(2, 1, {7, 8, 9}); // bottom right
    auto bytes = EncodeImage(picture, ImageFormat::Bmp);
    ASSERT_TRUE(bytes.ok());
    const Bytes &b = *bytes;
    ASSERT_EQ(b.size(), 54u + 2 * 12); // rows of 9 bytes padded to 12
    ByteReader reader(b);
    // The letters B (0x42) and M (0x4D), read low byte first.
    EXPECT_EQ(reader.U16(), 0x4D42);
    EXPECT_EQ(reader.U32(), b.size());
    // Skips the four reserved bytes. The reads that follow are sequential, so their order must
    // match the header's fields.
    reader.Seek(10);
    EXPECT_EQ(reader.U32(), 54u);
    EXPECT_EQ(reader.U32(), 40u); // BITMAPINFOHEADER
    EXPECT_EQ(reader.I32(), 3);
    EXPECT_EQ(reader.I32(), 2); // positive: bottom-up
    // Steps over the plane count, to bring the reader to the bits per pixel.
    reader.U16();
    EXPECT_EQ(reader.U16(), 24);
    EXPECT_EQ(reader.U32(), 0u);
    // First stored row is the bottom one: its last pixel is (7, 8, 9) as BGR.
    EXPECT_EQ((Bytes(b.begin() + 54 + 6, b.begin() + 54 + 12)), (Bytes{9, 8, 7, 0, 0, 0}));
    // The top row comes second, at 54 + 12 = 66, and starts with pixel (1, 2, 3) as BGR.
    EXPECT_EQ((Bytes(b.begin() + 66, b.begin() + 69)), (Bytes{3, 2, 1}));
}

TEST(ImageFile, GifOfManyColoursIsReducedTo256)
{
    Picture picture(64, 64); // 4096 colours
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            picture.SetPixel(x, y,
                             {static_cast<std::uint8_t>(4 * x), static_cast<std::uint8_t>(4 * y),
                              static_cast<std::uint8_t>(2 * (x + y))});
    auto bytes = EncodeImage(picture, ImageFormat::Gif);
    ASSERT_TRUE(bytes.ok()) << bytes.error();
    const auto loaded = DecodeImage(*bytes, ImageFormat::Gif);
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    // The full table of 256 entries gives 8 bits.
    EXPECT_EQ(loaded->sourceBitsPerPixel(), 8);
    std::set<std::uint32_t> colours;
    int worst = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const Rgb a = picture.GetPixel(x, y), b = loaded->GetPixel(x, y);
            colours.insert(b.ToColorRef());
            worst = std::max({worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
        }
    EXPECT_LE(colours.size(), 256u);
    // The lower bound catches a reduction that stays within the limit but wastes the palette, for
    // instance by merging everything into 16 colours.
    EXPECT_GT(colours.size(), 128u);
    // No channel of any pixel may move by more than 24, so a good average cannot hide one badly
    // matched colour.
    EXPECT_LE(worst, 24);
}

TEST(ImageFile, SaveFailures)
{
    test::TempDir dir;
    // A default Picture has nothing to encode, and saving it must fail.
    EXPECT_FALSE(SavePicture(Picture(), dir / "empty.png", ImageFormat::Png).ok());
    // JPEG can be loaded but not saved; the reason must name the format.
    const Status jpeg = SavePicture(Picture(2, 2), dir / "out.jpg", ImageFormat::Jpeg);
    EXPECT_FALSE(jpeg.ok());
    EXPECT_NE(jpeg.error().find("JPEG"), std::string::npos);
    // Saving does not create the missing parent folder.
    const Status noFolder = SavePicture(Picture(2, 2), dir / "missing" / "out.png", ImageFormat::Png);
    EXPECT_FALSE(noFolder.ok());
    EXPECT_NE(noFolder.error().find("out.png"), std::string::npos) << noFolder.error();

    // A failed save leaves the file that was there.
    test::WriteFileBytes(dir / "keep.bmp", {1, 2, 3});
    EXPECT_FALSE(SavePicture(Picture(), dir / "keep.bmp", ImageFormat::Bmp).ok());
    EXPECT_EQ(test::ReadFileBytes(dir / "keep.bmp"), (Bytes{1, 2, 3}));
}

// Writes v with its high byte first, as PNG stores numbers: 8000 becomes 00 00 1F 40. The buffer
// must already reach at + 4 bytes.
void PutBe32(Bytes &b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
}

// rgb8.png with the size in its header replaced (and the header's CRC fixed).
Bytes PngDeclaring(std::uint32_t width, std::uint32_t height)
{
    Bytes b = FixtureBytes("rgb8.png");
    PutBe32(b, 16, width);
    PutBe32(b, 20, height);
    // The checksum covers the 4 type bytes and 13 data bytes from offset 12, so it must be
    // computed after both sizes are written. With a stale one, a decoder could refuse the file for
    // its checksum and the size would go untested.
    PutBe32(b, 29, static_cast<std::uint32_t>(crc32(0, b.data() + 12, 17)));
    return b;
}

// A JPEG fixture with the size in its frame header replaced.
Bytes JpegDeclaring(const char *file, std::uint16_t width, std::uint16_t height)
{
    Bytes b = FixtureBytes(file);
    // Starts after the two-byte start marker and looks for a baseline (C0) or progressive (C2)
    // frame header. The bound keeps i + 8, the last byte written, inside the buffer.
    for (std::size_t i = 2; i + 9 < b.size(); ++i)
        if (b[i] == 0xFF && (b[i + 1] == 0xC0 || b[i + 1] == 0xC2)) {
            // After the marker come two length bytes and one precision byte, then the height
            // before the width, each high byte first.
            b[i + 5] = static_cast<std::uint8_t>(height >> 8);
            b[i + 6] = static_cast<std::uint8_t>(height);
            b[i + 7] = static_cast<std::uint8_t>(width >> 8);
            b[i + 8] = static_cast<std::uint8_t>(width);
            break;
        }
    return b;
}

// colours.gif with the logical screen and the first frame declaring a size.
Bytes GifDeclaring(std::uint16_t width, std::uint16_t height)
{
    Bytes b = FixtureBytes("colours.gif");
    // GIF stores its 16-bit numbers low byte first, unlike PNG and JPEG.
    auto put16 = [&](std::size_t at, std::uint16_t v) {
        b[at] = static_cast<std::uint8_t>(v);
        b[at + 1] = static_cast<std::uint8_t>(v >> 8);
    };
    put16(6, width);
    put16(8, height);
    // The low three bits n of the flags byte mean 2^(n + 1) entries of 3 bytes. For the 7-bit
    // table of this fixture n is 6, so 3 << 7 is 384 bytes and the next block starts at 397. The
    // sum relies on the fixture having a global table.
    const std::size_t table = 3u << ((b[10] & 7) + 1);
    std::size_t at = 13 + table;
    while (at < b.size() && b[at] == 0x21) { // skip extensions
        // Passes the introducer and label. The inner loop then jumps over sub-blocks by their
        // length byte, and the last step passes the zero that ends them.
        at += 2;
        while (at < b.size() && b[at] != 0) at += b[at] + 1u;
        ++at;
    }
    // Confirms that the walk ended on an image descriptor, whose width and height follow at
    // offsets 5 and 7, after the frame's position.
    EXPECT_EQ(b[at], 0x2C);
    put16(at + 5, width);
    put16(at + 7, height);
    return b;
}

// The compression argument is not written into the file: 1 picks the RLE fixture, and any other
// value the uncompressed 24-bit one.
Bytes BmpDeclaring(std::int32_t width, std::int32_t height, std::uint32_t compression)
{
    Bytes b = FixtureBytes(compression == 1 ? "bmp8rle.bmp" : "bmp24.bmp");
    for (int i = 0; i < 4; ++i) {
        // The cast to unsigned makes the shifts well defined for negative sizes: -8000 is stored
        // as C0 E0 FF FF. A negative height marks a top-down BMP.
        b[18 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(width) >> (8 * i));
        b[22 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(height) >> (8 * i));
    }
    return b;
}

TEST(ImageFile, HugeDeclaredSizesAreRefusedBeforeAllocating)
{
    struct Case {
        const char *what;
        ImageFormat format;
        Bytes data;
    };
    // 65535 x 65535 is 4,294,836,225 pixels, beyond a signed 32-bit count, while 8000 x 8000
    // passes as a plausible size with too little data behind it. The 65536-wide BMP would need
    // 983,040 bytes of rows. A height of -2^31 has no positive counterpart in 32 bits, so it
    // cannot simply be negated.
    const Case cases[] = {
        {"BMP 65535 x 65535", ImageFormat::Bmp, BmpDeclaring(65535, 65535, 0)},
        {"BMP 65536 wide", ImageFormat::Bmp, BmpDeclaring(65536, 5, 0)},
        {"BMP 8000 x 8000 uncompressed", ImageFormat::Bmp, BmpDeclaring(8000, -8000, 0)},
        {"BMP RLE 65535 x 65535", ImageFormat::Bmp, BmpDeclaring(65535, 65535, 1)},
        {"BMP RLE 8000 x 8000 without the end code", ImageFormat::Bmp,
         [] {
             // The lambda is called on the spot, so that the patched copy can be an element of the
             // list. Dropping the last two bytes removes the end-of-bitmap code.
             Bytes b = BmpDeclaring(8000, 8000, 1);
             b.resize(b.size() - 2);
             return b;
         }()},
        {"BMP height -2^31", ImageFormat::Bmp, BmpDeclaring(5, INT32_MIN, 0)},
        {"PNG 65535 x 65535", ImageFormat::Png, PngDeclaring(65535, 65535)},
        {"PNG 2^31 x 1", ImageFormat::Png, PngDeclaring(0x80000000u, 1)},
        {"PNG 8000 x 8000", ImageFormat::Png, PngDeclaring(8000, 8000)},
        {"GIF 65535 x 65535", ImageFormat::Gif, GifDeclaring(65535, 65535)},
        {"GIF 8000 x 8000", ImageFormat::Gif, GifDeclaring(8000, 8000)},
        {"JPEG 65535 x 65535", ImageFormat::Jpeg, JpegDeclaring("rgb.jpg", 65535, 65535)},
        {"JPEG 8000 x 8000", ImageFormat::Jpeg, JpegDeclaring("rgb.jpg", 8000, 8000)},
        {"progressive JPEG 8000 x 8000", ImageFormat::Jpeg, JpegDeclaring("progressive.jpg", 8000, 8000)},
    };
    for (const Case &c : cases) {
        const auto image = DecodeImage(c.data, c.format);
        EXPECT_FALSE(image.ok()) << c.what;
        EXPECT_NE(image.error(), "") << c.what;
    }
}

TEST(ImageFile, RandomBytesAfterASignatureFail)
{
    const std::pair<ImageFormat, Bytes> signatures[] = {
        {ImageFormat::Bmp, {'B', 'M'}},
        {ImageFormat::Gif, {'G', 'I', 'F', '8', '9', 'a'}},
        {ImageFormat::Jpeg, {0xFF, 0xD8, 0xFF}},
        {ImageFormat::Png, {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}},
    };
    // One generator serves all formats in turn, so adding a format or changing the rounds alters
    // the data of the cases after it.
    std::mt19937 random(777);
    for (const auto &[format, signature] : signatures)
        for (int round = 0; round < 300; ++round) {
            Bytes data = signature;
            // From 0 to 599 bytes follow; with 0 the signature stands alone.
            const std::size_t extra = random() % 600;
            for (std::size_t i = 0; i < extra; ++i) data.push_back(static_cast<std::uint8_t>(random()));
            const auto image = DecodeImage(data, format);
            // Unlike the damaged fixtures, these inputs must all fail, since a signature followed
            // by noise does not form a picture.
            EXPECT_FALSE(image.ok());
            EXPECT_NE(image.error(), "");
        }
}

} // namespace
} // namespace quarnel
