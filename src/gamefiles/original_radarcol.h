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

    COriginalRadarCol() = default;

    // Columns "No" and "RGB", one row per word.
    void FillListView(ReportList &list) override;
    void InsertTreeItem(TreeControl &tree, TreeItem parent) override;
    const char *GetViewClass() const override { return nullptr; }
    const char *GetDialogClass() const override { return nullptr; }
    int GetImageIndex() const override { return Icon::Globe; }
    std::string GetWindowTitle() const override { return "RadarCol.mul"; }

    // Every word of the file; an odd last byte is the low byte of a final
    // word whose high byte is 0.
    Status ReadFile(const std::filesystem::path &path);
    void ReadFromBytes(std::span<const std::uint8_t> bytes);
    // Every word, 2 bytes each, through a temporary file.
    Status WriteFile(const std::filesystem::path &path) const;
    Bytes ToBytes() const;

    // Sets the radar colour of an item from a 24-bit colour (red in the low
    // byte). An item whose word lies beyond the table is skipped: the table
    // is never written outside its length. Returns whether it was set.
    bool SetItemColour(std::int32_t itemId, std::uint32_t colorRef);

    std::vector<Color16> colours;
};

} // namespace quarnel
