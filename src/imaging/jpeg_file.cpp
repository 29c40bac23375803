#include "imaging/jpeg_file.h"

#include <csetjmp>
#include <cstdio>

#include <jerror.h>
#include <jpeglib.h>

// libjpeg's default error handler ends the process; ours jumps back to the
// decoder instead. ReadJpeg keeps every object with a destructor in its
// caller, so a jump skips none.

namespace quarnel {

namespace {

// Memory libjpeg may take for its own buffers (a progressive picture keeps
// every coefficient); past it decoding fails instead of swapping.
constexpr long kMaxLibraryMemory = 512L * 1024 * 1024;
// A Huffman-coded sequential picture spends at least 2 bits on every 8 x 8
// block, so a byte holds at most 256 pixels of it.
constexpr std::uint64_t kMaxSequentialPixelsPerByte = 256;
constexpr std::uint64_t kSequentialSlack = 65536;

struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void OnErrorExit(j_common_ptr cinfo)
{
    auto *manager = reinterpret_cast<ErrorManager *>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, manager->message);
    std::longjmp(manager->jump, 1);
}

// Warnings are silent, except that picture data ending early (at the end of
// the file or at the next marker) is an error: libjpeg would fill the rest of
// the picture with grey and call it success.
void OnMessage(j_common_ptr cinfo, int level)
{
    const int code = cinfo->err->msg_code;
    if (level < 0 && (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER)) OnErrorExit(cinfo);
}

bool ReadJpeg(jpeg_decompress_struct &cinfo, ErrorManager &errors, std::span<const std::uint8_t> data, Picture &picture,
              Bytes &row, std::string &error)
{
    if (setjmp(errors.jump)) {
        error = errors.message;
        return false;
    }
    jpeg_create_decompress(&cinfo);
    cinfo.mem->max_memory_to_use = kMaxLibraryMemory;
    jpeg_mem_src(&cinfo, data.data(), static_cast<unsigned long>(data.size()));
    jpeg_read_header(&cinfo, TRUE);
    if (!CheckImageSize(cinfo.image_width, cinfo.image_height, error)) return false;
    if (!cinfo.progressive_mode && !cinfo.arith_code &&
        std::uint64_t{cinfo.image_width} * cinfo.image_height >
            data.size() * kMaxSequentialPixelsPerByte + kSequentialSlack) {
        error = "the picture declares more pixels than the file can hold";
        return false;
    }
    switch (cinfo.jpeg_color_space) {
    case JCS_GRAYSCALE:
    case JCS_YCbCr:
    case JCS_RGB:
        cinfo.out_color_space = JCS_RGB;
        break;
    case JCS_CMYK:
    case JCS_YCCK:
        cinfo.out_color_space = JCS_CMYK;
        break;
    default:
        error = "unsupported colour space with " + std::to_string(cinfo.num_components) + " components";
        return false;
    }
    jpeg_start_decompress(&cinfo);
    const int components = cinfo.output_components;
    if ((components != 3 && components != 4) || cinfo.output_width != cinfo.image_width ||
        cinfo.output_height != cinfo.image_height) {
        error = "unexpected output layout";
        return false;
    }
    // Adobe's CMYK files store the inks inverted (255 = no ink).
    const bool inverted = cinfo.saw_Adobe_marker;
    picture.Create(static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height));
    row.resize(static_cast<std::size_t>(cinfo.output_width) * static_cast<std::size_t>(components));
    while (cinfo.output_scanline < cinfo.output_height) {
        const int y = static_cast<int>(cinfo.output_scanline);
        JSAMPROW rows[1] = {row.data()};
        if (jpeg_read_scanlines(&cinfo, rows, 1) != 1) {
            error = "the picture data ends early";
            return false;
        }
        const std::uint8_t *p = row.data();
        for (int x = 0; x < static_cast<int>(cinfo.output_width); ++x, p += components) {
            if (components == 3) {
                picture.SetPixel(x, y, Rgb{p[0], p[1], p[2]});
                continue;
            }
            const unsigned k = inverted ? p[3] : 255u - p[3];
            auto ink = [&](std::uint8_t v) {
                const unsigned c = inverted ? v : 255u - v;
                return static_cast<std::uint8_t>((c * k + 127) / 255);
            };
            picture.SetPixel(x, y, Rgb{ink(p[0]), ink(p[1]), ink(p[2])});
        }
    }
    jpeg_finish_decompress(&cinfo);
    picture.SetSourceBitsPerPixel(8 * cinfo.num_components);
    return true;
}

} // namespace

Result<Picture> DecodeJpeg(std::span<const std::uint8_t> data)
{
    if (data.size() < 3 || data[0] != 0xFF || data[1] != 0xD8 || data[2] != 0xFF)
        return Fail("JPEG: not a JPEG file (no start-of-image marker)");
    jpeg_decompress_struct cinfo{};
    ErrorManager errors{};
    cinfo.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = OnErrorExit;
    errors.base.emit_message = OnMessage;
    Picture picture;
    Bytes row;
    std::string error;
    const bool ok = ReadJpeg(cinfo, errors, data, picture, row, error);
    jpeg_destroy_decompress(&cinfo);
    if (!ok) return Fail("JPEG: " + error);
    return picture;
}

} // namespace quarnel
