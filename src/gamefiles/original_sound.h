#pragma once
// COriginalSound: the client's SoundIdx.mul; only the index is kept, to list
// which sounds exist. Sound.mul itself is never read.

#include "gamefiles/index_file.h"

namespace quarnel {

class COriginalSound : public COriginalIndexed {
    QUARNEL_DECLARE_CLASS(COriginalSound)
public:
    COriginalSound() = default;

    // An entry holds the classic entry's bytes as they are.
    static const ContainerLayout kContainer;

    void InsertTreeItem(TreeControl &tree, TreeItem parent) override;
    std::string FileLabel() const override { return SourceLabel("Sound.mul"); }
    const char *GetViewClass() const override { return "CListFormView"; }
    const ContainerLayout *Layout() const override { return &kContainer; }

protected:
    std::unique_ptr<CBlock> CreateBlock(const IndexRecord &) const override { return nullptr; }
    // The classic index's extra of a sound is its number + 1, as a container
    // unpacked into a pair gets it.
    IndexRecord ContainerRecord(std::int32_t number, std::uint32_t size, std::span<const std::uint8_t>) const override
    {
        return {0, static_cast<std::int32_t>(size), number + 1};
    }
};

} // namespace quarnel
