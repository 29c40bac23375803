#include "blocks/block_anim.h"

namespace quarnel {

QUARNEL_IMPLEMENT_CLASS(CBlockAnim, CBlock, 0);

} // namespace quarnel
