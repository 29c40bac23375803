/*
 * Sends picture reading and writing to the codec of a format through one constant table, kFormats,
 * whose rows are found by enum value or by extension. Loading reads the whole file into memory
 * before decoding it. Saving encodes the whole picture before anything is written, so a failed
 * encoding leaves the disk untouched. When a codec refuses, the file-level functions put the path
 * in front of its reason.
 */
#include "imaging/image_file.h"

#include "base/file_io.h"
#include "base/key_table.h"
#include "base/text.h"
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
    // The side check above keeps both factors within 65535, so the product cannot overflow 64
    // bits. 65535 x 256 = 16776960 passes, 65535 x 257 = 16842495 is refused.
    if (width * height > kMaxImagePixels) {
        error = "the picture size " + std::to_string(width) + " x " + std::to_string(height) +
                " is over the limit of " + std::to_string(kMaxImagePixels) + " pixels (4096 x 4096)";
        return false;
    }
    return true;
}

namespace {

// Rows must follow the enum's order, because FormatInfo uses the enum value as the index. PNG goes
// through a lambda since EncodePng is overloaded and takes a level, which this pointer type has no
// room for.
constexpr ImageFormatInfo kFormats[] = {
    {ImageFormat::Bmp, "bmp", "BMP", DecodeBmp, EncodeBmp},
    {ImageFormat::Gif, "gif", "GIF", DecodeGif, EncodeGif},
    {ImageFormat::Jpeg, "jpg", "JPEG", DecodeJpeg, nullptr},
    {ImageFormat::Png, "png", "PNG", DecodePng, [](const Picture &picture) { return EncodePng(picture); }},
};

static_assert(RowsInKeyOrder(kFormats, &ImageFormatInfo::format), "FormatInfo looks a format up by its number");

} // namespace

std::span<const ImageFormatInfo> ImageFormats() { return kFormats; }

const ImageFormatInfo &FormatInfo(ImageFormat format) { return kFormats[static_cast<std::size_t>(format)]; }

std::optional<ImageFormat> ImageFormatOfExtension(std::string_view extension)
{
    // The match is exact, so "PNG" or "jpeg" finds nothing; mixed case has to go through
    // LowerExtension first.
    for (const ImageFormatInfo &info : kFormats)
        if (extension == info.extension) return info.format;
    return std::nullopt;
}

std::string LowerExtension(const std::filesystem::path &path)
{
    std::string ext = path.extension().string();
    if (!ext.empty() && ext.front() == '.') ext.erase(0, 1);
    return ToLowerAscii(ext);
}

Result<Picture> DecodeImage(std::span<const std::uint8_t> data, ImageFormat format)
{
    return FormatInfo(format).decode(data);
}

Result<Picture> LoadImageFile(const std::filesystem::path &path, ImageFormat format)
{
    auto bytes = ReadWholeFile(path);
    if (!bytes) return Fail(bytes.error());
    auto image = DecodeImage(*bytes, format);
    if (!image) return Fail(path.string() + ": " + image.error());
    return image;
}

Result<Bytes> EncodeImage(const Picture &picture, ImageFormat format, int pngLevel)
{
    if (!picture.isValid()) return Fail("an empty picture cannot be saved");
    // PNG skips the table because its row would drop pngLevel; the other formats ignore the level.
    if (format == ImageFormat::Png) return EncodePng(picture, pngLevel);
    const ImageFormatInfo &info = FormatInfo(format);
    if (!info.encode) return Fail(std::string("pictures cannot be saved as ") + info.name + " files");
    return info.encode(picture);
}

Status SavePicture(const Picture &picture, const std::filesystem::path &path, ImageFormat format, FileSync sync,
                   int pngLevel)
{
    auto encoded = EncodeImage(picture, format, pngLevel);
    if (!encoded) return Fail(path.string() + ": " + encoded.error());
    return WriteFileAtomic(path, *encoded, sync);
}

Result<std::size_t> CountPictureFiles(const std::filesystem::path &folder)
{
    std::error_code ec;
    if (!std::filesystem::exists(folder, ec)) return std::size_t{0};
    std::size_t count = 0;
    std::filesystem::recursive_directory_iterator it(folder, ec);
    // A failed open or step sets ec and ends the loop, and the partial count is then dropped for
    // an error. An entry whose type cannot be read sets only typeError, so it goes uncounted and
    // the walk continues.
    for (const auto end = std::filesystem::recursive_directory_iterator(); !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (it->is_regular_file(typeError) && ImageFormatOfExtension(LowerExtension(it->path()))) ++count;
    }
    if (ec) return Fail(FileErrorMessage(folder, ec.value()));
    return count;
}

} // namespace quarnel
