#pragma once
// CBlockStaticItem: a list of static items placed at offsets, held as the
// client's 7-byte records (id, x, y, z, hue).

#include "blocks/block.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quarnel {

struct StaticItem {
    static constexpr std::size_t kSize = 7;

    std::uint16_t id = 0;
    std::uint8_t x = 0;
    std::uint8_t y = 0;
    std::int8_t z = 0;
    std::uint16_t hue = 0;

    // The editor's line: "id - x - y - z - hue".
    std::string Label() const;
    friend bool operator==(const StaticItem &, const StaticItem &) = default;
};

class CBlockStaticItem : public CBlock {
    QUARNEL_DECLARE_CLASS(CBlockStaticItem)
public:
    CBlockStaticItem() = default;

    const char *GetDialogClass() const override { return "CDialogBlockStaticItem"; }
    int GetImageIndex() const override { return Icon::Diamond; }

    // Reads the records; a trailing part of fewer than 7 bytes is kept aside
    // so that Commit gives it back unchanged.
    Status Lock() override;
    // Writes items back as records. Fails, keeping the raw data, when the
    // block is not locked.
    Status Commit() override;
    void Unlock() override;

    const char *TreeLabel() const override { return "StaticItem"; }
    const char *TitleName() const override { return "Static item"; }
    const char *TabLabel() const override { return "StaticItem"; }

    std::vector<StaticItem> items;

private:
    Bytes trailing_;
};

} // namespace quarnel
