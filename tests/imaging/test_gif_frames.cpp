// The frames of an animated GIF as a viewer shows them: transparency over the
// frames before, and each frame's disposal.

#include "imaging/color16.h"
#include "imaging/gif_file.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

namespace quarnel {
namespace {

// Builds small animated GIFs in memory with giflib and checks the full-canvas pictures that the
// decoder makes of them. A GifFrame list goes through AnimatedGif, whose output giflib hands to
// Write piece by piece, and the bytes then go to DecodeGifFrames. Rows turns a decoded picture
// into text, so the disposal cases compare as short strings. The last test needs no handmade file:
// it encodes pictures and decodes them again.
struct GifFrame {
    int left, top, width, height;
    int colour;     // palette place painted over the whole frame box
    int disposal;   // 0-3
    bool holeAtTop; // the frame's top-left pixel is the transparent place 3
};

// giflib's output callback. UserData is the pointer given to EGifOpen, here the Bytes being
// filled; returning fewer than count would tell giflib that the write failed.
int Write(GifFileType *gif, const GifByteType *data, int count)
{
    auto *out = static_cast<Bytes *>(gif->UserData);
    out->insert(out->end(), data, data + count);
    return count;
}

// A 4 x 4 GIF; palette: 0 red, 1 blue, 2 green, 3 white.
Bytes AnimatedGif(const std::vector<GifFrame> &frames)
{
    GifColorType colours[4] = {{255, 0, 0}, {0, 0, 255}, {0, 255, 0}, {255, 255, 255}};
    ColorMapObject *map = GifMakeMapObject(4, colours);
    Bytes out;
    int error = 0;
    GifFileType *gif = EGifOpen(&out, Write, &error);
    // Has to come before the screen descriptor, because giflib writes the version header together
    // with it.
    EGifSetGifVersion(gif, true);
    EXPECT_NE(EGifPutScreenDesc(gif, 4, 4, 2, 0, map), GIF_ERROR);
    for (const GifFrame &f : frames) {
        // Disposal sits in bits 2-4 and the transparency flag in bit 0: disposal 2 with a hole
        // gives 2 << 2 | 1 = 9. Two zero delay bytes follow, then transparent place 3, which
        // counts only when the flag is set, so a frame without a hole can still paint white.
        const GifByteType control[4] = {static_cast<GifByteType>(f.disposal << 2 | (f.holeAtTop ? 1 : 0)), 0, 0, 3};
        // A graphics control block applies to the image after it, so it is written before that
        // image's descriptor.
        EXPECT_NE(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, control), GIF_ERROR);
        EXPECT_NE(EGifPutImageDesc(gif, f.left, f.top, f.width, f.height, false, nullptr), GIF_ERROR);
        for (int y = 0; y < f.height; ++y) {
            std::vector<GifPixelType> row(static_cast<std::size_t>(f.width), static_cast<GifPixelType>(f.colour));
            if (f.holeAtTop && y == 0) row[0] = 3;
            EXPECT_NE(EGifPutLine(gif, row.data(), f.width), GIF_ERROR);
        }
    }
    // Writes the closing trailer, so out is a complete GIF only after this call.
    EGifCloseFile(gif, &error);
    GifFreeMapObject(map);
    return out;
}

// The frame as rows of letters: r, b, g, w, or . where nothing shows.
std::string Rows(const Picture &p)
{
    std::string text;
    for (int y = 0; y < p.height(); ++y) {
        for (int x = 0; x < p.width(); ++x) {
            const Rgb c = p.GetPixel(x, y);
            // Alpha is tested first, so the colour stored under a transparent pixel doesn't
            // matter. Any colour besides red, blue and green comes out as w.
            text += p.GetAlpha(x, y) == 0 ? '.'
                    : c == Rgb{255, 0, 0} ? 'r'
                    : c == Rgb{0, 0, 255} ? 'b'
                    : c == Rgb{0, 255, 0} ? 'g'
                                          : 'w';
        }
        text += '/';
    }
    return text;
}

TEST(GifFrames, FramesShowThroughEachOtherAndTheirDisposalIsApplied)
{
    const Bytes gif = AnimatedGif({
        {0, 0, 4, 4, 0, 1, false}, // red, left in place
        {0, 0, 2, 2, 1, 2, true},  // blue with a see-through corner, then cleared
        {3, 3, 1, 1, 2, 3, false}, // green, then the canvas as before it
        {0, 3, 1, 1, 3, 0, false}, // white
    });
    auto frames = DecodeGifFrames(gif);
    ASSERT_TRUE(frames.ok()) << frames.error();
    ASSERT_EQ(frames->size(), 4u);
    EXPECT_EQ(Rows((*frames)[0]), "rrrr/rrrr/rrrr/rrrr/");
    EXPECT_EQ(Rows((*frames)[1]), "rbrr/bbrr/rrrr/rrrr/");
    // Disposal 2 cleared the blue frame's whole 2 x 2 box, including the corner where red had
    // shown through.
    EXPECT_EQ(Rows((*frames)[2]), "..rr/..rr/rrrr/rrrg/");
    // Disposal 3 took the green pixel away again and brought back the red under it.
    EXPECT_EQ(Rows((*frames)[3]), "..rr/..rr/rrrr/wrrr/");

    // The one-picture reader still gives the first frame.
    auto first = DecodeGif(gif);
    ASSERT_TRUE(first.ok());
    EXPECT_EQ(Rows(*first), "rrrr/rrrr/rrrr/rrrr/");
}

TEST(GifFrames, DamagedOrOversizedFilesAreRefused)
{
    const Bytes gif = AnimatedGif({{0, 0, 4, 4, 0, 1, false}, {0, 0, 4, 4, 1, 1, false}});
    // Drops the trailer and the end of the second frame; the first frame stays whole, yet decoding
    // must fail.
    const Bytes cut(gif.begin(), gif.begin() + static_cast<std::ptrdiff_t>(gif.size() - 12));
    struct Case {
        const char *name;
        Bytes data;
        // The limit covers all frames together: two 4 x 4 frames need 32 pixels, one over 31,
        // though either alone would fit.
        std::uint64_t maxPixels;
        const char *says;
    } cases[] = {
        {"not a GIF", Bytes{'P', 'N', 'G', 0, 0, 0, 0}, kMaxGifFramePixels, "not a GIF file"},
        {"cut short", cut, kMaxGifFramePixels, "GIF: "},
        {"too many pixels", gif, 16 + 15, "more than 31 pixels"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto frames = DecodeGifFrames(c.data, c.maxPixels);
        ASSERT_FALSE(frames.ok());
        EXPECT_NE(frames.error().find(c.says), std::string::npos) << frames.error();
    }
}

TEST(GifFrames, WrittenFramesReadBackAsTheyWere)
{
    std::vector<Picture> frames;
    for (int k = 0; k < 3; ++k) {
        Picture frame(5, 4);
        frame.CreateAlpha();
        for (int x = 0; x < 5; ++x) {
            frame.SetPixel(x, k, Color16::FromRgb({static_cast<std::uint8_t>(50 * x), 0, 200}).ToRgb());
            frame.SetAlpha(x, k, 255);
        }
        frame.SetPixel(k, 3, {});
        frame.SetAlpha(k, 3, 255); // black is drawn
        frames.push_back(frame);
    }
    auto gif = EncodeGifFrames(frames, 10);
    ASSERT_TRUE(gif.ok()) << gif.error();
    auto read = DecodeGifFrames(*gif);
    ASSERT_TRUE(read.ok()) << read.error();
    ASSERT_EQ(read->size(), frames.size());
    for (std::size_t k = 0; k < frames.size(); ++k) {
        EXPECT_EQ((*read)[k].alpha(), frames[k].alpha()) << k;
        // Colours are compared only where the frame is opaque, since a transparent GIF pixel keeps
        // no colour of its own.
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 5; ++x)
                if (frames[k].GetAlpha(x, y) == 255) {
                    EXPECT_EQ((*read)[k].GetPixel(x, y), frames[k].GetPixel(x, y));
                }
    }
    // Frames of different sizes, 5 x 4 and 2 x 2, must be refused.
    EXPECT_FALSE(EncodeGifFrames({frames[0], Picture(2, 2)}, 10).ok());
}

} // namespace
} // namespace quarnel
