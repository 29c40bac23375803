#pragma once
// Image files: BMP, GIF, JPEG and PNG read into a Picture; PNG, BMP and GIF
// written from one.

#include "base/byte_io.h"
#include "base/file_io.h"
#include "base/result.h"
#include "imaging/picture.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace quarnel {

enum class ImageFormat { Bmp, Gif, Jpeg, Png };

// The compression levels of the PNG writer, libdeflate's: 0 stores the image
// data uncompressed, 12 packs it smallest and slowest. On art entries, level
// 6 makes files about as large as zlib at its default level does; level 7
// makes them about 3% smaller, for about a fifth more time.
inline constexpr int kMinPngLevel = 0;
inline constexpr int kMaxPngLevel = 12;
inline constexpr int kDefaultPngLevel = 7;

// One row of the table of image formats.
struct ImageFormatInfo {
    ImageFormat format;
    const char *extension; // lower case, without the dot
    const char *name;
    Result<Picture> (*decode)(std::span<const std::uint8_t> data);
    // Null for a format that is only read.
    Result<Bytes> (*encode)(const Picture &picture);
};

// Every format, in the order of ImageFormat.
std::span<const ImageFormatInfo> ImageFormats();
const ImageFormatInfo &FormatInfo(ImageFormat format);
// The format of an extension as the file dialogs give it ("bmp", "gif",
// "jpg", "png"), or none for any other.
std::optional<ImageFormat> ImageFormatOfExtension(std::string_view extension);
// The extension of path without its dot, lowercased ("TILE.PNG" gives png).
std::string LowerExtension(const std::filesystem::path &path);

// The largest picture, in pixels (4096 x 4096, or 65535 wide and 256 high),
// for every path a picture takes: loading an image file, encoding it as item
// art or a gump, and decoding those again. One limit, so that nothing can be
// imported and compiled that cannot be shown afterwards. A file declaring
// more is refused before anything is allocated.
inline constexpr std::uint64_t kMaxImagePixels = std::uint64_t{1} << 24;

// A picture decoded, or the reason it could not be (beginning with the format's
// name; a file's reason begins with its path).
Result<Picture> LoadImageFile(const std::filesystem::path &path, ImageFormat format);
Result<Picture> DecodeImage(std::span<const std::uint8_t> data, ImageFormat format);

// Writes through a temporary file and rename. PNG keeps the alpha plane when
// the picture has one; BMP is 24-bit; GIF is an 8-bit palette (colours beyond
// 256 are reduced). pngLevel is the PNG writer's compression level.
Status SavePicture(const Picture &picture, const std::filesystem::path &path, ImageFormat format,
                   FileSync sync = FileSync::Durable, int pngLevel = kDefaultPngLevel);
Result<Bytes> EncodeImage(const Picture &picture, ImageFormat format, int pngLevel = kDefaultPngLevel);

// How many files under folder (its sub-folders too) have the extension of an
// image format; 0 for a folder that does not exist.
Result<std::size_t> CountPictureFiles(const std::filesystem::path &folder);

// Checks a declared size against 1..65535 per side and kMaxImagePixels; on
// failure writes the reason into error (an existing string, so that decoders
// running under setjmp create no object here).
bool CheckImageSize(std::uint64_t width, std::uint64_t height, std::string &error);

} // namespace quarnel
