/*
 * Checks how Picture and IndexedPicture store pixels and alpha, and how they treat sizes and
 * coordinates out of range. A picture starts without an alpha plane, and the alpha tests follow it
 * through creating, filling and dropping one. An IndexedPicture holds palette indices and alpha
 * until ToPicture turns them into a Picture of colours. Each test builds its own pictures, so the
 * tests share no state and can run in any order.
 */
#include "imaging/picture.h"

#include <gtest/gtest.h>

namespace quarnel {
namespace {

// A refused size does not throw: it leaves an invalid picture of width 0 without pixels, so
// callers must ask isValid().
TEST(Picture, CreateAcceptsOnlySizesOfOneTo65535)
{
    struct Case {
        int width, height;
        bool valid;
    };
    for (const Case c : {Case{1, 1, true},
                         {65535, 1, true},
                         {1, 65535, true},
                         {0, 5, false},
                         {5, 0, false},
                         {-1, 5, false},
                         {65536, 1, false},
                         {1, 65536, false}}) {
        Picture picture(c.width, c.height);
        EXPECT_EQ(picture.isValid(), c.valid) << c.width << " x " << c.height;
        EXPECT_EQ(picture.width(), c.valid ? c.width : 0);
        EXPECT_EQ(picture.pixels().size(), c.valid ? std::size_t(c.width) * std::size_t(c.height) : 0u);
    }
}

// The coordinates lie one step beyond each edge of a 3 x 2 picture, then far outside both. The
// copy taken before the loop shows that no write landed on some other pixel.
TEST(Picture, WritesOutsideAreIgnoredAndReadsOutsideAreBlack)
{
    Picture picture(3, 2);
    picture.Fill({9, 9, 9});
    const Picture before = picture;
    for (auto [x, y] : {std::pair{-1, 0}, {3, 0}, {0, -1}, {0, 2}, {100000, 100000}}) {
        picture.SetPixel(x, y, {1, 2, 3});
        picture.SetAlpha(x, y, 7);
        EXPECT_EQ(picture.GetPixel(x, y), Rgb{});
        // Outside reads give 0 even though this picture has no alpha plane, where a pixel inside
        // would read 255.
        EXPECT_EQ(picture.GetAlpha(x, y), 0);
    }
    EXPECT_EQ(picture, before);
    picture.SetPixel(2, 1, {1, 2, 3});
    EXPECT_EQ(picture.GetPixel(2, 1), (Rgb{1, 2, 3}));
    picture.FillBlack();
    EXPECT_EQ(picture.GetPixel(2, 1), Rgb{});
}

TEST(Picture, AlphaPlane)
{
    Picture picture(2, 2);
    EXPECT_FALSE(picture.hasAlpha());
    EXPECT_EQ(picture.GetAlpha(1, 1), 255); // no plane: opaque
    picture.SetAlpha(1, 1, 9);              // no plane: ignored
    EXPECT_FALSE(picture.hasAlpha());
    // Creating the plane turns the picture from opaque to fully transparent, since the new bytes
    // are 0. Code that wants it opaque must fill the plane afterwards.
    picture.CreateAlpha();
    EXPECT_EQ(picture.alpha(), (std::vector<std::uint8_t>{0, 0, 0, 0}));
    picture.SetAlpha(1, 0, 64);
    EXPECT_EQ(picture.GetAlpha(1, 0), 64);
    picture.FillAlpha(200);
    EXPECT_EQ(picture.alpha(), (std::vector<std::uint8_t>{200, 200, 200, 200}));
    picture.DropAlpha();
    EXPECT_FALSE(picture.hasAlpha());

    picture.SetTransparentColour(Rgb{1, 2, 3});
    EXPECT_EQ(picture.transparentColour(), std::optional<Rgb>(Rgb{1, 2, 3}));
    picture.SetTransparentColour(std::nullopt);
    EXPECT_FALSE(picture.transparentColour());
}

TEST(Picture, FlipVerticallyMovesAlphaWithPixels)
{
    // One row has nothing to swap, three rows keep the middle one in place, and four rows swap in
    // pairs.
    for (int height : {1, 3, 4}) {
        Picture picture(2, height);
        picture.CreateAlpha();
        for (int y = 0; y < height; ++y) {
            picture.SetPixel(0, y, {static_cast<std::uint8_t>(y), 0, 0});
            picture.SetPixel(1, y, {0, static_cast<std::uint8_t>(y), 0});
            picture.SetAlpha(0, y, static_cast<std::uint8_t>(10 + y));
        }
        picture.FlipVertically();
        for (int y = 0; y < height; ++y) {
            // With height 4, row 0 must now hold what was row 3: red 3 in the left pixel, green 3
            // in the right one and alpha 13.
            const auto from = static_cast<std::uint8_t>(height - 1 - y);
            EXPECT_EQ(picture.GetPixel(0, y), (Rgb{from, 0, 0}));
            EXPECT_EQ(picture.GetPixel(1, y), (Rgb{0, from, 0}));
            EXPECT_EQ(picture.GetAlpha(0, y), 10 + from);
        }
    }
}

TEST(Picture, ConvertTo24BitsKeepsTheColours)
{
    Picture picture(2, 1);
    picture.SetPixel(1, 0, {5, 6, 7});
    picture.SetSourceBitsPerPixel(8);
    picture.ConvertTo24Bits();
    EXPECT_EQ(picture.sourceBitsPerPixel(), 24);
    EXPECT_EQ(picture.GetPixel(1, 0), (Rgb{5, 6, 7}));
}

TEST(IndexedPicture, ToPictureLooksUpThePaletteAndKeepsAlpha)
{
    IndexedPicture frame(3, 2);
    frame.palette(0) = {1, 1, 1};
    frame.palette(7) = {10, 20, 30};
    frame.palette(255) = {200, 100, 50};
    EXPECT_EQ(frame.palette(256), (Rgb{1, 1, 1})); // indices wrap at 256
    frame.SetIndex(1, 0, 7);
    frame.SetAlpha(1, 0, 255);
    // Index and alpha are set separately. A pixel given neither keeps index 0 and alpha 0, so it
    // shows palette entry 0 but is transparent.
    frame.SetIndex(2, 1, 255);
    frame.SetAlpha(2, 1, 255);
    frame.SetIndex(3, 0, 7); // outside: ignored
    frame.SetAlpha(-1, 0, 255);

    const Picture picture = frame.ToPicture();
    ASSERT_EQ(picture.width(), 3);
    ASSERT_EQ(picture.height(), 2);
    EXPECT_EQ(picture.sourceBitsPerPixel(), 8);
    EXPECT_EQ(picture.GetPixel(1, 0), (Rgb{10, 20, 30}));
    EXPECT_EQ(picture.GetPixel(2, 1), (Rgb{200, 100, 50}));
    EXPECT_EQ(picture.GetPixel(0, 0), (Rgb{1, 1, 1}));
    // The plane is stored row by row: (1, 0) is entry 1, and (2, 1) is entry 1 * 3 + 2 = 5.
    EXPECT_EQ(picture.alpha(), (std::vector<std::uint8_t>{0, 255, 0, 0, 0, 255}));

    EXPECT_FALSE(IndexedPicture(0, 4).ToPicture().isValid());
}

} // namespace
} // namespace quarnel
