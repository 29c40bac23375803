#pragma once
// Image files: BMP, GIF, JPEG and PNG read into a Picture; PNG, BMP and GIF
// written from one.

#include "base/byte_io.h"
#include "base/result.h"
#include "imaging/picture.h"

#include <filesystem>
#include <span>
#include <string>

namespace quarnel {

enum class ImageFormat { Bmp, Gif, Jpeg, Png };

// The outcome of loading: a picture of width or height 0 when the file could
// not be decoded, with the reason.
struct LoadedImage {
    Picture picture;
    std::string error;
    bool ok() const { return picture.isValid(); }
};

LoadedImage LoadImageFile(const std::filesystem::path &path, ImageFormat format);
LoadedImage DecodeImage(std::span<const std::uint8_t> data, ImageFormat format);

// Writes through a temporary file and rename. PNG keeps the alpha plane when
// the picture has one; BMP is 24-bit; GIF is an 8-bit palette (colours beyond
// 256 are reduced).
Status SavePicture(const Picture &picture, const std::filesystem::path &path, ImageFormat format);
Result<Bytes> EncodeImage(const Picture &picture, ImageFormat format);

} // namespace quarnel
