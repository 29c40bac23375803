/*
 * Gives composite items their shared storage, labels, tree nodes, tabs and captioned thumbnails,
 * and fills the tiledata cells of item lists. The work runs through virtual hooks: Blocks()
 * supplies the owned parts in order, LabelNumber() the number and BlockTabLabel() an optional tab
 * title, so a class shapes its tree and tabs by overriding those. Nodes, tabs and rows are handed
 * raw pointers to the item or its blocks, which do not keep those objects alive.
 */
#include "items/complete.h"

#include "base/text.h"
#include "blocks/block_art.h"
#include "blocks/block_tiledata.h"
#include "model/archive.h"

namespace quarnel {

QUARNEL_IMPLEMENT_CLASS(CComplete, CFlashObj, 0);

namespace {
constexpr std::int32_t kCompleteSchema = 2;
constexpr int kCaptionBand = 32;
constexpr int kArtOnlyHeight = 64;
} // namespace

// The schema number comes first, so a reader knows whether the CFlashObj part follows the two
// strings. Fields must be read in the order they were written.
void CComplete::Serialize(Archive &ar)
{
    if (ar.IsStoring()) {
        ar.WriteInt(kCompleteSchema);
        ar.WriteString(name);
        ar.WriteString(script);
        CFlashObj::Serialize(ar);
    } else {
        std::int32_t schema = ar.ReadInt();
        name = ar.ReadString();
        script = ar.ReadString();
        // Schema 1 files carry no version; the item keeps -1.
        if (schema >= 2) CFlashObj::Serialize(ar);
    }
}

std::string CComplete::ThumbnailCaption() const
{
    // The cast is there because %X takes an unsigned argument. Item 63 named Rock gives 3F and
    // Rock on two lines, where TreeLabel gives "00063, Rock".
    return Format("%X\n%s", static_cast<unsigned>(LabelNumber()), name.c_str());
}

std::string CComplete::TreeLabel() const { return Format("%05d, %s", LabelNumber(), name.c_str()); }

// With copyVersion false the target keeps its own version while name and script are still
// replaced.
void CComplete::CopyCompleteFrom(const CComplete &other, bool copyVersion)
{
    name = other.name;
    script = other.script;
    if (copyVersion) version = other.version;
}

void CComplete::InsertTreeItem(TreeControl &tree, TreeItem parent)
{
    const int image = GetImageIndex();
    TreeItem node = tree.InsertItem(parent, TreeLabel(), image, image, this);
    // Nodes go in Blocks() order, which UpdateTreeItem relies on when it pairs children with
    // blocks by position.
    for (CFlashObj *block : Blocks())
        if (block) block->InsertTreeItem(tree, node);
}

void CComplete::UpdateTreeItem(TreeControl &tree, TreeItem item)
{
    tree.SetItemText(item, TreeLabel());
    TreeItem child = tree.FirstChild(item);
    for (CFlashObj *block : Blocks()) {
        if (child == kNoTreeItem) break;
        // The sibling is fetched before the block touches its node, so the walk does not depend on
        // what that update does to child.
        const TreeItem next = tree.NextSibling(child);
        if (block) block->UpdateTreeItem(tree, child);
        child = next;
    }
}

void CComplete::AddTabs(TabControl &tabs)
{
    tabs.AddTab(TabLabel(), GetImageIndex(), this);
    for (CFlashObj *block : Blocks()) {
        if (!block) continue;
        // A label from the item takes the place of the block's own AddTabs call, so such a block
        // gets exactly one tab.
        if (const char *label = BlockTabLabel(*block))
            tabs.AddTab(label, block->GetImageIndex(), block);
        else
            block->AddTabs(tabs);
    }
}

int CComplete::InsertListRow(ReportList &list, std::string_view firstCell)
{
    return list.InsertRow(firstCell, GetImageIndex(), this);
}

void CComplete::DrawArtThumbnail(DrawSurface &surface, const Rect &rect, CBlockArt *art)
{
    // The limit is inclusive: at height 64 the art gets the whole rectangle, at 65 the caption
    // takes 32 and leaves 33. Height alone decides, so a tall cell without art still shows its
    // caption.
    if (rect.height() <= kArtOnlyHeight) {
        if (art) art->DrawThumbnail(surface, rect);
        return;
    }
    DrawCaption(surface, Rect{rect.left, rect.top, rect.right, rect.top + kCaptionBand}, ThumbnailCaption());
    if (art) art->DrawThumbnail(surface, Rect{rect.left, rect.top + kCaptionBand, rect.right, rect.bottom});
}

Size CComplete::ArtThumbnailSize(const CBlockArt *art)
{
    // A cell 16 high falls under the limit in DrawArtThumbnail, which then draws nothing without
    // art. Art 44 high gives 76, room for the caption band and the full 44.
    if (!art) return {128, 16};
    Size cell = art->GetThumbnailSize();
    return {cell.width, cell.height + kCaptionBand};
}

void CComplete::DrawCaption(DrawSurface &surface, const Rect &rect, const std::string &caption) const
{
    surface.FillRect(rect, Rgb{0, 0, 0});
    surface.DrawText(rect, caption, Rgb{255, 255, 255}, Font{"Arial", 8, false});
}

void InsertTileDataColumns(ReportList &list)
{
    // The order here must match FillTileDataCells, which places cells purely by position. One
    // name, six values, a spacer, five values and two spacers make 15 columns, which leaves 32 of
    // kTileDataColumnCount for the flags.
    list.InsertColumn("Name", 100, ColumnAlign::Left);
    for (const char *title : {"Hgt", "Hue", "Qlt", "Qte", "Wgt", "Anm"})
        list.InsertColumn(title, 30, ColumnAlign::Left);
    list.InsertColumn("", 4, ColumnAlign::Left);
    for (const char *title : {"U1", "U2", "U3", "U4", "U5"}) list.InsertColumn(title, 25, ColumnAlign::Left);
    list.InsertColumn("", 4, ColumnAlign::Left);
    list.InsertColumn("", 4, ColumnAlign::Left);
    // Titles count from 1 but flagSet from 0, so the column titled 1 shows flagSet[0].
    for (int k = 1; k <= TileFlag::Count; ++k) list.InsertColumn(Format("%d", k), 25, ColumnAlign::Left);
}

void FillTileDataCells(ReportList &list, int row, int firstColumn, CBlockTileData *tileData)
{
    if (!tileData) return;
    // The lock must stay in scope until the last cell is written, because the members read below
    // are the decoded form. If it fails, the row remains with its tiledata cells unset.
    BlockLock lock(*tileData);
    if (!lock) return;
    const CBlockTileData &t = *tileData;
    int column = firstColumn;
    list.SetCellText(row, column++, t.name);
    for (int v : {int{t.height}, int{t.hue}, int{t.quality}, int{t.quantity}, int{t.weight}, int{t.animation}})
        list.SetCellText(row, column++, Format("%d", v));
    // Empty cells fill the spacer columns and keep the later values under their titles.
    list.SetCellText(row, column++, "");
    for (int v : {int{t.unknown1}, int{t.unknown2}, int{t.unknown3}, int{t.unknown4}, int{t.value}})
        list.SetCellText(row, column++, Format("%d", v));
    list.SetCellText(row, column++, "");
    list.SetCellText(row, column++, "");
    for (int k = 0; k < TileFlag::Count; ++k)
        list.SetCellText(row, column++, t.flagSet[static_cast<std::size_t>(k)] ? "X" : "");
}

// ---------------------------------------------------------------- CCompleteArtItem

CCompleteArtItem::CCompleteArtItem() : art(std::make_unique<CBlockArt>()), tileData(std::make_unique<CBlockTileData>())
{}

// Defined here because complete.h only forward-declares the block classes, and unique_ptr needs
// the full type to delete them.
CCompleteArtItem::~CCompleteArtItem() = default;

void CCompleteArtItem::DrawThumbnail(DrawSurface &surface, const Rect &rect)
{
    DrawArtThumbnail(surface, rect, art.get());
}

void CCompleteArtItem::UnlockContent()
{
    if (art) art->Unlock();
}

// Name, script and version are not covered, so a full copy also needs CopyCompleteFrom, as in
// CopyGearFrom. A block missing in other is removed here too.
void CCompleteArtItem::CopyArtItemFrom(const CCompleteArtItem &other)
{
    itemId = other.itemId;
    CopyOwnedBlock(art, other.art);
    CopyOwnedBlock(tileData, other.tileData);
}

} // namespace quarnel
