/*
 * Decodes a PNG held in memory into a Picture. DecodePng checks the signature, owns the libpng
 * structs and the buffers, and hands them to ReadPng, which converts and copies the pixels. While
 * libpng works it pulls bytes through ReadData and reports failures through OnError, both reaching
 * the same PngState. A failure jumps back to the setjmp in ReadPng, which returns false; DecodePng
 * then frees the structs and returns the stored message as a Fail.
 */
#include "imaging/png_file.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <vector>

// libpng reports errors by longjmp. The functions below that call setjmp keep
// every object with a destructor in their callers, so a jump skips none.

namespace quarnel {

namespace {

constexpr std::size_t kSignatureSize = 8;
// Deflate expands at most about 1032 to 1; a file declaring more raw rows than
// that cannot be whole, and is refused before the picture is allocated.
constexpr std::uint64_t kMaxInflateRatio = 1100;
constexpr std::uint64_t kInflateSlack = 4096;

struct PngState {
    std::span<const std::uint8_t> data;
    std::size_t offset = 0;
    // Stays empty when no reason was recorded; DecodePng then reports out of memory.
    std::string error;
};

// Must not return, since libpng cannot go on after an error. The message is stored before the jump
// so that DecodePng can report it.
void OnError(png_structp png, png_const_charp message)
{
    auto *state = static_cast<PngState *>(png_get_error_ptr(png));
    state->error = message ? message : "unknown libpng error";
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

void ReadData(png_structp png, png_bytep out, png_size_t count)
{
    auto *state = static_cast<PngState *>(png_get_io_ptr(png));
    // offset never passes the size, so the subtraction cannot wrap. png_error does not return, so
    // a short file never reaches the copy.
    if (count > state->data.size() - state->offset) png_error(png, "the file ends early");
    std::memcpy(out, state->data.data() + state->offset, count);
    state->offset += count;
}

// Reads the whole picture as 8-bit RGBA rows, whatever the file's colour type
// and depth.
bool ReadPng(png_structp png, png_infop info, PngState &state, Picture &picture, Bytes &buffer,
             std::vector<png_bytep> &rows)
{
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_read_fn(png, &state, ReadData);
    png_set_user_limits(png, 65535, 65535);
    png_read_info(png, info);

    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colourType = 0, interlace = 0;
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colourType, &interlace, nullptr, nullptr);
    if (!CheckImageSize(width, height, state.error)) return false;
    // The row size before conversion, plus the filter byte that starts each row. A 1000 by 1000
    // 8-bit RGB picture makes 3001 * 1000 = 3001000 bytes, so a file under 2725 bytes is refused.
    const std::uint64_t rawBytes = (static_cast<std::uint64_t>(png_get_rowbytes(png, info)) + 1) * height;
    if (rawBytes > state.data.size() * kMaxInflateRatio + kInflateSlack) {
        state.error = "the picture declares more pixel data than the file can hold";
        return false;
    }

    const bool hasTransparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    const bool hasAlpha = (colourType & PNG_COLOR_MASK_ALPHA) != 0 || hasTransparency;
    // Read before the conversions, so that the source depth set at the end is the file's own: 4 *
    // 1 = 4 for a 4-bit palette, 16 * 4 = 64 for 16-bit RGBA.
    const int channels = png_get_channels(png, info);
    if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colourType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (hasTransparency) png_set_tRNS_to_alpha(png);
    if (bitDepth == 16) png_set_scale_16(png);
    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    // With this filler every colour type ends as four bytes a pixel, which the copying loop relies
    // on.
    if (!hasAlpha) png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // The buffer is sized at four bytes a pixel, so a longer row would be written past its end.
    if (png_get_rowbytes(png, info) != static_cast<std::size_t>(width) * 4) {
        state.error = "unexpected row layout after conversion";
        return false;
    }

    picture.Create(static_cast<int>(width), static_cast<int>(height));
    if (hasAlpha) picture.CreateAlpha();
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    // An interlaced picture needs all rows at once; otherwise one row will do.
    const bool whole = passes > 1;
    buffer.resize(whole ? rowBytes * height : rowBytes);
    if (whole) {
        rows.resize(height);
        for (png_uint_32 y = 0; y < height; ++y) rows[y] = buffer.data() + rowBytes * y;
        png_read_image(png, rows.data());
    }
    for (png_uint_32 y = 0; y < height; ++y) {
        png_bytep row = whole ? rows[y] : buffer.data();
        if (!whole) png_read_row(png, row, nullptr);
        for (png_uint_32 x = 0; x < width; ++x) {
            const png_bytep p = row + 4 * x;
            picture.SetPixel(static_cast<int>(x), static_cast<int>(y), Rgb{p[0], p[1], p[2]});
            if (hasAlpha) picture.SetAlpha(static_cast<int>(x), static_cast<int>(y), p[3]);
        }
    }
    picture.SetSourceBitsPerPixel(bitDepth * channels);
    return true;
}

} // namespace

Result<Picture> DecodePng(std::span<const std::uint8_t> data)
{
    if (data.size() < kSignatureSize || png_sig_cmp(data.data(), 0, kSignatureSize) != 0)
        return Fail("PNG: not a PNG file (no PNG signature)");
    PngState state;
    // Reading starts at offset 0, so libpng reads the signature again itself.
    state.data = data;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, OnError, OnWarning);
    if (!png) return Fail("PNG: out of memory");
    png_infop info = png_create_info_struct(png);
    Picture picture;
    Bytes buffer;
    std::vector<png_bytep> rows;
    const bool ok = info && ReadPng(png, info, state, picture, buffer, rows);
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    if (!ok) return Fail("PNG: " + (state.error.empty() ? std::string("out of memory") : state.error));
    return picture;
}

} // namespace quarnel
