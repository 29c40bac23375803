// Art and gump speed: decoding item art and gumps (MB/s of raw data), and
// extracting a synthetic Art.mul of 10,000 and 30,000 entries with one and two
// threads, with the peak memory of each extraction ("peak_rss_MB"; the peak is
// reset before each run where the system allows it, otherwise run one case
// per process with --benchmark_filter) and the CPU time of all its threads.
// The extraction writes each file through a temporary file and rename, with
// no flush to the disk per file; run with TMPDIR=/dev/shm to time the work
// without the disk.
#include "base/byte_io.h"
#include "blocks/block_art.h"
#include "blocks/block_gump_art.h"
#include "gamefiles/original_art.h"
#include "imaging/png_file.h"
#include "synthetic_art.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace quarnel;
using namespace quarnel::bench;

// A gump-like picture: bands of a few colours on a black background.
Picture GumpPicture(int width, int height)
{
    Picture picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (x < 8 || x >= width - 8) continue;
            const int band = (x / 12 + y / 20) % 5;
            picture.SetPixel(x, y, Rgb{static_cast<std::uint8_t>(band * 50), 120, static_cast<std::uint8_t>(y % 256)});
        }
    return picture;
}

void BM_DecodeItemArt(benchmark::State &state)
{
    const int side = static_cast<int>(state.range(0));
    const Bytes data = *EncodeItemArt(ItemPicture(side, side * 3 / 2, 1));
    for (auto _ : state) {
        auto picture = DecodeArt(data);
        benchmark::DoNotOptimize(picture);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(data.size()));
}
BENCHMARK(BM_DecodeItemArt)->Arg(44)->Arg(200);

void BM_EncodeItemArt(benchmark::State &state)
{
    const Picture picture = ItemPicture(200, 300, 1);
    std::size_t size = 0;
    for (auto _ : state) {
        auto data = EncodeItemArt(picture);
        size = data->size();
        benchmark::DoNotOptimize(data);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(size));
}
BENCHMARK(BM_EncodeItemArt);

void BM_DecodeGump(benchmark::State &state)
{
    const int width = static_cast<int>(state.range(0));
    const EncodedGump gump = EncodeGump(GumpPicture(width, width * 3 / 4));
    for (auto _ : state) {
        auto picture = DecodeGump(gump.data, gump.extra);
        benchmark::DoNotOptimize(picture);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(gump.data.size()));
}
BENCHMARK(BM_DecodeGump)->Arg(100)->Arg(640);

// A 530-byte item art that declares 65535 x 256 pixels, one drawn in every
// row: what a damaged or hostile Art.mul may hold. Its PNG made through the
// runs (1) against through a picture of every pixel (0); the files are the
// same, the work of the first is in proportion to the entry.
void BM_PngOfDeclaredHugeArt(benchmark::State &state)
{
    constexpr int kWidth = 65535, kHeight = 256;
    Bytes data;
    ByteWriter entry(data);
    entry.U32(1);
    entry.U16(kWidth);
    entry.U16(kHeight);
    for (int row = 0; row < kHeight; ++row) entry.U16(0);
    for (const std::uint16_t word : {0, 1, 0x7C00, 0, 0}) entry.U16(word);
    const bool runs = state.range(0) == 1;
    for (auto _ : state) {
        auto png = runs ? EncodePng(*DecodeArtRuns(data)) : EncodePng(*DecodeArt(data));
        benchmark::DoNotOptimize(png);
    }
    state.SetLabel(runs ? "runs" : "pixels");
}
BENCHMARK(BM_PngOfDeclaredHugeArt)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// User and system time of the whole process (every thread), in seconds.
double ProcessCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval &t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void BM_ExtractArt(benchmark::State &state)
{
    const int entries = static_cast<int>(state.range(0));
    const auto threads = static_cast<unsigned>(state.range(1));
    const ArtFolder &folder = SyntheticArt(entries);
    const auto out = folder.dir / ("out-" + std::to_string(threads));

    COriginalArt art;
    if (!art.LoadIndex(folder.dir / "ArtIdx.mul", folder.dir / "Art.mul")) {
        state.SkipWithError("cannot load the synthetic art");
        return;
    }
    const bool reset = ResetPeakRss();
    const double cpuBefore = ProcessCpuSeconds();
    int written = 0;
    for (auto _ : state) {
        auto report = art.Extract(out, {}, threads);
        if (!report) {
            state.SkipWithError(report.error().c_str());
            return;
        }
        written = report->written;
    }
    state.counters["files"] = written;
    state.counters["process_cpu_s"] = ProcessCpuSeconds() - cpuBefore;
    state.counters["peak_rss_MB"] = PeakRssMb();
    state.counters["peak_reset"] = reset ? 1 : 0;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(folder.dataBytes));
    std::error_code ec;
    std::filesystem::remove_all(out, ec);
}
BENCHMARK(BM_ExtractArt)
    ->Args({10000, 1})
    ->Args({30000, 1})
    ->Args({30000, 2})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Removes the synthetic folders when the program ends.
struct Cleanup {
    ~Cleanup()
    {
        std::error_code ec;
        for (const auto &entry : std::filesystem::directory_iterator(std::filesystem::temp_directory_path(), ec))
            if (entry.path().filename().string().rfind("quarnel-bench-art-" + std::to_string(getpid()) + "-", 0) == 0)
                std::filesystem::remove_all(entry.path(), ec);
    }
} cleanup;

} // namespace

BENCHMARK_MAIN();
