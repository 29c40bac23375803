#pragma once
// A palette of at most 256 colours for a set of 15-bit colours, as the
// client's animation entries need one palette for all frames of an entry.

#include "imaging/color16.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace quarnel {

// How often each 15-bit colour occurs (index: Color16::bits15()).
class ColourHistogram {
public:
    ColourHistogram() : counts_(kColours, 0) {}
    static constexpr std::size_t kColours = 0x8000;

    void Add(Color16 colour, std::uint32_t count = 1);
    std::uint32_t Count(Color16 colour) const { return counts_[colour.bits15()]; }
    // The colours that occur, lowest word first.
    std::vector<Color16> Colours() const;
    std::size_t DistinctCount() const;
    std::uint64_t PixelCount() const;

private:
    std::vector<std::uint32_t> counts_;
};

// At most maxColours colours for the histogram: its own colours when there
// are no more than that (kept exactly), else a median cut in 8-bit RGB
// refined by count-weighted k-means, each colour rounded to the nearest
// 15-bit colour. Distinct colours, no black filler for unused places.
std::vector<Color16> QuantizeColours(const ColourHistogram &histogram, int maxColours);

// The place in a palette nearest to each 15-bit colour (squared distance of
// the 8-bit channels the client shows), remembered per colour.
class NearestColour {
public:
    explicit NearestColour(std::span<const Color16> palette);
    std::size_t Place(Color16 colour);

private:
    static constexpr std::uint16_t kUnknown = 0xFFFF;
    std::vector<Rgb> palette_;
    std::vector<std::uint16_t> places_;
};

// Distance of two colours in 8-bit RGB.
double ColourDistance(Rgb a, Rgb b);

} // namespace quarnel
