#pragma once
// JPEG files read into a Picture (reading only: pictures are never saved as
// JPEG).

#include "imaging/image_file.h"

namespace quarnel {

Result<Picture> DecodeJpeg(std::span<const std::uint8_t> data);

} // namespace quarnel
