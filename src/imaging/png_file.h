#pragma once
// PNG files read into a Picture and written from one.

#include "imaging/image_file.h"

namespace quarnel {

LoadedImage DecodePng(std::span<const std::uint8_t> data);
Result<Bytes> EncodePng(const Picture &picture);

} // namespace quarnel
