// Reading and writing a project archive holding a list of 100,000 blocks.

#include "blocks/block.h"
#include "model/archive.h"
#include "project/classes.h"

#include <benchmark/benchmark.h>

namespace {

using namespace quarnel;

constexpr int kElements = 100000;

// Builds the list both benchmarks use: 64-byte blocks filled with the low byte of their index.
// Blocks 0 and 256 hold equal bytes and differ only in position.
std::unique_ptr<CArrayFlashObj> MakeList()
{
    auto list = std::make_unique<CArrayFlashObj>();
    for (int i = 0; i < kElements; ++i) {
        auto block = std::make_unique<CBlock>();
        block->SetData(Bytes(64, static_cast<std::uint8_t>(i)));
        block->position = i;
        list->Add(std::move(block));
    }
    return list;
}

void BM_WriteList(benchmark::State &state)
{
    RegisterAllClasses();
    auto list = MakeList();
    std::size_t bytes = 0;
    for (auto _ : state) {
        // A new archive in each pass, so growing its buffer from empty is part of the time.
        Archive ar;
        ar.WriteObject(list.get());
        bytes = ar.Buffer().size();
        benchmark::DoNotOptimize(ar.Buffer().data());
    }
    state.SetItemsProcessed(state.iterations() * kElements);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_WriteList)->Unit(benchmark::kMillisecond);

void BM_ReadList(benchmark::State &state)
{
    RegisterAllClasses();
    auto list = MakeList();
    Archive out;
    out.WriteObject(list.get());
    // Serialised once before the loop; each pass below reads these same bytes from the start.
    const Bytes data = out.TakeBuffer();
    for (auto _ : state) {
        Archive in(data);
        // The list read back goes out of scope at the end of the pass, so freeing its blocks is
        // timed too.
        auto back = in.ReadObjectOf<CArrayFlashObj>();
        benchmark::DoNotOptimize(back.get());
    }
    state.SetItemsProcessed(state.iterations() * kElements);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
}
BENCHMARK(BM_ReadList)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
