/*
 * Reads GIF data into pictures and writes pictures as GIF data, with giflib working on memory
 * through ReadData and WriteData. Both decoders open the data with OpenGif and walk its records:
 * ReadExtension keeps the settings for the next frame, ReadFrameIndices decodes its palette
 * indices and PaintFrame turns them into colours. DecodeGif stops at the first frame, while
 * DecodeGifFrames paints frame after frame on one canvas and keeps a copy of each state. Both
 * encoders settle the palette first and then write their records inside WriteGif, which owns the
 * giflib handle and the colour table.
 */
#include "imaging/gif_file.h"

#include "base/text.h"
#include "imaging/colour_quantizer.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace quarnel {

namespace {

constexpr std::size_t kSignatureSize = 6;
constexpr std::size_t kMaxColours = 256;
// Graphics control extension: flags, delay (2 bytes), transparent index.
constexpr int kGceSize = 4;
constexpr std::uint8_t kGceTransparentFlag = 0x01;
// An LZW code has at least 3 bits and stands for at most 4096 pixels.
constexpr std::uint64_t kMaxLzwPixelsPerByte = 8 * 4096 / 3 + 1;

// One interlace pass: it holds the rows start, start + step and so on. For a height of 10 the four
// passes give rows 0 8, then 4, then 2 6, then 1 3 5 7 9, so each row comes exactly once.
struct Interlace {
    int start;
    int step;
};
constexpr std::array<Interlace, 4> kInterlacePasses = {{{0, 8}, {4, 8}, {2, 4}, {1, 2}}};

struct ReadState {
    std::span<const std::uint8_t> data;
    std::size_t offset = 0;
};

int ReadData(GifFileType *gif, GifByteType *out, int count)
{
    auto *state = static_cast<ReadState *>(gif->UserData);
    // offset never passes the end of the data, so the subtraction cannot wrap. At the end of the
    // data fewer bytes than asked for are returned, which giflib reports as a read error.
    const std::size_t n = std::min(static_cast<std::size_t>(std::max(count, 0)), state->data.size() - state->offset);
    std::memcpy(out, state->data.data() + state->offset, n);
    state->offset += n;
    return static_cast<int>(n);
}

int WriteData(GifFileType *gif, const GifByteType *data, int count)
{
    auto *out = static_cast<Bytes *>(gif->UserData);
    out->insert(out->end(), data, data + count);
    // giflib compares this with the count it passed and takes any other value as a failed write.
    return count;
}

struct GifCloser {
    void operator()(GifFileType *gif) const
    {
        // Closing also frees the handle. Its error is dropped because a destructor has nowhere to
        // report it, and whatever was read has been copied out by then.
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};

std::string GifReason(int code)
{
    // giflib returns null for codes it does not know, and a std::string must not be built from
    // null.
    const char *text = GifErrorString(code);
    return text ? text : "error " + std::to_string(code);
}

Error Failure(const std::string &reason) { return Fail("GIF: " + reason); }

// The palette indices of the frame whose descriptor giflib has just read,
// row by row in picture order.
struct FrameIndices {
    std::vector<GifPixelType> indices; // frame.Width per row, top row first
    // Not owned: it points at the frame's own table or the file's, both held by the giflib handle.
    // Use it before the next image descriptor is read and before the handle closes.
    const ColorMapObject *map = nullptr;
};

// Must directly follow a successful DGifGetImageDesc, since the row data comes next in the stream.
// which names the frame at the start of error messages, such as "frame 3".
Result<FrameIndices> ReadFrameIndices(GifFileType *gif, std::span<const std::uint8_t> data, const char *which)
{
    const GifImageDesc &frame = gif->Image;
    if (frame.Left < 0 || frame.Top < 0 || frame.Width <= 0 || frame.Height <= 0)
        return Failure(std::string(which) + " has no pixels");
    // A coarse limit taken from the size of the whole file, applied before any row is decoded: 100
    // bytes allow at most 1092300 pixels. The product is formed in 64 bits so that it cannot
    // overflow an int.
    if (std::uint64_t(frame.Width) * std::uint64_t(frame.Height) > data.size() * kMaxLzwPixelsPerByte)
        return Failure(std::string(which) + " declares more pixels than the file can hold");
    FrameIndices out;
    // A frame's own colour table takes precedence over the one shared by the file. Either may be
    // absent, but not both.
    out.map = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
    if (!out.map || !out.map->Colors) return Failure("the file has no colour table");

    // The rows, in the order the file gives them, grow only as fast as the
    // data decodes, so a damaged file costs no picture of its declared size.
    std::vector<int> rows;
    // The interlace test sits in the loop condition, so this loop adds nothing for an interlaced
    // frame and the passes below supply the order instead.
    for (int row = 0; row < frame.Height && !frame.Interlace; ++row) rows.push_back(row);
    if (frame.Interlace)
        for (const Interlace &pass : kInterlacePasses)
            for (int row = pass.start; row < frame.Height; row += pass.step) rows.push_back(row);
    const auto frameWidth = static_cast<std::size_t>(frame.Width);
    std::vector<GifPixelType> read;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Growing may move the buffer, so the row's address is worked out again from read.data()
        // on each turn and not carried over.
        read.resize(read.size() + frameWidth);
        if (DGifGetLine(gif, read.data() + i * frameWidth, frame.Width) == GIF_ERROR)
            return Failure(GifReason(gif->Error));
    }
    // rows holds each row number once, so the copy fills the whole buffer. The i-th decoded row
    // goes to row rows[i]; in an interlaced frame 10 rows high, the third decoded row is picture
    // row 4.
    out.indices.resize(read.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        std::copy_n(read.begin() + static_cast<std::ptrdiff_t>(i * frameWidth), frameWidth,
                    out.indices.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(rows[i]) * frameWidth));
    return out;
}

// Paints a frame's pixels but the transparent ones onto a picture with alpha.
void PaintFrame(const GifImageDesc &frame, const FrameIndices &read, int transparent, Picture &picture)
{
    const auto frameWidth = static_cast<std::size_t>(frame.Width);
    for (int row = 0; row < frame.Height; ++row)
        for (int x = 0; x < frame.Width; ++x) {
            const int index = read.indices[static_cast<std::size_t>(row) * frameWidth + static_cast<std::size_t>(x)];
            // Skipped pixels keep the colour and alpha already in the picture, which lets earlier
            // frames show through. A transparent value of -1 matches no index, as indices run from
            // 0 to 255.
            if (index == transparent) continue;
            // An index past the end of the colour table is painted black; looking it up would read
            // beyond the table.
            const Rgb colour =
                index < read.map->ColorCount
                    ? Rgb{read.map->Colors[index].Red, read.map->Colors[index].Green, read.map->Colors[index].Blue}
                    : Rgb{};
            // The frame is placed by its offset and not clipped here. ReadFrame makes the picture
            // large enough for it, while DecodeGifFrames can pass positions beyond its canvas.
            picture.SetPixel(frame.Left + x, frame.Top + row, colour);
            picture.SetAlpha(frame.Left + x, frame.Top + row, 255);
        }
}

// Decodes the frame whose descriptor giflib has just read onto a picture the
// size of the logical screen (grown when the frame reaches past it).
Result<Picture> ReadFrame(GifFileType *gif, std::span<const std::uint8_t> data, int transparent)
{
    const GifImageDesc &frame = gif->Image;
    auto read = ReadFrameIndices(gif, data, "the first frame");
    if (!read) return Fail(read.error());
    // The larger of screen and frame extent: a screen 10 wide with a frame 4 wide at offset 8
    // gives 12. ReadFrameIndices has already refused negative offsets, which would become huge in
    // these unsigned sums.
    const std::uint64_t width =
        std::max<std::uint64_t>(std::max(gif->SWidth, 0), std::uint64_t(frame.Left) + frame.Width);
    const std::uint64_t height =
        std::max<std::uint64_t>(std::max(gif->SHeight, 0), std::uint64_t(frame.Top) + frame.Height);
    std::string error;
    if (!CheckImageSize(width, height, error)) return Failure(error);

    Picture picture;
    picture.Create(static_cast<int>(width), static_cast<int>(height));
    const bool coversScreen = frame.Left == 0 && frame.Top == 0 && std::uint64_t(frame.Width) == width &&
                              std::uint64_t(frame.Height) == height;
    // Alpha is needed only when some pixel may stay unpainted, either by the transparent index or
    // because the frame leaves part of the screen uncovered. It must exist before PaintFrame marks
    // the painted pixels with 255.
    if (transparent >= 0 || !coversScreen) picture.CreateAlpha();
    PaintFrame(frame, *read, transparent, picture);
    picture.SetSourceBitsPerPixel(read->map->BitsPerPixel);
    return picture;
}

// A palette of at most 256 colours for a picture with more: median cut over
// the colours reduced to 5 bits per channel, each box given the mean of the
// pixels in it.
class MedianCut {
public:
    // The picture must have at least one pixel, otherwise the single starting box is empty and its
    // mean divides by zero. BuildPalette only comes here after meeting more than 256 colours.
    explicit MedianCut(const Picture &picture)
    {
        for (const Rgb &c : picture.pixels()) {
            Bin &bin = bins_[Key(c)];
            ++bin.count;
            // The sums use the full 8-bit channels, so a palette colour can be finer than the
            // 5-bit bins that decide the boxes.
            bin.r += c.r;
            bin.g += c.g;
            bin.b += c.b;
        }
        Box all;
        // Only bins that hold pixels get a key. Together with Split never giving back an empty
        // half, this keeps every box's pixel count above zero for the mean below.
        for (std::uint32_t key = 0; key < bins_.size(); ++key)
            if (bins_[key].count) all.keys.push_back(static_cast<std::uint16_t>(key));
        std::vector<Box> boxes{std::move(all)};
        while (boxes.size() < kMaxColours) {
            // Split the box with the widest channel range (most pixels on a tie).
            std::size_t best = boxes.size();
            int bestRange = 0;
            std::uint64_t bestCount = 0;
            for (std::size_t i = 0; i < boxes.size(); ++i) {
                if (boxes[i].keys.size() < 2) continue;
                const auto [axis, range] = WidestAxis(boxes[i]);
                const std::uint64_t count = Count(boxes[i]);
                // Two different keys differ by at least 1 in some channel, so any box with two or
                // more keys beats the starting range of 0 and gets chosen.
                if (range > bestRange || (range == bestRange && count > bestCount)) {
                    best = i;
                    bestRange = range;
                    bestCount = count;
                }
            }
            // Every box is down to one bin. This can happen well below 256 boxes, since up to 512
            // different colours share a bin.
            if (best == boxes.size()) break;
            // Split shortens the chosen box in place and returns the other half by value, so the
            // reference into boxes is finished with before push_back can move the elements.
            boxes.push_back(Split(boxes[best]));
        }
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            std::uint64_t n = 0, r = 0, g = 0, b = 0;
            for (std::uint16_t key : boxes[i].keys) {
                n += bins_[key].count;
                r += bins_[key].r;
                g += bins_[key].g;
                b += bins_[key].b;
                // There are at most 256 boxes, so the index fits a byte. It is also the box's
                // place in palette, which is filled in the same order.
                boxOf_[key] = static_cast<std::uint8_t>(i);
            }
            // Adding n / 2 rounds to nearest where plain division would cut off: two pixels of 10
            // and 11 give (21 + 1) / 2 = 11.
            palette.push_back(Rgb{static_cast<std::uint8_t>((r + n / 2) / n),
                                  static_cast<std::uint8_t>((g + n / 2) / n),
                                  static_cast<std::uint8_t>((b + n / 2) / n)});
        }
    }

