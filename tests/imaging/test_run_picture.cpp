#include "imaging/png_file.h"
#include "imaging/run_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace quarnel {
namespace {

TEST(RunPicture, RunsAreClippedToTheRowAndJoinedWhenTheyContinueInOneColour)
{
    // Pixels no run covers take this colour and the alpha 64; a run added without an alpha is
    // opaque.
    RunPicture picture(10, 2, Rgb{1, 1, 1}, true, 64);
    picture.AddRun(0, -3, 5, {9, 0, 0});  // 0..1
    picture.AddRun(0, 2, 2, {9, 0, 0});   // joins: 0..3
    // The earlier run wins: this one asks for 3..6, but 3 is taken, so it starts at 4.
    picture.AddRun(0, 3, 4, {0, 9, 0});   // overlaps the last run: 4..6
    picture.AddRun(0, 8, 100, {0, 0, 9}); // 8..9
    picture.AddRun(1, 0, 0, {5, 5, 5});
    picture.AddRun(2, 0, 1, {5, 5, 5});
    picture.AddRun(1, 9, 1, {5, 5, 5});
    picture.AddRun(0, 9, 1, {5, 5, 5}); // a row above the last run's
    ASSERT_EQ(picture.RowRuns(0).size(), 3u);
    EXPECT_EQ(picture.RowRuns(0)[0].length, 4);
    EXPECT_EQ(picture.RowRuns(0)[1].x, 4);
    EXPECT_EQ(picture.RowRuns(0)[2].length, 2);
    EXPECT_EQ(picture.RowRuns(1).size(), 1u);
    EXPECT_TRUE(picture.RowRuns(2).empty());
    EXPECT_EQ(picture.RunCount(), 4u);

    const Picture dense = picture.ToPicture();
    EXPECT_EQ(dense.GetPixel(7, 0), (Rgb{1, 1, 1}));
    EXPECT_EQ(dense.GetAlpha(7, 0), 64);
    EXPECT_EQ(dense.GetPixel(3, 0), (Rgb{9, 0, 0}));
    EXPECT_EQ(dense.GetAlpha(3, 0), 255);
}

// The run encoder must write exactly the bytes the pixel encoder writes for
// the same picture: palette and colour pictures, with and without alpha,
// rows that repeat, differ a little or differ everywhere.
TEST(RunPicture, EncodesToTheSamePngAsThePictureItMakes)
{
    // The fixed seed lets a failing trial be repeated.
    std::mt19937 random(7);
    std::set<int> colourTypes; // byte 25 of a PNG file
    auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    for (int trial = 0; trial < 120; ++trial) {
        const int width = 1 + pick(trial % 3 == 0 || trial % 4 == 0 ? 300 : 40);
        const int height = 1 + pick(30);
        // Alpha changes every four trials, so the many-colour trials, at multiples of 4, come both
        // with it (trial 0) and without it (trial 4).
        const bool alpha = (trial / 4) % 2 == 0;
        // Few colours give palettes of every depth; many give RGB(A) rows.
        const int colours = trial % 4 == 0 ? 1 << 16 : 1 + pick(20);
        RunPicture picture(width, height, Rgb{static_cast<std::uint8_t>(pick(256)), 0, 0}, alpha,
                           static_cast<std::uint8_t>(pick(256)));
        for (int y = 0; y < height; ++y) {
            if (y > 0 && pick(4) == 0) {
                const auto above = picture.RowRuns(y - 1);
                // The runs are copied first, because AddRun changes the picture they are read
                // from.
                for (const auto &run : std::vector<RunPicture::Run>(above.begin(), above.end()))
                    picture.AddRun(y, run.x, run.length, run.colour, run.alpha);
                continue;
            }
            int x = pick(5);
            while (x < width) {
                const int length = 1 + pick(trial % 4 == 0 || trial % 5 == 0 ? 3 : 60);
                const int c = pick(colours);
                // Multiplying by the odd number 37 gives each low byte of c its own red, and green
                // holds the high byte, so different values of c give different colours. Alpha is 0
                // for multiples of 3 and otherwise 249 to 255. A run may pass the right edge,
                // where AddRun clips it.
                picture.AddRun(y, x, length,
                               {static_cast<std::uint8_t>(c * 37), static_cast<std::uint8_t>(c >> 8),
                                static_cast<std::uint8_t>(c * 11)},
                               static_cast<std::uint8_t>(c % 3 == 0 ? 0 : 255 - c % 7));
                x += length + pick(8);
            }
        }
        const auto fromRuns = EncodePng(picture);
        const auto fromPixels = EncodePng(picture.ToPicture());
        ASSERT_TRUE(fromRuns && fromPixels);
        ASSERT_EQ(*fromRuns, *fromPixels) << "trial " << trial << ": " << width << " x " << height;
        const auto cheapest = EncodePngCheapest(picture);
        ASSERT_TRUE(cheapest);
        ASSERT_EQ(*cheapest, *fromPixels) << "trial " << trial;
        // The colour type follows the 8-byte signature, the 8-byte chunk header, width and height
        // of 4 bytes each, and the bit depth: 8 + 8 + 8 + 1 = 25.
        colourTypes.insert((*fromRuns)[25]);
    }
    // Guards the test itself: if the random pictures stopped reaching one of these row formats,
    // the comparisons above would pass without covering it.
    EXPECT_EQ(colourTypes, (std::set<int>{2, 3, 6})); // RGB, palette, RGBA
}

// Colour and alpha of every pixel (a picture read from a file also keeps the
// file's bits per pixel).
bool SamePixels(const Picture &a, const Picture &b)
{
    if (a.width() != b.width() || a.height() != b.height() || a.hasAlpha() != b.hasAlpha()) return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.GetPixel(x, y) != b.GetPixel(x, y) || a.GetAlpha(x, y) != b.GetAlpha(x, y)) return false;
    return true;
}

