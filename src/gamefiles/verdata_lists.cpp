/*
 * Implements the project's lists of patch entries. The shared base does the display and creation
 * work and asks two virtual methods, ElementFileId and TreeLabel, for what differs between kinds.
 * A macro generates these overrides for each kind. Batch import on the art and gump lists is
 * passed to a host held in one file-wide pointer, which has to be set beforehand for anything to
 * open.
 */
#include "gamefiles/verdata_lists.h"

#include "base/text.h"
#include "gamefiles/verdata.h"

namespace quarnel {

QUARNEL_IMPLEMENT_CLASS(CArrayVerdata, CArrayFlashObj, 0);
QUARNEL_IMPLEMENT_CLASS(CArrayVerdataArt, CArrayVerdata, 0);
QUARNEL_IMPLEMENT_CLASS(CArrayVerdataGumpArt, CArrayVerdata, 0);
QUARNEL_IMPLEMENT_CLASS(CArrayVerdataAnim, CArrayVerdata, 0);
QUARNEL_IMPLEMENT_CLASS(CArrayVerdataMulti, CArrayVerdata, 0);
QUARNEL_IMPLEMENT_CLASS(CArrayVerdataSound, CArrayVerdata, 0);
QUARNEL_IMPLEMENT_CLASS(CArrayVerdataTileData, CArrayVerdata, 0);
QUARNEL_IMPLEMENT_CLASS(CArrayVerdataTileDataSection, CArrayVerdata, 0);
QUARNEL_IMPLEMENT_CLASS(CArrayVerdataStaticItem, CArrayVerdata, 0);
QUARNEL_IMPLEMENT_CLASS(CArrayVerdataArtAnim, CArrayVerdata, 0);

// The columns are set up before the elements receive the same list to fill in their own part.
void CArrayVerdata::FillListView(ReportList &list)
{
    list.SetFullRowSelect(true);
    list.SetGridLines(true);
    list.InsertColumn("", 20);
    list.InsertColumn("Name", 80);
    list.InsertColumn("Block ID", 80);
    list.InsertColumn("File ID", 60);
    list.InsertColumn("Position", 60);
    list.InsertColumn("Size", 60);
    list.InsertColumn("Extra", 70);
    for (CFlashObj *element : *this) element->FillListView(list);
}

// TreeLabel is virtual, so this one body serves every kind with its own label.
void CArrayVerdata::InsertTreeItem(TreeControl &tree, TreeItem parent)
{
    InsertFolderTreeItem(tree, parent, TreeLabel(), false);
}

void CArrayVerdata::UpdateTreeItem(TreeControl &tree, TreeItem item) { UpdateFolderTreeItem(tree, item, TreeLabel()); }

void CArrayVerdata::AddToThumbnailList(ThumbnailList &list) { AddElementsToThumbnailList(list); }

const char *CArrayVerdata::GetViewClass() const { return "CListFormView"; }

// Returns null when the kind has no file number, so callers must expect that. Otherwise the list
// takes ownership and the returned pointer only borrows the entry; it is fetched before the move,
// which empties the unique_ptr.
CFlashObj *CArrayVerdata::AddNew()
{
    std::int32_t fileId = 0;
    if (!ElementFileId(fileId)) return nullptr;
    auto entry = std::make_unique<CVerdata>(fileId);
    CFlashObj *added = entry.get();
    Add(std::move(entry));
    return added;
}

// Must agree with the type AddNew creates.
const RuntimeClass *CArrayVerdata::ElementClass() const { return &CVerdata::kClass; }

// Leaves the argument untouched and returns false, which makes AddNew on the plain list create
// nothing.
bool CArrayVerdata::ElementFileId(std::int32_t &) const { return false; }
const char *CArrayVerdata::TreeLabel() const { return "Unknown"; }

std::string CArrayVerdata::GetWindowTitle() const
{
    return std::string(TreeLabel()) + " - " + CountText(size(), "entry", "entries");
}

// Keeps a kind's file number and label together. The Sound line, for example, makes AddNew build a
// CVerdata with file number 8 under the label "Sounds". A new kind needs a line here besides its
// class declaration and its QUARNEL_IMPLEMENT_CLASS line.
#define QUARNEL_VERDATA_LIST_KIND(ClassName, FileId, Label)                                                            \
    bool ClassName::ElementFileId(std::int32_t &fileId) const                                                          \
    {                                                                                                                  \
        fileId = FileId;                                                                                               \
        return true;                                                                                                   \
    }                                                                                                                  \
    const char *ClassName::TreeLabel() const { return Label; }

QUARNEL_VERDATA_LIST_KIND(CArrayVerdataAnim, VerdataFile::Anim, "Animations")
namespace {
// Not owned: whoever sets the host must keep it alive, or set null before destroying it.
VerdataBatchHost *batchHost = nullptr;
} // namespace

void SetVerdataBatchHost(VerdataBatchHost *host) { batchHost = host; }
VerdataBatchHost *GetVerdataBatchHost() { return batchHost; }

// Passes the list itself, so the host's dialog works on this list and not on a copy.
void CArrayVerdataArt::BatchImport()
{
    if (batchHost) batchHost->OpenArtBatch(*this);
}

void CArrayVerdataGumpArt::BatchImport()
{
    if (batchHost) batchHost->OpenGumpBatch(*this);
}

// TileData (255) and TileDataSection (30) are separate kinds: the first makes single item records,
// the second makes section entries.
QUARNEL_VERDATA_LIST_KIND(CArrayVerdataArt, VerdataFile::Art, "Arts")
QUARNEL_VERDATA_LIST_KIND(CArrayVerdataArtAnim, VerdataFile::ArtAnim, "ArtAnims")
QUARNEL_VERDATA_LIST_KIND(CArrayVerdataGumpArt, VerdataFile::GumpArt, "Gumps")
QUARNEL_VERDATA_LIST_KIND(CArrayVerdataMulti, VerdataFile::Multi, "Multis")
QUARNEL_VERDATA_LIST_KIND(CArrayVerdataSound, VerdataFile::Sound, "Sounds")
QUARNEL_VERDATA_LIST_KIND(CArrayVerdataStaticItem, VerdataFile::StaticItem, "StaticItems")
QUARNEL_VERDATA_LIST_KIND(CArrayVerdataTileData, VerdataFile::TileData, "TileData")
QUARNEL_VERDATA_LIST_KIND(CArrayVerdataTileDataSection, VerdataFile::TileDataSection, "TileData Section")

#undef QUARNEL_VERDATA_LIST_KIND

} // namespace quarnel