    // Meaningful only for colours of the picture passed to the constructor. A colour whose bin was
    // empty there gets 0, the first palette entry.
    std::uint8_t IndexOf(Rgb c) const { return boxOf_[Key(c)]; }

    std::vector<Rgb> palette;

private:
    struct Bin {
        std::uint64_t count = 0, r = 0, g = 0, b = 0;
    };
    struct Box {
        std::vector<std::uint16_t> keys;
    };

    static std::uint16_t Key(Rgb c)
    {
        return static_cast<std::uint16_t>(((c.r >> 3) << 10) | ((c.g >> 3) << 5) | (c.b >> 3));
    }
    // Axis 0 is red, 1 green and 2 blue, matching the shifts of 10, 5 and 0 bits used by Key.
    static int Channel(std::uint16_t key, int axis) { return (key >> (10 - 5 * axis)) & 0x1F; }

    static std::pair<int, int> WidestAxis(const Box &box)
    {
        // Starting from -1 means an axis is picked even when all ranges are 0. Equal ranges keep
        // the earlier axis, so red goes before green and green before blue.
        int bestAxis = 0, bestRange = -1;
        for (int axis = 0; axis < 3; ++axis) {
            int lo = 31, hi = 0;
            for (std::uint16_t key : box.keys) {
                lo = std::min(lo, Channel(key, axis));
                hi = std::max(hi, Channel(key, axis));
            }
            if (hi - lo > bestRange) {
                bestRange = hi - lo;
                bestAxis = axis;
            }
        }
        return {bestAxis, bestRange};
    }

