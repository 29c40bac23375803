// Frames built into animation entries and read back, by the block's own
// decoder and by the tests' reader written from the entry layout alone.

#include "blocks/anim_encoder.h"
#include "blocks/block_anim.h"
#include "imaging/colour_quantizer.h"
#include "support/anim_entry_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iostream>
#include <map>

namespace quarnel {
namespace {

using DecodedPixels = test::AnimEntryPixels;
// Reading through a second decoder keeps an error shared by the encoder and the block's own
// decoder from cancelling itself out.
const auto ReadEntry = test::ReadAnimEntryPixels;

// The tests rely on a fresh alpha channel being see-through everywhere, so a picture without any
// Draw call counts as a frame with nothing in it.
Picture Transparent(int width, int height)
{
    Picture picture(width, height);
    picture.CreateAlpha();
    return picture;
}

// Both calls are needed: a colour whose alpha stays below 128 counts as not drawn.
void Draw(Picture &picture, int x, int y, Rgb colour)
{
    picture.SetPixel(x, y, colour);
    picture.SetAlpha(x, y, 255);
}

// A gradient through a box of colours, as frames under a changing light:
// red across, green down, blue from frame to frame; 17 x 17 x 17 = 4,913
// distinct 15-bit colours over 17 frames.
constexpr int kGradientFrames = 17;
// Colours step by 4 per pixel while a 15-bit channel steps by 8, so neighbouring pixels share a
// level and 34 pixels give the 17 levels.
constexpr int kGradientSide = 34;
Rgb Gradient(int frame, int x, int y)
{
    // The largest values are 64 + 4 * 33 = 196 and 64 + 8 * 16 = 192, so the casts to a byte never
    // wrap.
    return {static_cast<std::uint8_t>(64 + 4 * x), static_cast<std::uint8_t>(64 + 4 * y),
            static_cast<std::uint8_t>(64 + 8 * frame)};
}

// The pictures are built only when a set's turn comes. The colour count is both the expected
// report and what decides whether the set must come back exactly.
struct FrameSet {
    const char *name;
    std::function<std::vector<Picture>()> make;
    std::size_t colours; // distinct 15-bit colours drawn
};

// Each colour index i as a 15-bit colour, spread over the cube.
Rgb Spread(int i) { return Color16::FromWord(static_cast<std::uint16_t>(i * 127 % 0x8000)).ToRgb(); }

std::vector<FrameSet> FrameSets()
{
    return {
        {"one colour",
         [] {
             auto p = Transparent(20, 30);
             for (int y = 5; y < 25; ++y)
                 for (int x = 2; x < 18; ++x) Draw(p, x, y, {200, 40, 40});
             return std::vector<Picture>{p};
         },
         1},
        {"black stays drawn",
         [] {
             // Black is the colour word 0, which must not be mistaken for a pixel left out.
             auto p = Transparent(4, 4);
             Draw(p, 1, 1, {0, 0, 0});
             Draw(p, 2, 1, {255, 255, 255});
             return std::vector<Picture>{p};
         },
         2},
        {"255 colours",
         [] {
             // The largest set that must come back unchanged. Spread(x) reaches 254 * 127 =
             // 32,258, below 0x8000, so no two columns share a colour.
             auto p = Transparent(255, 3);
             for (int x = 0; x < 255; ++x) Draw(p, x, 1, Spread(x));
             return std::vector<Picture>{p};
         },
         255},
        {"256 colours",
         [] {
             // One colour more than the palette can take, so the encoder has to give up at least
             // one. The last column's word is 255 * 127 = 32,385, still without wrapping.
             auto p = Transparent(256, 2);
             for (int x = 0; x < 256; ++x) Draw(p, x, 0, Spread(x));
             return std::vector<Picture>{p};
         },
         256},
        {"frames of different sizes, a hole and a frame with nothing drawn",
         [] {
             auto small = Transparent(10, 10);
             for (int y = 2; y < 9; ++y)
                 for (int x = 3; x < 7; ++x) Draw(small, x, y, {10, 200, 10});
             // The hole covers columns 5 to 34 of rows 5 to 14, so each of those rows needs two
             // separate runs.
             auto ring = Transparent(40, 20);
             for (int y = 0; y < 20; ++y)
                 for (int x = 0; x < 40; ++x)
                     if (y < 5 || y >= 15 || x < 5 || x >= 35) Draw(ring, x, y, {10, 10, 200});
             // The empty picture comes last and must still count as a frame; dropping it would
             // make the frame count 2 instead of 3.
             return std::vector<Picture>{small, ring, Transparent(8, 8)};
         },
         2},
        {"runs longer than 256 pixels are split",
         [] {
             // At 256 pixels a run, 600 pixels need at least three, such as 256, 256 and 88.
             // Centred, the row spans -300 to 299, which keeps it within the limits on offsets.
             auto p = Transparent(600, 1);
             for (int x = 0; x < 600; ++x) Draw(p, x, 0, {90, 90, 90});
             return std::vector<Picture>{p};
         },
         1},
    };
}

TEST(AnimEncoder, FrameSetsDecodeBackToTheirPixels)
{
    for (const FrameSet &set : FrameSets()) {
        SCOPED_TRACE(set.name);
        // The inputs below hold pointers into this vector, so it is complete before they are taken
        // and outlives the encoding.
        const std::vector<Picture> pictures = set.make();
        std::vector<AnimFrameInput> frames;
        for (std::size_t k = 0; k < pictures.size(); ++k)
            frames.push_back({&pictures[k], "frame " + std::to_string(k)});
        AnimEncodeReport report;
        auto entry = EncodeAnimEntry(frames, {}, &report);
        ASSERT_TRUE(entry.ok()) << entry.error();
        EXPECT_EQ(report.coloursIn, set.colours);
        const bool exact = set.colours <= 255;
        // Checked both ways: no colour may be lost when they all fit, and a loss must be reported
        // when they do not.
        EXPECT_EQ(report.coloursLost == 0, exact);

        // Every drawn pixel, and nothing else, at its place around the
        // reference point; exact colours where the palette holds them all.
        const DecodedPixels decoded = ReadEntry(*entry);
        std::size_t drawn = 0;
        for (std::size_t f = 0; f < pictures.size(); ++f)
            for (int y = 0; y < pictures[f].height(); ++y)
                for (int x = 0; x < pictures[f].width(); ++x) {
                    if (pictures[f].GetAlpha(x, y) < 128) continue;
                    ++drawn;
                    // Decoded pixels are keyed by frame and by position relative to the reference
                    // point. In the first set the drawn box is columns 2-17 and rows 5-24, which
                    // puts the point at (10, 25), so pixel (2, 5) is looked up at (-8, -20).
                    const auto it = decoded.find({f, x - report.centreX, y - report.centreY});
                    ASSERT_NE(it, decoded.end()) << f << " " << x << "," << y;
                    if (exact) {
                        EXPECT_EQ(it->second, Color16::FromRgb(pictures[f].GetPixel(x, y)).bits15());
                    }
                }
        // Every drawn pixel was found above under a key of its own, so equal counts mean that the
        // entry holds no extra ones.
        EXPECT_EQ(decoded.size(), drawn);

        // The block's own decoder gives the same frames.
        CBlockAnim block;
        block.SetData(*entry);
        // Locking decodes the entry; the frames and the palette are read only between here and
        // Unlock.
        ASSERT_TRUE(block.Lock().ok());
        ASSERT_EQ(block.FrameCount(), static_cast<int>(pictures.size()));
        for (std::size_t f = 0; f < pictures.size(); ++f) {
            const CBlockAnimFrame &frame = *block.frames[f];
            for (int y = 0; y < frame.Height; ++y)
                for (int x = 0; x < frame.Width; ++x) {
                    // Turns a place inside the decoded frame into one relative to the reference
                    // point. For a frame 20 high with CenterX 8 and CenterY 0, the top left pixel
                    // gives (-8, -20), the key the first reader uses.
                    const auto it = decoded.find({f, x - frame.CenterX, y - frame.Height - frame.CenterY});
                    // Compares in both directions: a pixel is opaque here exactly when the other
                    // reader found one there.
                    ASSERT_EQ(frame.picture.GetAlpha(x, y) == 255, it != decoded.end()) << f << " " << x << "," << y;
                    if (it != decoded.end()) {
                        // The block's picture holds palette indices, so the colour is looked up
                        // before it is compared.
                        const Color16 shown = block.palette[frame.picture.GetIndex(x, y)];
                        EXPECT_EQ(shown.bits15(), it->second);
                    }
                }
        }
        block.Unlock();
    }
}

TEST(AnimEncoder, TheReferencePointIsSharedAndDefaultsToTheBottomCentre)
{
    auto low = Transparent(50, 50);
    auto high = Transparent(50, 50);
    // One frame holds a single row and the other a single column, so neither has the common box
    // alone: the columns come from the first, the top row from the second and the bottom row from
    // the first.
    for (int x = 10; x < 30; ++x) Draw(low, x, 40, {1, 2, 3});
    for (int y = 5; y < 20; ++y) Draw(high, 25, y, {3, 2, 1});
    const std::vector<AnimFrameInput> frames = {{&low, "low"}, {&high, "high"}};
    AnimEncodeReport report;
    ASSERT_TRUE(EncodeAnimEntry(frames, {}, &report).ok());
    // The common box is columns 10-29, rows 5-40.
    EXPECT_EQ(report.centreX, 20);
    // This is the row just below the last drawn one, so the lowest pixels lie at y = -1. The
    // column is 10 plus half the width of 20.
    EXPECT_EQ(report.centreY, 41);

    // With the point at the corner, decoded positions equal picture coordinates. It also shows
    // that a given 0 is used as it stands and not taken as a missing value.
    auto given = EncodeAnimEntry(frames, {.centreX = 0, .centreY = 0}, &report);
    ASSERT_TRUE(given.ok());
    EXPECT_TRUE(ReadEntry(*given).contains({0, 10, 40}));
    EXPECT_TRUE(ReadEntry(*given).contains({1, 25, 5}));
}

TEST(AnimEncoder, FramesAtTheOffsetsLimitsFitAndBeyondThemAreRefused)
{
    // Runs start at most 512 pixels left or above and 511 right or below.
    auto wide = Transparent(1024, 1024);
    // The two opposite corners reach all four limits at once: from a centre of 512 they lie at 0 -
    // 512 = -512 and 1023 - 512 = 511.
    Draw(wide, 0, 0, {9, 9, 9});
    Draw(wide, 1023, 1023, {9, 9, 9});
    const AnimEncodeOptions centre{.centreX = 512, .centreY = 512};
    auto fits = EncodeAnimEntry({{&wide, "wide.png"}}, centre);
    ASSERT_TRUE(fits.ok()) << fits.error();
    EXPECT_TRUE(ReadEntry(*fits).contains({0, 511, 511}));
    EXPECT_TRUE(ReadEntry(*fits).contains({0, -512, -512}));

    // Moving the point one pixel left puts the right corner at 1023 - 511 = 512, one too far,
    // while the left one at -511 still fits; only one side is at fault.
    auto beyond = EncodeAnimEntry({{&wide, "wide.png"}}, {.centreX = 511, .centreY = 512});
    ASSERT_FALSE(beyond.ok());
    EXPECT_EQ(beyond.error(), "wide.png does not fit an animation frame: it reaches 512 pixels right of the reference "
                              "point, and runs reach at most 512.");
}

TEST(AnimEncoder, PicturesWithoutAlphaLeaveOutTheirSeeThroughColour)
{
    // No alpha channel is created here, so the see-through colour alone decides which pixels are
    // left out.
    Picture picture(3, 1);
    picture.SetPixel(0, 0, {255, 0, 255});
    picture.SetPixel(1, 0, {0, 0, 0});
    picture.SetPixel(2, 0, {255, 0, 255});
    picture.SetTransparentColour(Rgb{255, 0, 255});
    auto entry = EncodeAnimEntry({{&picture, "p.gif"}});
    ASSERT_TRUE(entry.ok());
    const auto decoded = ReadEntry(*entry);
    // Only the middle pixel may remain, since both of its neighbours have the see-through colour.
    ASSERT_EQ(decoded.size(), 1u);
    EXPECT_EQ(decoded.begin()->second, 0); // the black pixel
}

TEST(AnimEncoder, AGradientIsQuantizedWellBelowAUniformPalette)
{
    std::vector<Picture> pictures;
    for (int f = 0; f < kGradientFrames; ++f) {
        pictures.push_back(Transparent(kGradientSide, kGradientSide));
        for (int y = 0; y < kGradientSide; ++y)
            for (int x = 0; x < kGradientSide; ++x) Draw(pictures.back(), x, y, Gradient(f, x, y));
    }
    // The pointers are taken in a second loop because the vector may move its pictures as it
    // grows, which would leave earlier pointers dangling.
    std::vector<AnimFrameInput> frames;
    for (const Picture &picture : pictures) frames.push_back({&picture, "gradient"});
    AnimEncodeReport report;
    ASSERT_TRUE(EncodeAnimEntry(frames, {}, &report).ok());
    // The bound sits a little under the 4,913 colours intended; it makes sure the input is far too
    // rich for the palette, without which the comparison would mean little.
    EXPECT_GT(report.coloursIn, 4800u) << report.coloursIn;
    EXPECT_LE(report.paletteSize, 255u);

    // A uniform palette of 6 x 7 x 6 levels, measured the same way.
    std::vector<Color16> uniform;
    // 6 * 7 * 6 gives 252 colours, close to the 255 the encoder may use, so the two palettes
    // compete on nearly equal terms. The divisors make the levels run from 0 to 255 inclusive.
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 7; ++g)
            for (int b = 0; b < 6; ++b)
                uniform.push_back(
                    Color16::FromRgb({static_cast<std::uint8_t>(r * 255 / 5), static_cast<std::uint8_t>(g * 255 / 6),
                                      static_cast<std::uint8_t>(b * 255 / 5)}));
    NearestColour nearest(uniform);
    double uniformError = 0;
    for (int f = 0; f < kGradientFrames; ++f)
        for (int y = 0; y < kGradientSide; ++y)
            for (int x = 0; x < kGradientSide; ++x) {
                // The colour is cut to 15 bits before the distance is taken, so that loss is not
                // charged to the uniform palette.
                const Color16 colour = Color16::FromRgb(Gradient(f, x, y));
                uniformError += ColourDistance(colour.ToRgb(), uniform[nearest.Place(colour)].ToRgb());
            }
    // Averages over 17 * 34 * 34 = 19,652 pixels, as the encoder's figure is a mean too.
    uniformError /= kGradientFrames * kGradientSide * kGradientSide;
    // Being merely better is not enough: the error may be at most half that of the uniform
    // palette.
    EXPECT_LE(report.meanError, uniformError / 2) << report.meanError << " against " << uniformError;
    // Printed when the test passes as well, so a slow loss of quality can be seen before it
    // crosses the bound.
    std::cout << report.coloursIn << " colours: mean error " << report.meanError << ", uniform palette " << uniformError
              << "\n";
}

} // namespace
} // namespace quarnel
