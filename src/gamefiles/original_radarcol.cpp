/*
 * Holds the radar colours as one flat vector of 16-bit words, read from a file or from memory, and
 * writes them back in the same order. A word's index is its meaning, land tiles first and items
 * after, so the vector must not be reordered or have words removed. Both reads cap the input at
 * kMaxBytes and hand the full size to ReadTable for the warning. SetItemColour changes a word in
 * memory; WriteFile puts the table on disk.
 */
#include "gamefiles/original_radarcol.h"

#include "base/text.h"

#include <algorithm>

namespace quarnel {

QUARNEL_IMPLEMENT_CLASS(COriginalRadarCol, CFlashObj, 0);

void COriginalRadarCol::FillListView(ReportList &list)
{
    list.InsertColumn("No", 150);
    list.InsertColumn("RGB", 150);
    for (std::size_t n = 0; n < colours.size(); ++n) {
        const int row = list.InsertRow(Format("%zu", n), Icon::Empty, nullptr);
        const Rgb rgb = colours[n].ToRgb();
        list.SetCellText(row, 1, Format("%d/%d/%d", rgb.r, rgb.g, rgb.b));
    }
}

void COriginalRadarCol::InsertTreeItem(TreeControl &tree, TreeItem parent)
{
    tree.InsertItem(parent, "RadarCol", Icon::Globe, Icon::Globe, this);
}

LoadStatus COriginalRadarCol::ReadFile(const std::filesystem::path &path)
{
    auto head = ReadFileHead(path, kMaxBytes);
    if (!head) return Fail(head.error());
    return ReadTable(head->bytes, head->fileSize, path.string());
}

LoadStatus COriginalRadarCol::ReadFromBytes(std::span<const std::uint8_t> bytes, const std::string &fileName)
{
    return ReadTable(bytes.first(std::min(bytes.size(), kMaxBytes)), bytes.size(), fileName);
}

LoadStatus COriginalRadarCol::ReadTable(std::span<const std::uint8_t> bytes, std::uint64_t fileSize,
                                        const std::string &fileName)
{
    colours.clear();
    colours.reserve((bytes.size() + 1) / 2);
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        // Three bytes give two colours, the second with a high byte of 0, and ToBytes then gives
        // four bytes.
        const std::uint8_t high = i + 1 < bytes.size() ? bytes[i + 1] : 0;
        colours.push_back(Color16::FromBytes(bytes[i], high));
    }
    return ReadToLargestTable(
        bytes.size(), fileSize, fileName,
        Format("radar colour table of any client (%zu bytes: 16384 land tiles and 65536 items)", kMaxBytes));
}

Bytes COriginalRadarCol::ToBytes() const
{
    Bytes out;
    out.reserve(colours.size() * 2);
    ByteWriter writer(out);
    for (const Color16 &colour : colours) writer.U16(colour.word());
    return out;
}

Status COriginalRadarCol::WriteFile(const std::filesystem::path &path) const
{
    return WriteFileAtomic(path, ToBytes());
}

bool COriginalRadarCol::SetItemColour(std::int32_t itemId, std::uint32_t colorRef)
{
    // A negative number would otherwise land among the land tiles: item -1 would be word 16383.
    if (itemId < 0) return false;
    // The sum is 64-bit, so a large item number cannot overflow before the range check. In a table
    // of 32768 words item 16383 is the last that can be set.
    const std::int64_t word = kFirstItemWord + itemId;
    if (word >= static_cast<std::int64_t>(colours.size())) return false;
    colours[static_cast<std::size_t>(word)] = Color16::FromColorRef(colorRef);
    return true;
}

} // namespace quarnel
