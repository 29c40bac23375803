#pragma once
// CBlock: one unit of client content held as the raw bytes of one entry, with
// the position, size and extra word the entry has in the client's index. The
// raw data is the master copy; Lock decodes a working form, Commit encodes it
// back.

#include "base/byte_io.h"
#include "base/file_io.h"
#include "base/result.h"
#include "model/flash_obj.h"

#include <cstdint>
#include <optional>
#include <string>

namespace quarnel {

class CBlock : public CFlashObj {
    QUARNEL_DECLARE_CLASS(CBlock)
public:
    CBlock() = default;

    void Serialize(Archive &ar) override;
    void CopyFrom(const CFlashObj &other) override;
    void InsertTreeItem(TreeControl &tree, TreeItem parent) override;
    void UpdateTreeItem(TreeControl &tree, TreeItem item) override;
    Size GetThumbnailSize() const override { return {32, 32}; }
    const char *GetViewClass() const override { return "CTabFormView"; }
    int GetImageIndex() const override { return Icon::Question; }
    void AddTabs(TabControl &tabs) override;
    void UnlockContent() override { Unlock(); }

    // Operations added by blocks.
    virtual void DrawPreview(DrawSurface &surface, const Rect &rect);
    // Reads size bytes at position from the open data file. A range that does
    // not lie inside the file fails before anything is allocated: a block
    // never holds fewer bytes than its size.
    virtual Status LoadData(const RandomAccessFile &file);
    virtual Status Lock();
    virtual Status Commit();
    virtual void Unlock();

    // Per-class constants.
    virtual const char *TreeLabel() const { return "Block"; }
    virtual const char *TabLabel() const { return nullptr; }

    bool isLocked() const { return locked; }
    bool hasData() const { return data.has_value(); }
    // Replaces the raw data and its size.
    void SetData(Bytes bytes);
    void ClearData();
    const Bytes &bytes() const
    {
        static const Bytes kEmpty;
        return data ? *data : kEmpty;
    }
    // The raw data cut or padded with zeros to exactly n bytes, for fixed-size
    // entries whose stored data may be short.
    Bytes PaddedBytes(std::size_t n) const;

    bool locked = false;
    std::optional<Bytes> data;
    std::int32_t size = 0;
    std::int32_t extra = 0;
    std::int32_t position = 0;
};

} // namespace quarnel
