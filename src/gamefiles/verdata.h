#pragma once
// CVerdata: one patch entry, a replacement for one entry of a client file,
// owning the block that holds its bytes. The file number selects the block
// class.

#include "base/byte_io.h"
#include "base/file_io.h"
#include "base/result.h"
#include "blocks/block.h"
#include "model/flash_obj.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace quarnel {

// File numbers of the patch file.
namespace VerdataFile {
inline constexpr std::int32_t StaticItem = 2;
inline constexpr std::int32_t Art = 4;
inline constexpr std::int32_t Anim = 6;
inline constexpr std::int32_t Sound = 8;
inline constexpr std::int32_t GumpArt = 12;
inline constexpr std::int32_t Multi = 14;
inline constexpr std::int32_t TileDataSection = 30;
inline constexpr std::int32_t ArtAnim = 31;
inline constexpr std::int32_t TileData = 255; // a single item record; projects only
} // namespace VerdataFile

// A new, empty block of the class that holds entries of fileId.
std::unique_ptr<CBlock> NewVerdataContent(std::int32_t fileId);

class CVerdata : public CFlashObj {
    QUARNEL_DECLARE_CLASS(CVerdata)
public:
    // As made by the persistence layer: no content until read.
    CVerdata() = default;
    // A new entry of fileId with an empty content block.
    explicit CVerdata(std::int32_t fileId);

    void Serialize(Archive &ar) override;
    // Steps over what Serialize loads (see ClassRegistry::RegisterSkipper).
    static void SkipStored(Archive &ar);
    void FillListView(ReportList &list) override;
    void InsertTreeItem(TreeControl &tree, TreeItem parent) override;
    // Copies everything but version; the content becomes a deep copy.
    void CopyFrom(const CFlashObj &other) override;
    void UpdateTreeItem(TreeControl &tree, TreeItem item) override;
    void DrawThumbnail(DrawSurface &surface, const Rect &rect) override;
    void AddToThumbnailList(ThumbnailList &list) override;
    Size GetThumbnailSize() const override;
    void UnlockContent() override;
    const char *GetViewClass() const override { return "CFormVerdata"; }
    const char *GetDialogClass() const override { return "CDialogVerdata"; }
    std::string GetWindowTitle() const override;
    void AddTabs(TabControl &tabs) override;

    // Replaces the content with a new block of the class fileId selects,
    // carrying size, extra and position and no raw data.
    void CreateContent();

    // Takes the five header words at the reader's place (the block number in
    // the file's numbering) and creates the content, which reads its bytes
    // from the patch file when it is locked; the reader ends just after the
    // header. Entries may share bytes, so nothing is read here: what a
    // loaded file holds in memory stays bounded by its header table.
    void ReadFromFile(ByteReader &header, std::shared_ptr<const BlockSource> file);

    std::string name;
    std::int32_t fileId = 0;
    std::int32_t blockId = 0;
    std::int32_t position = 0;
    std::int32_t size = 0;
    std::int32_t extra = 0;
    std::unique_ptr<CBlock> content;
    // The block number as the patch file it was read from stored it (-1 for
    // entries not read from a patch file); not stored in projects.
    std::int32_t storedBlockNumber = -1;
    // The entry's place in the table of the patch file it was read from (-1
    // for entries not read from one); not stored in projects.
    std::int32_t fileIndex = -1;

private:
    void ReadHeaderWords(ByteReader &header);
};

} // namespace quarnel
