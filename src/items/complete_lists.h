#pragma once
// The six lists of composite items that the project root holds. They add no
// data; each shows its own label and columns and creates its own kind of item.

#include "model/flash_obj.h"

#include <span>

namespace quarnel {

class CArrayCompleteLandTile;
class CArrayCompleteGear;

// What the batch imports of the item lists need from the front end: the land
// tile batch is a dialog, the gear picture import starts with a file dialog.
// Without a host (command line, tests) BatchImport does nothing.
class ItemBatchHost {
public:
    virtual ~ItemBatchHost() = default;
    virtual void OpenLandTileBatch(CArrayCompleteLandTile &target) = 0;
    virtual void RunGearPictureImport(CArrayCompleteGear &target) = 0;
};
void SetItemBatchHost(ItemBatchHost *host);
ItemBatchHost *GetItemBatchHost();

// A column of an item list: its title and width (left-aligned).
struct ItemListColumn {
    const char *title;
    int width;
};

// What sets one item list apart from another: its tree label, the class of
// its elements and its columns (with the tiledata column group behind them
// where the items have a tiledata record).
struct ItemListLayout {
    const char *treeLabel;
    const RuntimeClass *elementClass;
    std::span<const ItemListColumn> columns;
    bool tileDataColumns;
};

class CArrayComplete : public CArrayFlashObj {
public:
    explicit CArrayComplete(const ItemListLayout &layout) : layout_(&layout) {}

    // Full-row selection, grid lines, the list's columns, then one row per
    // element.
    void FillListView(ReportList &list) override;
    void InsertTreeItem(TreeControl &tree, TreeItem parent) override;
    void UpdateTreeItem(TreeControl &tree, TreeItem item) override;
    void AddToThumbnailList(ThumbnailList &list) override { AddElementsToThumbnailList(list); }
    const char *GetViewClass() const override { return "CListFormView"; }
    // A default element of the list's class, appended.
    CFlashObj *AddNew() override;
    const RuntimeClass *ElementClass() const override { return layout_->elementClass; }

    const char *TreeLabel() const { return layout_->treeLabel; }
    // "Gears - 2 items".
    std::string GetWindowTitle() const override;
    void InsertColumns(ReportList &list) const;

private:
    const ItemListLayout *layout_;
};

class CArrayCompleteLandTile : public CArrayComplete {
    QUARNEL_DECLARE_CLASS(CArrayCompleteLandTile)
public:
    CArrayCompleteLandTile();
    // Opens the land tile batch through the host.
    void BatchImport() override;
};

class CArrayCompleteGear : public CArrayComplete {
    QUARNEL_DECLARE_CLASS(CArrayCompleteGear)
public:
    CArrayCompleteGear();
    // Runs the gear picture import through the host.
    void BatchImport() override;
};

// The lists that only differ in their layout.
#define QUARNEL_ITEM_LIST(ClassName)                                                                                   \
    class ClassName : public CArrayComplete {                                                                          \
        QUARNEL_DECLARE_CLASS(ClassName)                                                                               \
    public:                                                                                                            \
        ClassName();                                                                                                   \
    };

QUARNEL_ITEM_LIST(CArrayCompleteGearAnim)
QUARNEL_ITEM_LIST(CArrayCompleteCritterHigh)
QUARNEL_ITEM_LIST(CArrayCompleteCritterLow)
QUARNEL_ITEM_LIST(CArrayCompleteMulti)

#undef QUARNEL_ITEM_LIST

} // namespace quarnel
