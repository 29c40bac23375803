/*
 * Holds a picture as horizontal runs over a background. AddRun appends to one array shared by all
 * rows, and rowStarts_ keeps the index where each opened row begins, which RowRuns uses to slice
 * it. Runs must come row by row and left to right: one for an earlier row is dropped, and one that
 * overlaps is cut. ToPicture paints the result into pixels.
 */
#include "imaging/run_picture.h"

#include <algorithm>

namespace quarnel {

RunPicture::RunPicture(int width, int height, Rgb background, bool hasAlpha, std::uint8_t backgroundAlpha)
    : background_(background), backgroundAlpha_(hasAlpha ? backgroundAlpha : 255), hasAlpha_(hasAlpha)
{
    if (width <= 0 || height <= 0 || width > 65535 || height > 65535) return;
    width_ = width;
    height_ = height;
    // Row 0 is open from the start, so AddRun can read rowStarts_.back() at once.
    rowStarts_.assign(1, 0);
}

void RunPicture::AddRun(int y, int x, int length, Rgb colour, std::uint8_t alpha)
{
    if (y < lastRow_ || y >= height_ || length <= 0) return;
    if (!hasAlpha_) alpha = 255;
    // Rows passed over have no runs: they, and row y, start where the runs
    // end so far.
    while (lastRow_ < y) {
        rowStarts_.push_back(static_cast<std::uint32_t>(runs_.size()));
        ++lastRow_;
    }
    const bool rowEmpty = runs_.size() == rowStarts_.back();
    // The first free column of the row. After a run at 2 of length 5 it is 7, so a run at 5 of
    // length 4 keeps columns 7 and 8, and joins the earlier run if colour and alpha match.
    const std::int64_t floor = rowEmpty ? 0 : std::int64_t{runs_.back().x} + runs_.back().length;
    const std::int64_t start = std::max<std::int64_t>(x, floor);
    const std::int64_t stop = std::min<std::int64_t>(std::int64_t{x} + length, width_);
    if (start >= stop) return;
    if (!rowEmpty && start == floor && runs_.back().colour == colour && runs_.back().alpha == alpha) {
        runs_.back().length += static_cast<int>(stop - start);
        return;
    }
    runs_.push_back({static_cast<int>(start), static_cast<int>(stop - start), colour, alpha});
}

std::span<const RunPicture::Run> RunPicture::RowRuns(int y) const
{
    if (y < 0 || y >= height_ || y > lastRow_) return {};
    const std::size_t first = rowStarts_[static_cast<std::size_t>(y)];
    // The last opened row has no following start, so it ends with the array. The span is only good
    // until the next AddRun, which may move the runs.
    const std::size_t end = y < lastRow_ ? rowStarts_[static_cast<std::size_t>(y) + 1] : runs_.size();
    return std::span<const Run>(runs_).subspan(first, end - first);
}

std::size_t RunPicture::RunCount() const { return runs_.size(); }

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
