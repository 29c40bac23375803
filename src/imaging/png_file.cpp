#include "imaging/png_file.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <optional>
#include <unordered_map>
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
    Bytes *out = nullptr;
    std::string error;
};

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
    if (count > state->data.size() - state->offset) png_error(png, "the file ends early");
    std::memcpy(out, state->data.data() + state->offset, count);
    state->offset += count;
}

void WriteData(png_structp png, png_bytep data, png_size_t count)
{
    auto *state = static_cast<PngState *>(png_get_io_ptr(png));
    state->out->insert(state->out->end(), data, data + count);
}

void FlushData(png_structp) {}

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
    const std::uint64_t rawBytes = (static_cast<std::uint64_t>(png_get_rowbytes(png, info)) + 1) * height;
    if (rawBytes > state.data.size() * kMaxInflateRatio + kInflateSlack) {
        state.error = "the picture declares more pixel data than the file can hold";
        return false;
    }

    const bool hasTransparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    const bool hasAlpha = (colourType & PNG_COLOR_MASK_ALPHA) != 0 || hasTransparency;
    const int channels = png_get_channels(png, info);
    if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colourType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (hasTransparency) png_set_tRNS_to_alpha(png);
    if (bitDepth == 16) png_set_scale_16(png);
    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    if (!hasAlpha) png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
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

std::uint32_t Pack(Rgb c, std::uint8_t alpha)
{
    return std::uint32_t{alpha} << 24 | std::uint32_t{c.r} << 16 | std::uint32_t{c.g} << 8 | std::uint32_t{c.b};
}

// The picture's distinct colour and alpha pairs, packed as 0xAARRGGBB, when
// there are at most 256 of them; empty otherwise. Runs of one colour, the
// common case, cost one comparison per pixel.
std::vector<std::uint32_t> FewColours(const Picture &picture)
{
    constexpr std::size_t kMaxColours = 256;
    std::vector<std::uint32_t> colours;
    if (picture.isUniform()) {
        const Rgb c = picture.GetPixel(0, 0);
        colours.push_back(Pack(c, picture.GetAlpha(0, 0)));
        return colours;
    }
    const auto &pixels = picture.pixels();
    const auto &alpha = picture.alpha();
    std::unordered_map<std::uint32_t, std::uint8_t> seen;
    std::uint32_t last = 0;
    bool any = false;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const std::uint32_t packed = Pack(pixels[i], alpha.empty() ? 255 : alpha[i]);
        if (any && packed == last) continue;
        any = true;
        last = packed;
        if (seen.contains(packed)) continue;
        if (colours.size() == kMaxColours) return {};
        seen.emplace(packed, static_cast<std::uint8_t>(colours.size()));
        colours.push_back(packed);
    }
    return colours;
}

// A picture of few colours (an empty entry of a large declared size, a
// mostly empty one) is written over a palette of 1, 2, 4 or 8 bits per
// pixel: the same pixels for every reader, a fraction of the rows to build
// and compress.
struct PngPalette {
    std::vector<png_color> colours;
    std::vector<png_byte> alphas;
    std::unordered_map<std::uint32_t, std::uint8_t> indexOf;

    explicit PngPalette(const std::vector<std::uint32_t> &packed)
    {
        for (const std::uint32_t each : packed) {
            indexOf.emplace(each, static_cast<std::uint8_t>(colours.size()));
            colours.push_back(png_color{static_cast<png_byte>(each >> 16), static_cast<png_byte>(each >> 8),
                                        static_cast<png_byte>(each)});
            alphas.push_back(static_cast<png_byte>(each >> 24));
        }
    }
};

