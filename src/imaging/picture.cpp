/*
 * Implements pixel storage that is allocated late: a plane stays an empty vector while one
 * background value describes it, and the first write or whole-plane read expands it to full size.
 * Fill and FillAlpha go the other way and drop the plane again. IndexedPicture instead allocates
 * both its planes at once and becomes a Picture through ToPicture.
 */
#include "imaging/picture.h"

#include <algorithm>

namespace quarnel {

void Picture::Create(int width, int height)
{
    Clear();
    if (width <= 0 || height <= 0 || width > 65535 || height > 65535) return;
    width_ = width;
    height_ = height;
}

void Picture::Clear()
{
    width_ = height_ = 0;
    pixels_.clear();
    pixels_.shrink_to_fit();
    alpha_.clear();
    alpha_.shrink_to_fit();
    background_ = Rgb{};
    backgroundAlpha_ = 0;
    hasAlpha_ = false;
    transparent_.reset();
    sourceBits_ = 24;
}

void Picture::StorePixels() const { pixels_.assign(PixelCount(), background_); }

void Picture::StoreAlpha() const { alpha_.assign(PixelCount(), backgroundAlpha_); }

void Picture::FillRun(int y, int x, int length, Rgb colour, std::uint8_t alpha)
{
    const int start = std::max(x, 0);
    // Added in 64 bits so that a large x plus length cannot overflow. With x = -3 and length 10 on
    // a picture 5 wide, stop is min(7, 5) = 5 and start is 0.
    const int stop = static_cast<int>(std::min<std::int64_t>(std::int64_t{x} + length, width_));
    if (y < 0 || y >= height_ || start >= stop) return;
    if (pixels_.empty()) StorePixels();
    std::fill_n(pixels_.begin() + static_cast<std::ptrdiff_t>(Index(start, y)), stop - start, colour);
    if (!hasAlpha_) return;
    if (alpha_.empty()) StoreAlpha();
    std::fill_n(alpha_.begin() + static_cast<std::ptrdiff_t>(Index(start, y)), stop - start, alpha);
}

void Picture::FillBlack() { Fill(Rgb{}); }

void Picture::Fill(Rgb colour)
{
    background_ = colour;
    pixels_.clear();
    pixels_.shrink_to_fit();
}

void Picture::CreateAlpha() { FillAlpha(0); }

void Picture::FillAlpha(std::uint8_t value)
{
    // An empty picture gets no alpha plane, so hasAlpha stays false.
    if (!isValid()) return;
    hasAlpha_ = true;
    backgroundAlpha_ = value;
    alpha_.clear();
    alpha_.shrink_to_fit();
}

void Picture::DropAlpha()
{
    hasAlpha_ = false;
    alpha_.clear();
    alpha_.shrink_to_fit();
}

// Although const, the first call may fill the mutable plane, so threads sharing a picture need
// their own locking.
const std::vector<Rgb> &Picture::pixels() const
{
    if (pixels_.empty() && isValid()) StorePixels();
    return pixels_;
}

const std::vector<std::uint8_t> &Picture::alpha() const
{
    if (alpha_.empty() && hasAlpha_) StoreAlpha();
    return alpha_;
}

bool operator==(const Picture &a, const Picture &b)
{
    if (a.width_ != b.width_ || a.height_ != b.height_ || a.hasAlpha_ != b.hasAlpha_ ||
        a.transparent_ != b.transparent_ || a.sourceBits_ != b.sourceBits_)
        return false;
    // Goes through the getters so that a picture still held as one colour equals one with its
    // pixels written out.
    for (int y = 0; y < a.height_; ++y)
        for (int x = 0; x < a.width_; ++x)
            if (a.GetPixel(x, y) != b.GetPixel(x, y) || a.GetAlpha(x, y) != b.GetAlpha(x, y)) return false;
    return true;
}

void Picture::FlipVertically()
{
    const auto w = static_cast<std::size_t>(width_);
    auto flip = [&](auto &plane) {
        // An empty plane is uniform and so its own mirror image. With 5 rows, 0 and 4, then 1 and
        // 3 are swapped and row 2 stays.
        if (plane.empty()) return;
        for (int top = 0, bottom = height_ - 1; top < bottom; ++top, --bottom)
            std::swap_ranges(plane.begin() + static_cast<std::ptrdiff_t>(top * w),
                             plane.begin() + static_cast<std::ptrdiff_t>((top + 1) * w),
                             plane.begin() + static_cast<std::ptrdiff_t>(bottom * w));
    };
    flip(pixels_);
    flip(alpha_);
}

// The palette is left as it was; only the indices and alpha start again at 0.
void IndexedPicture::Create(int width, int height)
{
    width_ = height_ = 0;
    indices_.clear();
    alpha_.clear();
    if (width <= 0 || height <= 0 || width > 65535 || height > 65535) return;
    width_ = width;
    height_ = height;
    indices_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    alpha_.assign(indices_.size(), 0);
}

Picture IndexedPicture::ToPicture() const
{
    Picture out(width_, height_);
    if (!out.isValid()) return out;
    // Must come before the loop, since SetAlpha does nothing without a plane.
    out.CreateAlpha();
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            out.SetPixel(x, y, palette_[indices_[Index(x, y)]]);
            out.SetAlpha(x, y, alpha_[Index(x, y)]);
        }
    out.SetSourceBitsPerPixel(8);
    return out;
}

} // namespace quarnel
