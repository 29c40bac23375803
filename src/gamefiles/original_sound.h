#pragma once
// COriginalSound: the client's SoundIdx.mul; only the index is kept, to list
// which sounds exist. Sound.mul itself is never read.

#include "gamefiles/index_file.h"

namespace quarnel {

class COriginalSound : public COriginalIndexed {
    QUARNEL_DECLARE_CLASS(COriginalSound)
public:
    COriginalSound() = default;

    void InsertTreeItem(TreeControl &tree, TreeItem parent) override;
    const char *GetViewClass() const override { return "CListFormView"; }

protected:
    std::unique_ptr<CBlock> CreateBlock(const IndexRecord &) const override { return nullptr; }
};

} // namespace quarnel
