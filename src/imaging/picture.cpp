#include "imaging/picture.h"

#include <algorithm>

namespace quarnel {

void Picture::Create(int width, int height)
{
    Clear();
    if (width <= 0 || height <= 0 || width > 65535 || height > 65535) return;
    width_ = width;
    height_ = height;
    pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), Rgb{});
}

void Picture::Clear()
{
    width_ = height_ = 0;
    pixels_.clear();
    alpha_.clear();
    transparent_.reset();
    sourceBits_ = 24;
}

void Picture::FillBlack() { Fill(Rgb{}); }

void Picture::Fill(Rgb colour) { std::fill(pixels_.begin(), pixels_.end(), colour); }

void Picture::CreateAlpha() { alpha_.assign(pixels_.size(), 0); }

void Picture::FillAlpha(std::uint8_t value)
{
    if (alpha_.size() != pixels_.size()) alpha_.resize(pixels_.size());
    std::fill(alpha_.begin(), alpha_.end(), value);
}

void Picture::FlipVertically()
{
    const auto w = static_cast<std::size_t>(width_);
    for (int top = 0, bottom = height_ - 1; top < bottom; ++top, --bottom) {
        std::swap_ranges(pixels_.begin() + static_cast<std::ptrdiff_t>(top * w),
                         pixels_.begin() + static_cast<std::ptrdiff_t>((top + 1) * w),
                         pixels_.begin() + static_cast<std::ptrdiff_t>(bottom * w));
        if (!alpha_.empty())
            std::swap_ranges(alpha_.begin() + static_cast<std::ptrdiff_t>(top * w),
                             alpha_.begin() + static_cast<std::ptrdiff_t>((top + 1) * w),
                             alpha_.begin() + static_cast<std::ptrdiff_t>(bottom * w));
    }
}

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