    std::uint64_t Count(const Box &box) const
    {
        std::uint64_t n = 0;
        for (std::uint16_t key : box.keys) n += bins_[key].count;
        return n;
    }

    // Cuts box at the pixel median of its widest channel; returns the upper half.
    Box Split(Box &box) const
    {
        const int axis = WidestAxis(box).first;
        std::sort(box.keys.begin(), box.keys.end(),
                  [axis](std::uint16_t a, std::uint16_t b) { return Channel(a, axis) < Channel(b, axis); });
        // With pixel counts 3, 1, 4 in sorted order half is 4; one key gives 3, two give 4, so the
        // cut falls after the second key.
        const std::uint64_t half = Count(box) / 2;
        std::uint64_t seen = 0;
        std::size_t cut = 1;
        for (; cut < box.keys.size(); ++cut) {
            seen += bins_[box.keys[cut - 1]].count;
            if (seen >= half) break;
        }
        // When the last key holds most pixels the loop runs to the end: counts 1, 1, 6 leave cut
        // at 3, which is lowered to 2 so that the upper half keeps one key. This needs a box of at
        // least two keys.
        cut = std::min(cut, box.keys.size() - 1);
        Box upper;
        upper.keys.assign(box.keys.begin() + static_cast<std::ptrdiff_t>(cut), box.keys.end());
        box.keys.resize(cut);
        return upper;
    }

