// PNG encoding. libpng's writer spends most of its time in zlib at its
// defaults; the rows are filtered here the way libpng chooses filters and the
// whole image is compressed at once with libdeflate, which gives smaller files
// in less time. Reading stays with libpng (png_file.cpp).

#include "imaging/png_file.h"

#include "base/text.h"
#include "base/thread_scratch.h"
#include "imaging/repeat_deflate.h"
#include "imaging/run_picture.h"

#include <libdeflate.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

namespace quarnel {

namespace {

constexpr std::size_t kMaxColours = 256;

enum ColourType : std::uint8_t { kRgb = 2, kPalette = 3, kRgba = 6 };

std::uint32_t Pack(Rgb c, std::uint8_t alpha)
{
    return std::uint32_t{alpha} << 24 | std::uint32_t{c.r} << 16 | std::uint32_t{c.g} << 8 | std::uint32_t{c.b};
}

// Up to 256 packed colours and their palette indices, in a table of fixed
// size: a picture costs no allocation for it.
class ColourIndex {
public:
    // The colour's index, adding it as the next one if new; -1 when the table
    // is full.
    int Add(std::uint32_t packed)
    {
        std::size_t slot = SlotOf(packed);
        if (used_[slot]) return index_[slot];
        if (count_ == kMaxColours) return -1;
        used_[slot] = true;
        keys_[slot] = packed;
        index_[slot] = static_cast<std::uint8_t>(count_);
        return static_cast<int>(count_++);
    }
    // The index of a colour that was added.
    std::uint8_t IndexOf(std::uint32_t packed) const { return index_[SlotOf(packed)]; }

private:
    static constexpr std::size_t kSlots = 2 * kMaxColours;
    std::size_t SlotOf(std::uint32_t packed) const
    {
        std::size_t slot = (packed * 0x9E3779B1u) >> 23;
        while (used_[slot] && keys_[slot] != packed) slot = (slot + 1) % kSlots;
        return slot;
    }

