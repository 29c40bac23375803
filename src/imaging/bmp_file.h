#pragma once
// BMP files of 1 to 32 bits per pixel, uncompressed, RLE or with colour
// masks, read into a Picture; written as 24-bit bottom-up files.

#include "imaging/image_file.h"

namespace quarnel {

Result<Picture> DecodeBmp(std::span<const std::uint8_t> data);
Result<Bytes> EncodeBmp(const Picture &picture);

} // namespace quarnel
