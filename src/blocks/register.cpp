#include "blocks/register.h"

#include "blocks/block.h"
#include "blocks/block_anim.h"

namespace quarnel {

void RegisterBlockClasses()
{
    auto &registry = ClassRegistry::Instance();
    registry.Register(&CBlock::kClass);
    registry.Register(&CBlockAnim::kClass);
}

} // namespace quarnel
