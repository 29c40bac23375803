#pragma once
// BMP files read into a Picture and written from one.

#include "imaging/image_file.h"

namespace quarnel {

LoadedImage DecodeBmp(std::span<const std::uint8_t> data);
Result<Bytes> EncodeBmp(const Picture &picture);

} // namespace quarnel
