#pragma once
// The six lists of composite items that the project root holds. They add no
// data; each shows its own label and columns.

#include "model/flash_obj.h"

namespace quarnel {

class CArrayComplete : public CArrayFlashObj {
public:
    void InsertTreeItem(TreeControl &tree, TreeItem parent) override;
    void UpdateTreeItem(TreeControl &tree, TreeItem item) override;
    void AddToThumbnailList(ThumbnailList &list) override { AddElementsToThumbnailList(list); }
    const char *GetViewClass() const override { return "CListFormView"; }

    virtual const char *TreeLabel() const = 0;
};

#define QUARNEL_COMPLETE_LIST(ClassName)                                                                               \
    class ClassName : public CArrayComplete {                                                                          \
        QUARNEL_DECLARE_CLASS(ClassName)                                                                               \
    public:                                                                                                            \
        const char *TreeLabel() const override;                                                                        \
    };

QUARNEL_COMPLETE_LIST(CArrayCompleteLandTile)
QUARNEL_COMPLETE_LIST(CArrayCompleteGear)
QUARNEL_COMPLETE_LIST(CArrayCompleteGearAnim)
QUARNEL_COMPLETE_LIST(CArrayCompleteCritterHigh)
QUARNEL_COMPLETE_LIST(CArrayCompleteCritterLow)
QUARNEL_COMPLETE_LIST(CArrayCompleteMulti)

#undef QUARNEL_COMPLETE_LIST

} // namespace quarnel
