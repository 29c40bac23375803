#pragma once
// CBlockAnim: one animation entry (palette and frames) of the client's
// Anim.mul. (Being completed: codec and frames.)

#include "blocks/block.h"

namespace quarnel {

class CBlockAnim : public CBlock {
    QUARNEL_DECLARE_CLASS(CBlockAnim)
public:
    CBlockAnim() = default;
};

} // namespace quarnel
