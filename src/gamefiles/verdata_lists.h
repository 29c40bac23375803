#pragma once
// The project's lists of patch entries. Each kind creates entries of one file
// number and shows its own label in the trees.

#include "model/flash_obj.h"

#include <cstdint>

namespace quarnel {

class CArrayVerdata : public CArrayFlashObj {
    QUARNEL_DECLARE_CLASS(CArrayVerdata)
public:
    CArrayVerdata() = default;

    void FillListView(ReportList &list) override;
    void InsertTreeItem(TreeControl &tree, TreeItem parent) override;
    void UpdateTreeItem(TreeControl &tree, TreeItem item) override;
    void AddToThumbnailList(ThumbnailList &list) override;
    const char *GetViewClass() const override;
    CFlashObj *AddNew() override;
    const RuntimeClass *ElementClass() const override;

    // The file number of the entries AddNew creates; false for the plain list.
    virtual bool ElementFileId(std::int32_t &fileId) const;
    virtual const char *TreeLabel() const;
};

#define QUARNEL_VERDATA_LIST(ClassName)                                                                                \
    class ClassName : public CArrayVerdata {                                                                           \
        QUARNEL_DECLARE_CLASS(ClassName)                                                                               \
    public:                                                                                                            \
        ClassName() = default;                                                                                         \
        bool ElementFileId(std::int32_t &fileId) const override;                                                       \
        const char *TreeLabel() const override;                                                                        \
    };

QUARNEL_VERDATA_LIST(CArrayVerdataArt)
QUARNEL_VERDATA_LIST(CArrayVerdataGumpArt)
QUARNEL_VERDATA_LIST(CArrayVerdataAnim)
QUARNEL_VERDATA_LIST(CArrayVerdataMulti)
QUARNEL_VERDATA_LIST(CArrayVerdataSound)
QUARNEL_VERDATA_LIST(CArrayVerdataTileData)
QUARNEL_VERDATA_LIST(CArrayVerdataTileDataSection)
QUARNEL_VERDATA_LIST(CArrayVerdataStaticItem)
QUARNEL_VERDATA_LIST(CArrayVerdataArtAnim)

#undef QUARNEL_VERDATA_LIST

} // namespace quarnel
