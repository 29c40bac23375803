#pragma once
// The six lists of composite items that the project root holds. They add no
// data; each shows its own label and columns and creates its own kind of item.

#include "model/flash_obj.h"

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

class CArrayComplete : public CArrayFlashObj {
public:
    // Full-row selection, grid lines, the list's columns, then one row per
    // element.
    void FillListView(ReportList &list) override;
    void InsertTreeItem(TreeControl &tree, TreeItem parent) override;
    void UpdateTreeItem(TreeControl &tree, TreeItem item) override;
    void AddToThumbnailList(ThumbnailList &list) override { AddElementsToThumbnailList(list); }
    const char *GetViewClass() const override { return "CListFormView"; }
    // A default element of the list's class, appended.
    CFlashObj *AddNew() override;

    virtual const char *TreeLabel() const = 0;
    virtual void InsertColumns(ReportList &list) const = 0;
};

class CArrayCompleteLandTile : public CArrayComplete {
    QUARNEL_DECLARE_CLASS(CArrayCompleteLandTile)
public:
    const char *TreeLabel() const override;
    void InsertColumns(ReportList &list) const override;
    const RuntimeClass *ElementClass() const override;
    // Opens the land tile batch through the host.
    void BatchImport() override;
};

class CArrayCompleteGear : public CArrayComplete {
    QUARNEL_DECLARE_CLASS(CArrayCompleteGear)
public:
    const char *TreeLabel() const override;
    void InsertColumns(ReportList &list) const override;
    const RuntimeClass *ElementClass() const override;
    // Runs the gear picture import through the host.
    void BatchImport() override;
};

class CArrayCompleteGearAnim : public CArrayComplete {
    QUARNEL_DECLARE_CLASS(CArrayCompleteGearAnim)
public:
    const char *TreeLabel() const override;
    void InsertColumns(ReportList &list) const override;
    const RuntimeClass *ElementClass() const override;
};

class CArrayCompleteCritterHigh : public CArrayComplete {
    QUARNEL_DECLARE_CLASS(CArrayCompleteCritterHigh)
public:
    const char *TreeLabel() const override;
    void InsertColumns(ReportList &list) const override;
    const RuntimeClass *ElementClass() const override;
};

class CArrayCompleteCritterLow : public CArrayComplete {
    QUARNEL_DECLARE_CLASS(CArrayCompleteCritterLow)
public:
    const char *TreeLabel() const override;
    void InsertColumns(ReportList &list) const override;
    const RuntimeClass *ElementClass() const override;
};

class CArrayCompleteMulti : public CArrayComplete {
    QUARNEL_DECLARE_CLASS(CArrayCompleteMulti)
public:
    const char *TreeLabel() const override;
    void InsertColumns(ReportList &list) const override;
    const RuntimeClass *ElementClass() const override;
};

} // namespace quarnel
