#pragma once
// The project's lists of patch entries. Each kind creates entries of one file
// number and shows its own label in the trees.

#include "model/flash_obj.h"

#include <cstdint>

namespace quarnel {

class CArrayVerdata;

// The art and gump batch dialogs of the front end, which BatchImport of the
// art and gump entry lists opens modally on the list. Without a host
// (command line, tests) BatchImport does nothing.
class VerdataBatchHost {
public:
    virtual ~VerdataBatchHost() = default;
    virtual void OpenArtBatch(CArrayVerdata &target) = 0;
    virtual void OpenGumpBatch(CArrayVerdata &target) = 0;
};
void SetVerdataBatchHost(VerdataBatchHost *host);
VerdataBatchHost *GetVerdataBatchHost();

class CArrayVerdata : public CArrayFlashObj {
    QUARNEL_DECLARE_CLASS(CArrayVerdata)
public:
    CArrayVerdata() = default;

    void FillListView(ReportList &list) override;
    void InsertTreeItem(TreeControl &tree, TreeItem parent) override;
    void UpdateTreeItem(TreeControl &tree, TreeItem item) override;
    void AddToThumbnailList(ThumbnailList &list) override;
    const char *GetViewClass() const override;
    // "Art - 3 entries".
    std::string GetWindowTitle() const override;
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

// Art and gump entries are also made many at once, from a folder of pictures.
class CArrayVerdataArt : public CArrayVerdata {
    QUARNEL_DECLARE_CLASS(CArrayVerdataArt)
public:
    CArrayVerdataArt() = default;
    bool ElementFileId(std::int32_t &fileId) const override;
    const char *TreeLabel() const override;
    // Opens the art batch through the host.
    void BatchImport() override;
};

class CArrayVerdataGumpArt : public CArrayVerdata {
    QUARNEL_DECLARE_CLASS(CArrayVerdataGumpArt)
public:
    CArrayVerdataGumpArt() = default;
    bool ElementFileId(std::int32_t &fileId) const override;
    const char *TreeLabel() const override;
    // Opens the gump batch through the host.
    void BatchImport() override;
};

QUARNEL_VERDATA_LIST(CArrayVerdataAnim)
QUARNEL_VERDATA_LIST(CArrayVerdataMulti)
QUARNEL_VERDATA_LIST(CArrayVerdataSound)
QUARNEL_VERDATA_LIST(CArrayVerdataTileData)
QUARNEL_VERDATA_LIST(CArrayVerdataTileDataSection)
QUARNEL_VERDATA_LIST(CArrayVerdataStaticItem)
QUARNEL_VERDATA_LIST(CArrayVerdataArtAnim)

#undef QUARNEL_VERDATA_LIST

} // namespace quarnel
