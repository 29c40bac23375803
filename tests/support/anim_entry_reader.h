#pragma once
// A reader of animation entries for the tests, written from the entry layout
// alone (not the program's decoder): a palette of 256 words, a frame count,
// offsets counted from byte 512, and per frame four 16-bit fields and runs
// whose 32-bit header holds the length in bits 0-11 and the y and x offsets
// (signed, 10 bits each) in bits 12-21 and 22-31, ended by 0x7FFF7FFF.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

namespace quarnel::test {

// Pixels keyed by frame and place relative to the reference point, valued by
// their 15-bit palette colour.
using AnimEntryPixels = std::map<std::tuple<std::size_t, int, int>, std::uint16_t>;

inline std::uint32_t EntryWord32(const std::vector<std::uint8_t> &b, std::size_t at)
{
    return b.at(at) | b.at(at + 1) << 8 | b.at(at + 2) << 16 | static_cast<std::uint32_t>(b.at(at + 3)) << 24;
}

inline AnimEntryPixels ReadAnimEntryPixels(const std::vector<std::uint8_t> &entry)
{
    AnimEntryPixels pixels;
    const std::uint32_t count = EntryWord32(entry, 512);
    for (std::uint32_t f = 0; f < count; ++f) {
        std::size_t at = 512 + EntryWord32(entry, 516 + 4 * f) + 8;
        for (std::uint32_t header = EntryWord32(entry, at); header != 0x7FFF7FFF; header = EntryWord32(entry, at)) {
            at += 4;
            const int length = static_cast<int>(header & 0xFFF);
            int y = static_cast<int>((header >> 12) & 0x3FF);
            int x = static_cast<int>(header >> 22);
            if (y >= 512) y -= 1024;
            if (x >= 512) x -= 1024;
            EXPECT_LE(length, 256);
            for (int k = 0; k < length; ++k) {
                const std::uint8_t place = entry.at(at++);
                EXPECT_NE(place, 0) << "a drawn pixel at the unused palette place";
                const auto colour =
                    static_cast<std::uint16_t>((entry.at(2 * place) | entry.at(2 * place + 1) << 8) & 0x7FFF);
                pixels[{f, x + k, y}] = colour;
            }
        }
    }
    return pixels;
}

} // namespace quarnel::test