    std::array<std::uint32_t, kSlots> keys_{};
    std::array<std::uint8_t, kSlots> index_{};
    std::array<bool, kSlots> used_{};
    std::size_t count_ = 0;
};

// Notes a colour in seen, and in colours when new; false when there are
// already 256 others.
bool AddColour(ColourIndex &seen, std::vector<std::uint32_t> &colours, std::uint32_t packed)
{
    const int index = seen.Add(packed);
    if (index < 0) return false;
    if (static_cast<std::size_t>(index) == colours.size()) colours.push_back(packed);
    return true;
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
    ColourIndex seen;
    std::uint32_t last = 0;
    bool any = false;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const std::uint32_t packed = Pack(pixels[i], alpha.empty() ? 255 : alpha[i]);
        if (any && packed == last) continue;
        any = true;
        last = packed;
        if (!AddColour(seen, colours, packed)) return {};
    }
    return colours;
}

// Writes v big-endian over the four bytes at at.
void SetU32(std::uint8_t *at, std::uint32_t v)
{
    for (int shift : {24, 16, 8, 0}) *at++ = static_cast<std::uint8_t>(v >> shift);
}

void PutU32(Bytes &out, std::uint32_t v)
{
    out.resize(out.size() + 4);
    SetU32(out.data() + out.size() - 4, v);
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
    // The distances of a + b - c from a, b and c.
    const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
    return static_cast<std::uint8_t>(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

std::uint64_t SignedSum(const std::uint8_t *bytes, std::size_t n)
{
    // In 32 bits, which vectorises better: a row is at most 65535 pixels of
    // four bytes, so the sum stays under 2^25.
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < n; ++i) sum += static_cast<std::uint32_t>(std::abs(static_cast<std::int8_t>(bytes[i])));
    return sum;
}

// The four filters of a row after the first pixel, with the bytes per pixel
// known to the compiler so that the loops run over whole vectors.
template <std::size_t Bpp>
void FilterRest(const std::uint8_t *__restrict row, const std::uint8_t *__restrict prior, std::size_t n,
                std::uint8_t *__restrict sub, std::uint8_t *__restrict up, std::uint8_t *__restrict avg,
                std::uint8_t *__restrict paeth)
{
    for (std::size_t i = Bpp; i < n; ++i) sub[i] = static_cast<std::uint8_t>(row[i] - row[i - Bpp]);
    for (std::size_t i = Bpp; i < n; ++i) up[i] = static_cast<std::uint8_t>(row[i] - prior[i]);
    for (std::size_t i = Bpp; i < n; ++i) avg[i] = static_cast<std::uint8_t>(row[i] - ((row[i - Bpp] + prior[i]) >> 1));
    for (std::size_t i = Bpp; i < n; ++i)
        paeth[i] = static_cast<std::uint8_t>(row[i] - Paeth(row[i - Bpp], prior[i], prior[i - Bpp]));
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
    if (bpp == 4)
        FilterRest<4>(row, prior, n, sub, up, avg, paeth);
    else
        FilterRest<3>(row, prior, n, sub, up, avg, paeth);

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

// One compressor per thread and level, made when first used: setting one up
// costs more than a small picture.
libdeflate_compressor *Compressor(int level)
{
    struct Free {
        void operator()(libdeflate_compressor *c) const { libdeflate_free_compressor(c); }
    };
    auto &compressors = ThreadScratch<std::array<std::unique_ptr<libdeflate_compressor, Free>, kMaxPngLevel + 1>>();
    auto &compressor = compressors[static_cast<std::size_t>(level)];
    if (!compressor) compressor.reset(libdeflate_alloc_compressor(level));
    return compressor.get();
}

struct Layout {
    ColourType type = kRgb;
    int depth = 8;
    std::size_t channels = 3;
    std::size_t rowBytes = 0;
};

// A picture of few colours (an empty entry of a large declared size, a mostly
// empty one) goes over a palette of 1, 2, 4 or 8 bits per pixel, rows
// unfiltered; others are 8-bit RGB or RGBA.
Layout LayoutFor(std::size_t width, std::size_t paletteSize, bool hasAlpha)
{
    Layout layout;
    layout.type = hasAlpha ? kRgba : kRgb;
    if (paletteSize > 0) {
        layout.type = kPalette;
        layout.depth = paletteSize <= 2 ? 1 : paletteSize <= 4 ? 2 : paletteSize <= 16 ? 4 : 8;
    }
    layout.channels = layout.type == kPalette ? 1 : layout.type == kRgba ? 4 : 3;
    layout.rowBytes = (width * layout.channels * static_cast<std::size_t>(layout.depth) + 7) / 8;
    return layout;
}

// The signature and the chunks before the image data.
void StartPng(Bytes &out, std::size_t width, std::size_t height, const Layout &layout,
              const std::vector<std::uint32_t> &palette, bool hasAlpha)
{
    out.insert(out.end(), {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'});
    Bytes header;
    PutU32(header, static_cast<std::uint32_t>(width));
    PutU32(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {static_cast<std::uint8_t>(layout.depth), layout.type, 0, 0, 0});
    PutChunk(out, "IHDR", header);
    if (layout.type == kPalette) {
        Bytes colours, alphas;
        for (const std::uint32_t each : palette) {
            colours.insert(colours.end(), {static_cast<std::uint8_t>(each >> 16), static_cast<std::uint8_t>(each >> 8),
                                           static_cast<std::uint8_t>(each)});
            alphas.push_back(static_cast<std::uint8_t>(each >> 24));
        }
        PutChunk(out, "PLTE", colours);
        // Kept even when opaque, so that the picture reads back with its plane.
        if (hasAlpha) PutChunk(out, "tRNS", alphas);
    }
}

Result<Bytes> FinishPng(std::size_t width, std::size_t height, const Layout &layout,
                        const std::vector<std::uint32_t> &palette, bool hasAlpha,
                        std::span<const std::uint8_t> filtered, int level)
{
    libdeflate_compressor *compressor = Compressor(level);
    if (!compressor) return Fail("PNG: out of memory");
    const std::size_t bound = libdeflate_zlib_compress_bound(compressor, filtered.size());

    Bytes out;
    out.reserve(8 + bound + 64 + 4 * palette.size());
    StartPng(out, width, height, layout, palette, hasAlpha);
    // The image data is compressed straight into its chunk; the chunk's
    // length goes in once it is known.
    const std::size_t chunkAt = out.size();
    PutU32(out, 0);
    out.insert(out.end(), {'I', 'D', 'A', 'T'});
    const std::size_t dataAt = out.size();
    out.resize(dataAt + bound);
    const std::size_t packedSize =
        libdeflate_zlib_compress(compressor, filtered.data(), filtered.size(), out.data() + dataAt, bound);
    if (packedSize == 0) return Fail("PNG: the picture could not be compressed");
    out.resize(dataAt + packedSize);
    SetU32(out.data() + chunkAt, static_cast<std::uint32_t>(packedSize));
    PutU32(out, libdeflate_crc32(0, out.data() + chunkAt + 4, 4 + packedSize));
    PutChunk(out, "IEND", {});
    return out;
}

// Run pictures: a row is a list of spans of one packed colour covering it,
// and the work per row is in proportion to its spans, except for writing the
// row's bytes. The bytes come out exactly as the pixel by pixel encoder
// above writes them for the same picture.

struct Span {
    int x = 0;
    int length = 0;
    std::uint32_t packed = 0;
};

void RowSpans(const RunPicture &picture, int y, std::vector<Span> &out)
{
    out.clear();
    auto put = [&out](int x, int length, std::uint32_t packed) {
        if (!out.empty() && out.back().packed == packed)
            out.back().length += length;
        else
            out.push_back({x, length, packed});
    };
    const std::uint32_t background = Pack(picture.background(), picture.backgroundAlpha());
    int x = 0;
    for (const RunPicture::Run &run : picture.RowRuns(y)) {
        if (run.x > x) put(x, run.x - x, background);
        put(run.x, run.length, Pack(run.colour, run.alpha));
        x = run.x + run.length;
    }
    if (x < picture.width()) put(x, picture.width() - x, background);
}

// In order of first appearance, as for a picture held pixel by pixel.
std::vector<std::uint32_t> FewColours(const RunPicture &picture)
{
    std::vector<std::uint32_t> colours;
    ColourIndex seen;
    std::vector<Span> spans;
    for (int y = 0; y < picture.height(); ++y) {
        RowSpans(picture, y, spans);
        for (const Span &span : spans) {
            if (!AddColour(seen, colours, span.packed)) return {};
        }
    }
    return colours;
}

// ORs the span's palette index into a zeroed row of depth-bit indices.
void PutIndices(std::uint8_t *row, const Span &span, std::uint8_t index, int depth)
{
    if (index == 0) return;
    const int perByte = 8 / depth;
    auto put = [&](int x) {
        const auto shift = static_cast<unsigned>(8 - depth * (x % perByte + 1));
        row[x / perByte] |= static_cast<std::uint8_t>(index << shift);
    };
    int x = span.x;
    const int stop = span.x + span.length;
    for (; x < stop && x % perByte != 0; ++x) put(x);
    const int whole = (stop - x) / perByte;
    const std::uint8_t pattern = depth == 8   ? index
                                 : depth == 4 ? static_cast<std::uint8_t>(index * 0x11)
                                 : depth == 2 ? static_cast<std::uint8_t>(index * 0x55)
                                              : std::uint8_t{0xFF};
    std::fill_n(row + x / perByte, whole, pattern);
    for (x += whole * perByte; x < stop; ++x) put(x);
}

using Lanes = std::array<std::uint8_t, 4>;

Lanes LanesOf(std::uint32_t packed)
{
    return {static_cast<std::uint8_t>(packed >> 16), static_cast<std::uint8_t>(packed >> 8),
            static_cast<std::uint8_t>(packed), static_cast<std::uint8_t>(packed >> 24)};
}

// A stretch where this row and the one above each keep one colour; left and
// upLeft are the pixels before its first (zero at the row's start).
struct Segment {
    int x = 0;
    int length = 0;
    Lanes value{}, up{}, left{}, upLeft{};
};

void JointSegments(const std::vector<Span> &row, const std::vector<Span> &prior, std::vector<Segment> &out)
{
    out.clear();
    Lanes left{}, upLeft{};
    std::size_t i = 0, j = 0;
    int x = 0;
    while (i < row.size() && j < prior.size()) {
        const int rowEnd = row[i].x + row[i].length;
        const int priorEnd = prior[j].x + prior[j].length;
        const int end = std::min(rowEnd, priorEnd);
        const Lanes value = LanesOf(row[i].packed), up = LanesOf(prior[j].packed);
        out.push_back({x, end - x, value, up, left, upLeft});
        left = value;
        upLeft = up;
        x = end;
        if (end == rowEnd) ++i;
        if (end == priorEnd) ++j;
    }
}

std::uint8_t FilterByte(int filter, std::uint8_t value, std::uint8_t left, std::uint8_t up, std::uint8_t upLeft)
{
    switch (filter) {
    case 0:
        return value;
    case 1:
        return static_cast<std::uint8_t>(value - left);
    case 2:
        return static_cast<std::uint8_t>(value - up);
    case 3:
        return static_cast<std::uint8_t>(value - ((left + up) >> 1));
    default:
        return static_cast<std::uint8_t>(value - Paeth(left, up, upLeft));
    }
}

// The first pixel of a segment and the pixel its others all filter to.
void SegmentPixels(const Segment &s, int filter, std::size_t bpp, Lanes &first, Lanes &rest)
{
    for (std::size_t c = 0; c < bpp; ++c) {
        first[c] = FilterByte(filter, s.value[c], s.left[c], s.up[c], s.upLeft[c]);
        rest[c] = FilterByte(filter, s.value[c], s.value[c], s.up[c], s.up[c]);
    }
}

std::uint64_t LaneSum(const Lanes &lanes, std::size_t bpp) { return SignedSum(lanes.data(), bpp); }

// FilterRow's choice, made over segments instead of bytes.
void FilterSegments(const std::vector<Segment> &segments, std::size_t bpp, std::uint8_t *out)
{
    int best = 0;
    std::uint64_t bestSum = 0;
    Lanes first{}, rest{};
    for (int filter = 0; filter < 5; ++filter) {
        std::uint64_t sum = 0;
        for (const Segment &s : segments) {
            SegmentPixels(s, filter, bpp, first, rest);
            sum += LaneSum(first, bpp) + static_cast<std::uint64_t>(s.length - 1) * LaneSum(rest, bpp);
        }
        if (filter == 0 || sum < bestSum) {
            bestSum = sum;
            best = filter;
        }
    }
    out[0] = static_cast<std::uint8_t>(best);
    std::uint8_t *p = out + 1;
    for (const Segment &s : segments) {
        SegmentPixels(s, best, bpp, first, rest);
        p = std::copy_n(first.data(), bpp, p);
        const auto others = static_cast<std::size_t>(s.length - 1);
        if (std::all_of(rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(bpp),
                        [](std::uint8_t b) { return b == 0; })) {
            p += others * bpp;
            continue;
        }
        for (std::size_t k = 0; k < others; ++k) p = std::copy_n(rest.data(), bpp, p);
    }
}

void WriteRows(const Picture &picture, const Layout &layout, const std::vector<std::uint32_t> &palette, Bytes &filtered)
{
    const auto width = static_cast<std::size_t>(picture.width());
    const auto height = static_cast<std::size_t>(picture.height());
    if (layout.type == kPalette) {
        if (!picture.isUniform()) {
            ColourIndex indexOf;
            for (std::uint32_t packed : palette) indexOf.Add(packed);
            const auto &pixels = picture.pixels();
            const auto &alpha = picture.alpha();
            const std::size_t perByte = static_cast<std::size_t>(8 / layout.depth);
            std::uint32_t last = ~std::uint32_t{0};
            std::uint8_t index = 0;
            for (std::size_t y = 0; y < height; ++y) {
                std::uint8_t *row = filtered.data() + y * (layout.rowBytes + 1) + 1;
                for (std::size_t x = 0; x < width; ++x) {
                    const std::size_t i = y * width + x;
                    const std::uint32_t packed = Pack(pixels[i], alpha.empty() ? 255 : alpha[i]);
                    if (packed != last) {
                        last = packed;
                        index = indexOf.IndexOf(packed);
                    }
                    const auto shift = static_cast<unsigned>(8 - layout.depth * static_cast<int>(x % perByte + 1));
                    row[x / perByte] |= static_cast<std::uint8_t>(index << shift);
                }
            }
        }
    } else {
        static_assert(sizeof(Rgb) == 3, "a row of pixels is a row of RGB bytes");
        const auto &pixels = picture.pixels();
        const auto &alpha = picture.alpha();
        const std::size_t channels = layout.channels;
        // Kept from one picture to the next, as the filtered rows are.
        auto &current = ThreadScratch<std::vector<std::uint8_t>, 1>();
        auto &prior = ThreadScratch<std::vector<std::uint8_t>, 2>();
        auto &trial = ThreadScratch<std::array<std::vector<std::uint8_t>, 5>>();
        current.resize(layout.rowBytes);
        prior.assign(layout.rowBytes, 0);
        for (auto &t : trial) t.resize(layout.rowBytes);
        for (std::size_t y = 0; y < height; ++y) {
            const std::uint8_t *rgb = &pixels[y * width].r;
            if (layout.type == kRgb) {
                std::copy_n(rgb, 3 * width, current.data());
            } else {
                std::uint8_t *p = current.data();
                for (std::size_t x = 0; x < width; ++x, p += 4, rgb += 3) {
                    p[0] = rgb[0];
                    p[1] = rgb[1];
                    p[2] = rgb[2];
                    p[3] = alpha.empty() ? 255 : alpha[y * width + x];
                }
            }
            FilterRow(current.data(), prior.data(), layout.rowBytes, channels, trial,
                      filtered.data() + y * (layout.rowBytes + 1));
            prior.swap(current);
        }
    }
}

void WriteRows(const RunPicture &picture, const Layout &layout, const std::vector<std::uint32_t> &palette,
               Bytes &filtered)
{
    const auto height = static_cast<std::size_t>(picture.height());
    std::vector<Span> current, prior{{0, picture.width(), 0}};
    std::vector<Segment> segments;
    ColourIndex indexOf;
    for (std::uint32_t packed : palette) indexOf.Add(packed);
    for (std::size_t y = 0; y < height; ++y) {
        std::uint8_t *out = filtered.data() + y * (layout.rowBytes + 1);
        RowSpans(picture, static_cast<int>(y), current);
        if (layout.type == kPalette) {
            for (const Span &span : current) PutIndices(out + 1, span, indexOf.IndexOf(span.packed), layout.depth);
            continue;
        }
        JointSegments(current, prior, segments);
        FilterSegments(segments, layout.channels, out);
        prior.swap(current);
    }
}

// A picture that is almost all background, written row by row as pieces of
// one repeated pattern each (RepeatDeflate), the rows unfiltered: no buffer
// of the rows, and time in proportion to the spans and to the bytes / 258.
Result<Bytes> EncodeSparse(const RunPicture &picture, const std::vector<std::uint32_t> &palette, const Layout &layout)
{
    RepeatDeflate stream;
    std::vector<Span> spans;
    ColourIndex indexOf;
    for (std::uint32_t packed : palette) indexOf.Add(packed);
    const int perByte = layout.type == kPalette ? 8 / layout.depth : 1;
    for (int y = 0; y < picture.height(); ++y) {
        stream.Add(0); // filter: none
        RowSpans(picture, y, spans);
        if (layout.type != kPalette) {
            for (const Span &span : spans) {
                const Lanes lanes = LanesOf(span.packed);
                stream.Add(std::span<const std::uint8_t>(lanes.data(), layout.channels),
                           static_cast<std::uint64_t>(span.length));
            }
            continue;
        }
        // Indices of depth bits, packed from the high bits of each byte.
        std::uint8_t partial = 0;
        int inPartial = 0;
        auto put = [&](std::uint8_t index) {
            partial |= static_cast<std::uint8_t>(index << (8 - layout.depth * (inPartial + 1)));
            if (++inPartial == perByte) {
                stream.Add(partial);
                partial = 0;
                inPartial = 0;
            }
        };
        for (const Span &span : spans) {
            const std::uint8_t index = indexOf.IndexOf(span.packed);
            int left = span.length;
            for (; left > 0 && inPartial != 0; --left) put(index);
            if (const int whole = left / perByte; whole > 0) {
                const std::uint8_t pattern = layout.depth == 8   ? index
                                             : layout.depth == 4 ? static_cast<std::uint8_t>(index * 0x11)
                                             : layout.depth == 2 ? static_cast<std::uint8_t>(index * 0x55)
                                                                 : static_cast<std::uint8_t>(index ? 0xFF : 0);
                stream.Add(pattern, static_cast<std::uint64_t>(whole));
                left -= whole * perByte;
            }
            for (; left > 0; --left) put(index);
        }
        if (inPartial != 0) stream.Add(partial);
    }
    Bytes out;
    StartPng(out, static_cast<std::size_t>(picture.width()), static_cast<std::size_t>(picture.height()), layout,
             palette, picture.hasAlpha());
    PutChunk(out, "IDAT", stream.Finish());
    PutChunk(out, "IEND", {});
    return out;
}

// Lays the picture out, writes its filtered rows into a zeroed buffer, and
// packs them into a file.
// A level outside the encoder's range is the caller's error, told as one.
Status CheckLevel(int level)
{
    if (level < kMinPngLevel || level > kMaxPngLevel)
        return Fail(Format("PNG: compression level %d is not one of %d to %d", level, kMinPngLevel, kMaxPngLevel));
    return {};
}

template <class AnyPicture> Result<Bytes> EncodeRows(const AnyPicture &picture, int level)
{
    if (!picture.isValid()) return Fail("PNG: the picture is empty");
    if (auto status = CheckLevel(level); !status) return Fail(status.error());
    const auto width = static_cast<std::size_t>(picture.width());
    const auto height = static_cast<std::size_t>(picture.height());
    const std::vector<std::uint32_t> palette = FewColours(picture);
    const Layout layout = LayoutFor(width, palette.size(), picture.hasAlpha());
    // Kept from one picture to the next: new memory for every picture costs
    // more than filling it. An unusually large one is let go afterwards.
    constexpr std::size_t kKeptBytes = std::size_t{8} << 20;
    Bytes &filtered = ThreadScratch<Bytes, 3>();
    filtered.assign(height * (layout.rowBytes + 1), 0);
    WriteRows(picture, layout, palette, filtered);
    Result<Bytes> png = FinishPng(width, height, layout, palette, picture.hasAlpha(), filtered, level);
    if (filtered.capacity() > kKeptBytes) filtered = Bytes{};
    return png;
}

} // namespace

Result<Bytes> EncodePng(const Picture &picture, int level) { return EncodeRows(picture, level); }

Result<Bytes> EncodePng(const RunPicture &picture, int level) { return EncodeRows(picture, level); }

Result<Bytes> EncodePngCheapest(const RunPicture &picture, int level)
{
    // Holding the pixels costs at most this many times the runs (and rows).
    constexpr std::size_t kPixelsPerRun = 16;
    // Beyond this many bytes of rows per run, compressing the rows costs more
    // than anything else: a picture declared huge by a small entry.
    constexpr std::size_t kRowBytesPerRun = 256;
    if (!picture.isValid()) return Fail("PNG: the picture is empty");
    if (auto status = CheckLevel(level); !status) return Fail(status.error());
    const auto width = static_cast<std::size_t>(picture.width());
    const auto height = static_cast<std::size_t>(picture.height());
    const std::size_t runs = picture.RunCount() + height;
    if (width * height <= kPixelsPerRun * runs) return EncodePng(picture.ToPicture(), level);
    const std::vector<std::uint32_t> palette = FewColours(picture);
    const Layout layout = LayoutFor(width, palette.size(), picture.hasAlpha());
    if (height * (layout.rowBytes + 1) > kRowBytesPerRun * runs) return EncodeSparse(picture, palette, layout);
    return EncodePng(picture, level);
}

} // namespace quarnel
