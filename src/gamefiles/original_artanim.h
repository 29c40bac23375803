#pragma once
// COriginalArtAnim: the client's AnimData.mul, groups of a 4-byte header and
// eight 68-byte entries; entry n animates item n. Only entries with frames
// are kept.

#include "base/file_io.h"
#include "blocks/block_artanim.h"
#include "model/flash_obj.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <vector>

namespace quarnel {

class COriginalArtAnim : public CFlashObj {
    QUARNEL_DECLARE_CLASS(COriginalArtAnim)
public:
    static constexpr std::size_t kEntriesPerGroup = 8;
    static constexpr std::size_t kGroupHeaderSize = 4;
    static constexpr std::size_t kGroupSize = kGroupHeaderSize + kEntriesPerGroup * CBlockArtAnim::kEntrySize;
    // Classic clients have 2048 groups (16384 items). The file has no count:
    // newer clients find item n's entry by its place and check it against
    // the file's length, and their item numbers are 16-bit, so no client
    // uses more than 65536 items.
    static constexpr std::size_t kMaxGroups = 0x10000 / kEntriesPerGroup;
    static constexpr std::size_t kMaxFileSize = kMaxGroups * kGroupSize; // 4489216

    COriginalArtAnim() = default;

    void Serialize(Archive &ar) override;
    // One node "ArtAnim stuff"; the entries have none.
    void InsertTreeItem(TreeControl &tree, TreeItem parent) override;
    const char *GetViewClass() const override { return "CFormViewOriginalArtAnim"; }
    int GetImageIndex() const override { return Icon::MulFile; }
    std::string GetWindowTitle() const override { return "ArtAnims"; }

    // Replaces anims with the entries of the file whose frame count is not 0,
    // each locked and numbered by its place in the file. A group cut short
    // by the end of the file still gives its eight entries, the missing bytes
    // read as 0. A file longer than kMaxFileSize is read to that length, with
    // a warning that says how many bytes were ignored.
    LoadStatus ReadFile(const std::filesystem::path &path);
    LoadStatus ReadFile(const RandomAccessFile &file);
    // The same from a file already in memory.
    LoadStatus ReadFromBytes(std::span<const std::uint8_t> bytes);

    // The viewer's list: column "Info" and one line per kept entry (locked
    // first), the entry as the row's item data.
    void FillInfoList(ReportList &list);

    std::uint32_t groupHeader = 0;
    std::vector<std::unique_ptr<CBlockArtAnim>> anims;

private:
    // Reads one group (or the cut end of one) found at offset in the file.
    void ReadGroup(std::span<const std::uint8_t> group, std::uint64_t offset, std::int32_t &number);
};

} // namespace quarnel