// Creates no object: libpng leaves through longjmp on errors.
bool WritePalettePng(png_structp png, png_infop info, const Picture &picture, const PngPalette &palette, Bytes &row)
{
    const std::size_t count = palette.colours.size();
    const int depth = count <= 2 ? 1 : count <= 4 ? 2 : count <= 16 ? 4 : 8;
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width()), static_cast<png_uint_32>(picture.height()),
                 depth, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, palette.colours.data(), static_cast<int>(count));
    // Kept even when opaque, so that the picture reads back with its plane.
    if (picture.hasAlpha()) png_set_tRNS(png, info, palette.alphas.data(), static_cast<int>(count), nullptr);
    png_write_info(png, info);

    const auto width = static_cast<std::size_t>(picture.width());
    row.assign((width * static_cast<std::size_t>(depth) + 7) / 8, 0);
    if (picture.isUniform()) {
        for (int y = 0; y < picture.height(); ++y) png_write_row(png, row.data());
    } else {
        const auto &pixels = picture.pixels();
        const auto &alpha = picture.alpha();
        const int perByte = 8 / depth;
        std::uint32_t last = ~std::uint32_t{0};
        std::uint8_t lastIndex = 0;
        for (std::size_t y = 0; y < static_cast<std::size_t>(picture.height()); ++y) {
            std::fill(row.begin(), row.end(), 0);
            for (std::size_t x = 0; x < width; ++x) {
                const std::size_t i = y * width + x;
                const std::uint32_t packed = Pack(pixels[i], alpha.empty() ? 255 : alpha[i]);
                if (packed != last) {
                    last = packed;
                    lastIndex = palette.indexOf.find(packed)->second;
                }
                const int shift = 8 - depth * (static_cast<int>(x % static_cast<std::size_t>(perByte)) + 1);
                row[x / static_cast<std::size_t>(perByte)] |= static_cast<std::uint8_t>(lastIndex << shift);
            }
            png_write_row(png, row.data());
        }
    }
    png_write_end(png, nullptr);
    return true;
}

bool WritePng(png_structp png, png_infop info, PngState &state, const Picture &picture, const PngPalette *palette,
              Bytes &row)
{
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, &state, WriteData, FlushData);
    if (palette) return WritePalettePng(png, info, picture, *palette, row);
    const bool alpha = picture.hasAlpha();
    const int channels = alpha ? 4 : 3;
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width()), static_cast<png_uint_32>(picture.height()), 8,
                 alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    row.resize(static_cast<std::size_t>(picture.width()) * static_cast<std::size_t>(channels));
    for (int y = 0; y < picture.height(); ++y) {
        std::uint8_t *p = row.data();
        for (int x = 0; x < picture.width(); ++x) {
            const Rgb c = picture.GetPixel(x, y);
            *p++ = c.r;
            *p++ = c.g;
            *p++ = c.b;
            if (alpha) *p++ = picture.GetAlpha(x, y);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    return true;
}

} // namespace

LoadedImage DecodePng(std::span<const std::uint8_t> data)
{
    if (data.size() < kSignatureSize || png_sig_cmp(data.data(), 0, kSignatureSize) != 0)
        return LoadedImage::Failure("PNG: not a PNG file (no PNG signature)");
    PngState state;
    state.data = data;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, OnError, OnWarning);
    if (!png) return LoadedImage::Failure("PNG: out of memory");
    png_infop info = png_create_info_struct(png);
    LoadedImage out;
    Bytes buffer;
    std::vector<png_bytep> rows;
    const bool ok = info && ReadPng(png, info, state, out.picture, buffer, rows);
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    if (!ok) return LoadedImage::Failure("PNG: " + (state.error.empty() ? std::string("out of memory") : state.error));
    return out;
}

Result<Bytes> EncodePng(const Picture &picture)
{
    Bytes out;
    PngState state;
    state.out = &out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &state, OnError, OnWarning);
    if (!png) return Fail("PNG: out of memory");
    png_infop info = png_create_info_struct(png);
    Bytes row;
    const auto colours = FewColours(picture);
    std::optional<PngPalette> palette;
    if (!colours.empty()) palette.emplace(colours);
    const bool ok = info && WritePng(png, info, state, picture, palette ? &*palette : nullptr, row);
    png_destroy_write_struct(&png, info ? &info : nullptr);
    if (!ok) return Fail("PNG: " + (state.error.empty() ? std::string("out of memory") : state.error));
    return out;
}

} // namespace quarnel
