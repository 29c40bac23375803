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
    position = indexRecord.I32();
    size = indexRecord.I32();
    extra = indexRecord.I32();
}

void COriginalIndexed::Serialize(Archive &ar) { ar.SerializeSchemaOnly(1); }

Status COriginalIndexed::LoadIndex(const std::filesystem::path &indexPath, const std::filesystem::path &dataFile)
{
    auto index = ReadWholeFile(indexPath);
    if (!index) return Fail(index.error());
    return LoadIndexFromBytes(*index, dataFile);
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
    while (reader.Remaining() >= IndexRecord::kSize) {
        auto entry = std::make_unique<CIndexAnim>();
        entry->index = number++;
        entry->LoadData(reader);
        if (entry->position == -1 || !KeepsRecord(entry->index)) continue;
        entries.push_back(std::move(entry));
        blocks.push_back(nullptr);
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
    if (pos < 0 || pos >= EntryCount()) {
        lastError_ = Format("no entry at position %d", pos);
        return nullptr;
    }
    auto &cached = blocks[static_cast<std::size_t>(pos)];
    if (cached && cached->HasData()) return cached.get();
    auto block = ReadBlock(pos);
    if (!block) {
        lastError_ = block.error();
        return nullptr;
    }
    // A node of the tree may already show the unread block: fill that one.
    if (cached)
        cached->CopyFrom(**block);
    else
        cached = std::move(*block);
    return cached.get();
}

CBlock *COriginalIndexed::UnreadBlock(int pos)
{
    if (pos < 0 || pos >= EntryCount()) return nullptr;
    auto &cached = blocks[static_cast<std::size_t>(pos)];
    if (!cached) {
        cached = CreateBlock(*entries[static_cast<std::size_t>(pos)]);
        if (cached) cached->position = entries[static_cast<std::size_t>(pos)]->position;
    }
    return cached.get();
}

int COriginalIndexed::PositionOf(const CBlock *block) const
{
    for (std::size_t pos = 0; pos < blocks.size(); ++pos)
        if (block && blocks[pos].get() == block) return static_cast<int>(pos);
    return -1;
}

std::string COriginalIndexed::EntryProblem(const CIndexAnim &entry) const
{
    const std::uint64_t fileSize = dataFile_.IsOpen() ? dataFile_.size() : 0;
    if (entry.size == 0) return {};
    if (entry.size > 0 && entry.position >= 0 &&
        static_cast<std::uint64_t>(entry.position) + static_cast<std::uint64_t>(entry.size) <= fileSize)
        return {};
    return Format("%s: entry %d claims %d bytes at offset %d, outside the file (%llu bytes)",
                  std::filesystem::path(dataPath).filename().string().c_str(), entry.index, entry.size, entry.position,
                  static_cast<unsigned long long>(fileSize));
}

Result<std::unique_ptr<CBlock>> COriginalIndexed::ReadBlock(int pos) const
{
    if (pos < 0 || pos >= EntryCount()) return Fail(Format("no entry at position %d", pos));
    if (auto elsewhere = ReadElsewhere(pos)) return std::move(*elsewhere);
    const CIndexAnim &entry = *entries[static_cast<std::size_t>(pos)];
    if (!dataFile_.IsOpen()) return Fail("the data file is not open");
    // Checked before any block or buffer exists.
    if (std::string problem = EntryProblem(entry); !problem.empty()) return Fail(problem);
    auto block = CreateBlock(entry);
    if (!block) return Fail("this file keeps only its index");
    block->size = entry.size;
    block->position = entry.position;
    if (auto status = block->LoadData(dataFile_); !status) return Fail(status.error());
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
    if (pos < 0 || pos >= EntryCount()) return {};
    return Format("%5d", entries[static_cast<std::size_t>(pos)]->index);
}

Result<std::vector<IndexRecord>> ReadIndexRecords(std::span<const std::uint8_t> index)
{
    std::vector<IndexRecord> records;
    ByteReader reader(index);
    while (reader.Remaining() >= IndexRecord::kSize) {
        IndexRecord r;
        r.offset = reader.I32();
        r.length = reader.I32();
        r.extra = reader.I32();
        records.push_back(r);
    }
    return records;
}

} // namespace quarnel