// A picture declared far larger than its runs (a small entry saying
// 65535 x 256) is written with its rows compressed as repeats: the same
// pixels, in a small file, for every layout.
TEST(RunPicture, MostlyBackgroundPicturesEncodeToTheirPixelsInASmallFile)
{
    std::mt19937 random(11);
    auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    std::set<int> colourTypes, depths; // bytes 25 and 24 of a PNG file
    for (const int colours : {0, 1, 2, 3, 10, 200, 300}) {
        for (const bool alpha : {false, true}) {
            SCOPED_TRACE(std::to_string(colours) + (alpha ? " with alpha" : ""));
            RunPicture picture(8000, 40, Rgb{1, 2, 3}, alpha, 0);
            for (int k = 0; k < colours; ++k) {
                const int y = k * 40 / std::max(colours, 1);
                picture.AddRun(y, k * 26 + pick(20), 1 + pick(40),
                               {static_cast<std::uint8_t>(k), static_cast<std::uint8_t>(k >> 8), 9},
                               static_cast<std::uint8_t>(255 - k % 3));
            }
            const auto png = EncodePngCheapest(picture);
            ASSERT_TRUE(png);
            EXPECT_LT(png->size(), 4000u + 8u * static_cast<std::size_t>(colours));
            const auto decoded = DecodePng(*png);
            ASSERT_TRUE(decoded) << decoded.error();
            EXPECT_TRUE(SamePixels(*decoded, picture.ToPicture()));
            colourTypes.insert((*png)[25]);
            depths.insert((*png)[24]);
        }
    }
    EXPECT_EQ(colourTypes, (std::set<int>{2, 3, 6}));
    EXPECT_EQ(depths, (std::set<int>{1, 2, 4, 8}));

    // The largest such picture: 65535 x 256, nothing drawn.
    const RunPicture empty(65535, 256, Rgb{}, true, 0);
    const auto png = EncodePngCheapest(empty);
    ASSERT_TRUE(png);
    EXPECT_LT(png->size(), 2500u);
    const auto decoded = DecodePng(*png);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width(), 65535);
    EXPECT_EQ(decoded->height(), 256);
    EXPECT_EQ(decoded->GetAlpha(65534, 255), 0);
}

} // namespace
} // namespace quarnel
