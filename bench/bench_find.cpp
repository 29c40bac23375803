// The filter of list windows and viewers over 60,000 entries: what runs on
// every key press in the filter field (reading the text, then keeping the
// matching entries of a synthetic Art.mul by number, by label, by the names
// of a tiledata table, or a list's elements by name). The target is an answer within 50 ms of the key.
#include "base/entry_filter.h"
#include "blocks/block_tiledata.h"
#include "gamefiles/entry_facts.h"
#include "gamefiles/original_art.h"
#include "gamefiles/original_tiledata.h"
#include "synthetic_art.h"

#include <benchmark/benchmark.h>

#include <algorithm>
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

// A name typed in the art viewer: the names of a whole tiledata table
// (65,536 items, every one named) read, then the art matched by them.
void BM_FilterArtByItemName(benchmark::State &state)
{
    const COriginalArt &art = Art();
    const EntryPositionList all = art.EntryPositions(0, 999999, 1);
    constexpr std::size_t kGroups = 2048;
    Bytes bytes(TileDataLayout::kLandPartSize + kGroups * TileDataLayout::kGroupSize, 0);
    for (std::size_t item = 0; item < kGroups * 32; ++item) {
        const std::string name = "Item " + std::to_string(item);
        const std::size_t at = TileDataLayout::kLandPartSize + (item / 32) * TileDataLayout::kGroupSize +
                               TileDataLayout::kGroupHeaderSize + (item % 32) * TileDataLayout::kEntrySize +
                               TileDataLayout::kNameOffset;
        std::copy(name.begin(), name.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
    }
    COriginalTileData table;
    if (!table.ReadFromBytes(bytes)) {
        state.SkipWithError("cannot read the synthetic tiledata");
        return;
    }
    // As loaded from the client the sections are held; a table whose
    // sections were let go decodes them for each call.
    if (state.range(0) == 0)
        for (const auto &section : table.sections) section->Unlock();
    for (auto _ : state) {
        const EntryPositionList kept = FilterEntries(art, all, EntryFilter::Parse("item 599"), ItemNames(table));
        benchmark::DoNotOptimize(kept.size());
    }
}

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
BENCHMARK(BM_FilterArtByItemName)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterNames)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
