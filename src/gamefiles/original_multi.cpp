/*
 * Reads multis from either of two sources and brings both to the same 12-byte component records,
 * so that the users of a block need not know where it came from. After the index is loaded,
 * FinishLoad settles the record size. When a block is read, PrepareBlock converts wide records of
 * a classic file, while FillFromContainer decodes a package entry and encodes its rows again. The
 * encoder for package entries does the reverse of the decoder, without cliloc numbers.
 */
#include "gamefiles/original_multi.h"

#include "base/text.h"
#include "blocks/block_multi.h"
#include "gamefiles/package_container.h"

#include <algorithm>
#include <vector>

namespace quarnel {

QUARNEL_IMPLEMENT_CLASS(COriginalMulti, CFlashObj, 0);

// Lengths of 0 or less are passed over as absent entries, so a list with none present gives 12.
// The order of the tests matters: 48 divides by both sizes and counts as 12 unless another length
// rules that out. Lengths 32 and 48 give 16, as 32 leaves 8 when divided by 12.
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

namespace MultiCollectionLayout {
inline constexpr std::size_t kHeaderSize = 8; // u32 number, u32 row count
inline constexpr std::size_t kRowSize = 14;   // before its cliloc numbers
inline constexpr std::uint16_t kClassicZeroFlag = 0x0001;
} // namespace MultiCollectionLayout

Result<std::vector<MultiComponent>> DecodeMultiCollectionEntry(std::span<const std::uint8_t> entry)
{
    using namespace MultiCollectionLayout;
    ByteReader reader(entry);
    reader.U32(); // the multi's number, which the entry's name gives too
    const std::uint32_t rows = reader.U32();
    if (reader.Failed())
        return Fail(Format("the multi's header needs %zu bytes, the entry has %zu", kHeaderSize, entry.size()));
    std::vector<MultiComponent> out;
    // Bounded by the bytes at hand, never by the count.
    out.reserve(std::min<std::size_t>(rows, reader.Remaining() / kRowSize));
    for (std::uint32_t row = 0; row < rows; ++row) {
        const std::size_t at = reader.Offset();
        MultiComponent c;
        c.id = reader.U16();
        c.x = reader.I16();
        c.y = reader.I16();
        c.z = reader.I16();
        const std::uint16_t flags = reader.U16();
        const std::uint32_t clilocs = reader.U32();
        // Dividing the remaining bytes, rather than multiplying the count by 4, keeps a huge count
        // from wrapping past the check. The check has to come before the skip below.
        if (reader.Failed() || clilocs > reader.Remaining() / 4)
            return Fail(Format("row %u of %u, at offset %zu, runs past the end of the entry (%zu bytes)", row, rows, at,
                               entry.size()));
        reader.Skip(std::size_t{clilocs} * 4);
        c.flags = (flags & kClassicZeroFlag) ? 0 : 1;
        out.push_back(c);
    }
    return out;
}

// Two components give 8 + 2 * 14 = 36 bytes. Flags other than 0 and 1 do not survive a round trip,
// because the decoder gives 1 for every row with bit 0 clear.
Bytes EncodeMultiCollectionEntry(std::uint32_t number, const std::vector<MultiComponent> &components)
{
    using namespace MultiCollectionLayout;
    Bytes out;
    out.reserve(kHeaderSize + components.size() * (kRowSize));
    ByteWriter w(out);
    w.U32(number);
    w.U32(static_cast<std::uint32_t>(components.size()));
    for (const MultiComponent &c : components) {
        w.U16(c.id);
        w.I16(c.x);
        w.I16(c.y);
        w.I16(c.z);
        w.U16(c.flags == 0 ? kClassicZeroFlag : 0);
        w.U32(0);
    }
    return out;
}

const ContainerLayout COriginalMulti::kContainer{"MultiCollection.uop", &MultiEntryHashes, nullptr, 0x2200};

void COriginalMulti::InsertTreeItem(TreeControl &tree, TreeItem parent)
{
    TreeItem node = tree.InsertItem(parent, FileLabel(), Icon::Sword, Icon::Sword, this);
    for (int pos = 0; pos < EntryCount(); ++pos)
        if (CBlock *block = UnreadBlock(pos)) block->InsertTreeItem(tree, node);
}

std::unique_ptr<CBlock> COriginalMulti::CreateBlock(const IndexRecord &) const
{
    return std::make_unique<CBlockMulti>();
}

Status COriginalMulti::FinishLoad()
{
    // A container's blocks are made into 12-byte records as they are read.
    if (FromContainer()) {
        recordSize = kOwnRecordSize;
        return {};
    }
    std::vector<std::int32_t> lengths;
    lengths.reserve(static_cast<std::size_t>(EntryCount()));
    for (int pos = 0; pos < EntryCount(); ++pos) lengths.push_back(EntryRecord(pos).length);
    recordSize = DetectMultiRecordSize(lengths);
    return {};
}

Status COriginalMulti::FillFromContainer(CBlock &block, Bytes entry) const
{
    auto components = DecodeMultiCollectionEntry(entry);
    if (!components) return Fail(components.error());
    block.SetData(EncodeMultiComponents(*components));
    return {};
}

Status COriginalMulti::PrepareBlock(CBlock &block) const
{
    // Records that are 12 bytes already stay as they were read, and a block without data has
    // nothing to convert.
    if (recordSize == kOwnRecordSize || !block.HasData()) return {};
    const Bytes &raw = block.Data();
    // Limited by both the bytes present and the block's stated size, with a negative size taken as
    // 0. A 32-byte block of 16-byte records becomes two records, 24 bytes.
    std::size_t n = std::min(raw.size(), static_cast<std::size_t>(std::max(block.size, 0)));
    block.SetData(EncodeMultiComponents(DecodeMultiComponents({raw.data(), n}, recordSize)));
    return {};
}

} // namespace quarnel
