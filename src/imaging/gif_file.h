#pragma once
// GIF files: the first frame read onto a picture the size of the logical
// screen (the transparent index and uncovered parts become alpha 0); pictures
// written with an 8-bit palette.

#include "imaging/image_file.h"

namespace quarnel {

Result<Picture> DecodeGif(std::span<const std::uint8_t> data);
// Every frame of an animated GIF as shown, each on a picture the size of the
// logical screen: earlier frames show through transparent pixels, and each
// frame's disposal is applied before the next. Fails when the frames would
// hold more than maxPixels pixels in all.
inline constexpr std::uint64_t kMaxGifFramePixels = std::uint64_t{1} << 25;
Result<std::vector<Picture>> DecodeGifFrames(std::span<const std::uint8_t> data,
                                             std::uint64_t maxPixels = kMaxGifFramePixels);
Result<Bytes> EncodeGif(const Picture &picture);
// An animated GIF of equal-sized frames, played in a loop with the delay
// between frames: one palette for all (pixels with alpha below 128 are
// see-through; more than 255 colours are quantized).
Result<Bytes> EncodeGifFrames(const std::vector<Picture> &frames, int delayCentiseconds);

} // namespace quarnel
