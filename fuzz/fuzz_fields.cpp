// Tiledata fields by name and one record read from a client table. The input
// is read two ways: as a table whose size its first bytes choose (a classic
// one of some item groups, a cut or damaged one, or the newer layout's whole
// 3188736 bytes) with the input's bytes over and over as its content, from
// which one item's record is read, and as text given as a layer or flag name
// and as field values written into a record.
#include "blocks/tiledata_fields.h"
#include "gamefiles/original_tiledata.h"
#include "gamefiles/tiledata_record.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

using namespace quarnel;
using namespace quarnel::TileDataLayout;

void Check(bool condition)
{
    if (!condition) std::abort();
}

// A table of any size without the memory: byte k is the input's byte k modulo
// its size.
class RepeatedSource : public BlockSource {
public:
    RepeatedSource(const std::uint8_t *data, std::size_t size, std::uint64_t tableSize)
        : data_(data), size_(size), tableSize_(tableSize)
    {}
    std::uint64_t size() const override { return tableSize_; }
    Status ReadInto(std::uint64_t offset, std::span<std::uint8_t> out) const override
    {
        for (std::size_t i = 0; i < out.size(); ++i) out[i] = data_[(offset + i) % size_];
        return {};
    }

private:
    const std::uint8_t *data_;
    std::size_t size_;
    std::uint64_t tableSize_;
};

std::uint32_t Word(const std::uint8_t *data, std::size_t size, std::size_t at)
{
    std::uint32_t word = 0;
    for (std::size_t i = 0; i < 4; ++i) word |= static_cast<std::uint32_t>(at + i < size ? data[at + i] : 0) << (8 * i);
    return word;
}

void OneRecord(const std::uint8_t *data, std::size_t size)
{
    if (size == 0) return;
    const std::uint32_t shape = Word(data, size, 0);
    const auto id = static_cast<std::int32_t>(Word(data, size, 4));
    std::uint64_t tableSize = 0;
    switch (shape % 4) {
    case 0: // whole groups
        tableSize = kLandPartSize + (shape >> 2) % 3000 * kGroupSize;
        break;
    case 1: // the newer layout
        tableSize = kWideTableSize;
        break;
    default: // any size near the sizes that read
        tableSize = (shape >> 2) % (kWideTableSize + 4096);
        break;
    }
    const RepeatedSource source(data, size, tableSize);
    auto record = ReadTileDataItemRecord(source, id, "TileData.mul");
    if (!record) {
        Check(!record.error().empty());
        return;
    }
    Check(record->entry.size() == EntrySizeOf(record->format));
    Check(record->format == (tableSize == kWideTableSize ? TileDataFormat::Wide : TileDataFormat::Classic));
    const std::uint64_t items = (tableSize - LandPartSizeOf(record->format)) / GroupSizeOf(record->format) * 32;
    Check(id >= 0 && static_cast<std::uint64_t>(id) < items);

    // The record taken as an item's, then changed by fields.
    CBlockTileData tile;
    tile.SetData(record->entry);
    TileDataFieldValues values;
    values.weight = data[0];
    values.addedFlags = std::uint64_t{1} << (data[size - 1] % 64);
    Check(SetTileDataFields(tile, values).ok());
    Check(!tile.IsLocked() && tile.Lock().ok());
    Check(tile.weight == data[0] && (tile.flags & values.addedFlags) != 0);
}

void Names(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), std::min<std::size_t>(size, 256));
    auto layer = TileDataLayerNamed(text);
    Check(layer ? *layer >= 1 && *layer <= static_cast<int>(kTileDataLayerNames.size()) : !layer.error().empty());
    auto flag = TileDataFlagNamed(text);
    Check(flag ? *flag >= 0 && *flag < 64 : !flag.error().empty());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    OneRecord(data, size);
    Names(data, size);
    return 0;
}
