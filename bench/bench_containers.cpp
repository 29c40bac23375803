// Listing the entries of a package container: a client's 0x14000 art
// numbers (0x10000 gumps) looked up by the hash of their names in a container
// of 60,000 entries, with and without opening the container's tables, and
// the same listing from the classic index the container holds.
#include "gamefiles/original_art.h"
#include "gamefiles/package_container.h"

#include <benchmark/benchmark.h>

namespace {

using namespace quarnel;

constexpr std::uint32_t kEntries = 60000;

// 60,000 art entries of 16 bytes: the land tiles 0..16383, then items, every
// third item number left out.
const Bytes &Container()
{
    static const Bytes bytes = [] {
        std::vector<PackageWriteEntry> entries;
        std::uint32_t record = 0;
        while (entries.size() < kEntries) {
            if (record < COriginalArt::kFirstItemRecord || record % 3 != 0)
                entries.push_back({PackageNameHash(ArtEntryName(record)), Bytes(16, 1), PackageCompression::None});
            ++record;
        }
        return *PackageContainerBytes(entries);
    }();
    return bytes;
}

void BM_OpenContainerTables(benchmark::State &state)
{
    for (auto _ : state) {
        PackageContainer container;
        if (!container.OpenBytes(Container(), "artLegacyMUL.uop")) state.SkipWithError("cannot open");
        benchmark::DoNotOptimize(container.Entries().size());
    }
    state.counters["entries"] = kEntries;
}
BENCHMARK(BM_OpenContainerTables)->Unit(benchmark::kMillisecond);

void BM_ListArtFromContainer(benchmark::State &state)
{
    int listed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        PackageContainer container;
        if (!container.OpenBytes(Container(), "artLegacyMUL.uop")) state.SkipWithError("cannot open");
        state.ResumeTiming();
        COriginalArt art;
        if (!art.LoadContainer(std::move(container))) state.SkipWithError("cannot list");
        listed = art.EntryCount();
    }
    state.counters["items_listed"] = listed;
    state.counters["numbers_looked_up"] = 0x14000 - COriginalArt::kFirstItemRecord;
}
BENCHMARK(BM_ListArtFromContainer)->Unit(benchmark::kMillisecond);

void BM_ListGumpsFromContainer(benchmark::State &state)
{
    // Art names are not gump names: every gump number is looked up twice
    // (two spellings) and found nowhere, the worst case.
    for (auto _ : state) {
        state.PauseTiming();
        PackageContainer container;
        if (!container.OpenBytes(Container(), "gumpartLegacyMUL.uop")) state.SkipWithError("cannot open");
        state.ResumeTiming();
        COriginalGumpArt gumps;
        if (!gumps.LoadContainer(std::move(container))) state.SkipWithError("cannot list");
        benchmark::DoNotOptimize(gumps.EntryCount());
    }
}
BENCHMARK(BM_ListGumpsFromContainer)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
