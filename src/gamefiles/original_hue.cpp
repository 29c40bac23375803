/*
 * Turns the bytes of a hue table into group headers and one CBlockHue per hue, and shows the
 * result as list rows and a single tree node. Both ways in, from disk and from memory, cut the
 * input at the longest table and pass its full size along, so that ReadTable can report what was
 * ignored. ReadTable replaces what an earlier read left in the two vectors.
 */
#include "gamefiles/original_hue.h"

#include "base/text.h"

#include <algorithm>

namespace quarnel {

QUARNEL_IMPLEMENT_CLASS(COriginalHue, CFlashObj, 0);

void COriginalHue::FillListView(ReportList &list) { FillHueList(list, hues); }

void FillHueList(ReportList &list, const std::vector<std::unique_ptr<CBlockHue>> &hues)
{
    list.InsertColumn("#", 20);
    list.InsertColumn("Name", 200);
    list.InsertColumn("Start", 50);
    list.InsertColumn("End", 50);
    for (std::size_t i = 0; i < hues.size(); ++i) {
        CBlockHue &hue = *hues[i];
        // The row holds a pointer to the hue block, not a copy, so it is good only until hues is
        // cleared by another read.
        const int row = list.InsertRow(Format("%zu", i), hue.GetImageIndex(), &hue);
        list.SetCellText(row, 1, hue.name);
        list.SetCellText(row, 2, Format("%d", hue.start));
        list.SetCellText(row, 3, Format("%d", hue.end));
    }
}

void COriginalHue::InsertTreeItem(TreeControl &tree, TreeItem parent)
{
    tree.InsertItem(parent, "Hue", Icon::ColourBars, Icon::ColourBars, this);
}

LoadStatus COriginalHue::ReadFile(const std::filesystem::path &path)
{
    auto head = ReadFileHead(path, HueLayout::kMaxFileSize);
    if (!head) return Fail(head.error());
    return ReadTable(head->bytes, head->fileSize, path.string());
}

LoadStatus COriginalHue::ReadFromBytes(std::span<const std::uint8_t> bytes, const std::string &fileName)
{
    return ReadTable(bytes.first(std::min(bytes.size(), HueLayout::kMaxFileSize)), bytes.size(), fileName);
}

LoadStatus COriginalHue::ReadTable(std::span<const std::uint8_t> bytes, std::uint64_t fileSize,
                                   const std::string &fileName)
{
    groupHeaders.clear();
    hues.clear();
    // Taken before padding, because bytes is pointed at the padded copy below and its size would
    // then count zeros the file never had.
    const std::size_t read = bytes.size();
    // Rounds up, so a part group counts as one: 1000 bytes give (1000 + 707) / 708 = 2 groups, and
    // an empty input gives none.
    const std::size_t groups = (bytes.size() + HueLayout::kGroupSize - 1) / HueLayout::kGroupSize;
    groupHeaders.reserve(groups);
    hues.reserve(groups * HueLayout::kHuesPerGroup);
    // Only the last group can be short: it is read from a copy padded with
    // zeros, so that even a field cut in two keeps the bytes it has.
    Bytes padded;
    if (bytes.size() % HueLayout::kGroupSize != 0) {
        padded.assign(bytes.begin(), bytes.end());
        padded.resize(groups * HueLayout::kGroupSize, 0);
        bytes = padded;
    }
    ByteReader reader(bytes);
    for (std::size_t g = 0; g < groups; ++g) {
        groupHeaders.push_back(reader.U32());
        for (std::size_t k = 0; k < HueLayout::kHuesPerGroup; ++k) {
            auto hue = std::make_unique<CBlockHue>();
            // Where the entry starts in the file: hue 2 of group 1 is at 708 + 4 + 2 * 88 = 888.
            hue->position = static_cast<std::int32_t>(g * HueLayout::kGroupSize + HueLayout::kGroupHeaderSize +
                                                      k * CBlockHue::kEntrySize);
            hue->DecodeEntry(reader);
            hues.push_back(std::move(hue));
        }
    }
    return ReadToLargestTable(read, fileSize, fileName,
                              Format("hue table of any client (%zu bytes: %zu groups of %zu hues)",
                                     HueLayout::kMaxFileSize, HueLayout::kMaxGroups, HueLayout::kHuesPerGroup));
}

} // namespace quarnel
