/*
 * Turns a list of pictures into the bytes of one animation entry: a palette, a table of frame
 * offsets, then the frames as runs of palette places. EncodeAnimEntry first goes over every
 * picture to find its drawn box and gather the colours, because the reference point and the
 * palette are shared by all frames and must be settled before any frame is written. WriteFrame
 * then encodes each picture against them. IsDrawnPixel decides what counts in both passes, so the
 * boxes, the colour counts and the runs agree.
 */
#include "blocks/anim_encoder.h"

#include "base/byte_io.h"
#include "base/text.h"
#include "blocks/block_anim.h"
#include "imaging/colour_quantizer.h"

#include <algorithm>
#include <limits>

namespace quarnel {

// Alpha takes precedence: the transparent colour is looked at only in a picture without alpha.
// With neither, every pixel is drawn.
bool IsDrawnPixel(const Picture &picture, int x, int y)
{
    // Above half: the reference marker of exported frames, at exactly half,
    // stays out, so that exported frames come back as they were.
    if (picture.hasAlpha()) return picture.GetAlpha(x, y) > 128;
    const auto &seeThrough = picture.transparentColour();
    return !seeThrough || picture.GetPixel(x, y) != *seeThrough;
}

namespace {

// The box of a picture's drawn pixels, right and bottom exclusive; empty when
// nothing is drawn.
struct DrawnBox {
    // Starts inside out, so the first Add replaces all four edges through min and max, and a box
    // that never received a pixel tests as empty.
    int left = std::numeric_limits<int>::max();
    int top = std::numeric_limits<int>::max();
    int right = std::numeric_limits<int>::min();
    int bottom = std::numeric_limits<int>::min();
    bool empty() const { return left >= right || top >= bottom; }
    void Add(const DrawnBox &other)
    {
        left = std::min(left, other.left);
        top = std::min(top, other.top);
        right = std::max(right, other.right);
        bottom = std::max(bottom, other.bottom);
    }
};

// Each drawn pixel is added as a box of one by one, which keeps the far edges exclusive: pixels at
// columns 3 and 7 give left 3, right 8 and a width of 5.
DrawnBox BoxOf(const Picture &picture)
{
    DrawnBox box;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (IsDrawnPixel(picture, x, y)) box.Add({x, y, x + 1, y + 1});
    return box;
}

constexpr int kMinOffset = -512;
constexpr int kMaxOffset = 511;
constexpr int kPaletteColours = 255; // place 0 stays unused
// Width and height are stored as signed 16-bit numbers.
constexpr int kFrameSizeLimit = std::numeric_limits<std::int16_t>::max();

// Where the first drawn pixel lies out of the runs' reach, if any.
std::optional<std::string> OutOfReach(const DrawnBox &box, int centreX, int centreY)
{
    // Every run starts inside the box, so its corners bound the offsets.
    const int left = box.left - centreX;
    // The far edges are exclusive, so the last drawn pixel lies one before them.
    const int right = box.right - 1 - centreX;
    const int top = box.top - centreY;
    const int bottom = box.bottom - 1 - centreY;
    if (left < kMinOffset) return Format("it reaches %d pixels left of the reference point", -left);
    if (right > kMaxOffset) return Format("it reaches %d pixels right of the reference point", right);
    if (top < kMinOffset) return Format("it reaches %d pixels above the reference point", -top);
    if (bottom > kMaxOffset) return Format("it reaches %d pixels below the reference point", bottom);
    return std::nullopt;
}

// Writes one frame cropped to its box, as a header, its runs row by row and the end marker.
// Undrawn pixels take no bytes; the offsets in the next run header skip over them.
void WriteFrame(ByteWriter &out, const Picture &picture, const DrawnBox &box, int centreX, int centreY,
                NearestColour &nearest, const std::vector<Color16> &palette, double &errorSum)
{
    // A frame with nothing drawn still gets a zero header and an end marker, so that it keeps its
    // place in the frame table.
    if (box.empty()) {
        for (int k = 0; k < 4; ++k) out.I16(0);
        out.U32(AnimLayout::kEndOfFrame);
        return;
    }
    const int width = box.right - box.left;
    const int height = box.bottom - box.top;
    // The reference point sits at column CenterX and row Height + CenterY of
    // the cropped frame.
    out.I16(static_cast<std::int16_t>(centreX - box.left));
    // Negative when the reference point lies above the box's bottom edge. With rows 10 to 49 drawn
    // and centreY at 40 this stores -10, and height 40 - 10 gives row 30 of the crop. The reach
    // check made earlier keeps both values within 16 bits.
    out.I16(static_cast<std::int16_t>(centreY - box.bottom));
    out.I16(static_cast<std::int16_t>(width));
    out.I16(static_cast<std::int16_t>(height));
    for (int y = box.top; y < box.bottom; ++y) {
        int x = box.left;
        while (x < box.right) {
            if (!IsDrawnPixel(picture, x, y)) {
                ++x;
                continue;
            }
            // A run ends at an undrawn pixel, at the box's edge or at the length limit; a longer
            // stretch goes on as another run with its own header.
            int end = x;
            while (end < box.right && end - x < AnimLayout::kMaxRunLength && IsDrawnPixel(picture, end, y)) ++end;
            out.U32(EncodeRunHeader(end - x, x - centreX, y - centreY));
            for (int k = x; k < end; ++k) {
                const Color16 colour = Color16::FromRgb(picture.GetPixel(k, y));
                const std::size_t place = nearest.Place(colour);
                // Measured from the colour already reduced to 16 bits, so the error covers only
                // what the palette loses, not that first reduction.
                errorSum += ColourDistance(colour.ToRgb(), palette[place].ToRgb());
                // Places are stored one higher, as palette entry 0 is unused; with 255 colours the
                // highest is 255, which still fits a byte.
                out.U8(static_cast<std::uint8_t>(place + 1));
            }
            x = end;
        }
    }
    out.U32(AnimLayout::kEndOfFrame);
}

} // namespace

// Each frame's picture pointer must be set. The report is handed over only on success; a failure
// leaves the caller's as it was.
Result<Bytes> EncodeAnimEntry(const std::vector<AnimFrameInput> &frames, const AnimEncodeOptions &options,
                              AnimEncodeReport *reportOut)
{
    AnimEncodeReport report;
    report.frames = frames.size();
    std::vector<DrawnBox> boxes;
    DrawnBox common;
    ColourHistogram histogram;
    for (const AnimFrameInput &frame : frames) {
        const Picture &picture = *frame.picture;
        if (picture.width() > kFrameSizeLimit || picture.height() > kFrameSizeLimit)
            return Fail(Format("%s is %d x %d pixels; an animation frame holds at most %d x %d.", frame.name.c_str(),
                               picture.width(), picture.height(), kFrameSizeLimit, kFrameSizeLimit));
        boxes.push_back(BoxOf(picture));
        if (!boxes.back().empty()) common.Add(boxes.back());
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (IsDrawnPixel(picture, x, y)) histogram.Add(Color16::FromRgb(picture.GetPixel(x, y)));
    }
    const bool anyDrawn = !common.empty();
    // Without a given centre, the reference point is the middle of all frames' common box, on the
    // row just below its lowest drawn pixel: columns 10 to 49 and a last row of 79 give (30, 80).
    // Either coordinate can be given alone.
    report.centreX = options.centreX.value_or(anyDrawn ? (common.left + common.right) / 2 : 0);
    report.centreY = options.centreY.value_or(anyDrawn ? common.bottom : 0);
    for (std::size_t k = 0; k < frames.size(); ++k) {
        // An empty box still holds the extreme starting values, and subtracting from those could
        // overflow.
        if (boxes[k].empty()) continue;
        if (auto problem = OutOfReach(boxes[k], report.centreX, report.centreY))
            return Fail(Format("%s does not fit an animation frame: %s, and runs reach at most 512.",
                               frames[k].name.c_str(), problem->c_str()));
    }

    const std::vector<Color16> palette = QuantizeColours(histogram, kPaletteColours);
    report.coloursIn = histogram.DistinctCount();
    report.paletteSize = palette.size();
    // Counts the distinct 16-bit colours that have no exact match in the palette, however many
    // pixels use them.
    for (Color16 colour : histogram.Colours())
        if (std::find(palette.begin(), palette.end(), colour) == palette.end()) ++report.coloursLost;

    Bytes bytes;
    ByteWriter out(bytes);
    // This is the unused entry 0, so palette[k] lands in entry k + 1, matching the places
    // WriteFrame stores. Entries beyond the chosen colours are filled with zeros.
    out.U16(0);
    for (std::size_t k = 0; k + 1 < AnimLayout::kPaletteSize; ++k)
        out.U16(k < palette.size() ? palette[k].word() : std::uint16_t{0});
    out.U32(static_cast<std::uint32_t>(frames.size()));
    const std::size_t table = out.size();
    // Room for the offsets, filled in later: where a frame starts is known only once the runs
    // before it are written.
    out.Zeros(4 * frames.size());
    NearestColour nearest(palette);
    double errorSum = 0;
    for (std::size_t k = 0; k < frames.size(); ++k) {
        // Must run before WriteFrame, while the size of the output is still this frame's start.
        // The offset counts from AnimLayout::kFrameTableStart.
        out.PatchU32(table + 4 * k, static_cast<std::uint32_t>(out.size() - AnimLayout::kFrameTableStart));
        WriteFrame(out, *frames[k].picture, boxes[k], report.centreX, report.centreY, nearest, palette, errorSum);
    }
    const std::uint64_t pixels = histogram.PixelCount();
    // The mean is over the drawn pixels of all frames; with none drawn it is 0 instead of a
    // division by zero.
    report.meanError = pixels > 0 ? errorSum / static_cast<double>(pixels) : 0;
    if (reportOut) *reportOut = report;
    return bytes;
}

} // namespace quarnel
