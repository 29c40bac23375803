#include "imaging/image_file.h"

#include "base/file_io.h"
#include "imaging/bmp_file.h"
#include "imaging/gif_file.h"
#include "imaging/jpeg_file.h"
#include "imaging/png_file.h"

namespace quarnel {

bool CheckImageSize(std::uint64_t width, std::uint64_t height, std::string &error)
{
    if (width == 0 || height == 0 || width > 65535 || height > 65535) {
        error = "the picture size " + std::to_string(width) + " x " + std::to_string(height) +
                " is outside 1 to 65535 pixels per side";
        return false;
    }
    if (width * height > kMaxImagePixels) {
        error = "the picture size " + std::to_string(width) + " x " + std::to_string(height) +
                " is over the limit of " + std::to_string(kMaxImagePixels) + " pixels (4096 x 4096)";
        return false;
    }
    return true;
}

Result<Picture> DecodeImage(std::span<const std::uint8_t> data, ImageFormat format)
{
    switch (format) {
    case ImageFormat::Bmp:
        return DecodeBmp(data);
    case ImageFormat::Gif:
        return DecodeGif(data);
    case ImageFormat::Jpeg:
        return DecodeJpeg(data);
    case ImageFormat::Png:
        return DecodePng(data);
    }
    return Fail("unknown image format");
}

Result<Picture> LoadImageFile(const std::filesystem::path &path, ImageFormat format)
{
    auto bytes = ReadWholeFile(path);
    if (!bytes) return Fail(bytes.error());
    auto image = DecodeImage(*bytes, format);
    if (!image) return Fail(path.string() + ": " + image.error());
    return image;
}

Result<Bytes> EncodeImage(const Picture &picture, ImageFormat format)
{
    if (!picture.isValid()) return Fail("an empty picture cannot be saved");
    switch (format) {
    case ImageFormat::Bmp:
        return EncodeBmp(picture);
    case ImageFormat::Gif:
        return EncodeGif(picture);
    case ImageFormat::Png:
        return EncodePng(picture);
    case ImageFormat::Jpeg:
        break;
    }
    return Fail("pictures cannot be saved as JPEG files");
}

Status SavePicture(const Picture &picture, const std::filesystem::path &path, ImageFormat format, FileSync sync)
{
    auto encoded = EncodeImage(picture, format);
    if (!encoded) return Fail(path.string() + ": " + encoded.error());
    return WriteFileAtomic(path, *encoded, sync);
}

} // namespace quarnel
