#pragma once
// The client's 16-bit colour word: bits 10-14 red, 5-9 green, 0-4 blue; bit 15
// is not used. Black (all channels 0) is what art and gumps treat as
// see-through.

#include <cstdint>

namespace quarnel {

// A 24-bit colour.
struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;

    friend bool operator==(const Rgb &, const Rgb &) = default;

    // Windows colour value order: red in the low byte, then green, then blue.
    constexpr std::uint32_t ToColorRef() const { return static_cast<std::uint32_t>(r | (g << 8) | (b << 16)); }
    static constexpr Rgb FromColorRef(std::uint32_t value)
    {
        return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
                static_cast<std::uint8_t>(value >> 16)};
    }
};

class Color16 {
public:
    constexpr Color16() = default;
    static constexpr Color16 FromWord(std::uint16_t word) { return Color16(word); }
    // 24-bit colour, red in the low byte.
    static constexpr Color16 FromColorRef(std::uint32_t rgb)
    {
        return FromChannels(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
    }
    // 32-bit pixel as picture access returns it: blue in the low byte; the top
    // byte is ignored.
    static constexpr Color16 FromBgr(std::uint32_t bgr)
    {
        return FromChannels((bgr >> 16) & 0xFF, (bgr >> 8) & 0xFF, bgr & 0xFF);
    }
    static constexpr Color16 FromRgb(Rgb c) { return FromChannels(c.r, c.g, c.b); }
    // Two bytes as stored in a file, low byte first.
    static constexpr Color16 FromBytes(std::uint8_t low, std::uint8_t high)
    {
        return Color16(static_cast<std::uint16_t>(low | (high << 8)));
    }

    constexpr std::uint16_t word() const { return word_; }
    // The 15 bits that carry colour; equality for run building uses these.
    constexpr std::uint16_t bits15() const { return word_ & 0x7FFF; }
    constexpr bool IsBlack() const { return bits15() == 0; }

    constexpr std::uint8_t red5() const { return (word_ >> 10) & 0x1F; }
    constexpr std::uint8_t green5() const { return (word_ >> 5) & 0x1F; }
    constexpr std::uint8_t blue5() const { return word_ & 0x1F; }

    // Each 5-bit channel v becomes v * 255 / 31, remainder dropped.
    constexpr Rgb ToRgb() const { return {Expand(red5()), Expand(green5()), Expand(blue5())}; }
    constexpr std::uint32_t ToColorRef() const { return ToRgb().ToColorRef(); }

    friend constexpr bool operator==(Color16 a, Color16 b) { return a.bits15() == b.bits15(); }

private:
    constexpr explicit Color16(std::uint16_t word) : word_(word) {}
    static constexpr Color16 FromChannels(unsigned r, unsigned g, unsigned b)
    {
        return Color16(static_cast<std::uint16_t>(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3)));
    }
    static constexpr std::uint8_t Expand(unsigned v) { return static_cast<std::uint8_t>(v * 255 / 31); }

    std::uint16_t word_ = 0;
};

} // namespace quarnel
