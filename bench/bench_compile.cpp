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

#include "synthetic_project.h"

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
using namespace quarnel::bench;
namespace fs = std::filesystem;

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
        if (!radarCol.ReadFromBytes(FullRadarCol())) {
            state.SkipWithError("radarcol");
            break;
        }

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
