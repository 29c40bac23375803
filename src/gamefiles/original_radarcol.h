#pragma once
// COriginalRadarCol: RadarCol.mul as loaded, the one colour per land tile and
// per item that the client's overview map shows. Words 0 to 16383 are the
// land tiles, item n is word 16384 + n.

#include "base/file_io.h"
#include "base/result.h"
#include "imaging/color16.h"
#include "model/flash_obj.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace quarnel {

class COriginalRadarCol : public CFlashObj {
    QUARNEL_DECLARE_CLASS(COriginalRadarCol)
public:
    static constexpr std::int64_t kFirstItemWord = 16384;
    // The largest table a client has: 16384 land tiles and 65536 items (the
    // item count of newer clients, whose item numbers are 16-bit; classic
    // clients have 16384).
    static constexpr std::size_t kMaxWords = kFirstItemWord + 0x10000;
    static constexpr std::size_t kMaxBytes = 2 * kMaxWords; // 163840

    COriginalRadarCol() = default;

    // Columns "No" and "RGB", one row per word, each added as it is made.
    void FillListView(ReportList &list) override;
    void InsertTreeItem(TreeControl &tree, TreeItem parent) override;
    const char *GetViewClass() const override { return nullptr; }
    const char *GetDialogClass() const override { return nullptr; }
    int GetImageIndex() const override { return Icon::Globe; }
    std::string GetWindowTitle() const override { return "RadarCol.mul"; }

    // Every word of the file; an odd last byte is the low byte of a final
    // word whose high byte is 0. A file longer than kMaxBytes is read to that
    // length (only that much is read from the disk), with a warning that
    // says how many bytes were ignored.
    LoadStatus ReadFile(const std::filesystem::path &path);
    LoadStatus ReadFromBytes(std::span<const std::uint8_t> bytes, const std::string &fileName = "RadarCol.mul");
    // Every word, 2 bytes each, through a temporary file.
    Status WriteFile(const std::filesystem::path &path) const;
    Bytes ToBytes() const;

    // Sets the radar colour of an item from a 24-bit colour (red in the low
    // byte). An item whose word lies beyond the table is skipped: the table
    // is never written outside its length. Returns whether it was set.
    bool SetItemColour(std::int32_t itemId, std::uint32_t colorRef);

    std::vector<Color16> colours;

private:
    // Reads the words of bytes, the first of a file of fileSize bytes.
    LoadStatus ReadTable(std::span<const std::uint8_t> bytes, std::uint64_t fileSize, const std::string &fileName);
};

} // namespace quarnel
