#include "items/complete_lists.h"

#include "items/complete.h"
#include "items/complete_critter.h"
#include "items/complete_gear.h"
#include "items/complete_landtile.h"
#include "items/complete_multi.h"

namespace quarnel {

QUARNEL_IMPLEMENT_CLASS(CArrayCompleteLandTile, CArrayFlashObj, 0);
QUARNEL_IMPLEMENT_CLASS(CArrayCompleteGear, CArrayFlashObj, 0);
QUARNEL_IMPLEMENT_CLASS(CArrayCompleteGearAnim, CArrayFlashObj, 0);
QUARNEL_IMPLEMENT_CLASS(CArrayCompleteCritterHigh, CArrayFlashObj, 0);
QUARNEL_IMPLEMENT_CLASS(CArrayCompleteCritterLow, CArrayFlashObj, 0);
QUARNEL_IMPLEMENT_CLASS(CArrayCompleteMulti, CArrayFlashObj, 0);

namespace {
ItemBatchHost *gBatchHost = nullptr;
} // namespace

void SetItemBatchHost(ItemBatchHost *host) { gBatchHost = host; }
ItemBatchHost *GetItemBatchHost() { return gBatchHost; }

const char *CArrayCompleteLandTile::TreeLabel() const { return "Land Tile"; }
const char *CArrayCompleteGear::TreeLabel() const { return "Gears"; }
const char *CArrayCompleteGearAnim::TreeLabel() const { return "Gears Anim"; }
const char *CArrayCompleteCritterHigh::TreeLabel() const { return "Critters High"; }
const char *CArrayCompleteCritterLow::TreeLabel() const { return "Critters Low"; }
const char *CArrayCompleteMulti::TreeLabel() const { return "Multi"; }

const RuntimeClass *CArrayCompleteLandTile::ElementClass() const { return &CCompleteLandTile::kClass; }
const RuntimeClass *CArrayCompleteGear::ElementClass() const { return &CCompleteGear::kClass; }
const RuntimeClass *CArrayCompleteGearAnim::ElementClass() const { return &CCompleteGearAnim::kClass; }
const RuntimeClass *CArrayCompleteCritterHigh::ElementClass() const { return &CCompleteCritterHigh::kClass; }
const RuntimeClass *CArrayCompleteCritterLow::ElementClass() const { return &CCompleteCritterLow::kClass; }
const RuntimeClass *CArrayCompleteMulti::ElementClass() const { return &CCompleteMulti::kClass; }

void CArrayCompleteLandTile::InsertColumns(ReportList &list) const
{
    list.InsertColumn("ID", 20, ColumnAlign::Left);
    list.InsertColumn("Name", 150, ColumnAlign::Left);
    list.InsertColumn("ID", 50, ColumnAlign::Left);
    InsertTileDataColumns(list);
}

void CArrayCompleteGear::InsertColumns(ReportList &list) const
{
    list.InsertColumn("ID", 20, ColumnAlign::Left);
    list.InsertColumn("Name", 150, ColumnAlign::Left);
    list.InsertColumn("Item", 50, ColumnAlign::Left);
    list.InsertColumn("Gump", 50, ColumnAlign::Left);
    InsertTileDataColumns(list);
}

void CArrayCompleteGearAnim::InsertColumns(ReportList &list) const
{
    list.InsertColumn("ID", 20, ColumnAlign::Left);
    list.InsertColumn("Name", 150, ColumnAlign::Left);
    list.InsertColumn("Item", 50, ColumnAlign::Left);
    list.InsertColumn("Gump", 50, ColumnAlign::Left);
    list.InsertColumn("AnmCpt", 50, ColumnAlign::Left);
    InsertTileDataColumns(list);
}

namespace {
void InsertCritterColumns(ReportList &list)
{
    list.InsertColumn("Name", 150, ColumnAlign::Left);
    list.InsertColumn("Block ID", 100, ColumnAlign::Left);
    list.InsertColumn("Critter ID", 100, ColumnAlign::Left);
    list.InsertColumn("Anim Cpt", 60, ColumnAlign::Left);
}
} // namespace

void CArrayCompleteCritterHigh::InsertColumns(ReportList &list) const { InsertCritterColumns(list); }
void CArrayCompleteCritterLow::InsertColumns(ReportList &list) const { InsertCritterColumns(list); }

void CArrayCompleteMulti::InsertColumns(ReportList &list) const
{
    list.InsertColumn("ID", 150, ColumnAlign::Left);
    list.InsertColumn("Name", 200, ColumnAlign::Left);
}

void CArrayCompleteLandTile::BatchImport()
{
    if (ItemBatchHost *host = GetItemBatchHost()) host->OpenLandTileBatch(*this);
}

void CArrayCompleteGear::BatchImport()
{
    if (ItemBatchHost *host = GetItemBatchHost()) host->RunGearPictureImport(*this);
}

void CArrayComplete::FillListView(ReportList &list)
{
    list.SetFullRowSelect(true);
    list.SetGridLines(true);
    InsertColumns(list);
    for (CFlashObj *element : *this)
        if (element) element->FillListView(list);
}

void CArrayComplete::InsertTreeItem(TreeControl &tree, TreeItem parent)
{
    TreeItem node = tree.InsertItem(parent, TreeLabel(), Icon::Folder, Icon::Folder, this);
    for (CFlashObj *element : *this)
        if (element) element->InsertTreeItem(tree, node);
    tree.SortChildren(node);
}

void CArrayComplete::UpdateTreeItem(TreeControl &tree, TreeItem item)
{
    tree.SetItemText(item, TreeLabel());
    tree.DeleteChildren(item);
    for (CFlashObj *element : *this)
        if (element) element->InsertTreeItem(tree, item);
    tree.SortChildren(item);
}

CFlashObj *CArrayComplete::AddNew()
{
    auto element = ElementClass()->Create();
    if (!element) return nullptr;
    CFlashObj *added = element.get();
    Add(std::move(element));
    return added;
}

} // namespace quarnel
