// Animation speed: decoding entries (MB/s of raw entry data), rendering
// export canvases, and loading and listing a 150,000-record Anim.idx.
#include "base/byte_io.h"
#include "blocks/block_anim.h"
#include "gamefiles/original_anim.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using namespace quarnel;

// A person-like entry: frames of about 60 x 100 pixels, each row one or two
// runs, as walking figures are drawn.
Bytes PersonEntry(int frames)
{
    Bytes entry;
    ByteWriter w(entry);
    // Each step adds 1 to all three 5-bit groups of the 15-bit colour: i = 31 gives 0x7FFF, and i
    // = 32 gives 0x8420, masked to 0x0420.
    for (int i = 0; i < 256; ++i) w.U16(static_cast<std::uint16_t>((i * 0x0421) & 0x7FFF));
    w.U32(static_cast<std::uint32_t>(frames));
    const std::size_t table = entry.size();
    // Room for one offset per frame; the loop fills each slot in once that frame's start is known.
    w.Zeros(4 * static_cast<std::size_t>(frames));
    for (int k = 0; k < frames; ++k) {
        // Offsets count from the end of the 512-byte colour table, not from the start of the
        // entry. With 10 frames, the first is 4 + 40 = 44.
        w.PatchU32(table + 4 * static_cast<std::size_t>(k), static_cast<std::uint32_t>(entry.size() - 512));
        const int width = 56 + k % 8;
        const int height = 96 + k % 10;
        w.I16(static_cast<std::int16_t>(width / 2));
        w.I16(0);
        w.I16(static_cast<std::int16_t>(width));
        w.I16(static_cast<std::int16_t>(height));
        for (int y = 0; y < height; ++y) {
            // Arms apart from the body on half of the rows.
            const int body = width / 2 + (y % 7);
            // With width 56, row 0 has body 28 and left -28: two runs of 14 pixels at x = -28 and
            // x = -11, three columns apart. Row 1 has body 29 and left -27: a single run of 29
            // pixels.
            const int left = -width / 2 + (y % 5);
            if (y % 2 == 0) {
                // The row passed is y - height, so rows run from -height to -1. The header's
                // length must equal the number of pixel bytes written after it, which is why both
                // use body / 2.
                w.U32(EncodeRunHeader(body / 2, left, y - height));
                for (int x = 0; x < body / 2; ++x) w.U8(static_cast<std::uint8_t>(x + y));
                w.U32(EncodeRunHeader(body / 2, left + body / 2 + 3, y - height));
                for (int x = 0; x < body / 2; ++x) w.U8(static_cast<std::uint8_t>(x * y));
            } else {
                w.U32(EncodeRunHeader(body, left, y - height));
                for (int x = 0; x < body; ++x) w.U8(static_cast<std::uint8_t>(x ^ y));
            }
        }
        // The frame header does not give the number of runs, so this marker closes the list.
        w.U32(AnimLayout::kEndOfFrame);
    }
    return entry;
}

void BM_AnimDecode(benchmark::State &state)
{
    CBlockAnim block;
    // The entry is built and handed over before the loop, so the timed part is Lock and Unlock
    // only.
    block.SetData(PersonEntry(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        if (!block.Lock()) state.SkipWithError("the entry does not decode");
        benchmark::DoNotOptimize(block.frames.data());
        block.Unlock();
    }
    // Counts the raw bytes of the entry, not the decoded pixels, so the rate does not depend on
    // how large the frames are.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * block.size);
    state.counters["entry_bytes"] = static_cast<double>(block.size);
}
BENCHMARK(BM_AnimDecode)->Arg(10)->Arg(20);

void BM_AnimRenderExportCanvases(benchmark::State &state)
{
    CBlockAnim block;
    block.SetData(PersonEntry(10));
    // Locked once for the whole run, which keeps decoding out of the rendering time. On failure,
    // SkipWithError makes the loop below run no passes.
    if (!block.Lock()) state.SkipWithError("the entry does not decode");
    for (auto _ : state) {
        // A new vector in each pass, so allocating the canvases is part of the measured cost.
        std::vector<Picture> canvases;
        block.RenderFrames(canvases, 128, 128);
        benchmark::DoNotOptimize(canvases.data());
    }
    // One item is one frame, so the reported rate is frames per second, not entries per second.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * block.FrameCount());
}
BENCHMARK(BM_AnimRenderExportCanvases);

// A list without a window: it drops columns and text and only counts rows, so the benchmark
// measures producing the rows rather than showing them. Both insert methods return the index of
// the new row, as the count before the increment.
class CountingList : public ReportList {
public:
    void SetFullRowSelect(bool) override {}
    void SetGridLines(bool) override {}
    int InsertColumn(std::string_view, int, ColumnAlign) override { return 0; }
    int ColumnCount() const override { return 1; }
    int InsertRow(std::string_view, int, CFlashObj *) override { return rows++; }
    int InsertValueRow(std::string_view text, int, std::int64_t) override
    {
        // Keeps the compiler from dropping the work of making the text, which nothing else here
        // uses.
        benchmark::DoNotOptimize(text.data());
        return rows++;
    }
    void SetCellText(int, int, std::string_view) override {}
    int RowCount() const override { return rows; }
    int rows = 0;
};

// 150,000 records, two in three present (absent records are common in the
// client's index).
struct IndexFiles {
    std::filesystem::path folder;
    IndexFiles()
    {
        // The process id keeps two runs at the same time from sharing a folder.
        folder = std::filesystem::temp_directory_path() / ("quarnel-bench-anim-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        Bytes index;
        ByteWriter w(index);
        for (int i = 0; i < 150000; ++i) {
            // An offset of -1 marks the record as absent; its length stays 100 like the others. Of
            // 150,000 records, 100,000 are present, the last at offset 14,999,800.
            w.I32(i % 3 == 2 ? -1 : i * 100);
            w.I32(100);
            w.I32(0);
        }
        // The temporary stream is closed at the end of this statement, so the index is complete on
        // disk before anything loads it.
        std::ofstream(folder / "Anim.idx", std::ios::binary)
            .write(reinterpret_cast<const char *>(index.data()), static_cast<std::streamsize>(index.size()));
        std::ofstream(folder / "Anim.mul", std::ios::binary) << "x";
    }
    ~IndexFiles()
    {
        // The error code overload reports a failed removal without throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
};

void BM_AnimIndexLoadAndList(benchmark::State &state)
{
    // Static, because the library may call this function several times while it settles the
    // iteration count. The files are written once, outside the timed loop, and removed when the
    // program exits.
    static IndexFiles files;
    int rows = 0;
    for (auto _ : state) {
        // A new object in each pass, so that every pass loads the index again.
        COriginalAnim original;
        if (!original.LoadIndex(files.folder / "Anim.idx", files.folder / "Anim.mul")) state.SkipWithError("load");
        CountingList list;
        original.FillEntryList(list, 0, 999999, 1);
        rows = list.rows;
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_AnimIndexLoadAndList)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
