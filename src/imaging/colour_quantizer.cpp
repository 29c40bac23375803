/*
 * Reduces a set of 15-bit colours to a small palette and finds the palette place nearest to a
 * given colour. A caller fills a ColourHistogram and passes it to QuantizeColours, which returns
 * the colours unchanged when they fit; otherwise MedianCut gives starting centres, RefineCentres
 * moves them and NearestColour15 brings them back to 15 bits. Until that last step the centres
 * stay doubles in 8-bit RGB. NearestColour copies the finished palette and remembers its answers,
 * so a changed palette needs a new object.
 */
#include "imaging/colour_quantizer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace quarnel {

void ColourHistogram::Add(Color16 colour, std::uint32_t count)
{
    auto &slot = counts_[colour.bits15()];
    // The count stops at the 32-bit maximum instead of wrapping. The test subtracts from the
    // maximum because slot + count could itself overflow before being compared.
    slot = count > std::numeric_limits<std::uint32_t>::max() - slot ? std::numeric_limits<std::uint32_t>::max()
                                                                    : slot + count;
}

std::vector<Color16> ColourHistogram::Colours() const
{
    std::vector<Color16> colours;
    for (std::size_t word = 0; word < kColours; ++word)
        if (counts_[word] > 0) colours.push_back(Color16::FromWord(static_cast<std::uint16_t>(word)));
    return colours;
}

std::size_t ColourHistogram::DistinctCount() const
{
    return static_cast<std::size_t>(std::count_if(counts_.begin(), counts_.end(), [](auto n) { return n > 0; }));
}

std::uint64_t ColourHistogram::PixelCount() const
{
    // The 64-bit start value sets the type of the sum: 32768 slots of 32 bits can exceed 32 bits
    // but stay below 2^47.
    return std::accumulate(counts_.begin(), counts_.end(), std::uint64_t{0});
}

double ColourDistance(Rgb a, Rgb b)
{
    const double dr = a.r - b.r;
    const double dg = a.g - b.g;
    const double db = a.b - b.b;
    return std::sqrt(dr * dr + dg * dg + db * db);
}

