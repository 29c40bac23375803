#include "items/complete_lists.h"

#include "items/complete.h"
#include "items/complete_critter.h"
#include "items/complete_gear.h"
#include "items/complete_landtile.h"
#include "items/complete_multi.h"

#include <initializer_list>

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

namespace {

struct Column {
    const char *title;
    int width;
};

// Left-aligned columns, then the tiledata column group where the items have
// a tiledata record.
void InsertItemColumns(ReportList &list, std::initializer_list<Column> columns, bool tileData)
{
    for (const Column &column : columns) list.InsertColumn(column.title, column.width, ColumnAlign::Left);
    if (tileData) InsertTileDataColumns(list);
}

void InsertCritterColumns(ReportList &list)
{
    InsertItemColumns(list, {{"Name", 150}, {"Block ID", 100}, {"Critter ID", 100}, {"Anim Cpt", 60}}, false);
}

} // namespace

void CArrayCompleteLandTile::InsertColumns(ReportList &list) const
{
    InsertItemColumns(list, {{"ID", 20}, {"Name", 150}, {"ID", 50}}, true);
}

void CArrayCompleteGear::InsertColumns(ReportList &list) const
{
    InsertItemColumns(list, {{"ID", 20}, {"Name", 150}, {"Item", 50}, {"Gump", 50}}, true);
}

void CArrayCompleteGearAnim::InsertColumns(ReportList &list) const
{
    InsertItemColumns(list, {{"ID", 20}, {"Name", 150}, {"Item", 50}, {"Gump", 50}, {"AnmCpt", 50}}, true);
}

void CArrayCompleteCritterHigh::InsertColumns(ReportList &list) const { InsertCritterColumns(list); }
void CArrayCompleteCritterLow::InsertColumns(ReportList &list) const { InsertCritterColumns(list); }

void CArrayCompleteMulti::InsertColumns(ReportList &list) const
{
    InsertItemColumns(list, {{"ID", 150}, {"Name", 200}}, false);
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
