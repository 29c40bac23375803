#include "gamefiles/original_multi.h"

#include "blocks/block_multi.h"

#include <algorithm>
#include <vector>

namespace quarnel {

QUARNEL_IMPLEMENT_CLASS(COriginalMulti, CFlashObj, 0);

std::size_t DetectMultiRecordSize(std::span<const std::int32_t> lengths)
{
    auto all = [&](std::size_t unit) {
        return std::all_of(lengths.begin(), lengths.end(),
                           [unit](std::int32_t n) { return n <= 0 || static_cast<std::size_t>(n) % unit == 0; });
    };
    if (all(COriginalMulti::kOwnRecordSize)) return COriginalMulti::kOwnRecordSize;
    if (all(COriginalMulti::kWideRecordSize)) return COriginalMulti::kWideRecordSize;
    return COriginalMulti::kOwnRecordSize;
}

void COriginalMulti::InsertTreeItem(TreeControl &tree, TreeItem parent)
{
    TreeItem node = tree.InsertItem(parent, "Multi.mul", Icon::Sword, Icon::Sword, this);
    for (int pos = 0; pos < EntryCount(); ++pos)
        if (CBlock *block = UnreadBlock(pos)) block->InsertTreeItem(tree, node);
}

std::unique_ptr<CBlock> COriginalMulti::CreateBlock(const IndexRecord &) const
{
    return std::make_unique<CBlockMulti>();
}

Status COriginalMulti::FinishLoad()
{
    std::vector<std::int32_t> lengths;
    lengths.reserve(static_cast<std::size_t>(EntryCount()));
    for (int pos = 0; pos < EntryCount(); ++pos) lengths.push_back(EntryRecord(pos).length);
    recordSize = DetectMultiRecordSize(lengths);
    return {};
}

Status COriginalMulti::PrepareBlock(CBlock &block) const
{
    if (recordSize == kOwnRecordSize || !block.HasData()) return {};
    const Bytes &raw = block.Data();
    std::size_t n = std::min(raw.size(), static_cast<std::size_t>(std::max(block.size, 0)));
    block.SetData(EncodeMultiComponents(DecodeMultiComponents({raw.data(), n}, recordSize)));
    return {};
}

} // namespace quarnel
