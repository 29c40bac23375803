// What the documents of the command line read: a project's fields and its
// difference from itself, and a tiledata table's land records and an art
// entry's declared size. The input is a project file when it reads as one;
// it is also the start of a picture entry and of a table's land part.
// A project's fields must make a document of valid UTF-8, and a project
// never differs from itself.

#include "blocks/block_art.h"
#include "gamefiles/original_tiledata.h"
#include "items/item_description.h"
#include "project/project_diff.h"
#include "project/project_file.h"
#include "project/project_items.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

using namespace quarnel;

void Check(bool condition)
{
    if (!condition) std::abort();
}

void CheckProject(std::span<const std::uint8_t> bytes)
{
    auto project = ReadProjectFromBytes(bytes);
    if (!project) return;
    for (const ProjectItem &item : ProjectItems(**project)) {
        // Strict: a text that is not UTF-8 throws here.
        try {
            (void)ItemFieldsDocument(DescribeItem(*item.object)).dump();
        } catch (const nlohmann::json::exception &) {
            std::abort();
        }
    }
    Check(DiffProjects(**project, **project).Equal());
}

void CheckLand(std::span<const std::uint8_t> bytes, TileDataFormat format)
{
    const std::size_t landSize = TileDataLayout::LandPartSizeOf(format);
    const std::size_t size =
        format == TileDataFormat::Wide ? TileDataLayout::kWideTableSize : landSize + TileDataLayout::kGroupSize;
    Bytes table(size, 0);
    std::copy_n(bytes.begin(), std::min(bytes.size(), landSize), table.begin());
    COriginalTileData tileData;
    Check(tileData.ReadFromBytes(table).ok());
    for (int n = 0; n < COriginalTileData::kLandCount; ++n) {
        const auto land = tileData.LandRecord(n);
        Check(land.has_value() && land->name.size() <= TileDataLayout::kNameSize);
    }
    Check(!tileData.LandRecord(COriginalTileData::kLandCount) && !tileData.LandRecord(-1));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::span<const std::uint8_t> bytes(data, size);
    CheckProject(bytes);
    if (const auto declared = DeclaredArtSize(bytes)) Check(declared->width >= 0 && declared->height >= 0);
    Check(size >= 4 || !DeclaredArtSize(bytes));
    CheckLand(bytes, TileDataFormat::Classic);
    // The newer table is 3 MB: only every 8th input is read as one.
    if (size % 8 == 0) CheckLand(bytes, TileDataFormat::Wide);
    return 0;
}