    std::vector<Bin> bins_ = std::vector<Bin>(1 << 15);
    std::vector<std::uint8_t> boxOf_ = std::vector<std::uint8_t>(1 << 15);
};

// Palette indices of every pixel: the picture's own colours when there are at
// most 256 of them, a median cut palette otherwise.
void BuildPalette(const Picture &picture, std::vector<Rgb> &palette, std::vector<GifPixelType> &indices)
{
    // palette must be empty on entry, because its size serves as the next free index. Colours take
    // their places in the order they first appear, and alpha plays no part.
    const auto &pixels = picture.pixels();
    indices.resize(pixels.size());
    std::unordered_map<std::uint32_t, GifPixelType> exact;
    bool fits = true;
    for (std::size_t i = 0; i < pixels.size() && fits; ++i) {
        const std::uint32_t key = pixels[i].ToColorRef();
        auto it = exact.find(key);
        if (it == exact.end()) {
            // Checked before adding, so the 257th different colour ends the exact attempt and no
            // index above 255 is ever cast to a byte.
            if (palette.size() == kMaxColours) {
                fits = false;
                break;
            }
            it = exact.emplace(key, static_cast<GifPixelType>(palette.size())).first;
            palette.push_back(pixels[i]);
        }
        indices[i] = it->second;
    }
    if (fits) return;
    const MedianCut cut(picture);
    // Replaces the 256 colours gathered so far, which makes the indices written up to now
    // meaningless; the loop after it therefore starts again from the first pixel.
    palette = cut.palette;
    for (std::size_t i = 0; i < pixels.size(); ++i) indices[i] = cut.IndexOf(pixels[i]);
}

using GifHandle = std::unique_ptr<GifFileType, GifCloser>;