namespace {

struct Weighted {
    std::array<double, 3> rgb{};
    double weight = 0;
};

std::array<double, 3> Channels(Color16 colour)
{
    const Rgb c = colour.ToRgb();
    return {double(c.r), double(c.g), double(c.b)};
}

double SquaredDistance(const std::array<double, 3> &a, const std::array<double, 3> &b)
{
    const double dr = a[0] - b[0];
    const double dg = a[1] - b[1];
    const double db = a[2] - b[2];
    return dr * dr + dg * dg + db * db;
}

// The 5-bit value whose expansion is nearest to an 8-bit channel value.
std::uint16_t NearestFive(double value)
{
    std::uint16_t best = 0;
    double bestError = std::numeric_limits<double>::max();
    for (std::uint16_t v = 0; v < 32; ++v) {
        // The integer division comes first, so this compares with exactly what Color16::ToRgb
        // shows. For 12, v = 1 gives 8 and v = 2 gives 16, both 4 away; the strict comparison
        // below keeps the lower, 1.
        const double error = std::abs(v * 255 / 31 - value);
        if (error < bestError) {
            bestError = error;
            best = v;
        }
    }
    return best;
}

Color16 NearestColour15(const std::array<double, 3> &rgb)
{
    return Color16::FromWord(
        static_cast<std::uint16_t>(NearestFive(rgb[0]) << 10 | NearestFive(rgb[1]) << 5 | NearestFive(rgb[2])));
}

// A box of the median cut: a range of the colours vector.
struct Box {
    std::size_t begin = 0;
    std::size_t end = 0;
    double error = 0; // weighted squared distance to the box's mean
    int axis = 0;     // the channel of the largest spread
};

// Needs begin < end and positive weights, since the spread divides by the total weight.
// QuantizeColours ensures this by passing only colours that occur.
Box MeasureBox(const std::vector<Weighted> &colours, std::size_t begin, std::size_t end)
{
    Box box{begin, end, 0, 0};
    std::array<double, 3> sum{};
    std::array<double, 3> squares{};
    double weight = 0;
    for (std::size_t i = begin; i < end; ++i) {
        for (int c = 0; c < 3; ++c) {
            sum[c] += colours[i].rgb[c] * colours[i].weight;
            squares[c] += colours[i].rgb[c] * colours[i].rgb[c] * colours[i].weight;
        }
        weight += colours[i].weight;
    }
    double widest = -1;
    for (int c = 0; c < 3; ++c) {
        // Weighted sum of squared distances to the mean, found without a second pass. Values 0 and
        // 8 with weight 1 each give 64 - 8 * 8 / 2 = 32, the same as 4 * 4 twice.
        const double spread = squares[c] - sum[c] * sum[c] / weight;
        box.error += spread;
        if (spread > widest) {
            widest = spread;
            box.axis = c;
        }
    }
    return box;
}

// Boxes are index ranges into colours, so sorting one box leaves the others valid, but the
// caller's vector ends up reordered. Both colours and count must be at least 1, as the work starts
// from one box holding everything.
std::vector<std::array<double, 3>> MedianCut(std::vector<Weighted> &colours, std::size_t count)
{
    std::vector<Box> boxes{MeasureBox(colours, 0, colours.size())};
    while (boxes.size() < count) {
        // A box of one colour ranks below any box that can still be cut, whatever its error. If
        // the winner cannot be cut, then none can, and the loop ends with fewer boxes than asked
        // for.
        auto widest = std::max_element(boxes.begin(), boxes.end(), [](const Box &a, const Box &b) {
            const bool aSplits = a.end - a.begin > 1;
            const bool bSplits = b.end - b.begin > 1;
            if (aSplits != bSplits) return bSplits;
            return a.error < b.error;
        });
        if (widest->end - widest->begin < 2) break;
        // A copy, because the element is overwritten with the lower half before box.end is used
        // for the upper half. The overwrite must also precede push_back, which may move the vector
        // and leave widest dangling.
        const Box box = *widest;
        const auto first = colours.begin() + static_cast<std::ptrdiff_t>(box.begin);
        const auto last = colours.begin() + static_cast<std::ptrdiff_t>(box.end);
        std::sort(first, last,
                  [axis = box.axis](const Weighted &a, const Weighted &b) { return a.rgb[axis] < b.rgb[axis]; });
        double total = 0;
        for (auto it = first; it != last; ++it) total += it->weight;
        double below = 0;
        std::size_t split = box.begin + 1;
        // Stops at the first colour that brings the lower half to half the weight, and never takes
        // the last colour, so neither side is empty. Weights 5, 1, 1, 1 split after the first;
        // weights 1, 1, 6 never reach 4 and split before the last.
        for (std::size_t i = box.begin; i + 1 < box.end; ++i) {
            below += colours[i].weight;
            split = i + 1;
            if (below >= total / 2) break;
        }
        *widest = MeasureBox(colours, box.begin, split);
        boxes.push_back(MeasureBox(colours, split, box.end));
    }
    std::vector<std::array<double, 3>> means;
    for (const Box &box : boxes) {
        std::array<double, 3> sum{};
        double weight = 0;
        for (std::size_t i = box.begin; i < box.end; ++i) {
            for (int c = 0; c < 3; ++c) sum[c] += colours[i].rgb[c] * colours[i].weight;
            weight += colours[i].weight;
        }
        means.push_back({sum[0] / weight, sum[1] / weight, sum[2] / weight});
    }
    return means;
}

// Lloyd's steps on the weighted colours, until no centre moves much.
void RefineCentres(const std::vector<Weighted> &colours, std::vector<std::array<double, 3>> &centres)
{
    constexpr int kMaxSteps = 16;
    std::vector<std::array<double, 3>> sums(centres.size());
    std::vector<double> weights(centres.size());
    for (int step = 0; step < kMaxSteps; ++step) {
        std::fill(sums.begin(), sums.end(), std::array<double, 3>{});
        std::fill(weights.begin(), weights.end(), 0.0);
        for (const Weighted &colour : colours) {
            // Each colour goes to its nearest centre; on a tie the strict comparison keeps the
            // centre with the lower index.
            std::size_t best = 0;
            double bestDistance = std::numeric_limits<double>::max();
            for (std::size_t k = 0; k < centres.size(); ++k) {
                const double d = SquaredDistance(colour.rgb, centres[k]);
                if (d < bestDistance) {
                    bestDistance = d;
                    best = k;
                }
            }
            for (int c = 0; c < 3; ++c) sums[best][c] += colour.rgb[c] * colour.weight;
            weights[best] += colour.weight;
        }
        double moved = 0;
        for (std::size_t k = 0; k < centres.size(); ++k) {
            if (weights[k] == 0) continue; // an empty cluster keeps its place
            const std::array<double, 3> next = {sums[k][0] / weights[k], sums[k][1] / weights[k],
                                                sums[k][2] / weights[k]};
            moved = std::max(moved, SquaredDistance(next, centres[k]));
            centres[k] = next;
        }
        // moved is a squared distance, so this stops once no centre has moved by half an 8-bit
        // step or more.
        if (moved < 0.25) break;
    }
}

} // namespace

