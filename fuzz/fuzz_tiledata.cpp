// Tiledata original and blocks. The input is read five ways: as a whole
// Tiledata.mul (only the classic sizes and the newer clients' 3188736 bytes
// are accepted, anything else must be refused with a reason); as the item
// part of a classic table behind an empty land part, and (the short form of
// the newer layout, whose whole table is 3 MB) as the first item groups of a
// table of the newer layout, whose other groups are zeros, both of which must
// read, commit and copy back to the same bytes; as one section's raw group of
// any size, and as a group and a record of the newer layout; and as a
// project archive holding a tiledata original.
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

std::uint64_t WideFlagsAt(const Bytes &table, std::size_t item)
{
    ByteReader r(table);
    r.Seek(kWideLandPartSize + (item / 32) * kWideGroupSize + 4 + (item % 32) * kWideEntrySize);
    return r.U64();
}

void WholeFile(const uint8_t *data, size_t size)
{
    COriginalTileData tiledata;
    Status status = tiledata.ReadFromBytes({data, size});
    Check(status.ok() || !status.error().empty());
    // Groups are decoded when first locked; decoding leaves the bytes alone.
    if (status.ok())
        for (const auto &section : tiledata.sections) Check(section->EnsureLocked().ok());
    if (status.ok()) Check(tiledata.ToBytes() == Bytes(data, data + size));
    Check(!status.ok() || size == kWideTableSize || (size - kLandPartSize) % kGroupSize == 0);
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

// The short form of a table of the newer layout: the input's whole groups
// are its first item groups (the others zeros) and its first bytes start its
// land part. A whole table decodes 65536 records, so this path is taken by
// one input in 64 only; the Light Source correction, which decodes them all
// again, runs on the input's groups as a table of the classic layout in
// ItemPart and on the real table of the newer layout in the unit tests.
void WideItemPart(const uint8_t *data, size_t size)
{
    const size_t groups = std::min(size / kWideGroupSize, kWideGroupCount);
    if (groups == 0 || (data[0] & 63) != 1) return;
    Bytes table(kWideTableSize, 0);
    std::copy(data, data + std::min<size_t>(size, 64), table.begin());
    std::copy(data, data + groups * kWideGroupSize, table.begin() + static_cast<std::ptrdiff_t>(kWideLandPartSize));

    COriginalTileData tiledata;
    Check(tiledata.ReadFromBytes(table).ok());
    Check(tiledata.format == TileDataFormat::Wide && tiledata.sections.size() == kWideGroupCount);
    Check(tiledata.ItemCount() == 65536);
    Check(tiledata.ToBytes() == table);
    for (size_t g = 0; g < groups; ++g) Check(tiledata.sections[g]->Commit().ok());
    Check(tiledata.ToBytes() == table);

    // The compile's working copy: the same table, and its records as read.
    COriginalTileData copy;
    copy.CopyFrom(tiledata);
    Check(copy.format == TileDataFormat::Wide && copy.ToBytes() == table);
    const std::int32_t id = static_cast<std::int32_t>(data[1 % size] % (groups * 32));
    CBlockTileDataSection *section = copy.GetSection(id);
    Check(section && section->IsLocked() && section->DataFormat() == TileDataFormat::Wide);
    const CBlockTileData *tile = section->Tile(id - section->firstId);
    Check(tile && tile->flags == WideFlagsAt(table, static_cast<size_t>(id)));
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
    // A group of exactly the newer layout's size is one of that layout.
    const TileDataFormat format = size == kWideGroupSize ? TileDataFormat::Wide : TileDataFormat::Classic;
    const size_t groupSize = GroupSizeOf(format);
    Check(section.DataFormat() == format);
    Check(section.size == static_cast<std::int32_t>(groupSize) && section.Data().size() == groupSize);
    const size_t kept = std::min(size, groupSize);
    Check(std::equal(data, data + kept, section.Data().begin()));

    CBlockTileData tile;
    const size_t recordSize = std::min<size_t>(size, 64);
    tile.SetData(Bytes(data, data + recordSize));
    Check(tile.Lock().ok() && tile.Commit().ok());
    Check(tile.DataFormat() == (recordSize == kWideEntrySize ? TileDataFormat::Wide : TileDataFormat::Classic));
    Check(tile.Data().size() == EntrySizeOf(tile.DataFormat()));
    Check(tile.flags == tile.FlagsFromSet());

    // The input as a group and a record of the newer layout: read and
    // written back unchanged, and converted to the classic layout and back
    // with only the high flags lost.
    Bytes wideGroup(kWideGroupSize, 0);
    std::copy(data, data + std::min(size, kWideGroupSize), wideGroup.begin());
    CBlockTileDataSection wide;
    Check(wide.SetGroup(wideGroup).ok() && wide.DataFormat() == TileDataFormat::Wide);
    Check(wide.Commit().ok() && wide.Data() == wideGroup);
    const Bytes narrowed = wide.GroupBytesAs(TileDataFormat::Classic);
    Check(narrowed.size() == kGroupSize);
    Bytes withoutHigh = wideGroup;
    for (int k = 0; k < kEntriesPerGroup; ++k)
        std::fill_n(withoutHigh.begin() + static_cast<std::ptrdiff_t>(4 + k * kWideEntrySize + 4), 4, 0);
    Check(ConvertTileDataGroup(narrowed, TileDataFormat::Classic, TileDataFormat::Wide) == withoutHigh);
    CBlockTileData wideTile;
    wideTile.SetData(Bytes(wideGroup.begin() + 4, wideGroup.begin() + 4 + kWideEntrySize));
    Check(wideTile.Lock().ok() && wideTile.DataFormat() == TileDataFormat::Wide);
    const Bytes record = wideTile.Data();
    Check(wideTile.Commit().ok() && wideTile.Data() == record);
    Check(wideTile.HighFlagsInData() == ((wideTile.flags >> 32) != 0));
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
        if (tiledata)
            Check(tiledata->ToBytes().size() ==
                  LandPartSizeOf(tiledata->format) + tiledata->sections.size() * GroupSizeOf(tiledata->format));
    } catch (const ArchiveError &) {}
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    WholeFile(data, size);
    ItemPart(data, size);
    WideItemPart(data, size);
    OneSection(data, size);
    ArchiveForm(data, size);
    return 0;
}
