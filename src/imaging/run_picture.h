#pragma once
// A picture held as runs of one colour over a background colour, row by row:
// what the client's run-length pictures decode to. It costs memory and time
// in proportion to its runs, not to its declared size, so a small entry that
// declares a huge picture stays cheap until it is drawn.

#include "imaging/picture.h"

#include <cstdint>
#include <span>
#include <vector>

namespace quarnel {

class RunPicture {
public:
    struct Run {
        int x = 0;
        int length = 0;
        Rgb colour;
        std::uint8_t alpha = 255;
    };

    // Sizes outside 1..65535 give an empty picture. Without an alpha plane
    // every alpha is 255.
    RunPicture(int width, int height, Rgb background, bool hasAlpha, std::uint8_t backgroundAlpha = 0);

    int width() const { return width_; }
    int height() const { return height_; }
    bool isValid() const { return width_ > 0 && height_ > 0; }
    bool hasAlpha() const { return hasAlpha_; }
    Rgb background() const { return background_; }
    std::uint8_t backgroundAlpha() const { return backgroundAlpha_; }

    // Rows go top to bottom and the runs of a row left to right: a run for a
    // row above the last run's, the part of a run left of the row's last run,
    // or outside the picture, is dropped. A run that continues the last one
    // in the same colour joins it.
    void AddRun(int y, int x, int length, Rgb colour, std::uint8_t alpha = 255);
    // Valid until the next AddRun.
    std::span<const Run> RowRuns(int y) const;

    // The number of runs over all rows.
    std::size_t RunCount() const;

    // The same picture with every pixel held.
    Picture ToPicture() const;

private:
    int width_ = 0;
    int height_ = 0;
    Rgb background_;
    std::uint8_t backgroundAlpha_ = 255;
    bool hasAlpha_ = false;
    // All runs in one array, row after row (one allocation per picture, not
    // per row); where each row up to the last one's starts.
    std::vector<Run> runs_;
    std::vector<std::uint32_t> rowStarts_;
    int lastRow_ = 0;
};

} // namespace quarnel
