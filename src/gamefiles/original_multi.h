#pragma once
// COriginalMulti: the client's Multi.mul read through Multi.idx; each multi
// is read as a CBlockMulti when it is first asked for.

#include "blocks/block_multi.h"
#include "gamefiles/index_file.h"

#include <cstddef>
#include <span>
#include <vector>

namespace quarnel {

// The component record size a multi file uses, judged from the lengths of
// its present entries: 12 (this program's layout) when every length is a
// multiple of 12; 16 (newer clients append a word to each record) when some
// length is not but every length is a multiple of 16; otherwise 12, where an
// entry's odd remainder is ignored.
std::size_t DetectMultiRecordSize(std::span<const std::int32_t> lengths);

// A multi of MultiCollection.uop: u32 multi number, u32 row count, then per
// row u16 item, i16 x, y and z, u16 flags, u32 n and n u32 cliloc numbers.
// Bit 0 of a row's flags set is a classic flag 0, clear a classic flag 1
// (bit 0x100, which the 12-byte records cannot hold, is dropped); cliloc
// numbers are skipped. Rows that run past the entry are refused with the
// row and the offset.
Result<std::vector<MultiComponent>> DecodeMultiCollectionEntry(std::span<const std::uint8_t> entry);
// The entry of a multi as MultiCollection.uop holds it (no cliloc numbers;
// a classic flag 0 sets bit 0, any other clears it).
Bytes EncodeMultiCollectionEntry(std::uint32_t number, const std::vector<MultiComponent> &components);

class COriginalMulti : public COriginalIndexed {
    QUARNEL_DECLARE_CLASS(COriginalMulti)
public:
    // An entry holds one multi's rows (DecodeMultiCollectionEntry); clients
    // look up 0x2200 numbers. The records of a container's multis hold the
    // entries' sizes as they are stored, not those of their blocks.
    static const ContainerLayout kContainer;

    COriginalMulti() = default;

    const ContainerLayout *Layout() const override { return &kContainer; }

    // "Multi.mul", then a node for every multi under it; the nodes carry the
    // entries' blocks unread (UnreadBlock) until GetBlock reads them.
    void InsertTreeItem(TreeControl &tree, TreeItem parent) override;
    std::string FileLabel() const override { return SourceLabel("Multi.mul"); }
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
    // A container's multi becomes the block's 12-byte component records.
    Status FillFromContainer(CBlock &block, Bytes entry) const override;
};

} // namespace quarnel
