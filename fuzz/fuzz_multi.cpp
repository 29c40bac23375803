// Multi original: the input's first two bytes give the length of the index,
// the index follows and the rest is Multi.mul (kept in memory). Any pair
// loads or fails with a reason, nothing is read at load, and every multi
// either fails with a reason or reads whole and locks and commits to whole
// records.
#include "blocks/block_multi.h"
#include "gamefiles/original_multi.h"

#ifdef _WIN32
#include <filesystem>
#include <fstream>

#include <process.h>
#else
#include <sys/mman.h>
#include <unistd.h>
#endif

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

#ifdef _WIN32
// The seeds replay there: a file in the temporary folder.
std::string DataPath()
{
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("fuzz_multi_" + std::to_string(_getpid()) + ".mul")).string();
    return path;
}

bool WriteData(const uint8_t *data, size_t size)
{
    std::ofstream out(DataPath(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
    return static_cast<bool>(out.flush());
}
#else

// The data file lives in memory: a memfd opened again through /proc.
int DataFd()
{
    static const int fd = memfd_create("fuzz_multi.mul", 0);
    return fd;
}

std::string DataPath() { return "/proc/self/fd/" + std::to_string(DataFd()); }

bool WriteData(const uint8_t *data, size_t size)
{
    if (DataFd() < 0 || ftruncate(DataFd(), 0) != 0) return false;
    return size == 0 || pwrite(DataFd(), data, size, 0) == static_cast<ssize_t>(size);
}
#endif

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace quarnel;
    if (size < 2) return 0;
    size_t indexSize = static_cast<size_t>(data[0] | (data[1] << 8));
    data += 2;
    size -= 2;
    if (indexSize > size) indexSize = size;
    if (!WriteData(data + indexSize, size - indexSize)) return 0;

    COriginalMulti original;
    if (auto status = original.LoadIndexFromBytes({data, indexSize}, DataPath()); !status) {
        if (status.error().empty()) std::abort();
        return 0;
    }
    // Nothing is read before it is asked for.
    if (original.CachedBlockCount() != 0) std::abort();
    for (int pos = 0; pos < original.EntryCount(); ++pos) {
        auto *multi = static_cast<CBlockMulti *>(original.GetBlock(pos));
        if (!multi) {
            if (original.LastError().empty()) std::abort();
            continue;
        }
        if (multi->Data().size() != static_cast<std::size_t>(multi->size)) std::abort();
        if (!multi->Lock()) std::abort();
        auto components = multi->components;
        if (!multi->Commit() || multi->size % 12 != 0 || !multi->Lock() || multi->components != components)
            std::abort();
    }
    return 0;
}
