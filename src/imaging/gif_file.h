#pragma once
// GIF files read into a Picture and written from one.

#include "imaging/image_file.h"

namespace quarnel {

LoadedImage DecodeGif(std::span<const std::uint8_t> data);
Result<Bytes> EncodeGif(const Picture &picture);

} // namespace quarnel
