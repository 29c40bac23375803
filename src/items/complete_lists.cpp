/*
 * Defines the six item lists as one shared implementation driven by layout records. A list's
 * constructor hands its layout to CArrayComplete, which takes the tree label, columns and element
 * class from it, while the elements write their own rows. Column tables here and cell indexes in
 * the items' FillListView must therefore change together. Batch imports leave through a single
 * registered host, looked up at the moment of the call.
 */
#include "items/complete_lists.h"

#include "base/text.h"
#include "items/complete.h"
#include "items/complete_critter.h"
#include "items/complete_gear.h"
#include "items/complete_landtile.h"
#include "items/complete_multi.h"

namespace quarnel {

// CArrayComplete declares no runtime class, so the lists name CArrayFlashObj as their base.
QUARNEL_IMPLEMENT_CLASS(CArrayCompleteLandTile, CArrayFlashObj, 0);
QUARNEL_IMPLEMENT_CLASS(CArrayCompleteGear, CArrayFlashObj, 0);
QUARNEL_IMPLEMENT_CLASS(CArrayCompleteGearAnim, CArrayFlashObj, 0);
QUARNEL_IMPLEMENT_CLASS(CArrayCompleteCritterHigh, CArrayFlashObj, 0);
QUARNEL_IMPLEMENT_CLASS(CArrayCompleteCritterLow, CArrayFlashObj, 0);
QUARNEL_IMPLEMENT_CLASS(CArrayCompleteMulti, CArrayFlashObj, 0);

namespace {
// Not owned: nothing here deletes the host, so it must outlive its registration or be replaced,
// with null if there is no successor.
ItemBatchHost *gBatchHost = nullptr;
} // namespace

void SetItemBatchHost(ItemBatchHost *host) { gBatchHost = host; }
ItemBatchHost *GetItemBatchHost() { return gBatchHost; }

namespace {

// Table length fixes where the tiledata group begins: four gear columns put it at index 4, the
// five of animated gear at 5.
constexpr ItemListColumn kLandTileColumns[] = {{"ID", 20}, {"Name", 150}, {"ID", 50}};
constexpr ItemListColumn kGearColumns[] = {{"ID", 20}, {"Name", 150}, {"Item", 50}, {"Gump", 50}};
constexpr ItemListColumn kGearAnimColumns[] = {{"ID", 20}, {"Name", 150}, {"Item", 50}, {"Gump", 50}, {"AnmCpt", 50}};
constexpr ItemListColumn kCritterColumns[] = {{"Name", 150}, {"Block ID", 100}, {"Critter ID", 100}, {"Anim Cpt", 60}};
constexpr ItemListColumn kMultiColumns[] = {{"ID", 150}, {"Name", 200}};

// Lists keep a pointer to their layout and the layout only views its column table, so both need
// static lifetime. The last member says whether the tiledata columns follow.
const ItemListLayout kLandTileList{"Land Tile", &CCompleteLandTile::kClass, kLandTileColumns, true};
const ItemListLayout kGearList{"Gears", &CCompleteGear::kClass, kGearColumns, true};
const ItemListLayout kGearAnimList{"Gears Anim", &CCompleteGearAnim::kClass, kGearAnimColumns, true};
const ItemListLayout kCritterHighList{"Critters High", &CCompleteCritterHigh::kClass, kCritterColumns, false};
const ItemListLayout kCritterLowList{"Critters Low", &CCompleteCritterLow::kClass, kCritterColumns, false};
const ItemListLayout kMultiList{"Multi", &CCompleteMulti::kClass, kMultiColumns, false};

} // namespace

CArrayCompleteLandTile::CArrayCompleteLandTile() : CArrayComplete(kLandTileList) {}
CArrayCompleteGear::CArrayCompleteGear() : CArrayComplete(kGearList) {}
CArrayCompleteGearAnim::CArrayCompleteGearAnim() : CArrayComplete(kGearAnimList) {}
CArrayCompleteCritterHigh::CArrayCompleteCritterHigh() : CArrayComplete(kCritterHighList) {}
CArrayCompleteCritterLow::CArrayCompleteCritterLow() : CArrayComplete(kCritterLowList) {}
CArrayCompleteMulti::CArrayCompleteMulti() : CArrayComplete(kMultiList) {}

std::string CArrayComplete::GetWindowTitle() const
{
    return std::string(TreeLabel()) + " - " + CountText(size(), "item", "items");
}

void CArrayComplete::InsertColumns(ReportList &list) const
{
    for (const ItemListColumn &column : layout_->columns)
        list.InsertColumn(column.title, column.width, ColumnAlign::Left);
    // The group must come after the list's own columns, since the items count their tiledata cells
    // from there. Gears end up with 4 + 47 = 51 columns.
    if (layout_->tileDataColumns) InsertTileDataColumns(list);
}

void CArrayCompleteLandTile::BatchImport()
{
    // The host receives this very list by reference, not a copy.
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
    // Columns go in before the rows whose cells refer to them. None are removed first, so a second
    // call on the same control would add them again.
    InsertColumns(list);
    for (CFlashObj *element : *this)
        if (element) element->FillListView(list);
}

void CArrayComplete::InsertTreeItem(TreeControl &tree, TreeItem parent)
{
    InsertFolderTreeItem(tree, parent, TreeLabel(), true);
}

void CArrayComplete::UpdateTreeItem(TreeControl &tree, TreeItem item) { UpdateFolderTreeItem(tree, item, TreeLabel()); }

CFlashObj *CArrayComplete::AddNew()
{
    // The layout's class decides what is created, so this one function serves all six lists. If
    // creation yields nothing, the list stays unchanged and the caller gets null.
    auto element = ElementClass()->Create();
    if (!element) return nullptr;
    // The address is taken before the move, because element gives up the object when it is passed
    // to Add. The caller gets a plain pointer and must not delete it.
    CFlashObj *added = element.get();
    Add(std::move(element));
    return added;
}

} // namespace quarnel
