// PNG encoding. libpng's writer spends most of its time in zlib at its
// defaults; the rows are filtered here the way libpng chooses filters and the
// whole image is compressed at once with libdeflate, which gives smaller files
// in less time. Reading stays with libpng (png_file.cpp).

#include "imaging/png_file.h"

#include <libdeflate.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <unordered_map>
#include <vector>

namespace quarnel {

namespace {

constexpr int kCompressionLevel = 6;
constexpr std::size_t kMaxColours = 256;

enum ColourType : std::uint8_t { kRgb = 2, kPalette = 3, kRgba = 6 };

std::uint32_t Pack(Rgb c, std::uint8_t alpha)
{
    return std::uint32_t{alpha} << 24 | std::uint32_t{c.r} << 16 | std::uint32_t{c.g} << 8 | std::uint32_t{c.b};
}

// The picture's distinct colour and alpha pairs, packed as 0xAARRGGBB, when
// there are at most 256 of them; empty otherwise. Runs of one colour, the
// common case, cost one comparison per pixel.
std::vector<std::uint32_t> FewColours(const Picture &picture)
{
    std::vector<std::uint32_t> colours;
    if (picture.isUniform()) {
        colours.push_back(Pack(picture.GetPixel(0, 0), picture.GetAlpha(0, 0)));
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

void PutU32(Bytes &out, std::uint32_t v)
{
    for (int shift : {24, 16, 8, 0}) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void PutChunk(Bytes &out, const char type[4], std::span<const std::uint8_t> body)
{
    PutU32(out, static_cast<std::uint32_t>(body.size()));
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), body.begin(), body.end());
    const auto crc = libdeflate_crc32(0, out.data() + typeAt, 4 + body.size());
    PutU32(out, crc);
}

std::uint8_t Paeth(int a, int b, int c)
{
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return static_cast<std::uint8_t>(a);
    return static_cast<std::uint8_t>(pb <= pc ? b : c);
}

std::uint64_t SignedSum(const std::uint8_t *bytes, std::size_t n)
{
    std::uint64_t sum = 0;
    for (std::size_t i = 0; i < n; ++i) sum += static_cast<std::uint64_t>(std::abs(static_cast<std::int8_t>(bytes[i])));
    return sum;
}

// Writes row filtered with each of the five filters and keeps the one whose
// bytes, read as signed, sum to the least (libpng's choice for 8-bit colour).
// prior is the previous row, all zeros for the first.
void FilterRow(const std::uint8_t *row, const std::uint8_t *prior, std::size_t n, std::size_t bpp,
               std::array<std::vector<std::uint8_t>, 5> &trial, std::uint8_t *out)
{
    std::uint8_t *sub = trial[1].data(), *up = trial[2].data(), *avg = trial[3].data(), *paeth = trial[4].data();
    for (std::size_t i = 0; i < bpp; ++i) {
        sub[i] = row[i];
        up[i] = static_cast<std::uint8_t>(row[i] - prior[i]);
        avg[i] = static_cast<std::uint8_t>(row[i] - prior[i] / 2);
        paeth[i] = static_cast<std::uint8_t>(row[i] - prior[i]);
    }
    for (std::size_t i = bpp; i < n; ++i) {
        sub[i] = static_cast<std::uint8_t>(row[i] - row[i - bpp]);
        up[i] = static_cast<std::uint8_t>(row[i] - prior[i]);
        avg[i] = static_cast<std::uint8_t>(row[i] - ((row[i - bpp] + prior[i]) >> 1));
    }
    for (std::size_t i = bpp; i < n; ++i)
        paeth[i] = static_cast<std::uint8_t>(row[i] - Paeth(row[i - bpp], prior[i], prior[i - bpp]));

    const std::uint8_t *choices[5] = {row, sub, up, avg, paeth};
    std::size_t best = 0;
    std::uint64_t bestSum = SignedSum(row, n);
    for (std::size_t f = 1; f < 5; ++f) {
        const std::uint64_t sum = SignedSum(choices[f], n);
        if (sum < bestSum) {
            bestSum = sum;
            best = f;
        }
    }
    out[0] = static_cast<std::uint8_t>(best);
    std::copy_n(choices[best], n, out + 1);
}

// One compressor per thread: setting one up costs more than a small picture.
libdeflate_compressor *Compressor()
{
    struct Free {
        void operator()(libdeflate_compressor *c) const { libdeflate_free_compressor(c); }
    };
    thread_local std::unique_ptr<libdeflate_compressor, Free> compressor(
        libdeflate_alloc_compressor(kCompressionLevel));
    return compressor.get();
}

} // namespace

Result<Bytes> EncodePng(const Picture &picture)
{
    if (!picture.isValid()) return Fail("PNG: the picture is empty");
    const auto width = static_cast<std::size_t>(picture.width());
    const auto height = static_cast<std::size_t>(picture.height());
    const std::vector<std::uint32_t> palette = FewColours(picture);

    // A picture of few colours (an empty entry of a large declared size, a
    // mostly empty one) goes over a palette of 1, 2, 4 or 8 bits per pixel,
    // rows unfiltered; others are 8-bit RGB or RGBA.
    int depth = 8;
    ColourType type = picture.hasAlpha() ? kRgba : kRgb;
    if (!palette.empty()) {
        type = kPalette;
        depth = palette.size() <= 2 ? 1 : palette.size() <= 4 ? 2 : palette.size() <= 16 ? 4 : 8;
    }
    const std::size_t channels = type == kPalette ? 1 : type == kRgba ? 4 : 3;
    const std::size_t rowBytes = (width * channels * static_cast<std::size_t>(depth) + 7) / 8;

    Bytes filtered(height * (rowBytes + 1), 0);
    if (type == kPalette) {
        if (!picture.isUniform()) {
            std::unordered_map<std::uint32_t, std::uint8_t> indexOf;
            for (std::size_t i = 0; i < palette.size(); ++i) indexOf.emplace(palette[i], static_cast<std::uint8_t>(i));
            const auto &pixels = picture.pixels();
            const auto &alpha = picture.alpha();
            const std::size_t perByte = static_cast<std::size_t>(8 / depth);
            std::uint32_t last = ~std::uint32_t{0};
            std::uint8_t index = 0;
            for (std::size_t y = 0; y < height; ++y) {
                std::uint8_t *row = filtered.data() + y * (rowBytes + 1) + 1;
                for (std::size_t x = 0; x < width; ++x) {
                    const std::size_t i = y * width + x;
                    const std::uint32_t packed = Pack(pixels[i], alpha.empty() ? 255 : alpha[i]);
                    if (packed != last) {
                        last = packed;
                        index = indexOf.find(packed)->second;
                    }
                    const auto shift = static_cast<unsigned>(8 - depth * static_cast<int>(x % perByte + 1));
                    row[x / perByte] |= static_cast<std::uint8_t>(index << shift);
                }
            }
        }
    } else {
        const auto &pixels = picture.pixels();
        const auto &alpha = picture.alpha();
        std::vector<std::uint8_t> current(rowBytes), prior(rowBytes, 0);
        std::array<std::vector<std::uint8_t>, 5> trial;
        for (auto &t : trial) t.resize(rowBytes);
        for (std::size_t y = 0; y < height; ++y) {
            std::uint8_t *p = current.data();
            for (std::size_t x = 0; x < width; ++x) {
                const std::size_t i = y * width + x;
                *p++ = pixels[i].r;
                *p++ = pixels[i].g;
                *p++ = pixels[i].b;
                if (type == kRgba) *p++ = alpha.empty() ? 255 : alpha[i];
            }
            FilterRow(current.data(), prior.data(), rowBytes, channels, trial, filtered.data() + y * (rowBytes + 1));
            prior.swap(current);
        }
    }

    libdeflate_compressor *compressor = Compressor();
    if (!compressor) return Fail("PNG: out of memory");
    Bytes compressed(libdeflate_zlib_compress_bound(compressor, filtered.size()));
    const std::size_t packedSize =
        libdeflate_zlib_compress(compressor, filtered.data(), filtered.size(), compressed.data(), compressed.size());
    if (packedSize == 0) return Fail("PNG: the picture could not be compressed");
    compressed.resize(packedSize);
    filtered = {};

    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    out.reserve(out.size() + packedSize + 64 + 4 * palette.size());
    Bytes header;
    PutU32(header, static_cast<std::uint32_t>(width));
    PutU32(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {static_cast<std::uint8_t>(depth), type, 0, 0, 0});
    PutChunk(out, "IHDR", header);
    if (type == kPalette) {
        Bytes colours, alphas;
        for (const std::uint32_t each : palette) {
            colours.insert(colours.end(), {static_cast<std::uint8_t>(each >> 16), static_cast<std::uint8_t>(each >> 8),
                                           static_cast<std::uint8_t>(each)});
            alphas.push_back(static_cast<std::uint8_t>(each >> 24));
        }
        PutChunk(out, "PLTE", colours);
        // Kept even when opaque, so that the picture reads back with its plane.
        if (picture.hasAlpha()) PutChunk(out, "tRNS", alphas);
    }
    PutChunk(out, "IDAT", compressed);
    PutChunk(out, "IEND", {});
    return out;
}

} // namespace quarnel
