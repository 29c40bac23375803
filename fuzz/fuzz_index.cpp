// Indexed originals: the input's first two bytes give the length of an index,
// the index follows and the rest is the data file. The index is read as the
// item part of ArtIdx.mul (after 16384 empty land records), as GumpIdx.mul
// and as Anim.idx; every entry's block is fetched, decoded and drawn as a
// thumbnail, and is either refused with a reason or holds exactly its size.
#include "gamefiles/original_anim.h"
#include "gamefiles/original_art.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace quarnel;

// Enough entries to cover the paths; more only repeat them.
constexpr int kMaxEntries = 64;

const std::string &DataPath()
{
    static const std::string path = "/tmp/fuzz_index_" + std::to_string(getpid()) + ".mul";
    return path;
}

bool WriteData(const uint8_t *data, size_t size)
{
    FILE *f = std::fopen(DataPath().c_str(), "wb");
    if (!f) return false;
    bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok;
}

class NullList : public ReportList {
public:
    void SetFullRowSelect(bool) override {}
    void SetGridLines(bool) override {}
    int InsertColumn(std::string_view, int, ColumnAlign) override { return 0; }
    int ColumnCount() const override { return 1; }
    int InsertRow(std::string_view, int, CFlashObj *) override { return rows++; }
    int InsertValueRow(std::string_view text, int, std::int64_t value) override
    {
        if (text.size() < 5 || value < 0 || value >= limit) std::abort();
        return rows++;
    }
    void SetCellText(int, int, std::string_view) override {}
    int RowCount() const override { return rows; }
    int rows = 0;
    std::int64_t limit = 0;
};

class NullSurface : public DrawSurface {
public:
    void FillRect(const Rect &, Rgb) override {}
    void DrawText(const Rect &, std::string_view, Rgb, const Font &) override {}
    void DrawPicture(const Picture &picture, const Rect &dest) override
    {
        if (!picture.isValid() || dest.isEmpty() || dest.left < cell.left || dest.right > cell.right ||
            dest.top < cell.top || dest.bottom > cell.bottom)
            std::abort();
    }
    void DrawLine(int, int, int, int, Rgb) override {}
    Rect cell;
};

void Exercise(COriginalIndexed &original)
{
    if (original.CachedBlockCount() != 0) std::abort();
    NullList list;
    list.limit = original.EntryCount();
    original.FillEntryList(list, 0, 999999, 1);
    for (int pos = 0; pos < original.EntryCount() && pos < kMaxEntries; ++pos) {
        CBlock *block = original.GetBlock(pos);
        if (!block) {
            if (original.LastError().empty()) std::abort();
            continue;
        }
        if (original.GetBlock(pos) != block) std::abort();
        if (block->Data().size() != static_cast<std::size_t>(std::max(block->size, 0))) std::abort();
        NullSurface surface;
        const Size cell = block->GetThumbnailSize();
        surface.cell = {0, 0, cell.width, cell.height};
        block->DrawThumbnail(surface, surface.cell);
        block->Unlock();
    }
}

std::vector<std::uint8_t> &ArtIndex()
{
    static std::vector<std::uint8_t> index(COriginalArt::kFirstItemRecord * IndexRecord::kSize, 0xFF);
    return index;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2) return 0;
    size_t indexSize = static_cast<size_t>(data[0] | (data[1] << 8));
    data += 2;
    size -= 2;
    if (indexSize > size) indexSize = size;
    if (!WriteData(data + indexSize, size - indexSize)) return 0;

    auto &artIndex = ArtIndex();
    artIndex.resize(COriginalArt::kFirstItemRecord * IndexRecord::kSize);
    artIndex.insert(artIndex.end(), data, data + indexSize);
    COriginalArt art;
    if (art.LoadIndexFromBytes(artIndex, DataPath()).ok()) Exercise(art);

    COriginalGumpArt gumps;
    if (gumps.LoadIndexFromBytes({data, indexSize}, DataPath()).ok()) Exercise(gumps);

    COriginalAnim anims;
    if (anims.LoadIndexFromBytes({data, indexSize}, DataPath()).ok()) Exercise(anims);
    return 0;
}
