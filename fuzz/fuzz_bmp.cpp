// The BMP decoder on arbitrary bytes.

#include "image_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    return quarnel::fuzz::CheckDecoder(data, size, quarnel::ImageFormat::Bmp);
}
