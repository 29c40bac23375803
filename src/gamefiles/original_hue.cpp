/*
 * Reads hue groups from a client file and lists the hues in a report view. ReadFile passes the
 * file's bytes to ReadFromBytes, which rebuilds groupHeaders and hues from nothing. FillHueList
 * gives each row a pointer to its hue, still owned by the vector, so reading again leaves the rows
 * of an already filled list pointing at destroyed hues.
 */
#include "gamefiles/original_hue.h"

#include "base/text.h"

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

Status COriginalHue::ReadFile(const std::filesystem::path &path)
{
    return ReadWholeFileInto(path, [this](std::span<const std::uint8_t> bytes) { ReadFromBytes(bytes); });
}

void COriginalHue::ReadFromBytes(std::span<const std::uint8_t> bytes)
{
    groupHeaders.clear();
    hues.clear();
    // Rounds up so that a cut group counts: one byte beyond two full groups gives 3, and empty
    // input gives 0.
    const std::size_t groups = (bytes.size() + HueLayout::kGroupSize - 1) / HueLayout::kGroupSize;
    groupHeaders.reserve(groups);
    hues.reserve(groups * HueLayout::kHuesPerGroup);
    // Only the last group can be short: it is read from a copy padded with
    // zeros, so that even a field cut in two keeps the bytes it has.
    Bytes padded;
    if (bytes.size() % HueLayout::kGroupSize != 0) {
        padded.assign(bytes.begin(), bytes.end());
        padded.resize(groups * HueLayout::kGroupSize, 0);
        // From here bytes views padded, which is declared outside the if so that it outlives the
        // loop below.
        bytes = padded;
    }
    ByteReader reader(bytes);
    for (std::size_t g = 0; g < groups; ++g) {
        groupHeaders.push_back(reader.U32());
        for (std::size_t k = 0; k < HueLayout::kHuesPerGroup; ++k) {
            auto hue = std::make_unique<CBlockHue>();
            // Worked out from g and k, not taken from the reader, so it matches only while the
            // loops follow the file's order and DecodeEntry consumes exactly one entry.
            hue->position = static_cast<std::int32_t>(g * HueLayout::kGroupSize + HueLayout::kGroupHeaderSize +
                                                      k * CBlockHue::kEntrySize);
            hue->DecodeEntry(reader);
            hues.push_back(std::move(hue));
        }
    }
}

} // namespace quarnel