// giflib reading state's bytes; state must outlive the handle.
Result<GifHandle> OpenGif(ReadState &state)
{
    const auto data = state.data;
    // The length is tested first so that the comparisons never read past the end of short data.
    if (data.size() < kSignatureSize || (std::memcmp(data.data(), "GIF87a", kSignatureSize) != 0 &&
                                         std::memcmp(data.data(), "GIF89a", kSignatureSize) != 0))
        return Failure("not a GIF file (no GIF87a or GIF89a signature)");
    int error = 0;
    // giflib keeps the address of state as its UserData, and ReadData advances the offset in it on
    // each read.
    GifHandle gif(DGifOpen(&state, ReadData, &error));
    if (!gif) return Failure(GifReason(error));
    return gif;
}

// Reads an extension record; a graphics control extension sets the
// transparent place (-1 for none) and the disposal of the frame after it.
Status ReadExtension(GifFileType *gif, int &transparent, int &disposal)
{
    int code = 0;
    GifByteType *block = nullptr;
    if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) return Failure(GifReason(gif->Error));
    // block[0] is the length of the data and the data starts at block[1]. An extension without
    // data gives a null block. Other extensions leave both values alone, so a comment between the
    // control block and its frame does not lose them.
    if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= kGceSize) {
        transparent = (block[1] & kGceTransparentFlag) ? block[4] : -1;
        // Bits 2 to 4 of the flags. Flags of 9 give disposal 2, with the lowest bit saying that a
        // transparent index is present.
        disposal = (block[1] >> 2) & 0x07;
    }
    // The remaining sub-blocks have to be read even when they are of no interest, or the next
    // record type would be taken from the middle of this extension.
    while (block)
        if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) return Failure(GifReason(gif->Error));
    return {};
}

// A GIF written by body (which returns false on a giflib error), given the
// colours as the colour table to write.
Result<Bytes> WriteGif(std::vector<GifColorType> &colours,
                       const std::function<bool(GifFileType *, const ColorMapObject *)> &body)
{
    // giflib copies the colours and accepts only a power of two as their number, which both
    // encoders keep to. The map belongs to this function and is freed on each return path after
    // this check.
    ColorMapObject *map = GifMakeMapObject(static_cast<int>(colours.size()), colours.data());
    if (!map) return Fail("GIF: out of memory");
    Bytes out;
    int error = 0;
    GifFileType *gif = EGifOpen(&out, WriteData, &error);
    if (!gif) {
        GifFreeMapObject(map);
        return Fail("GIF: " + GifReason(error));
    }
    bool ok = body(gif, map);
    // Has to be read before closing, which frees gif.
    if (!ok) error = gif->Error;
    int closeError = 0;
    // Closing writes the end of the file and releases the handle, so it is done after a failed
    // body too. Its own error counts only if the body succeeded, leaving the first cause as the
    // one reported.
    if (EGifCloseFile(gif, &closeError) == GIF_ERROR && ok) {
        ok = false;
        error = closeError;
    }
    GifFreeMapObject(map);
    if (!ok) return Fail("GIF: " + GifReason(error));
    return out;
}

} // namespace

Result<Picture> DecodeGif(std::span<const std::uint8_t> data)
{
    // Declared before the handle so that it is destroyed after it; giflib holds a pointer to it
    // until closing.
    ReadState state{data};
    auto opened = OpenGif(state);
    if (!opened) return Fail(opened.error());
    const GifHandle gif = std::move(*opened);

    int transparent = -1; // from the graphics control extension before the frame
    int disposal = 0;     // not used for the first frame
    for (;;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif.get(), &type) == GIF_ERROR) return Failure(GifReason(gif->Error));
        switch (type) {
        case IMAGE_DESC_RECORD_TYPE:
            if (DGifGetImageDesc(gif.get()) == GIF_ERROR) return Failure(GifReason(gif->Error));
            // Returns at the first image, so nothing after it is read and damage further on goes
            // unnoticed.
            return ReadFrame(gif.get(), data, transparent);
        case EXTENSION_RECORD_TYPE:
            if (auto read = ReadExtension(gif.get(), transparent, disposal); !read) return Fail(read.error());
            break;
        case TERMINATE_RECORD_TYPE:
            return Failure("the file holds no picture");
        default:
            return Failure("unknown record type");
        }
    }
}

