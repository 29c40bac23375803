#include "imaging/run_picture.h"

#include <algorithm>

namespace quarnel {

RunPicture::RunPicture(int width, int height, Rgb background, bool hasAlpha, std::uint8_t backgroundAlpha)
    : background_(background), backgroundAlpha_(hasAlpha ? backgroundAlpha : 255), hasAlpha_(hasAlpha)
{
    if (width <= 0 || height <= 0 || width > 65535 || height > 65535) return;
    width_ = width;
    height_ = height;
    rows_.resize(static_cast<std::size_t>(height));
}

void RunPicture::AddRun(int y, int x, int length, Rgb colour, std::uint8_t alpha)
{
    if (y < 0 || y >= height_ || length <= 0) return;
    if (!hasAlpha_) alpha = 255;
    std::vector<Run> &row = rows_[static_cast<std::size_t>(y)];
    const std::int64_t floor = row.empty() ? 0 : std::int64_t{row.back().x} + row.back().length;
    const std::int64_t start = std::max<std::int64_t>(x, floor);
    const std::int64_t stop = std::min<std::int64_t>(std::int64_t{x} + length, width_);
    if (start >= stop) return;
    if (!row.empty() && start == floor && row.back().colour == colour && row.back().alpha == alpha) {
        row.back().length += static_cast<int>(stop - start);
        return;
    }
    row.push_back({static_cast<int>(start), static_cast<int>(stop - start), colour, alpha});
}

std::size_t RunPicture::RunCount() const
{
    std::size_t count = 0;
    for (const auto &row : rows_) count += row.size();
    return count;
}

Picture RunPicture::ToPicture() const
{
    Picture picture(width_, height_);
    if (!picture.isValid()) return picture;
    picture.Fill(background_);
    if (hasAlpha_) picture.FillAlpha(backgroundAlpha_);
    for (int y = 0; y < height_; ++y)
        for (const Run &run : RowRuns(y)) picture.FillRun(y, run.x, run.length, run.colour, run.alpha);
    return picture;
}

} // namespace quarnel
