/*
 * Reads animation entries into anims, either group by group from disk or from bytes in memory.
 * Both readers clear the earlier result, walk the data in steps of kGroupSize and pass each piece
 * to ReadGroup, with one running number carried from group to group. ReadGroup decodes the entries
 * and keeps those with frames, so an index in anims is not an item number.
 */
#include "gamefiles/original_artanim.h"

#include "base/text.h"
#include "model/archive.h"

#include <algorithm>
#include <limits>

namespace quarnel {

QUARNEL_IMPLEMENT_CLASS(COriginalArtAnim, CFlashObj, 0);

namespace {
// Entry positions are 32-bit in blocks.
constexpr std::uint64_t kMaxFileSize = std::numeric_limits<std::int32_t>::max();

Error TooLarge(const std::string &name)
{
    return Fail(Format("%s is too large to be an AnimData file.", name.c_str()));
}
} // namespace

void COriginalArtAnim::Serialize(Archive &ar) { ar.SerializeSchemaOnly(1); }

void COriginalArtAnim::InsertTreeItem(TreeControl &tree, TreeItem parent)
{
    tree.InsertItem(parent, "ArtAnim stuff", Icon::Sword, Icon::Sword, this);
}

Status COriginalArtAnim::ReadFile(const std::filesystem::path &path)
{
    RandomAccessFile file;
    if (auto status = file.Open(path); !status) return status;
    return ReadFile(file);
}

Status COriginalArtAnim::ReadFile(const RandomAccessFile &file)
{
    // Checked before anims is cleared: a file that is too large leaves the earlier entries in
    // place, whereas a read error further down leaves anims empty.
    if (file.size() > kMaxFileSize) return TooLarge(file.Path().string());
    anims.clear();
    groupHeader = 0;
    std::int32_t number = 0;
    Bytes group;
    for (std::uint64_t offset = 0; offset < file.size(); offset += kGroupSize) {
        // A group is 4 + 8 * 68 = 548 bytes, so a file of 1000 bytes is read as 548 and then 452.
        std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(kGroupSize, file.size() - offset));
        if (auto status = file.ReadAt(offset, n, group); !status) {
            anims.clear();
            return status;
        }
        ReadGroup(group, offset, number);
    }
    return {};
}

Status COriginalArtAnim::ReadFromBytes(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() > kMaxFileSize) return TooLarge("AnimData.mul");
    anims.clear();
    groupHeader = 0;
    std::int32_t number = 0;
    for (std::size_t offset = 0; offset < bytes.size(); offset += kGroupSize)
        ReadGroup(bytes.subspan(offset, std::min(kGroupSize, bytes.size() - offset)), offset, number);
    return {};
}

void COriginalArtAnim::ReadGroup(std::span<const std::uint8_t> group, std::uint64_t offset, std::int32_t &number)
{
    ByteReader header(group);
    groupHeader = header.U32(); // 0 when even the header is cut
    for (std::size_t k = 0; k < kEntriesPerGroup; ++k) {
        // Entry k follows the header and k earlier entries: k = 2 starts at 4 + 2 * 68 = 140.
        const std::size_t at = kGroupHeaderSize + k * CBlockArtAnim::kEntrySize;
        auto block = std::make_unique<CBlockArtAnim>();
        block->position = static_cast<std::int32_t>(offset + at);
        // The entry as the file holds it, completed with zeros where it is cut.
        Bytes entry(CBlockArtAnim::kEntrySize, 0);
        if (at < group.size()) {
            std::size_t have = std::min(CBlockArtAnim::kEntrySize, group.size() - at);
            std::copy_n(group.begin() + static_cast<std::ptrdiff_t>(at), have, entry.begin());
        }
        block->SetData(std::move(entry));
        // The block must have its data before Lock, and frameCount is tested only if decoding
        // succeeded.
        const bool decoded = block->Lock().ok();
        // Counted before the filter below, so the first entry of the second group is number 8 even
        // if the whole first group was dropped.
        block->number = number++;
        if (decoded && block->frameCount != 0) anims.push_back(std::move(block));
    }
}

void COriginalArtAnim::FillInfoList(ReportList &list) { FillArtAnimInfoList(list, anims); }

} // namespace quarnel
