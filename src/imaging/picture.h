#pragma once
// The in-memory 24-bit picture every codec decodes into and encodes from, with
// an optional alpha plane and an optional colour that drawing skips.

#include "imaging/color16.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace quarnel {

class Picture {
public:
    Picture() = default;
    Picture(int width, int height) { Create(width, height); }

    // A width x height picture, every pixel black, no alpha plane. Sizes
    // outside 0..65535 give an empty picture. The pixels are held as one
    // colour until the first write, so a picture nothing is drawn on costs
    // nothing per pixel (decoding an empty entry of a large declared size).
    void Create(int width, int height);
    void Clear();

    int width() const { return width_; }
    int height() const { return height_; }
    bool isValid() const { return width_ > 0 && height_ > 0; }

    // Pixels outside the picture are ignored on writes and read as black.
    void SetPixel(int x, int y, Rgb colour)
    {
        if (!Contains(x, y)) return;
        if (pixels_.empty()) StorePixels();
        pixels_[Index(x, y)] = colour;
    }
    Rgb GetPixel(int x, int y) const
    {
        if (!Contains(x, y)) return Rgb{};
        return pixels_.empty() ? background_ : pixels_[Index(x, y)];
    }
    void FillBlack();
    void Fill(Rgb colour);
    // Sets length pixels of row y from x on, and their alpha when the picture
    // has an alpha plane; the part outside the picture is ignored.
    void FillRun(int y, int x, int length, Rgb colour, std::uint8_t alpha);

    bool hasAlpha() const { return hasAlpha_; }
    void CreateAlpha(); // all 0
    void FillAlpha(std::uint8_t value);
    void DropAlpha();
    void SetAlpha(int x, int y, std::uint8_t value)
    {
        if (!hasAlpha_ || !Contains(x, y)) return;
        if (alpha_.empty()) StoreAlpha();
        alpha_[Index(x, y)] = value;
    }
    // 255 when there is no alpha plane.
    std::uint8_t GetAlpha(int x, int y) const
    {
        if (!Contains(x, y)) return 0;
        if (!hasAlpha_) return 255;
        return alpha_.empty() ? backgroundAlpha_ : alpha_[Index(x, y)];
    }

    // True while every pixel has the same colour and alpha, as after Create,
    // Fill and FillAlpha with no pixel written since.
    bool isUniform() const { return pixels_.empty() && alpha_.empty(); }

    const std::optional<Rgb> &transparentColour() const { return transparent_; }
    void SetTransparentColour(std::optional<Rgb> colour) { transparent_ = colour; }

    // Bits per pixel of the file the picture came from (24 for pictures made
    // in memory). Pixels are always held as 24-bit colours.
    int sourceBitsPerPixel() const { return sourceBits_; }
    void SetSourceBitsPerPixel(int bits) { sourceBits_ = bits; }
    void ConvertTo24Bits() { sourceBits_ = 24; }

    void FlipVertically();

    // Every pixel, row by row; these give up the single-colour form.
    const std::vector<Rgb> &pixels() const;
    // Empty without an alpha plane.
    const std::vector<std::uint8_t> &alpha() const;

    friend bool operator==(const Picture &a, const Picture &b);

private:
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    std::size_t Index(int x, int y) const
    {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
    }
    std::size_t PixelCount() const { return static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_); }
    void StorePixels() const;
    void StoreAlpha() const;

    int width_ = 0;
    int height_ = 0;
    // Empty while every pixel is background_ (or, with hasAlpha_, every
    // alpha byte backgroundAlpha_). Filled in on demand, also from const
    // readers of the whole plane.
    mutable std::vector<Rgb> pixels_;
    mutable std::vector<std::uint8_t> alpha_;
    Rgb background_{};
    std::uint8_t backgroundAlpha_ = 0;
    bool hasAlpha_ = false;
    std::optional<Rgb> transparent_;
    int sourceBits_ = 24;
};

// A decoded animation frame: palette indices, a 256-colour palette and an
// alpha plane (0 = no pixel, 255 = pixel). Writes outside are ignored.
class IndexedPicture {
public:
    IndexedPicture() = default;
    IndexedPicture(int width, int height) { Create(width, height); }

    void Create(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }

    void SetIndex(int x, int y, std::uint8_t index)
    {
        if (Contains(x, y)) indices_[Index(x, y)] = index;
    }
    std::uint8_t GetIndex(int x, int y) const { return Contains(x, y) ? indices_[Index(x, y)] : 0; }
    void SetAlpha(int x, int y, std::uint8_t value)
    {
        if (Contains(x, y)) alpha_[Index(x, y)] = value;
    }
    std::uint8_t GetAlpha(int x, int y) const { return Contains(x, y) ? alpha_[Index(x, y)] : 0; }

    Rgb &palette(int i) { return palette_[static_cast<std::size_t>(i & 0xFF)]; }
    const Rgb &palette(int i) const { return palette_[static_cast<std::size_t>(i & 0xFF)]; }

    // Looks every index up in the palette and keeps the alpha plane.
    Picture ToPicture() const;

private:
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    std::size_t Index(int x, int y) const
    {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
    }

    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> indices_;
    std::vector<std::uint8_t> alpha_;
    Rgb palette_[256] = {};
};

} // namespace quarnel
