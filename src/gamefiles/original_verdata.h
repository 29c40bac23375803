#pragma once
// COriginalVerdata: the client's patch file as loaded, its entries sorted
// into one list per kind.

#include "base/result.h"
#include "gamefiles/original_art.h"
#include "gamefiles/verdata_file.h"
#include "gamefiles/verdata_lists.h"
#include "model/flash_obj.h"

#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace quarnel {

class COriginalVerdata : public CFlashObj {
    QUARNEL_DECLARE_CLASS(COriginalVerdata)
public:
    // All eight lists, empty (what "Essencial but empty Verdata" installs).
    COriginalVerdata();
    ~COriginalVerdata() override;

    void InsertTreeItem(TreeControl &tree, TreeItem parent) override;
    const char *GetViewClass() const override { return nullptr; }
    const char *GetDialogClass() const override { return nullptr; }
    int GetImageIndex() const override { return Icon::MulFile; }

    // Reads a patch file and appends its entries to the lists. A file that
    // cannot be read or is damaged leaves the lists as they were.
    Status ReadFile(const std::filesystem::path &path);
    Status ReadBytes(std::span<const std::uint8_t> bytes);
    // Sorts entries into the list of their file number (sounds and multis go
    // to otherList).
    void AddEntries(VerdataEntries entries);

    // Lends the entries of every list but the tiledata ones, in list order;
    // they stay in their lists.
    std::vector<CVerdata *> LendEntries() const;

    // Writes the gumps (Gump/G_%05d-%05x.png), the item art (Art/S_...png)
    // and the animation frames (Anim/A_%05d-%05x/%03d.bmp, GIF data) under
    // folder. Gumps and art are decoded as runs and written as PNG, as the
    // client files' extraction writes them, so a small entry that declares a
    // huge picture costs little work and a small file. Existing files are
    // overwritten; an entry that does not decode is skipped, a file that
    // cannot be written ends the run with its error. progress counts entries.
    Result<ExtractReport> ExtractImages(const std::filesystem::path &folder, const ExtractProgress &progress = {},
                                        const ExtractOptions &options = {});

    int EntryCount() const;

    std::unique_ptr<CArrayVerdataArt> artList;
    std::unique_ptr<CArrayVerdataGumpArt> gumpList;
    std::unique_ptr<CArrayVerdataTileData> tileDataList; // never filled
    std::unique_ptr<CArrayVerdataTileDataSection> sectionList;
    std::unique_ptr<CArrayVerdataAnim> animList;
    std::unique_ptr<CArrayVerdata> otherList;
    std::unique_ptr<CArrayVerdataStaticItem> staticItemList;
    std::unique_ptr<CArrayVerdataArtAnim> artAnimList;
};

} // namespace quarnel
