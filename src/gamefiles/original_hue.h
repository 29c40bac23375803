#pragma once
// COriginalHue: hues.mul as loaded, groups of a header and 8 hues. It is
// browsed in the originals tree and is the base from which new hue tables
// are made.

#include "base/file_io.h"
#include "base/result.h"
#include "blocks/block_hue.h"
#include "model/flash_obj.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace quarnel {

// Columns "#", "Name", "Start", "End" and one row per hue, the hue as item
// data; shared by the hue original and the hue generator.
void FillHueList(ReportList &list, const std::vector<std::unique_ptr<CBlockHue>> &hues);

namespace HueLayout {
inline constexpr std::size_t kGroupHeaderSize = 4;
inline constexpr std::size_t kHuesPerGroup = 8;
inline constexpr std::size_t kGroupSize = kGroupHeaderSize + kHuesPerGroup * CBlockHue::kEntrySize; // 708
// The file has no count: clients read groups to its end. They name a hue by a
// 16-bit number, so no client uses more than 65536 hues (real tables hold
// 3000), and the hue generator writes whole groups of what it holds: 8192
// groups is the longest table that makes sense.
inline constexpr std::size_t kMaxHues = 0x10000;
inline constexpr std::size_t kMaxGroups = kMaxHues / kHuesPerGroup;
inline constexpr std::size_t kMaxFileSize = kMaxGroups * kGroupSize; // 5799936
} // namespace HueLayout

class COriginalHue : public CFlashObj {
    QUARNEL_DECLARE_CLASS(COriginalHue)
public:
    COriginalHue() = default;

    // Columns "#", "Name", "Start", "End"; one row per hue, the hue block as
    // the row's item data.
    void FillListView(ReportList &list) override;
    void InsertTreeItem(TreeControl &tree, TreeItem parent) override;
    const char *GetViewClass() const override { return "CFormViewOriginalHue"; }
    const char *GetDialogClass() const override { return nullptr; }
    int GetImageIndex() const override { return Icon::ColourBars; }
    std::string GetWindowTitle() const override { return "Hues"; }

    // Every group of the file. A last group cut short is read as far as the
    // file goes and still gives its 8 hues, the missing bytes taken as 0.
    // The hues hold their values in members and have no raw data. A file
    // longer than HueLayout::kMaxFileSize is read to that length (only that
    // much is read from the disk), with a warning that says how many bytes
    // were ignored.
    LoadStatus ReadFile(const std::filesystem::path &path);
    LoadStatus ReadFromBytes(std::span<const std::uint8_t> bytes, const std::string &fileName = "hues.mul");

    std::vector<std::uint32_t> groupHeaders;
    std::vector<std::unique_ptr<CBlockHue>> hues;

private:
    // Reads the groups of bytes, the first of a file of fileSize bytes.
    LoadStatus ReadTable(std::span<const std::uint8_t> bytes, std::uint64_t fileSize, const std::string &fileName);
};

} // namespace quarnel
