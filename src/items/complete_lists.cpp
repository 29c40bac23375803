#include "items/complete_lists.h"

namespace quarnel {

QUARNEL_IMPLEMENT_CLASS(CArrayCompleteLandTile, CArrayFlashObj, 0);
QUARNEL_IMPLEMENT_CLASS(CArrayCompleteGear, CArrayFlashObj, 0);
QUARNEL_IMPLEMENT_CLASS(CArrayCompleteGearAnim, CArrayFlashObj, 0);
QUARNEL_IMPLEMENT_CLASS(CArrayCompleteCritterHigh, CArrayFlashObj, 0);
QUARNEL_IMPLEMENT_CLASS(CArrayCompleteCritterLow, CArrayFlashObj, 0);
QUARNEL_IMPLEMENT_CLASS(CArrayCompleteMulti, CArrayFlashObj, 0);

const char *CArrayCompleteLandTile::TreeLabel() const { return "Land Tile"; }
const char *CArrayCompleteGear::TreeLabel() const { return "Gears"; }
const char *CArrayCompleteGearAnim::TreeLabel() const { return "Gears Anim"; }
const char *CArrayCompleteCritterHigh::TreeLabel() const { return "Critters High"; }
const char *CArrayCompleteCritterLow::TreeLabel() const { return "Critters Low"; }
const char *CArrayCompleteMulti::TreeLabel() const { return "Multi"; }

void CArrayComplete::InsertTreeItem(TreeControl &tree, TreeItem parent)
{
    TreeItem node = tree.InsertItem(parent, TreeLabel(), Icon::Folder, Icon::Folder, this);
    for (CFlashObj *element : elements()) element->InsertTreeItem(tree, node);
    tree.SortChildren(node);
}

void CArrayComplete::UpdateTreeItem(TreeControl &tree, TreeItem item)
{
    tree.SetItemText(item, TreeLabel());
    tree.DeleteChildren(item);
    for (CFlashObj *element : elements()) element->InsertTreeItem(tree, item);
    tree.SortChildren(item);
}

} // namespace quarnel
