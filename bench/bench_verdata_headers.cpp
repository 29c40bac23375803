// Listing a patch file's entries reads its header table only. The run writes
// a patch file of 2,000,000 entries (a 40 MB header table, every entry sharing
// one 64 KB block of bytes, as files of other tools may) and lists it the way
// "ls verdata" does. "peak_rss_growth_mb" is how far the process's peak
// resident memory rose during the listing; the target is under 20 MB at any
// file size. "entries_listed" checks that every header was seen.
#include "base/byte_io.h"
#include "base/text.h"
#include "gamefiles/verdata_file.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

namespace {

using namespace quarnel;
namespace fs = std::filesystem;

constexpr std::int32_t kEntries = 2'000'000;
constexpr std::int32_t kSharedBytes = 64 * 1024;

double PeakRssMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

// Written in small pieces so that making the file does not raise the peak.
bool WriteSharedPatchFile(const fs::path &path)
{
    std::FILE *file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const auto dataStart = static_cast<std::int32_t>(VerdataLayout::DataStart(kEntries));
    Bytes chunk;
    ByteWriter w(chunk);
    w.I32(kEntries);
    bool ok = true;
    for (std::int32_t i = 0; i < kEntries && ok; ++i) {
        for (std::int32_t v : {12, i, dataStart, kSharedBytes, 0}) w.I32(v);
        if (chunk.size() >= 1 << 16) {
            ok = std::fwrite(chunk.data(), 1, chunk.size(), file) == chunk.size();
            chunk.clear();
        }
    }
    chunk.resize(chunk.size() + kSharedBytes, 0x5A);
    ok = ok && std::fwrite(chunk.data(), 1, chunk.size(), file) == chunk.size();
    return std::fclose(file) == 0 && ok;
}

void BM_ListVerdataHeaders(benchmark::State &state)
{
    const fs::path path =
        fs::temp_directory_path() / Format("quarnel-bench-verdata-%d.mul", static_cast<int>(getpid()));
    if (!WriteSharedPatchFile(path)) {
        state.SkipWithError("cannot write the patch file");
        return;
    }
    const double before = PeakRssMb();
    std::int64_t listed = 0, sizes = 0;
    for (auto _ : state) {
        listed = 0;
        auto status = ForEachVerdataHeader(path, [&](const VerdataHeader &h) {
            ++listed;
            sizes += h.size;
        });
        if (!status) {
            state.SkipWithError(status.error().c_str());
            break;
        }
    }
    benchmark::DoNotOptimize(sizes);
    state.counters["peak_rss_growth_mb"] = PeakRssMb() - before;
    state.counters["entries_listed"] = static_cast<double>(listed);
    state.counters["file_mb"] = static_cast<double>(fs::file_size(path)) / (1024.0 * 1024.0);
    std::error_code ec;
    fs::remove(path, ec);
}
BENCHMARK(BM_ListVerdataHeaders)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
