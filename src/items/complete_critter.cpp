#include "items/complete_critter.h"

#include "base/text.h"
#include "model/archive.h"

namespace quarnel {

QUARNEL_IMPLEMENT_CLASS(CCompleteCritterHigh, CComplete, 0);
QUARNEL_IMPLEMENT_CLASS(CCompleteCritterLow, CComplete, 0);

namespace {

// Schema 1 added the NPC script.
constexpr std::int32_t kCritterSchema = 1;
// Height of the caption band above the art of a thumbnail.
constexpr int kCaptionBand = 32;
// Cells this high or lower show the art alone.
constexpr int kArtOnlyCellHeight = 64;
constexpr Size kNoArtCell{128, 16};

// Copies other into own, creating or dropping own to match other.
template <class T> void CopyOwned(std::unique_ptr<T> &own, const T *other)
{
    if (!other) {
        own.reset();
        return;
    }
    if (!own) own = std::make_unique<T>();
    own->CopyFrom(*other);
}

} // namespace

CCompleteCritter::CCompleteCritter(std::int32_t layoutType)
    : art(std::make_unique<CBlockArt>()), tileData(std::make_unique<CBlockTileData>()),
      anims(std::make_unique<CArrayBlockAnim>()), layoutType_(layoutType)
{
    name = "New Creature";
    anims->layoutType = layoutType;
}

CCompleteCritter::~CCompleteCritter() = default;

CCompleteCritterHigh::CCompleteCritterHigh() : CCompleteCritter(CArrayBlockAnim::kHighCreature) {}

CCompleteCritterLow::CCompleteCritterLow() : CCompleteCritter(CArrayBlockAnim::kLowCreature) {}

void CCompleteCritter::Serialize(Archive &ar)
{
    CComplete::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteInt(kCritterSchema);
        ar.WriteInt(itemId);
        ar.WriteInt(critterId);
        ar.WriteObject(art.get());
        ar.WriteObject(tileData.get());
        ar.WriteObject(anims.get());
        ar.WriteString(npcScript);
    } else {
        const std::int32_t schema = ar.ReadInt();
        itemId = ar.ReadInt();
        critterId = ar.ReadInt();
        art = ar.ReadObjectOf<CBlockArt>();
        tileData = ar.ReadObjectOf<CBlockTileData>();
        anims = ar.ReadObjectOf<CArrayBlockAnim>();
        if (schema >= 1)
            npcScript = ar.ReadString();
        else
            npcScript.clear();
    }
}

void CCompleteCritter::FillListView(ReportList &list)
{
    const int row = list.InsertRow(name, GetImageIndex(), this);
    list.SetCellText(row, 1, Format("%5d / %5X", itemId, static_cast<unsigned>(itemId)));
    list.SetCellText(row, 2, Format("%5d / %5X", critterId, static_cast<unsigned>(critterId)));
    list.SetCellText(row, 3, Format("%d", anims ? anims->size() : 0));
}

void CCompleteCritter::InsertTreeItem(TreeControl &tree, TreeItem parent)
{
    const TreeItem node = InsertItemNode(tree, parent);
    if (art) art->InsertTreeItem(tree, node);
    if (tileData) tileData->InsertTreeItem(tree, node);
    if (anims) anims->InsertTreeItem(tree, node);
}

void CCompleteCritter::UpdateTreeItem(TreeControl &tree, TreeItem item)
{
    tree.SetItemText(item, TreeLabel());
    // Only present blocks have a node, so only they take the next child.
    CFlashObj *const parts[] = {art.get(), tileData.get(), anims.get()};
    TreeItem child = tree.FirstChild(item);
    for (CFlashObj *part : parts) {
        if (!part) continue;
        if (child == kNoTreeItem) break;
        const TreeItem next = tree.NextSibling(child);
        part->UpdateTreeItem(tree, child);
        child = next;
    }
}

void CCompleteCritter::CopyFrom(const CFlashObj &other)
{
    const auto *o = dynamic_cast<const CCompleteCritter *>(&other);
    if (!o || o == this || o->GetRuntimeClass() != GetRuntimeClass()) return;
    CopyCompleteFrom(*o, false);
    itemId = o->itemId;
    critterId = o->critterId;
    npcScript = o->npcScript;
    CopyOwned(art, o->art.get());
    CopyOwned(tileData, o->tileData.get());
    // A list created here takes the class's layout; the copy never carries
    // the layout over.
    if (o->anims && !anims) {
        anims = std::make_unique<CArrayBlockAnim>();
        anims->layoutType = layoutType_;
    }
    CopyOwned(anims, o->anims.get());
}

void CCompleteCritter::DrawThumbnail(DrawSurface &surface, const Rect &rect)
{
    if (rect.height() <= kArtOnlyCellHeight) {
        if (art) art->DrawThumbnail(surface, rect);
        return;
    }
    DrawCaption(surface, {rect.left, rect.top, rect.right, rect.top + kCaptionBand}, ThumbnailCaption());
    if (art) art->DrawThumbnail(surface, {rect.left, rect.top + kCaptionBand, rect.right, rect.bottom});
}

Size CCompleteCritter::GetThumbnailSize() const
{
    if (!art) return kNoArtCell;
    Size cell = art->GetThumbnailSize();
    cell.height += kCaptionBand;
    return cell;
}

void CCompleteCritter::UnlockContent()
{
    if (art) art->Unlock();
}

void CCompleteCritter::AddTabs(TabControl &tabs)
{
    AddOwnTab(tabs);
    if (art) art->AddTabs(tabs);
    if (tileData) tileData->AddTabs(tabs);
    if (anims) anims->AddTabs(tabs);
}

} // namespace quarnel
