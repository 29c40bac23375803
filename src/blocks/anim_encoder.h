#pragma once
// An animation entry built from pictures: the frames of one action seen from
// one direction, with one palette for all of them.

#include "base/byte_io.h"
#include "base/result.h"
#include "imaging/picture.h"

#include <optional>
#include <string>
#include <vector>

namespace quarnel {

struct AnimFrameInput {
    const Picture *picture = nullptr;
    std::string name; // for messages: the file or "frame 3"
};

struct AnimEncodeOptions {
    // The reference point in the pictures' coordinates; by default the
    // bottom centre of the box that holds every frame's drawn pixels.
    std::optional<int> centreX;
    std::optional<int> centreY;
};

struct AnimEncodeReport {
    std::size_t frames = 0;
    std::size_t coloursIn = 0;   // distinct 15-bit colours of the drawn pixels
    std::size_t paletteSize = 0; // places of the palette used (without the see-through one)
    std::size_t coloursLost = 0; // colours of the frames the palette does not hold exactly
    double meanError = 0;        // mean distance per drawn pixel, 8-bit RGB
    int centreX = 0;
    int centreY = 0;
};

// Whether a pixel of a picture is drawn: alpha above 128, or, in a
// picture without alpha, any colour but its see-through one.
bool IsDrawnPixel(const Picture &picture, int x, int y);

// The bytes of an Anim.mul entry for the frames, in order. Palette place 0 is
// left unused, so at most 255 colours are kept exactly; more are quantized.
// Every frame is cropped to its drawn pixels and anchored at the same
// reference point. Fails, naming the frame, when a run would start further
// from the reference point than the entry's 10-bit offsets reach.
Result<Bytes> EncodeAnimEntry(const std::vector<AnimFrameInput> &frames, const AnimEncodeOptions &options = {},
                              AnimEncodeReport *report = nullptr);

} // namespace quarnel
