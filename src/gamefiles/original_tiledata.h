#pragma once
// COriginalTileData: the client's Tiledata.mul as loaded, in the classic
// layout or in that of newer clients (64-bit flags), told by the file's size.
// The land part is kept as opaque bytes; the item part is a list of sections
// of 32 entries, which the compile patches (on a copy) and writes back as a
// whole table of the same layout.

#include "base/file_io.h"
#include "base/result.h"
#include "blocks/block_tiledata.h"
#include "model/flash_obj.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quarnel {

namespace TileDataLayout {
// 512 groups of a 4-byte header and 32 land entries of 26 bytes.
inline constexpr std::size_t kLandPartSize = 512 * (4 + 32 * 26); // 428032
// The newer clients' table: land entries of 30 bytes (64-bit flags; the
// first of them comes before the first group's header, which only moves
// bytes of the part kept as it is), then 2048 item groups of 1316 bytes
// (65536 items). It has exactly this size.
inline constexpr std::size_t kWideLandPartSize = 512 * (4 + 32 * 30); // 493568
inline constexpr std::size_t kWideGroupCount = 2048;
// A land record: flags (32 or 64 bits), texture number (uint16), name.
inline constexpr std::size_t kLandEntrySize = 26;
inline constexpr std::size_t kWideLandEntrySize = 30;
inline constexpr std::size_t kWideTableSize = kWideLandPartSize + kWideGroupCount * kWideGroupSize; // 3188736

constexpr std::size_t LandPartSizeOf(TileDataFormat format)
{
    return format == TileDataFormat::Wide ? kWideLandPartSize : kLandPartSize;
}
} // namespace TileDataLayout

// The layout of a whole Tiledata.mul of size bytes, or why it has none (the
// message names the file).
Result<TileDataFormat> TileDataFormatOfFile(std::size_t size, const std::string &name);
// "the classic layout (32-bit flags, item entries of 37 bytes)", or the
// newer clients'.
std::string DescribeTileDataFormat(TileDataFormat format);

// One land record of the table: flags, texture number and name (as read, up
// to its first zero byte).
struct TileDataLand {
    std::uint64_t flags = 0;
    std::uint16_t texture = 0;
    std::string name;
};

class COriginalTileData : public CFlashObj {
    QUARNEL_DECLARE_CLASS(COriginalTileData)
public:
    COriginalTileData() = default;

    // A classic table: int32 1, the section count, each section as an
    // object, then the land part (428032 bytes). A table of the newer layout:
    // int32 2, the count and the sections, int32 1 (the layout), then its
    // land part (493568 bytes).
    void Serialize(Archive &ar) override;
    // The land part and a copy of every section (not locked).
    void CopyFrom(const CFlashObj &other) override;
    void InsertTreeItem(TreeControl &tree, TreeItem parent) override;
    // Every item entry of the table, with the columns of a section's list.
    void FillListView(ReportList &list) override;
    const char *GetViewClass() const override { return nullptr; }
    const char *GetDialogClass() const override { return nullptr; }
    int GetImageIndex() const override { return Icon::MulFile; }
    std::string GetWindowTitle() const override { return "TileData.mul"; }

    // Reads a table of the classic layout (428032 bytes of land tiles and
    // whole item groups of 1188 bytes) or of the newer clients' (3188736
    // bytes). Anything else is refused, and the object is left as it was.
    Status ReadFile(const std::filesystem::path &path);
    Status ReadFromBytes(std::span<const std::uint8_t> bytes, const std::string &fileName = "TileData.mul");
    // The land part, then every section's group in the table's layout,
    // through a temporary file.
    Status WriteFile(const std::filesystem::path &path) const;
    Bytes ToBytes() const;

    // The section whose id range holds id, locked; null beyond the table or
    // when its group cannot be read.
    CBlockTileDataSection *GetSection(std::int32_t id);

    // The "Tiledata Report" command: every item flagged "Window" loses
    // "Light Source". The report file (written through a temporary file)
    // lists the items changed. Returns how many were changed.
    Result<int> Report(const std::filesystem::path &reportPath);
    // The change itself: every section is locked, corrected and committed.
    // Returns the items changed, in order.
    struct ChangedItem {
        std::int64_t id;
        std::string name;
    };
    std::vector<ChangedItem> ClearLightSourceOnWindows();

    // Land record n (0 to kLandCount - 1) from the land part; null past it.
    static constexpr int kLandCount = 512 * 32;
    std::optional<TileDataLand> LandRecord(int n) const;

    int ItemCount() const { return static_cast<int>(sections.size()) * TileDataLayout::kEntriesPerGroup; }

    TileDataFormat format = TileDataFormat::Classic;
    Bytes landPart;
    std::vector<std::unique_ptr<CBlockTileDataSection>> sections;
};

} // namespace quarnel
