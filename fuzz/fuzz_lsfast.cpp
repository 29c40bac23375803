// The sizes a listing reads together from a file: the first byte picks a
// pair or a container. For a pair, the next two bytes give the length of an
// item index, which follows, and the rest is the data file; for a container,
// the rest is the container file (art, then gumps). The art sizes read
// together are those each entry gives alone, and a gump container's entries
// carry the extra their blocks are read with.
#include "gamefiles/original_art.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace quarnel;

constexpr int kMaxBlocks = 64;

const std::string &FilePath()
{
    static const std::string path = "/tmp/fuzz_lsfast_" + std::to_string(getpid()) + ".bin";
    return path;
}

bool WriteFile(const std::uint8_t *data, std::size_t size)
{
    FILE *f = std::fopen(FilePath().c_str(), "wb");
    if (!f) return false;
    const bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok;
}

bool SameSize(const std::optional<DeclaredSize> &a, const std::optional<DeclaredSize> &b)
{
    if (a.has_value() != b.has_value()) return false;
    return !a || (a->width == b->width && a->height == b->height);
}

void CheckSizes(const COriginalArt &art)
{
    const auto together = art.EntrySizes(0, art.EntryCount());
    if (together.size() != static_cast<std::size_t>(art.EntryCount())) std::abort();
    for (int pos = 0; pos < art.EntryCount(); ++pos)
        if (!SameSize(together[static_cast<std::size_t>(pos)], art.EntrySize(pos))) std::abort();
    // A run from the middle, past the end.
    const int half = art.EntryCount() / 2;
    const auto tail = art.EntrySizes(half, art.EntryCount());
    for (int pos = half; pos < art.EntryCount(); ++pos)
        if (!SameSize(tail[static_cast<std::size_t>(pos - half)], together[static_cast<std::size_t>(pos)]))
            std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1) return 0;
    const bool pair = data[0] % 2 == 0;
    ++data;
    --size;
    if (pair) {
        if (size < 2) return 0;
        std::size_t indexSize = static_cast<std::size_t>(data[0] | (data[1] << 8));
        data += 2;
        size -= 2;
        if (indexSize > size) indexSize = size;
        if (!WriteFile(data + indexSize, size - indexSize)) return 0;
        std::vector<std::uint8_t> index(COriginalArt::kFirstItemRecord * IndexRecord::kSize, 0xFF);
        index.insert(index.end(), data, data + indexSize);
        COriginalArt art;
        if (art.LoadIndexFromBytes(index, FilePath())) CheckSizes(art);
        return 0;
    }
    if (!WriteFile(data, size)) return 0;
    COriginalArt art;
    if (Status status = art.LoadContainer(FilePath()); status)
        CheckSizes(art);
    else if (status.error().empty())
        std::abort();
    COriginalGumpArt gumps;
    if (!gumps.LoadContainer(FilePath())) return 0;
    for (int pos = 0; pos < gumps.EntryCount() && pos < kMaxBlocks; ++pos) {
        auto block = gumps.ReadBlock(pos);
        if (block && (*block)->extra != gumps.EntryRecord(pos).extra) std::abort();
    }
    return 0;
}
