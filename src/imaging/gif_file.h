#pragma once
// GIF files: the first frame read onto a picture the size of the logical
// screen (the transparent index and uncovered parts become alpha 0); pictures
// written with an 8-bit palette.

#include "imaging/image_file.h"

namespace quarnel {

Result<Picture> DecodeGif(std::span<const std::uint8_t> data);
Result<Bytes> EncodeGif(const Picture &picture);

} // namespace quarnel