// Each result has the size of the canvas, not of the frame stored in the file. An error at any
// point, including a missing end record, fails the whole call and drops the frames already
// decoded.
Result<std::vector<Picture>> DecodeGifFrames(std::span<const std::uint8_t> data, std::uint64_t maxPixels)
{
    ReadState state{data};
    auto opened = OpenGif(state);
    if (!opened) return Fail(opened.error());
    const GifHandle gif = std::move(*opened);

    std::vector<Picture> frames;
    Picture canvas;
    int transparent = -1;
    int disposal = 0;
    std::uint64_t pixels = 0;
    for (;;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif.get(), &type) == GIF_ERROR) return Failure(GifReason(gif->Error));
        switch (type) {
        case IMAGE_DESC_RECORD_TYPE: {
            if (DGifGetImageDesc(gif.get()) == GIF_ERROR) return Failure(GifReason(gif->Error));
            const std::string which = Format("frame %zu", frames.size() + 1);
            auto read = ReadFrameIndices(gif.get(), data, which.c_str());
            if (!read) return Fail(read.error());
            const GifImageDesc &frame = gif->Image;
            if (!canvas.isValid()) {
                // Frames past the logical screen are cut to it; a file without
                // one takes the first frame's extent.
                const std::uint64_t width =
                    gif->SWidth > 0 ? std::uint64_t(gif->SWidth) : std::uint64_t(frame.Left) + frame.Width;
                const std::uint64_t height =
                    gif->SHeight > 0 ? std::uint64_t(gif->SHeight) : std::uint64_t(frame.Top) + frame.Height;
                std::string sizeError;
                if (!CheckImageSize(width, height, sizeError)) return Failure(sizeError);
                canvas.Create(static_cast<int>(width), static_cast<int>(height));
                canvas.CreateAlpha();
            }
            // Each frame is kept as a full canvas, so this is what counts, however small the
            // stored frame is: ten frames on a 640 by 480 canvas make 3072000. The check comes
            // before the painting and the copy.
            pixels += std::uint64_t(canvas.width()) * std::uint64_t(canvas.height());
            if (pixels > maxPixels)
                return Failure(
                    Format("its frames hold more than %llu pixels in all", static_cast<unsigned long long>(maxPixels)));
            // Has to be taken before painting. The canvas is copied only for disposal 3, and other
            // frames get an empty picture that is not used.
            const Picture before = disposal == 3 ? canvas : Picture();
            PaintFrame(frame, *read, transparent, canvas);
            // The copy is made after painting and before disposal, which changes the canvas only
            // for the frames that follow.
            frames.push_back(canvas);
            // What the frame leaves for the next one: itself (0, 1), its box
            // cleared (2), or the canvas as it was before it (3).
            if (disposal == 2)
                for (int y = frame.Top; y < frame.Top + frame.Height; ++y)
                    for (int x = frame.Left; x < frame.Left + frame.Width; ++x) canvas.SetAlpha(x, y, 0);
            if (disposal == 3) canvas = before;
            // A control extension applies to one frame only; without this reset, a following frame
            // that has none would inherit its settings.
            transparent = -1;
            disposal = 0;
            break;
        }
        case EXTENSION_RECORD_TYPE:
            if (auto read = ReadExtension(gif.get(), transparent, disposal); !read) return Fail(read.error());
            break;
        case TERMINATE_RECORD_TYPE:
            if (frames.empty()) return Failure("the file holds no picture");
            return frames;
        default:
            return Failure("unknown record type");
        }
    }
}

Result<Bytes> EncodeGif(const Picture &picture)
{
    std::vector<Rgb> palette;
    std::vector<GifPixelType> indices;
    BuildPalette(picture, palette, indices);

    // The table size must be a power of two: 5 colours need 3 bits, giving 8 entries of which the
    // last three stay black.
    const int bits = GifBitSize(static_cast<int>(std::max<std::size_t>(palette.size(), 2)));
    std::vector<GifColorType> colours(std::size_t{1} << bits, GifColorType{0, 0, 0});
    for (std::size_t i = 0; i < palette.size(); ++i)
        colours[i] = GifColorType{palette[i].r, palette[i].g, palette[i].b};
    return WriteGif(colours, [&](GifFileType *gif, const ColorMapObject *map) {
        const int width = picture.width();
        bool ok = EGifPutScreenDesc(gif, width, picture.height(), bits, 0, map) != GIF_ERROR &&
                  EGifPutImageDesc(gif, 0, 0, width, picture.height(), false, nullptr) != GIF_ERROR;
        // ok is tested before each row, so the first failure stops the writing and giflib's error
        // for it is what WriteGif reports.
        for (int y = 0; ok && y < picture.height(); ++y)
            ok = EGifPutLine(gif, indices.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width),
                             width) != GIF_ERROR;
        return ok;
    });
}

