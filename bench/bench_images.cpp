// Image file decoding and encoding of a 1024 x 1024 picture. Throughput is
// counted in bytes of decoded 24-bit pixels (3 MiB a picture), so that the
// formats compare whatever their file size.

#include "imaging/image_file.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

using namespace quarnel;

constexpr int kSide = 1024;
constexpr std::int64_t kPixelBytes = std::int64_t{kSide} * kSide * 3;

// Smooth shapes with a little noise, like painted art.
const Picture &TestPicture()
{
    static const Picture picture = [] {
        Picture p(kSide, kSide);
        std::uint32_t noise = 12345;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                noise = noise * 1664525u + 1013904223u;
                const auto n = static_cast<std::uint8_t>((noise >> 24) & 0x0F);
                p.SetPixel(x, y,
                           {static_cast<std::uint8_t>((x ^ y) + n), static_cast<std::uint8_t>(((x * y) >> 10) + n),
                            static_cast<std::uint8_t>((x + y) / 8)});
            }
        return p;
    }();
    return picture;
}

void BM_Decode(benchmark::State &state, ImageFormat format)
{
    const Bytes file = *EncodeImage(TestPicture(), format);
    for (auto _ : state) {
        auto image = DecodeImage(file, format);
        if (!image.ok()) state.SkipWithError(image.error().c_str());
        benchmark::DoNotOptimize(image);
    }
    state.SetBytesProcessed(state.iterations() * kPixelBytes);
    state.counters["file_bytes"] = static_cast<double>(file.size());
}

void BM_Encode(benchmark::State &state, ImageFormat format)
{
    for (auto _ : state) {
        auto file = EncodeImage(TestPicture(), format);
        if (!file) state.SkipWithError(file.error().c_str());
        benchmark::DoNotOptimize(file);
    }
    state.SetBytesProcessed(state.iterations() * kPixelBytes);
}

BENCHMARK_CAPTURE(BM_Decode, png, ImageFormat::Png)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Decode, bmp, ImageFormat::Bmp)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Encode, png, ImageFormat::Png)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Encode, bmp, ImageFormat::Bmp)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
