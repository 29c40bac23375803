#pragma once
// CCompleteMulti: a multi-piece structure such as a house. Its records are
// split between blocks (compiled into the client's multi file) and components
// (doors, signs and the like, which the server places itself); it carries the
// multi's server definition, the component lines and the deed definition.

#include "blocks/block_multi.h"
#include "items/complete.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace quarnel {

// The rectangle a multi covers, always including the origin: every bound
// starts at 0 and each record widens it.
struct MultiArea {
    int minX = 0;
    int minY = 0;
    int maxX = 0;
    int maxY = 0;
    friend bool operator==(const MultiArea &, const MultiArea &) = default;
};
MultiArea ComputeMultiArea(const std::vector<MultiComponent> &records);

// The records of a multi block as its raw data holds them (null: none).
std::vector<MultiComponent> RecordsOf(const CBlockMulti *block);

// Multi numbers: the entries of Multi.idx, 16-bit in the client.
inline constexpr NumberRange kMultiNumbers{0, 0xFFFF, "multi number", true};

class CCompleteMulti : public CComplete {
    QUARNEL_DECLARE_CLASS(CCompleteMulti)
public:
    CCompleteMulti();
    ~CCompleteMulti() override;

    void Serialize(Archive &ar) override;
    void FillListView(ReportList &list) override;
    // Copies everything but version.
    void CopyFrom(const CFlashObj &other) override;
    void DrawThumbnail(DrawSurface &surface, const Rect &rect) override;
    Size GetThumbnailSize() const override { return {128, 32}; }
    const char *GetViewClass() const override { return "CTabFormView"; }
    const char *GetDialogClass() const override { return "CDialogCompleteMulti"; }
    int GetImageIndex() const override { return Icon::House; }
    // No blocks in the tree or as tabs: they are edited on the item's page.

    int LabelNumber() const override { return multiId; }
    const char *TabLabel() const override { return "Multi"; }
    std::string ThumbnailCaption() const override;

    std::int32_t multiId = 0;
    std::string componentScript;
    std::string deedScript;
    std::unique_ptr<CBlockMulti> components;
    std::unique_ptr<CBlockMulti> blocks;
};

} // namespace quarnel
