#pragma once
// COriginalMulti: the client's Multi.mul read through Multi.idx; each multi
// is read as a CBlockMulti when it is first asked for.

#include "gamefiles/index_file.h"

#include <cstddef>
#include <span>

namespace quarnel {

// The component record size a multi file uses, judged from the lengths of
// its present entries: 12 (this program's layout) when every length is a
// multiple of 12; 16 (newer clients append a word to each record) when some
// length is not but every length is a multiple of 16; otherwise 12, where an
// entry's odd remainder is ignored.
std::size_t DetectMultiRecordSize(std::span<const std::int32_t> lengths);

class COriginalMulti : public COriginalIndexed {
    QUARNEL_DECLARE_CLASS(COriginalMulti)
public:
    COriginalMulti() = default;

    // "Multi.mul", then a node for every multi under it; the nodes carry the
    // entries' blocks unread (UnreadBlock) until GetBlock reads them.
    void InsertTreeItem(TreeControl &tree, TreeItem parent) override;
    // Multis are opened from the tree; the original has no window.
    const char *GetViewClass() const override { return nullptr; }

    static constexpr std::size_t kOwnRecordSize = 12;
    static constexpr std::size_t kWideRecordSize = 16;

    // Record size of the file read; blocks always hold 12-byte records, so
    // a 16-byte file is converted as it is read.
    std::size_t recordSize = kOwnRecordSize;

protected:
    std::unique_ptr<CBlock> CreateBlock(const IndexRecord &record) const override;
    Status FinishLoad() override;
    Status PrepareBlock(CBlock &block) const override;
};

} // namespace quarnel
