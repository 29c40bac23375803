/*
 * Reads the client's AnimData table into blocks, from a file or from bytes in memory. Both ways
 * walk the table group by group up to kMaxFileSize and hand each group to ReadGroup, passing the
 * running item number by reference so that it carries on from one group to the next. The list is
 * filled from the blocks kept by the latest read.
 */
#include "gamefiles/original_artanim.h"

#include "base/text.h"
#include "model/archive.h"

#include <algorithm>

namespace quarnel {

QUARNEL_IMPLEMENT_CLASS(COriginalArtAnim, CFlashObj, 0);

namespace {

LoadStatus ReadTo(std::uint64_t read, std::uint64_t fileSize, const std::string &name)
{
    return ReadToLargestTable(read, fileSize, name,
                              Format("AnimData table of any client (%zu bytes: %zu groups of %zu items)",
                                     COriginalArtAnim::kMaxFileSize, COriginalArtAnim::kMaxGroups,
                                     COriginalArtAnim::kEntriesPerGroup));
}

} // namespace

void COriginalArtAnim::Serialize(Archive &ar) { ar.SerializeSchemaOnly(1); }

void COriginalArtAnim::InsertTreeItem(TreeControl &tree, TreeItem parent)
{
    tree.InsertItem(parent, "ArtAnim stuff", Icon::Sword, Icon::Sword, this);
}

LoadStatus COriginalArtAnim::ReadFile(const std::filesystem::path &path)
{
    RandomAccessFile file;
    // A file that cannot be opened returns here, before the other overload clears anims, so
    // entries read earlier stay.
    if (auto status = file.Open(path); !status) return status;
    return ReadFile(file);
}

LoadStatus COriginalArtAnim::ReadFile(const RandomAccessFile &file)
{
    anims.clear();
    groupHeader = 0;
    std::int32_t number = 0;
    const std::uint64_t end = std::min<std::uint64_t>(file.size(), kMaxFileSize);
    Bytes group;
    for (std::uint64_t offset = 0; offset < end; offset += kGroupSize) {
        // The last group may be short: in a 600-byte file the second read, at offset 548, asks for
        // 52 bytes.
        std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(kGroupSize, end - offset));
        if (auto status = file.ReadAt(offset, n, group); !status) {
            // A failed read also drops the groups already read, so no partial table is left.
            anims.clear();
            return status;
        }
        ReadGroup(group, offset, number);
    }
    return ReadTo(end, file.size(), file.Path().string());
}

LoadStatus COriginalArtAnim::ReadFromBytes(std::span<const std::uint8_t> bytes)
{
    anims.clear();
    groupHeader = 0;
    std::int32_t number = 0;
    const std::size_t end = std::min(bytes.size(), kMaxFileSize);
    for (std::size_t offset = 0; offset < end; offset += kGroupSize)
        ReadGroup(bytes.subspan(offset, std::min(kGroupSize, end - offset)), offset, number);
    return ReadTo(end, bytes.size(), "AnimData.mul");
}

void COriginalArtAnim::ReadGroup(std::span<const std::uint8_t> group, std::uint64_t offset, std::int32_t &number)
{
    ByteReader header(group);
    groupHeader = header.U32(); // 0 when even the header is cut
    for (std::size_t k = 0; k < kEntriesPerGroup; ++k) {
        const std::size_t at = kGroupHeaderSize + k * CBlockArtAnim::kEntrySize;
        auto block = std::make_unique<CBlockArtAnim>();
        block->position = static_cast<std::int32_t>(offset + at);
        // The entry as the file holds it, completed with zeros where it is cut.
        Bytes entry(CBlockArtAnim::kEntrySize, 0);
        // For an entry that starts past the cut, the subtraction below would wrap round. In a
        // 52-byte group entry 0 gets 48 bytes and keeps 20 zeros.
        if (at < group.size()) {
            std::size_t have = std::min(CBlockArtAnim::kEntrySize, group.size() - at);
            std::copy_n(group.begin() + static_cast<std::ptrdiff_t>(at), have, entry.begin());
        }
        block->SetData(std::move(entry));
        const bool decoded = block->Lock().ok();
        // Dropped entries use up a number too, or later entries would animate the wrong items: the
        // second group starts at 8.
        block->number = number++;
        if (decoded && block->frameCount != 0) anims.push_back(std::move(block));
    }
}

void COriginalArtAnim::FillInfoList(ReportList &list) { FillArtAnimInfoList(list, anims); }

} // namespace quarnel
