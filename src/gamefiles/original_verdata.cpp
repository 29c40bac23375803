/*
 * Holds the entries of a client patch file in one list per kind and can export its gumps, art and
 * animations as picture files. Reading parses the whole input first and then passes the entries to
 * AddEntries, which picks the list by file number. The other methods work on those shared lists:
 * they show them in the tree, count them, lend their entries as plain pointers or extract them.
 * Extraction walks three of the lists and gives each entry to a helper that answers with success,
 * a skip or a fatal error; only the fatal error ends the run as a failure.
 */
#include "gamefiles/original_verdata.h"

#include "base/temporary_files.h"
#include "base/text.h"
#include "blocks/block_anim.h"
#include "blocks/block_art.h"
#include "blocks/block_gump_art.h"
#include "imaging/image_file.h"
#include "imaging/png_file.h"
#include "imaging/run_picture.h"

#include <system_error>
#include <unordered_set>
#include <utility>

namespace quarnel {

QUARNEL_IMPLEMENT_CLASS(COriginalVerdata, CFlashObj, 0);

COriginalVerdata::COriginalVerdata()
    : artList(std::make_unique<CArrayVerdataArt>()), gumpList(std::make_unique<CArrayVerdataGumpArt>()),
      tileDataList(std::make_unique<CArrayVerdataTileData>()),
      sectionList(std::make_unique<CArrayVerdataTileDataSection>()), animList(std::make_unique<CArrayVerdataAnim>()),
      otherList(std::make_unique<CArrayVerdata>()), staticItemList(std::make_unique<CArrayVerdataStaticItem>()),
      artAnimList(std::make_unique<CArrayVerdataArtAnim>())
{}

// The entries are released through DeleteAll while the lists still exist; the unique_ptr members
// destroy the lists only after this body has run.
COriginalVerdata::~COriginalVerdata()
{
    // The casts give the braced list one element type, without which it would not compile. The
    // null test is there because the list pointers are public members and may have been reset or
    // moved from.
    for (CArrayVerdata *list :
         {static_cast<CArrayVerdata *>(artList.get()), static_cast<CArrayVerdata *>(gumpList.get()),
          static_cast<CArrayVerdata *>(tileDataList.get()), static_cast<CArrayVerdata *>(sectionList.get()),
          static_cast<CArrayVerdata *>(animList.get()), otherList.get(),
          static_cast<CArrayVerdata *>(staticItemList.get()), static_cast<CArrayVerdata *>(artAnimList.get())})
        if (list) list->DeleteAll();
}

void COriginalVerdata::InsertTreeItem(TreeControl &tree, TreeItem parent)
{
    // Originals show under the icon index 5, as the other original files do.
    constexpr int kOriginalNodeIcon = 5;
    TreeItem node = tree.InsertItem(parent, "Verdata.mul", kOriginalNodeIcon, kOriginalNodeIcon, this);
    gumpList->InsertTreeItem(tree, node);
    artList->InsertTreeItem(tree, node);
    tileDataList->InsertTreeItem(tree, node);
    sectionList->InsertTreeItem(tree, node);
    animList->InsertTreeItem(tree, node);
    staticItemList->InsertTreeItem(tree, node);
    otherList->InsertTreeItem(tree, node);
    artAnimList->InsertTreeItem(tree, node);
}

// Parsing finishes before any list is touched, which is what leaves the lists unchanged on
// failure. Reading a second file adds to the entries of the first, as nothing is cleared here.
Status COriginalVerdata::ReadFile(const std::filesystem::path &path)
{
    auto entries = ReadVerdataFile(path);
    if (!entries) return Fail(entries.error());
    AddEntries(std::move(*entries));
    return {};
}

Status COriginalVerdata::ReadBytes(std::span<const std::uint8_t> bytes)
{
    auto entries = ReadVerdataBytes(bytes);
    if (!entries) return Fail(entries.error());
    AddEntries(std::move(*entries));
    return {};
}

// Tiledata has no row for tileDataList here, so that list stays empty; a new kind needs a row in
// this table to leave otherList.
void COriginalVerdata::AddEntries(VerdataEntries entries)
{
    // Entries of any other file number go to the list of other entries.
    const std::pair<std::int32_t, CArrayVerdata *> lists[] = {
        {VerdataFile::StaticItem, staticItemList.get()},
        {VerdataFile::Art, artList.get()},
        {VerdataFile::Anim, animList.get()},
        {VerdataFile::GumpArt, gumpList.get()},
        {VerdataFile::TileDataSection, sectionList.get()},
        {VerdataFile::ArtAnim, artAnimList.get()},
    };
    for (auto &entry : entries) {
        CArrayVerdata *list = otherList.get();
        for (const auto &[fileId, kindList] : lists)
            if (fileId == entry->fileId) list = kindList;
        // The file number has to be read before this move, since the entry is handed over to the
        // list here.
        list->Add(std::move(entry));
    }
}

// The pointers stay valid only as long as the lists keep their entries, so a caller must neither
// delete them nor hold them past this object's life.
std::vector<CVerdata *> COriginalVerdata::LendEntries() const
{
    std::vector<CVerdata *> lent;
    for (const CArrayVerdata *source :
         {static_cast<const CArrayVerdata *>(gumpList.get()), static_cast<const CArrayVerdata *>(artList.get()),
          static_cast<const CArrayVerdata *>(animList.get()), static_cast<const CArrayVerdata *>(otherList.get()),
          static_cast<const CArrayVerdata *>(staticItemList.get()),
          static_cast<const CArrayVerdata *>(artAnimList.get())})
        for (CFlashObj *entry : *source) lent.push_back(static_cast<CVerdata *>(entry));
    return lent;
}

// Tiledata sections count here but are not lent: with 3 gumps and 2 sections this gives 5, while
// LendEntries returns 3 pointers.
int COriginalVerdata::EntryCount() const
{
    return artList->size() + gumpList->size() + tileDataList->size() + sectionList->size() + animList->size() +
           otherList->size() + staticItemList->size() + artAnimList->size();
}

namespace {

// Makes folder, and clears what a killed run before left in it.
Status MakeFolder(const std::filesystem::path &folder)
{
    std::error_code ec;
    const bool made = std::filesystem::create_directories(folder, ec);
    if (ec) return Fail(FileErrorMessage(folder, ec.value()));
    // create_directories returns false without an error when the folder was already there; only
    // then can it hold leftovers.
    if (!made) CleanStaleTemporaries(folder);
    return {};
}

// Names of the extracted files of one list. A patch file may hold an entry
// number twice; the later entries take their place in the patch file as a
// suffix, so that no file overwrites another.
class EntryNames {
public:
    // The format must take the entry number twice, first as a signed decimal and then as unsigned
    // hex: "G_%05d-%05x" turns 26 into "G_00026-0001a". The pointer is kept, not the text, so the
    // string must outlive this object.
    explicit EntryNames(const char *format) : format_(format) {}
    std::string operator()(const CVerdata &entry, const char *extension)
    {
        std::string name = Format(format_, entry.blockId, static_cast<unsigned>(entry.blockId));
        // The first entry with a number gets the plain name. A second entry 26 at file index 7
        // becomes "G_00026-0001a_7", so each entry must be named just once and in list order for
        // names to stay the same between runs.
        if (!seen_.insert(entry.blockId).second) name += Format("_%d", entry.fileIndex);
        return name + extension;
    }

private:
    const char *format_;
    std::unordered_set<std::int32_t> seen_;
};

// Decodes the content's bytes as runs and writes them as PNG, without
// locking the content (it may be open in a viewer): the work and the file
// follow the entry's bytes, not the size it declares. False: the entry does
// not decode; a failure: the file could not be written. written counts the
// files.
template <class BlockClass, Result<RunPicture> (*Decode)(const CBlock &, std::span<const std::uint8_t>)>
Result<bool> ExtractPicture(CVerdata &entry, const std::filesystem::path &file, const ExtractOptions &options,
                            int &written)
{
    // The cast gives null both for an entry without content and for content of another class, and
    // either counts as a skip.
    const auto *block = dynamic_cast<const BlockClass *>(entry.content.get());
    if (!block) return false;
    const auto bytes = block->ReadBytes();
    if (!bytes) return false;
    const auto picture = Decode(*block, *bytes);
    if (!picture) return false;
    const auto png = EncodePngCheapest(*picture, options.pngLevel);
    if (!png) return false;
    if (auto saved = WriteFileAtomic(file, *png, FileSync::Deferred); !saved) return Fail(saved.error());
    ++written;
    return true;
}

Result<RunPicture> ArtRuns(const CBlock &, std::span<const std::uint8_t> bytes) { return DecodeArtRuns(bytes); }

// A gump's bytes alone are not enough to decode it: the block's extra value is needed too, which
// is why the decoders are passed the block.
Result<RunPicture> GumpRuns(const CBlock &block, std::span<const std::uint8_t> bytes)
{
    return DecodeGumpRuns(bytes, block.extra);
}

// Every frame as "%03d.bmp" in folder; the frames are palette pictures and
// GIF keeps them exact, whatever the name says. As ExtractPicture; written
// counts the frames.
Result<bool> ExtractFrames(CVerdata &entry, const std::filesystem::path &folder, const ExtractOptions &, int &written)
{
    // Unlike ExtractPicture, this locks the block, because the frames are taken from the block
    // itself. Errors are kept in result instead of being returned at once, so that every path
    // after the lock reaches Unlock.
    auto *block = dynamic_cast<CBlockAnim *>(entry.content.get());
    if (!block) return false;
    Result<bool> result = block->Lock().ok();
    if (*result) {
        if (auto made = MakeFolder(folder); !made) result = Fail(made.error());
    }
    // The loop ends at the first bad frame or failed write, and earlier files stay. If frames 0
    // and 1 are good and 2 is invalid, 000.bmp and 001.bmp remain and written grows by 2, yet the
    // entry is reported as skipped. A block without frames counts as a success with nothing
    // written.
    for (std::size_t k = 0; result && *result && k < block->frames.size(); ++k) {
        Picture picture = block->frames[k]->picture.ToPicture();
        if (!picture.isValid()) {
            result = false;
        } else if (auto saved = SavePicture(picture, folder / Format("%03d.bmp", static_cast<int>(k)), ImageFormat::Gif,
                                            FileSync::Deferred);
                   !saved) {
            result = Fail(saved.error());
        } else {
            ++written;
        }
    }
    block->Unlock();
    return result;
}

} // namespace

Result<ExtractReport> COriginalVerdata::ExtractImages(const std::filesystem::path &folder,
                                                      const ExtractProgress &progress, const ExtractOptions &options)
{
    ExtractReport report;
    report.folder = folder;
    const int total = gumpList->size() + artList->size() + animList->size();
    int done = 0;
    // Counts an entry as done whether or not it was skipped, then asks progress whether to go on;
    // without a callback the run continues. With 2 gumps, 3 art entries and 1 animation, the first
    // art entry reports 3 of 6.
    auto step = [&](bool ok) {
        if (!ok) ++report.skipped;
        ++done;
        return !progress || progress(done, total);
    };

    struct ListToExtract {
        const char *folderName;
        const char *namePattern;
        const char *extension;
        const CArrayFlashObj *list;
        Result<bool> (*extract)(CVerdata &, const std::filesystem::path &, const ExtractOptions &, int &);
    };
    const ListToExtract lists[] = {
        {"Gump", "G_%05d-%05x", ".png", gumpList.get(), ExtractPicture<CBlockGumpArt, GumpRuns>},
        {"Art", "S_%05d-%05x", ".png", artList.get(), ExtractPicture<CBlockArt, ArtRuns>},
        {"Anim", "A_%05d-%05x", "", animList.get(), ExtractFrames},
    };
    // Each list gets its own subfolder, even when it is empty, and its own EntryNames, so equal
    // numbers in different lists do not cause suffixes.
    for (const ListToExtract &kind : lists) {
        const auto subfolder = folder / kind.folderName;
        if (auto status = MakeFolder(subfolder); !status) return Fail(status.error());
        EntryNames names(kind.namePattern);
        for (CFlashObj *object : *kind.list) {
            // The downcast is unchecked and relies on these lists holding only CVerdata objects,
            // which is what AddEntries puts in them.
            auto &entry = *static_cast<CVerdata *>(object);
            // For animations the extension is empty and the resulting path names a folder for the
            // frames, not a file.
            auto ok = kind.extract(entry, subfolder / names(entry, kind.extension), options, report.written);
            if (!ok) return Fail(ok.error());
            // A callback that returns false stops the run but is no error: the caller gets the
            // report so far, with the current entry already counted.
            if (!step(*ok)) return report;
        }
    }
    return report;
}

} // namespace quarnel