std::vector<Color16> QuantizeColours(const ColourHistogram &histogram, int maxColours)
{
    const std::vector<Color16> present = histogram.Colours();
    if (maxColours <= 0) return {};
    // The cast is correct only after the check above: a negative limit would turn into a huge one
    // and let every colour through.
    if (present.size() <= static_cast<std::size_t>(maxColours)) return present;

    std::vector<Weighted> colours;
    colours.reserve(present.size());
    for (Color16 colour : present) colours.push_back({Channels(colour), double(histogram.Count(colour))});
    auto centres = MedianCut(colours, static_cast<std::size_t>(maxColours));
    RefineCentres(colours, centres);

    std::vector<Color16> palette;
    for (const auto &centre : centres) {
        const Color16 colour = NearestColour15(centre);
        // Two centres can round to the same 15-bit colour. The repeat is dropped, so the palette
        // may hold fewer than maxColours even when more colours were present.
        if (std::find(palette.begin(), palette.end(), colour) == palette.end()) palette.push_back(colour);
    }
    return palette;
}

// Places are kept in 16 bits with 0xFFFF meaning not yet looked up, so a palette must stay below
// 65535 entries.
NearestColour::NearestColour(std::span<const Color16> palette) : places_(ColourHistogram::kColours, kUnknown)
{
    for (Color16 colour : palette) palette_.push_back(colour.ToRgb());
}

std::size_t NearestColour::Place(Color16 colour)
{
    // A reference into the table, so assigning place in the loop is also what stores the answer
    // for the next call with this colour.
    auto &place = places_[colour.bits15()];
    if (place != kUnknown) return place;
    const Rgb wanted = colour.ToRgb();
    int bestDistance = std::numeric_limits<int>::max();
    for (std::size_t k = 0; k < palette_.size(); ++k) {
        const int dr = wanted.r - palette_[k].r;
        const int dg = wanted.g - palette_[k].g;
        const int db = wanted.b - palette_[k].b;
        const int d = dr * dr + dg * dg + db * db;
        if (d < bestDistance) {
            bestDistance = d;
            place = static_cast<std::uint16_t>(k);
        }
    }
    // Still unknown here only when the palette is empty. The 0 returned is then no valid place,
    // and it is not remembered.
    return place == kUnknown ? 0 : place;
}

} // namespace quarnel
