/*
 * Converts between BMP bytes and a Picture. Decoding runs in a fixed order: headers, format check,
 * size check, colour table, then the pixels, and each stage relies on limits established by the
 * ones before it. The helpers share one Header and report a failure by returning false with a
 * reason, which DecodeBmp turns into an error. Uncompressed data is measured before the picture is
 * allocated, while RLE data is walked twice, first to validate and count, then to paint. Encoding
 * is a single pass that drops alpha and writes 24-bit rows from the bottom up.
 */
#include "imaging/bmp_file.h"

#include <algorithm>
#include <array>
#include <bit>
#include <vector>

namespace quarnel {

namespace {

// File header: "BM", file size, two reserved words, offset of the pixels.
constexpr std::uint16_t kSignature = 0x4D42;
// Info header offsets in the file are this plus the info header's size, which is how ReadHeader
// finds the masks or the colour table.
constexpr std::size_t kFileHeaderSize = 14;
// Info header sizes: the old OS/2 core header, BITMAPINFOHEADER, the versions
// with colour masks, the OS/2 2.x header, V4 and V5.
constexpr std::uint32_t kCoreHeaderSize = 12;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kV2HeaderSize = 52; // adds red, green and blue masks
constexpr std::uint32_t kV3HeaderSize = 56; // adds the alpha mask
constexpr std::uint32_t kOs2HeaderSize = 64;
// Headers longer than the known versions are accepted up to this size; their extra bytes are
// skipped.
constexpr std::uint32_t kMaxHeaderSize = 4096;

// Values as stored in the file. Under the 64-byte OS/2 header 3 and 4 mean other schemes, so
// ReadHeader refuses them there before they can be taken for these.
enum Compression : std::uint32_t {
    kRgb = 0,
    kRle8 = 1,
    kRle4 = 2,
    kBitfields = 3,
    kJpeg = 4,
    kPng = 5,
    kAlphaBitfields = 6,
};

// RLE escape codes, following a zero count byte.
constexpr std::uint8_t kRleEndOfLine = 0;
constexpr std::uint8_t kRleEndOfBitmap = 1;
constexpr std::uint8_t kRleDelta = 2;

// 72 / 0.0254 = 2834.6, rounded up.
constexpr std::int32_t kPixelsPerMetre = 2835; // 72 dots per inch

struct Header {
    std::uint32_t headerSize = 0;
    // Width and height are 64-bit so that a height of -2^31 can be negated without overflow.
    std::int64_t width = 0;
    std::int64_t height = 0; // always positive; topDown tells the row order
    bool topDown = false;
    int bitsPerPixel = 0;
    std::uint32_t compression = kRgb;
    std::uint32_t coloursUsed = 0;
    std::array<std::uint32_t, 4> masks{}; // red, green, blue, alpha
    std::uint32_t pixelOffset = 0;
};

// One colour channel of a 16- or 32-bit pixel under a bit mask, scaled to 8
// bits with rounding.
class Channel {
public:
    // Mask 0x7C00 gives shift 10 and maximum 31. A zero mask returns early because the count of
    // trailing zeros would be 32, and shifting a 32-bit value by that is undefined.
    explicit Channel(std::uint32_t mask) : mask_(mask)
    {
        if (mask_ == 0) return;
        shift_ = std::countr_zero(mask_);
        max_ = mask_ >> shift_;
    }
    bool present() const { return mask_ != 0; }
    std::uint8_t Extract(std::uint32_t pixel) const
    {
        if (mask_ == 0) return 0;
        const std::uint64_t value = (pixel & mask_) >> shift_;
        // With maximum 31, the value 16 becomes (4080 + 15) / 31 = 132 and 31 becomes 255. The
        // 64-bit value is needed because a wide mask times 255 exceeds 32 bits. max_ starts at 1
        // and is at least 1 for a nonzero mask, so the division is defined.
        return static_cast<std::uint8_t>((value * 255 + max_ / 2) / max_);
    }

private:
    std::uint32_t mask_ = 0;
    int shift_ = 0;
    std::uint64_t max_ = 1;
};

// Puts the format's name before reasons that the helpers return without it.
Error Failure(const std::string &reason) { return Fail("BMP: " + reason); }

std::string At(std::size_t offset) { return " (at byte " + std::to_string(offset) + ")"; }

// Reads the file and info headers and any masks that follow a short header;
// leaves the reader at the colour table.
bool ReadHeader(ByteReader &reader, Header &header, std::string &error)
{
    if (reader.U16() != kSignature) {
        error = "not a BMP file (no \"BM\" signature)";
        return false;
    }
    // The stored file size and reserved words are ignored; the checks use the real length of the
    // data.
    reader.Skip(8);
    header.pixelOffset = reader.U32();
    header.headerSize = reader.U32();
    // One test covers all the reads so far.
    if (reader.Failed()) {
        error = "the file ends inside the file header";
        return false;
    }
    const std::uint32_t size = header.headerSize;
    // Accepts 12, or 40 to 4096. Sizes from 13 to 39 are refused because the fields read below
    // would not fit.
    if (size != kCoreHeaderSize && (size < kInfoHeaderSize || size > kMaxHeaderSize)) {
        error = "unknown info header size " + std::to_string(size);
        return false;
    }
    // The 4 bytes of the size field have already been read. This check covers every fixed field
    // read below.
    if (!reader.Has(size - 4)) {
        error = "the file ends inside the info header";
        return false;
    }
    // The core header has unsigned 16-bit dimensions and no compression field, so the defaults
    // stand: uncompressed, bottom-up, no masks.
    if (size == kCoreHeaderSize) {
        header.width = reader.U16();
        header.height = reader.U16();
        reader.U16(); // planes
        header.bitsPerPixel = reader.U16();
        return true;
    }
    header.width = reader.I32();
    const std::int64_t height = reader.I32();
    header.topDown = height < 0;
    header.height = height < 0 ? -height : height;
    reader.U16(); // planes
    header.bitsPerPixel = reader.U16();
    header.compression = reader.U32();
    reader.Skip(12); // image size, resolution
    header.coloursUsed = reader.U32();
    reader.U32(); // important colours
    // In a 64-byte OS/2 header these bytes are not masks; the reset at the end of this function
    // clears them for uncompressed and RLE pictures.
    if (size >= kV2HeaderSize)
        for (int i = 0; i < 3; ++i) header.masks[static_cast<std::size_t>(i)] = reader.U32();
    if (size >= kV3HeaderSize) header.masks[3] = reader.U32();
    // Moves to the end of the declared header however much of it was read, so that masks or
    // colours start at the right byte.
    reader.Seek(kFileHeaderSize + size);

    if (size == kOs2HeaderSize && (header.compression == kBitfields || header.compression == kJpeg)) {
        error = "OS/2 Huffman and RLE24 compression are not supported";
        return false;
    }
    // A plain info header is followed by the masks it has no room for.
    if (size < kV2HeaderSize && (header.compression == kBitfields || header.compression == kAlphaBitfields)) {
        const int count = header.compression == kAlphaBitfields ? 4 : 3;
        if (!reader.Has(4 * static_cast<std::size_t>(count))) {
            error = "the file ends inside the colour masks";
            return false;
        }
        for (int i = 0; i < count; ++i) header.masks[static_cast<std::size_t>(i)] = reader.U32();
    }
    // Alpha is only meant where the masks are.
    if (header.compression != kBitfields && header.compression != kAlphaBitfields) header.masks = {};
    return true;
}

// Accepts just the depth and compression pairs the decoders handle. ReadPalette and the pixel
// loops depend on it: a depth of 0 or 2, for instance, does not get past here.
bool CheckFormat(const Header &header, std::string &error)
{
    const int bits = header.bitsPerPixel;
    switch (header.compression) {
    case kRgb:
        if (bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32) return true;
        break;
    case kRle8:
        if (bits == 8) return true;
        break;
    case kRle4:
        if (bits == 4) return true;
        break;
    case kBitfields:
    case kAlphaBitfields:
        if (bits == 16 || bits == 32) return true;
        break;
    case kJpeg:
    case kPng:
        error = "BMP files holding JPEG or PNG data are not supported";
        return false;
    default:
        error = "unknown compression " + std::to_string(header.compression);
        return false;
    }
    error = std::to_string(bits) + " bits per pixel do not go with compression " + std::to_string(header.compression);
    return false;
}

// Expects the reader where ReadHeader left it. The palette may end up shorter than the depth
// allows; PaletteColour covers the gap.
bool ReadPalette(ByteReader &reader, const Header &header, std::vector<Rgb> &palette, std::string &error)
{
    if (header.bitsPerPixel > 8) return true;
    std::size_t count = std::size_t{1} << header.bitsPerPixel;
    // A declared count of 0 means the full table, and one above the depth's limit is ignored: 300
    // colours at 8 bits still reads 256.
    if (header.coloursUsed != 0 && header.coloursUsed < count) count = header.coloursUsed;
    // Core header entries are three bytes; the others carry a fourth, unused byte.
    const std::size_t entrySize = header.headerSize == kCoreHeaderSize ? 3 : 4;
    // Some writers leave out unused entries; the pixel offset tells.
    if (header.pixelOffset > reader.Offset())
        count = std::min(count, (header.pixelOffset - reader.Offset()) / entrySize);
    if (!reader.Has(count * entrySize)) {
        error = "the colour table runs past the end of the file" + At(reader.Offset());
        return false;
    }
    palette.resize(count);
    for (auto &colour : palette) {
        colour.b = reader.U8();
        colour.g = reader.U8();
        colour.r = reader.U8();
        if (entrySize == 4) reader.U8();
    }
    return true;
}

// Pixel data may name an index beyond a shortened palette; such pixels come out black.
Rgb PaletteColour(const std::vector<Rgb> &palette, unsigned index)
{
    return index < palette.size() ? palette[index] : Rgb{};
}

// Bytes from one row to the next, rounded up to a multiple of 4. Five pixels of 24 bits are 120
// bits: (120 + 31) / 32 = 4 words, or 16 bytes.
std::uint64_t Stride(const Header &header)
{
    return (static_cast<std::uint64_t>(header.width) * static_cast<std::uint64_t>(header.bitsPerPixel) + 31) / 32 * 4;
}

// Uncompressed rows must all be in the file (the last row's padding is often
// left out); checked before the picture is allocated.
bool CheckUncompressedSize(std::span<const std::uint8_t> data, const Header &header, std::string &error)
{
    const std::uint64_t rowBytes =
        (static_cast<std::uint64_t>(header.width) * static_cast<std::uint64_t>(header.bitsPerPixel) + 7) / 8;
    // The last row counts without padding: a 5 by 2 picture of 24 bits needs 16 + 15 = 31 bytes.
    // The height must be at least 1, or the subtraction turns into a huge unsigned number.
    const std::uint64_t needed = Stride(header) * static_cast<std::uint64_t>(header.height - 1) + rowBytes;
    // The caller has already checked that the offset is within the data, so this cannot wrap.
    const std::uint64_t available = data.size() - header.pixelOffset;
    if (needed <= available) return true;
    error = "the pixel data needs " + std::to_string(needed) + " bytes but only " + std::to_string(available) +
            " follow" + At(header.pixelOffset);
    return false;
}

// Reads through raw pointers without bounds checks, so CheckUncompressedSize must have passed and
// the picture must already have its size.
void DecodeUncompressed(std::span<const std::uint8_t> data, const Header &header, const std::vector<Rgb> &palette,
                        Picture &picture)
{
    const auto height = static_cast<std::uint64_t>(header.height);
    const auto bits = static_cast<std::uint64_t>(header.bitsPerPixel);
    const std::uint64_t stride = Stride(header);

    std::array<std::uint32_t, 4> masks = header.masks;
    // Uncompressed 16-bit pixels carry no masks of their own and use five bits per channel, with
    // the top bit unused.
    if (header.compression == kRgb && bits == 16) masks = {0x7C00, 0x03E0, 0x001F, 0};
    const Channel red(masks[0]), green(masks[1]), blue(masks[2]), alpha(masks[3]);
    // False among the depths that reach the default branch below just for plain 32-bit pixels.
    const bool useMasks = header.compression == kBitfields || header.compression == kAlphaBitfields || bits == 16;
    if (alpha.present()) picture.CreateAlpha();

    const int w = static_cast<int>(header.width);
    for (int row = 0; row < static_cast<int>(height); ++row) {
        // The picture counts rows from the top, so the first row of a bottom-up file lands at
        // height - 1.
        const int y = header.topDown ? row : static_cast<int>(height) - 1 - row;
        const std::uint8_t *p = data.data() + header.pixelOffset + static_cast<std::size_t>(row) * stride;
        for (int x = 0; x < w; ++x) {
            switch (header.bitsPerPixel) {
            case 1:
                // The leftmost pixel is in the highest bit: x = 10 reads byte 1 shifted right by
                // 5.
                picture.SetPixel(x, y, PaletteColour(palette, (p[x >> 3] >> (7 - (x & 7))) & 1));
                break;
            case 4:
                // Even x takes the high half of the byte, odd x the low half.
                picture.SetPixel(x, y, PaletteColour(palette, (p[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0F));
                break;
            case 8:
                picture.SetPixel(x, y, PaletteColour(palette, p[x]));
                break;
            case 24:
                picture.SetPixel(x, y, Rgb{p[3 * x + 2], p[3 * x + 1], p[3 * x]});
                break;
            default: {
                const std::uint8_t *q = p + static_cast<std::ptrdiff_t>(x) * (header.bitsPerPixel / 8);
                std::uint32_t pixel = q[0] | (q[1] << 8);
                // The casts matter: shifting a promoted byte by 24 as a signed int could reach the
                // sign bit.
                if (header.bitsPerPixel == 32)
                    pixel |= (static_cast<std::uint32_t>(q[2]) << 16) | (static_cast<std::uint32_t>(q[3]) << 24);
                if (!useMasks) {
                    picture.SetPixel(x, y, Rgb{q[2], q[1], q[0]}); // 32-bit BGR, the fourth byte unused
                    break;
                }
                picture.SetPixel(x, y, Rgb{red.Extract(pixel), green.Extract(pixel), blue.Extract(pixel)});
                if (alpha.present()) picture.SetAlpha(x, y, alpha.Extract(pixel));
            }
            }
        }
    }
    // Many writers declare an alpha mask and leave it all 0; such a picture
    // is meant opaque, not invisible.
    if (picture.hasAlpha()) {
        // Can be decided just after all rows are read, since one nonzero alpha value keeps the
        // plane.
        const auto &plane = picture.alpha();
        if (std::all_of(plane.begin(), plane.end(), [](std::uint8_t a) { return a == 0; })) picture.DropAlpha();
    }
}

// Walks RLE8 or RLE4 codes and calls put(x, y, index) for every pixel they
// set inside the picture (y counted from the top). Fails when the data ends
// before the end of the picture. A pixel is set at most once: runs only move
// right and rows only move up.
template <class Put> bool WalkRle(std::span<const std::uint8_t> data, const Header &header, Put put, std::string &error)
{
    const bool four = header.compression == kRle4;
    const int width = static_cast<int>(header.width);
    const int height = static_cast<int>(header.height);
    ByteReader reader(data);
    reader.Seek(header.pixelOffset);

    int x = 0;
    int row = 0; // counted from the bottom
    // Advances x even when nothing is put, so the column stays in step with the codes.
    auto emit = [&](unsigned index) {
        if (x < width) put(x, height - 1 - row, index);
        ++x;
    };
    bool ended = false;
    // Codes come in byte pairs. Reaching the top row's end also finishes the walk, so bytes after
    // that are not read.
    while (!ended && row < height && reader.Has(2)) {
        const std::uint8_t count = reader.U8();
        const std::uint8_t value = reader.U8();
        if (count > 0) {
            // A 4-bit run alternates the two halves of its byte, high first: count 5 with value
            // 0x12 gives 1, 2, 1, 2, 1. Pixels beyond the right edge are dropped and do not wrap
            // to the next row.
            for (int i = 0; i < count && x < width; ++i) emit(four ? ((i & 1) ? value & 0x0F : value >> 4) : value);
            continue;
        }
        switch (value) {
        case kRleEndOfLine:
            x = 0;
            ++row;
            break;
        case kRleEndOfBitmap:
            ended = true;
            break;
        case kRleDelta:
            if (!reader.Has(2)) {
                error = "the RLE data ends inside a delta code" + At(reader.Offset());
                return false;
            }
            // The first byte moves right, the second up. Clamping keeps a large jump inside the
            // range the loops test: x = width paints nothing until the next line, row = height
            // ends the walk.
            x = std::min(x + reader.U8(), width);
            row = std::min(row + reader.U8(), height);
            break;
        default: {
            // Absolute run: value pixels, padded to a 16-bit boundary.
            const std::size_t bytes = four ? (value + 1u) / 2 : value;
            // Checked before the run is used. A 4-bit run of 5 pixels takes 3 bytes, plus one of
            // padding.
            if (!reader.Has(bytes)) {
                error = "the RLE data ends inside a literal run" + At(reader.Offset());
                return false;
            }
            auto run = reader.View(bytes);
            // Stops at the right edge, while the whole run has still been taken from the data.
            for (int i = 0; i < value && x < width; ++i)
                emit(four ? ((i & 1) ? run[i / 2] & 0x0F : run[i / 2] >> 4) : run[i]);
            // A missing padding byte is not reported here; the walk then stops for lack of data
            // and fails at the check below.
            if ((bytes & 1) && reader.Has(1)) reader.Skip(1);
        }
        }
    }
    // Data may end without the end-of-picture code if the rows are complete, meaning that row has
    // reached height.
    if (!ended && row < height) {
        error = "the RLE data ends before the end-of-picture code" + At(reader.Offset());
        return false;
    }
    return true;
}

// RLE8 and RLE4. The codes are checked in a first pass, so that damaged data
// costs no picture. Pixels that the data skips (by a delta or an early end of
// a line or of the picture) stay black with alpha 0.
bool DecodeRle(std::span<const std::uint8_t> data, const Header &header, const std::vector<Rgb> &palette,
               Picture &picture, std::string &error)
{
    // Because no pixel is set twice, this count equals width times height exactly when the data
    // covers the whole picture.
    std::uint64_t set = 0;
    if (!WalkRle(
            data, header, [&](int, int, unsigned) { ++set; }, error))
        return false;
    picture.Create(static_cast<int>(header.width), static_cast<int>(header.height));
    // Alpha is added just for pictures with gaps, so a fully covered one stays without it.
    if (set < static_cast<std::uint64_t>(picture.width()) * static_cast<std::uint64_t>(picture.height()))
        picture.CreateAlpha();
    // Repeats the walk over the same bytes, so it takes the same path as the first pass, this time
    // painting.
    return WalkRle(
        data, header,
        [&](int x, int y, unsigned index) {
            picture.SetPixel(x, y, PaletteColour(palette, index));
            picture.SetAlpha(x, y, 255);
        },
        error);
}

} // namespace

Result<Picture> DecodeBmp(std::span<const std::uint8_t> data)
{
    ByteReader reader(data);
    Header header;
    std::string error;
    if (!ReadHeader(reader, header, error) || !CheckFormat(header, error)) return Failure(error);
    // A negative width is passed as 0, since the cast would turn it into an enormous one. This
    // must come before any arithmetic or allocation that uses the dimensions.
    if (!CheckImageSize(static_cast<std::uint64_t>(std::max<std::int64_t>(header.width, 0)),
                        static_cast<std::uint64_t>(header.height), error))
        return Failure(error);
    const bool rle = header.compression == kRle8 || header.compression == kRle4;
    if (rle && header.topDown) return Failure("RLE pictures must be stored bottom-up (the height is negative)");

    std::vector<Rgb> palette;
    if (!ReadPalette(reader, header, palette, error)) return Failure(error);
    // Must precede the size check, which subtracts the offset from the data's length.
    if (header.pixelOffset > data.size())
        return Failure("the pixel data offset " + std::to_string(header.pixelOffset) +
                       " lies past the end of the file");

    if (!rle && !CheckUncompressedSize(data, header, error)) return Failure(error);

    Picture picture;
    if (rle) {
        if (!DecodeRle(data, header, palette, picture, error)) return Failure(error);
    } else {
        picture.Create(static_cast<int>(header.width), static_cast<int>(header.height));
        DecodeUncompressed(data, header, palette, picture);
    }
    // Records the file's depth, which the Picture's pixels no longer show.
    picture.SetSourceBitsPerPixel(header.bitsPerPixel);
    return picture;
}

// Alpha is not written.
Result<Bytes> EncodeBmp(const Picture &picture)
{
    const auto width = static_cast<std::uint64_t>(picture.width());
    const auto height = static_cast<std::uint64_t>(picture.height());
    // Rounds the row up to a multiple of 4: a width of 5 gives 15 bytes, a stride of 16 and so 1
    // byte of padding. A 5 by 2 picture makes 54 + 32 = 86 bytes.
    const std::uint64_t stride = (width * 3 + 3) / 4 * 4;
    const std::uint64_t imageSize = stride * height;
    const std::uint64_t fileSize = kFileHeaderSize + kInfoHeaderSize + imageSize;
    // The header stores the size in 32 bits. Testing the 64-bit sum first keeps the casts below
    // from cutting it.
    if (fileSize > 0xFFFFFFFFu) return Fail("the picture is too large for a BMP file");

    Bytes out;
    out.reserve(static_cast<std::size_t>(fileSize));
    ByteWriter writer(out);
    writer.U16(kSignature);
    writer.U32(static_cast<std::uint32_t>(fileSize));
    // Both reserved words at once.
    writer.U32(0);
    // Pixels follow the headers directly at byte 54, since 24-bit files need no colour table.
    writer.U32(kFileHeaderSize + kInfoHeaderSize);
    writer.U32(kInfoHeaderSize);
    writer.I32(static_cast<std::int32_t>(width));
    writer.I32(static_cast<std::int32_t>(height)); // positive: bottom-up
    writer.U16(1);
    writer.U16(24);
    writer.U32(kRgb);
    writer.U32(static_cast<std::uint32_t>(imageSize));
    writer.I32(kPixelsPerMetre);
    writer.I32(kPixelsPerMetre);
    writer.U32(0);
    writer.U32(0);
    const std::size_t padding = static_cast<std::size_t>(stride - width * 3);
    // Bottom row first, to match the positive height written above.
    for (int y = picture.height() - 1; y >= 0; --y) {
        for (int x = 0; x < picture.width(); ++x) {
            const Rgb c = picture.GetPixel(x, y);
            writer.U8(c.b);
            writer.U8(c.g);
            writer.U8(c.r);
        }
        writer.Zeros(padding);
    }
    return out;
}

} // namespace quarnel
