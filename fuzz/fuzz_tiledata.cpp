// Tiledata original and blocks. The input is read four ways: as a whole
// Tiledata.mul (only the classic size is accepted, anything else must be
// refused with a reason); as the item part of a classic table behind an empty
// land part, which must read, commit and copy back to the same bytes; as one
// section's raw group of any size; and as a project archive holding a
// tiledata original.
#include "../tests/support/fakes.h"
#include "blocks/block_tiledata.h"
#include "blocks/register.h"
#include "gamefiles/original_tiledata.h"
#include "gamefiles/register.h"
#include "model/archive.h"
#include "model/register.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

using namespace quarnel;
using namespace quarnel::TileDataLayout;

void Check(bool condition)
{
    if (!condition) std::abort();
}

std::uint32_t FlagsAt(const Bytes &table, std::size_t item)
{
    ByteReader r(table);
    r.Seek(kLandPartSize + (item / 32) * kGroupSize + 4 + (item % 32) * kEntrySize);
    return r.U32();
}

void WholeFile(const uint8_t *data, size_t size)
{
    COriginalTileData tiledata;
    Status status = tiledata.ReadFromBytes({data, size});
    Check(status.ok() || !status.error().empty());
    if (status.ok()) Check(tiledata.ToBytes() == Bytes(data, data + size));
}

void ItemPart(const uint8_t *data, size_t size)
{
    // The land part makes this path costly (several 428032-byte buffers per
    // run), so it is taken by one input in eight that holds a whole group;
    // OneSection covers the decoding of every input.
    const size_t groups = size / kGroupSize;
    if (groups == 0 || (data[0] & 7) != 0) return;
    Bytes table(kLandPartSize + groups * kGroupSize, 0);
    std::copy(data, data + groups * kGroupSize, table.begin() + static_cast<std::ptrdiff_t>(kLandPartSize));

    COriginalTileData tiledata;
    Check(tiledata.ReadFromBytes(table).ok());
    Check(tiledata.sections.size() == groups);
    Check(tiledata.ToBytes() == table);

    test::FakeReportList list;
    tiledata.FillListView(list);
    Check(list.RowCount() == static_cast<int>(groups * 32));
    test::FakeTree tree;
    tiledata.InsertTreeItem(tree, kTreeRoot);

    for (auto &section : tiledata.sections) Check(section->Commit().ok());

    COriginalTileData copy;
    copy.CopyFrom(tiledata);
    Check(copy.ToBytes() == table);
    const std::int32_t id = static_cast<std::int32_t>(data[0] % (groups * 32));
    CBlockTileDataSection *section = copy.GetSection(id);
    Check(section && section->IsLocked() && section->firstId <= id && id <= section->lastId);

    // Only Light Source of items flagged Window changes.
    copy.ClearLightSourceOnWindows();
    const Bytes after = copy.ToBytes();
    Check(after.size() == table.size());
    for (size_t item = 0; item < groups * 32; ++item) {
        const std::uint32_t before = FlagsAt(table, item);
        const bool both = (before & (1u << 12)) && (before & (1u << 23));
        Check(FlagsAt(after, item) == (both ? before & ~(1u << 23) : before));
    }
}

void OneSection(const uint8_t *data, size_t size)
{
    CBlockTileDataSection section;
    Check(section.SetGroup(Bytes(data, data + size)).ok());
    Check(section.IsLocked() && section.tiles.size() == 32);
    test::FakeReportList list;
    section.FillListView(list);
    Check(list.RowCount() == 32);
    Check(section.Commit().ok());
    Check(section.size == static_cast<std::int32_t>(kGroupSize) && section.Data().size() == kGroupSize);
    const size_t kept = std::min(size, kGroupSize);
    Check(std::equal(data, data + kept, section.Data().begin()));

    CBlockTileData tile;
    tile.SetData(Bytes(data, data + std::min<size_t>(size, 64)));
    Check(tile.Lock().ok() && tile.Commit().ok() && tile.Data().size() == kEntrySize);
    Check(tile.flags == tile.FlagsFromSet());
}

void ArchiveForm(const uint8_t *data, size_t size)
{
    static const bool registered = [] {
        RegisterModelClasses();
        RegisterBlockClasses();
        RegisterGameFileClasses();
        return true;
    }();
    (void)registered;
    try {
        Archive in({data, size});
        auto tiledata = in.ReadObjectOf<COriginalTileData>();
        if (tiledata) Check(tiledata->ToBytes().size() == kLandPartSize + tiledata->sections.size() * kGroupSize);
    } catch (const ArchiveError &) {}
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    WholeFile(data, size);
    ItemPart(data, size);
    OneSection(data, size);
    ArchiveForm(data, size);
    return 0;
}
