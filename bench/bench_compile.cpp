// Compile speed: a synthetic project of 20,000 land tiles, 2,000 gear items
// and 100 creatures (50 high with 110 animation slots, 50 low with 65)
// compiled against a full-size tiledata table (65,536 items) and radar table.
// The same run copies the four output files with cp; "ratio_to_cp" is the
// compile's wall time over the copy's. The compile flushes each output to
// the disk before renaming it and cp does not, so the run also flushes the
// copies with sync and reports "ratio_to_cp_sync" against cp and sync
// together. Run with TMPDIR=/dev/shm to leave the disk out.
#include "base/byte_io.h"
#include "base/text.h"
#include "blocks/array_block_anim.h"
#include "blocks/block_anim.h"
#include "blocks/block_art.h"
#include "blocks/block_gump_art.h"
#include "blocks/block_tiledata.h"
#include "compile/compile.h"
#include "gamefiles/original_radarcol.h"
#include "gamefiles/original_tiledata.h"
#include "gamefiles/original_verdata.h"
#include "items/complete_critter.h"
#include "items/complete_gear.h"
#include "items/complete_landtile.h"
#include "items/complete_lists.h"
#include "project/classes.h"
#include "project/library_doc.h"
#include "project/project_file.h"

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char **environ;

namespace {

using namespace quarnel;
namespace fs = std::filesystem;

constexpr std::size_t kLandPart = 428032;
constexpr int kItemGroups = 2048; // 65,536 items
constexpr int kLandTiles = 20000;
constexpr int kGears = 2000;
constexpr int kCreatures = 100;
constexpr std::size_t kAnimSlotBytes = 6000;

Picture Shape(int width, int height, int seed)
{
    Picture picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if ((x - width / 2) * (x - width / 2) + (y - height / 2) * (y - height / 2) < width * height / 5)
                picture.SetPixel(x, y,
                                 Rgb{static_cast<std::uint8_t>((x * 5 + seed) % 256),
                                     static_cast<std::uint8_t>(y * 3 % 256), static_cast<std::uint8_t>(seed % 256)});
    return picture;
}

Bytes FullTileData()
{
    Bytes out(kLandPart, 0);
    ByteWriter w(out);
    for (int g = 0; g < kItemGroups; ++g) {
        w.u32(0);
        for (int k = 0; k < 32; ++k) {
            w.zeros(17);
            w.fixedString(Format("item %d", g * 32 + k), 20);
        }
    }
    return out;
}

Bytes FullRadarCol()
{
    Bytes out;
    ByteWriter w(out);
    for (int i = 0; i < 16384 + kItemGroups * 32; ++i) w.u16(static_cast<std::uint16_t>(i & 0x7FFF));
    return out;
}

std::unique_ptr<CBlockTileData> Record(const std::string &name)
{
    auto record = std::make_unique<CBlockTileData>();
    if (!record->Lock()) std::abort();
    record->SetName(name);
    if (!record->Commit()) std::abort();
    return record;
}

void FillAnims(CArrayBlockAnim &anims, int slots, std::uint8_t seed)
{
    anims.DeleteAll();
    for (int k = 0; k < slots; ++k) {
        auto slot = std::make_unique<CBlockAnim>();
        slot->SetData(Bytes(kAnimSlotBytes, static_cast<std::uint8_t>(seed + k)));
        anims.Add(std::move(slot));
    }
}

std::unique_ptr<CLibraryDoc> SyntheticProject()
{
    auto project = NewProject();
    const Bytes tileArt = *EncodeItemArt(Shape(44, 44, 1));
    for (int i = 0; i < kLandTiles; ++i) {
        auto *tile = static_cast<CCompleteLandTile *>(project->landTiles->AddNew());
        tile->itemId = 0x4000 + i;
        tile->name = Format("tile %d", i);
        tile->script = Format("[ITEMDEF %05X]\r\nTYPE=t_normal", tile->itemId);
        tile->radarColor = i & 0xFFFFFF;
        tile->art->SetData(tileArt);
        tile->tileData = Record(tile->name);
    }
    const Bytes gearArt = *EncodeItemArt(Shape(40, 60, 2));
    const EncodedGump gump = EncodeGump(Shape(120, 200, 3));
    for (int i = 0; i < kGears; ++i) {
        auto *gear = static_cast<CCompleteGear *>(project->gears->AddNew());
        gear->itemId = 0x9000 + i;
        gear->gumpId = 50000 + i;
        gear->name = Format("gear %d", i);
        gear->script = Format("[ITEMDEF %05X]\r\nTYPE=t_armor", gear->itemId);
        gear->art->SetData(gearArt);
        gear->maleGump->SetData(gump.data);
        gear->maleGump->extra = gump.extra;
        gear->femaleGump->SetData(gump.data);
        gear->femaleGump->extra = gump.extra;
        gear->tileData = Record(gear->name);
    }
    const Bytes figurine = *EncodeItemArt(Shape(30, 30, 4));
    for (int i = 0; i < kCreatures; ++i) {
        CCompleteCritter *critter = nullptr;
        if (i % 2 == 0)
            critter = static_cast<CCompleteCritter *>(project->critterHighs->AddNew());
        else
            critter = static_cast<CCompleteCritter *>(project->critterLows->AddNew());
        critter->itemId = 0xA000 + i;
        critter->critterId = 400 + i;
        critter->name = Format("creature %d", i);
        critter->art->SetData(figurine);
        critter->tileData = Record(critter->name);
        FillAnims(*critter->anims, critter->SlotCount(), static_cast<std::uint8_t>(i));
    }
    return project;
}

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Runs a program with arguments (no shell) and waits for it.
bool RunProgram(std::vector<std::string> args)
{
    std::vector<char *> argv;
    for (auto &a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_CompileProject(benchmark::State &state)
{
    RegisterAllClasses();
    auto project = SyntheticProject();
    const fs::path base = fs::temp_directory_path() / Format("quarnel-bench-compile-%d", static_cast<int>(getpid()));
    fs::remove_all(base);
    fs::create_directories(base / "out");
    fs::create_directories(base / "copy");

    double compileSeconds = 0, copySeconds = 0, syncSeconds = 0, bytes = 0;
    int entries = 0;
    for (auto _ : state) {
        COriginalVerdata verdata;
        COriginalTileData tileData;
        COriginalRadarCol radarCol;
        if (!tileData.ReadFromBytes(FullTileData())) {
            state.SkipWithError("tiledata");
            break;
        }
        radarCol.ReadFromBytes(FullRadarCol());

        const auto t0 = std::chrono::steady_clock::now();
        auto summary = Compile(*project, verdata, tileData, radarCol, base / "out");
        const auto t1 = std::chrono::steady_clock::now();
        if (!summary) {
            state.SkipWithError(summary.error().c_str());
            break;
        }
        std::vector<std::string> cp{"cp"}, sync{"sync"};
        for (const auto &f : summary->files) {
            cp.push_back(f.string());
            sync.push_back((base / "copy" / f.filename()).string());
        }
        cp.push_back((base / "copy").string());
        if (!RunProgram(cp)) {
            state.SkipWithError("cp failed");
            break;
        }
        const auto t2 = std::chrono::steady_clock::now();
        if (!RunProgram(sync)) {
            state.SkipWithError("sync failed");
            break;
        }
        const auto t3 = std::chrono::steady_clock::now();
        syncSeconds += Seconds(t3 - t2);
        state.SetIterationTime(Seconds(t1 - t0));
        compileSeconds += Seconds(t1 - t0);
        copySeconds += Seconds(t2 - t1);
        entries = summary->entriesWritten;
        bytes = 0;
        for (const auto &f : summary->files) bytes += static_cast<double>(fs::file_size(f));
    }
    fs::remove_all(base);
    state.counters["entries"] = entries;
    state.counters["output_MB"] = bytes / 1e6;
    state.counters["compile_s"] = compileSeconds / static_cast<double>(state.iterations());
    state.counters["cp_s"] = copySeconds / static_cast<double>(state.iterations());
    state.counters["sync_s"] = syncSeconds / static_cast<double>(state.iterations());
    state.counters["ratio_to_cp"] = copySeconds > 0 ? compileSeconds / copySeconds : 0;
    state.counters["ratio_to_cp_sync"] = compileSeconds / (copySeconds + syncSeconds);
}
BENCHMARK(BM_CompileProject)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
