#pragma once
// One item record of a client's Tiledata.mul, read on its own (a positioned
// read of its 37 or 41 bytes), so that an item can start from the client's
// record of its number without the whole table being loaded.

#include "base/file_io.h"
#include "base/result.h"
#include "blocks/block_tiledata.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace quarnel {

struct TileDataItemRecord {
    TileDataFormat format = TileDataFormat::Classic;
    Bytes entry; // EntrySizeOf(format) bytes
};

// Item id's record of the table source holds (its layout told by its size, as
// COriginalTileData tells it); fileName is for the messages. An id beyond the
// table's items is the failure.
Result<TileDataItemRecord> ReadTileDataItemRecord(const BlockSource &source, std::int32_t id,
                                                  const std::string &fileName);
// The same from the TileData.mul of a client folder (its name in any case).
Result<TileDataItemRecord> ReadClientTileDataRecord(const std::filesystem::path &folder, std::int32_t id);

} // namespace quarnel