Result<Bytes> EncodeGifFrames(const std::vector<Picture> &frames, int delayCentiseconds)
{
    if (frames.empty()) return Fail("GIF: no frames to write");
    const int width = frames.front().width();
    const int height = frames.front().height();
    ColourHistogram histogram;
    for (const Picture &frame : frames) {
        // One screen size is written for the file and each frame is stored at full size, so a
        // frame of another size cannot be placed.
        if (frame.width() != width || frame.height() != height) return Fail("GIF: the frames differ in size");
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (frame.GetAlpha(x, y) >= 128) histogram.Add(Color16::FromRgb(frame.GetPixel(x, y)));
    }
    // Place 0 is the see-through one.
    const std::vector<Color16> palette = QuantizeColours(histogram, static_cast<int>(kMaxColours) - 1);
    // Built on the palette without the see-through place, so its answers are one lower than the
    // index written. If no pixel is opaque the palette is empty, and Place is never called.
    NearestColour nearest(palette);
    std::vector<GifColorType> colours(kMaxColours, GifColorType{0, 0, 0});
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const Rgb c = palette[i].ToRgb();
        // Shifted by one to keep index 0 free. At most 255 colours come back from QuantizeColours,
        // so i + 1 stays within the 256 entries.
        colours[i + 1] = GifColorType{c.r, c.g, c.b};
    }
    return WriteGif(colours, [&](GifFileType *gif, const ColorMapObject *map) {
        // Chooses GIF89a, which the extensions below require. It must precede the screen
        // descriptor, as the signature is written together with that.
        EGifSetGifVersion(gif, true);
        // Played in a loop; each frame shown alone (cleared before the next).
        static const GifByteType kLoop[3] = {1, 0, 0};
        // The file holds the delay in 16 bits, low byte first: 300 is stored as 44 and 1. Clamping
        // turns a negative delay into 0 and keeps a large one from wrapping round.
        const auto delay = static_cast<unsigned>(std::clamp(delayCentiseconds, 0, 0xFFFF));
        // The first byte is 9: disposal 2 in bits 2 to 4 and the transparent flag in bit 0. The
        // last byte names index 0 as the transparent one.
        const GifByteType control[4] = {static_cast<GifByteType>(2 << 2 | kGceTransparentFlag),
                                        static_cast<GifByteType>(delay & 0xFF), static_cast<GifByteType>(delay >> 8),
                                        0};
        bool ok = EGifPutScreenDesc(gif, width, height, 8, 0, map) != GIF_ERROR &&
                  EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) != GIF_ERROR &&
                  EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0") != GIF_ERROR &&
                  EGifPutExtensionBlock(gif, 3, kLoop) != GIF_ERROR && EGifPutExtensionTrailer(gif) != GIF_ERROR;
        std::vector<GifPixelType> row(static_cast<std::size_t>(width));
        for (const Picture &frame : frames) {
            // The control block is repeated before every image, since it only governs the next
            // one.
            ok = ok && EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, control) != GIF_ERROR &&
                 EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) != GIF_ERROR;
            for (int y = 0; ok && y < height; ++y) {
                for (int x = 0; x < width; ++x)
                    row[static_cast<std::size_t>(x)] =
                        frame.GetAlpha(x, y) >= 128
                            ? static_cast<GifPixelType>(nearest.Place(Color16::FromRgb(frame.GetPixel(x, y))) + 1)
                            : GifPixelType{0};
                // The alpha limit of 128 above is the same as in the histogram loop, so each pixel
                // looked up here is of a colour that was counted for the palette.
                ok = EGifPutLine(gif, row.data(), width) != GIF_ERROR;
            }
        }
        return ok;
    });
}

} // namespace quarnel
