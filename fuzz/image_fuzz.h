#pragma once
// What every image decoder target checks: any bytes end in a picture or in a
// reason, and a small decoded picture survives a PNG and a BMP round trip, as
// does a picture of its size in its first colour (the one-colour PNG form).

#include "imaging/image_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace quarnel::fuzz {

inline int CheckDecoder(const std::uint8_t *data, std::size_t size, ImageFormat format)
{
    const auto image = DecodeImage({data, size}, format);
    if (image.ok() == !image.error().empty()) std::abort();
    if (!image.ok() || image->pixels().size() > 4096) return 0;
    const Picture &picture = *image;
    for (ImageFormat target : {ImageFormat::Png, ImageFormat::Bmp}) {
        auto encoded = EncodeImage(picture, target);
        if (!encoded) std::abort();
        const auto again = DecodeImage(*encoded, target);
        if (!again.ok() || again->pixels() != picture.pixels()) std::abort();
        if (target == ImageFormat::Png && again->alpha() != picture.alpha()) std::abort();
    }

    Picture uniform(picture.width(), picture.height());
    uniform.Fill(picture.GetPixel(0, 0));
    if (picture.hasAlpha()) uniform.FillAlpha(picture.GetAlpha(0, 0));
    auto encoded = EncodeImage(uniform, ImageFormat::Png);
    if (!encoded) std::abort();
    const auto again = DecodeImage(*encoded, ImageFormat::Png);
    if (!again.ok() || again->pixels() != uniform.pixels() || again->alpha() != uniform.alpha())
        std::abort();
    return 0;
}

} // namespace quarnel::fuzz
