#pragma once
// PNG files of every colour type and depth read into a Picture (an alpha
// plane when the file has alpha or a transparent colour); written over a
// palette when the picture has at most 256 colour and alpha pairs, else as
// 8-bit RGB, or RGBA when the picture has an alpha plane.

#include "imaging/image_file.h"

namespace quarnel {

class RunPicture;

Result<Picture> DecodePng(std::span<const std::uint8_t> data);
// A level outside kMinPngLevel..kMaxPngLevel is a failure.
Result<Bytes> EncodePng(const Picture &picture, int level = kDefaultPngLevel);
// The same bytes as for the picture the runs make, in time in proportion to
// the runs and the size of the file.
Result<Bytes> EncodePng(const RunPicture &picture, int level = kDefaultPngLevel);
// The same bytes again, through the pixels when the runs fill much of the
// picture (an ordinary entry: the pixel encoder is faster there) and through
// the runs when it is mostly background, so the work stays bounded by the runs.
// The exception is a picture that is almost all background (more than 256
// bytes of rows per run: a small entry declaring a huge picture): its rows go
// unfiltered, compressed as repeats without a buffer of them, which gives the
// same pixels in a small file of other bytes, made in time in proportion to
// the runs and rows.
Result<Bytes> EncodePngCheapest(const RunPicture &picture, int level = kDefaultPngLevel);

} // namespace quarnel
