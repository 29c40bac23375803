#pragma once
// CBlockSound: one entry of the client's Sound.mul, carried as bytes. This
// program has no decoder for it, so it cannot be edited.

#include "blocks/block.h"

namespace quarnel {

class CBlockSound : public CBlock {
    QUARNEL_DECLARE_CLASS(CBlockSound)
public:
    CBlockSound() = default;

    const char *TreeLabel() const override { return "Sound"; }
    const char *TabLabel() const override { return "Sound"; }
    int GetImageIndex() const override { return Icon::Diamond; }
    const char *GetDialogClass() const override { return "CDialogBlockSound"; }

    // Unlocks and fails: there is no working form to encode, and the raw data
    // must survive.
    Status Commit() override;
};

} // namespace quarnel
