#include "gamefiles/index_file.h"

#include "base/text.h"
#include "blocks/block_anim.h"
#include "model/archive.h"

namespace quarnel {

QUARNEL_IMPLEMENT_CLASS(CIndexAnim, CFlashObj, 0);

void CIndexAnim::Serialize(Archive &ar)
{
    if (ar.IsStoring()) {
        ar.WriteInt(1);
        ar.WriteInt(position);
        ar.WriteInt(size);
        ar.WriteInt(extra);
        ar.WriteObject(block.get());
    } else {
        ar.ReadInt();
        position = ar.ReadInt();
        size = ar.ReadInt();
        extra = ar.ReadInt();
        block = ar.ReadObjectOf<CBlockAnim>();
    }
}

void CIndexAnim::InsertTreeItem(TreeControl &tree, TreeItem parent)
{
    TreeItem node = tree.InsertItem(parent, "IndexAnim", Icon::Question, Icon::Question, this);
    tree.InsertItem(node, Format("%d", position), Icon::Question, Icon::Question, nullptr);
    tree.InsertItem(node, Format("%d", size), Icon::Question, Icon::Question, nullptr);
    tree.InsertItem(node, Format("%d", extra), Icon::Question, Icon::Question, nullptr);
}

void CIndexAnim::UpdateTreeItem(TreeControl &tree, TreeItem item) { tree.SetItemText(item, "IndexAnim"); }

void CIndexAnim::LoadData(ByteReader &indexRecord)
{
    position = indexRecord.i32();
    size = indexRecord.i32();
    extra = indexRecord.i32();
}

void COriginalIndexed::Serialize(Archive &ar)
{
    if (ar.IsStoring())
        ar.WriteInt(1);
    else
        ar.ReadInt();
}

Status COriginalIndexed::LoadIndex(const std::filesystem::path &indexPath, const std::filesystem::path &dataPath)
{
    auto index = ReadWholeFile(indexPath);
    if (!index) return Fail(index.error());
    return LoadIndexFromBytes(*index, dataPath);
}

Status COriginalIndexed::LoadIndexFromBytes(std::span<const std::uint8_t> index, const std::filesystem::path &path)
{
    entries.clear();
    blocks.clear();
    dataPath = path.string();
    if (auto status = OpenData(); !status) return status;

    const std::uint64_t start = static_cast<std::uint64_t>(FirstRecord()) * IndexRecord::kSize;
    if (start >= index.size()) return {};
    ByteReader reader(index.subspan(static_cast<std::size_t>(start)));
    std::int32_t number = 0;
    // A trailing partial record is not a record.
    while (reader.remaining() >= IndexRecord::kSize) {
        auto entry = std::make_unique<CIndexAnim>();
        entry->index = number++;
        entry->LoadData(reader);
        if (entry->position == -1 || !KeepsRecord(entry->index)) continue;
        std::unique_ptr<CBlock> block;
        if (ReadsBlocksAtLoad()) {
            block = CreateBlock(*entry);
            if (block) {
                block->size = entry->size;
                block->position = entry->position;
                if (auto status = block->LoadData(dataFile_); !status) return status;
            }
        }
        entries.push_back(std::move(entry));
        blocks.push_back(std::move(block));
    }
    if (auto status = FinishLoad(); !status) {
        entries.clear();
        blocks.clear();
        return status;
    }
    return {};
}

Status COriginalIndexed::OpenData()
{
    // Always reopen: the file may have been replaced since the last load, and
    // a kept handle would still see the old contents and size.
    return dataFile_.Open(dataPath);
}

CBlock *COriginalIndexed::GetBlock(int pos)
{
    lastError_.clear();
    if (pos < 0 || pos >= entryCount()) {
        lastError_ = Format("no entry at position %d", pos);
        return nullptr;
    }
    auto &cached = blocks[static_cast<std::size_t>(pos)];
    if (cached) return cached.get();
    auto block = ReadBlock(pos);
    if (!block) {
        lastError_ = block.error();
        return nullptr;
    }
    cached = std::move(*block);
    return cached.get();
}

Result<std::unique_ptr<CBlock>> COriginalIndexed::ReadBlock(int pos) const
{
    if (pos < 0 || pos >= entryCount()) return Fail(Format("no entry at position %d", pos));
    const CIndexAnim &entry = *entries[static_cast<std::size_t>(pos)];
    auto block = CreateBlock(entry);
    if (!block) return Fail("this file keeps only its index");
    block->size = entry.size;
    block->position = entry.position;
    if (!dataFile_.isOpen()) {
        RandomAccessFile file;
        if (auto status = file.Open(dataPath); !status) return Fail(status.error());
        if (auto status = block->LoadData(file); !status) return Fail(status.error());
    } else if (auto status = block->LoadData(dataFile_); !status) {
        return Fail(status.error());
    }
    if (auto status = PrepareBlock(*block); !status) return Fail(status.error());
    return block;
}

void COriginalIndexed::FillEntryList(ReportList &list, int first, int last, int step) const
{
    for (int pos : EntryPositions(first, last, step)) list.InsertValueRow(EntryRowText(pos), -1, pos);
}

std::vector<int> COriginalIndexed::EntryPositions(std::int32_t first, std::int32_t last, int step) const
{
    std::vector<int> positions;
    if (step < 1) step = 1;
    for (std::size_t pos = 0; pos < entries.size(); pos += static_cast<std::size_t>(step)) {
        const auto &entry = *entries[pos];
        if (entry.index < first || entry.index > last) continue;
        positions.push_back(static_cast<int>(pos));
    }
    return positions;
}

std::string COriginalIndexed::EntryRowText(int pos) const
{
    if (pos < 0 || pos >= entryCount()) return {};
    return Format("%5d", entries[static_cast<std::size_t>(pos)]->index);
}

Result<std::vector<IndexRecord>> ReadIndexRecords(std::span<const std::uint8_t> index)
{
    std::vector<IndexRecord> records;
    ByteReader reader(index);
    while (reader.remaining() >= IndexRecord::kSize) {
        IndexRecord r;
        r.offset = reader.i32();
        r.length = reader.i32();
        r.extra = reader.i32();
        records.push_back(r);
    }
    return records;
}

} // namespace quarnel
