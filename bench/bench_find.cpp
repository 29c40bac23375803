// The filter of list windows and viewers over 60,000 entries: what runs on
// every key press in the filter field (reading the text, then keeping the
// matching entries of a synthetic Art.mul by number, by label, or a list's
// elements by name). The target is an answer within 50 ms of the key.
#include "base/entry_filter.h"
#include "gamefiles/entry_facts.h"
#include "gamefiles/original_art.h"
#include "synthetic_art.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace {

using namespace quarnel;

constexpr int kEntries = 60000;

const COriginalArt &Art()
{
    static COriginalArt art;
    static bool loaded = false;
    if (!loaded) {
        const auto &folder = bench::SyntheticArt(kEntries);
        if (!art.LoadIndex(folder.dir / "ArtIdx.mul", folder.dir / "Art.mul")) {
            std::fprintf(stderr, "cannot load the synthetic art\n");
            std::exit(1);
        }
        loaded = true;
    }
    return art;
}

void FilterArt(benchmark::State &state, const char *typed)
{
    const COriginalArt &art = Art();
    const EntryPositionList all = art.EntryPositions(0, 999999, 1);
    for (auto _ : state) {
        const EntryPositionList kept = FilterEntries(art, all, EntryFilter::Parse(typed));
        benchmark::DoNotOptimize(kept.size());
    }
    state.counters["entries"] = all.size();
    state.counters["kept"] = FilterEntries(art, all, EntryFilter::Parse(typed)).size();
}

void BM_FilterArtByRange(benchmark::State &state) { FilterArt(state, "0x100-0x1FF"); }
void BM_FilterArtByNumber(benchmark::State &state) { FilterArt(state, "0xE000"); }
void BM_FilterArtByLabel(benchmark::State &state) { FilterArt(state, "1F0"); }

// A project list of 60,000 named items, matched by name.
void BM_FilterNames(benchmark::State &state)
{
    std::vector<std::string> names;
    for (int i = 0; i < kEntries; ++i) names.push_back("Item of the house " + std::to_string(i) + " Long Sword");
    for (auto _ : state) {
        const EntryFilter filter = EntryFilter::Parse("sword 599");
        int kept = 0;
        for (const std::string &name : names) kept += filter.MatchesName(name);
        benchmark::DoNotOptimize(kept);
    }
}

BENCHMARK(BM_FilterArtByRange)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterArtByNumber)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterArtByLabel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterNames)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
