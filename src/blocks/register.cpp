#include "blocks/register.h"

#include "blocks/array_block_anim.h"
#include "blocks/block.h"
#include "blocks/block_anim.h"
#include "blocks/block_art.h"
#include "blocks/block_artanim.h"
#include "blocks/block_gump_art.h"
#include "blocks/block_hue.h"
#include "blocks/block_multi.h"
#include "blocks/block_sound.h"
#include "blocks/block_static_item.h"
#include "blocks/block_tiledata.h"

namespace quarnel {

void RegisterBlockClasses()
{
    auto &registry = ClassRegistry::Instance();
    registry.Register(&CBlock::kClass);
    registry.Register(&CBlockArt::kClass);
    registry.Register(&CBlockStaticItem::kClass);
    registry.Register(&CBlockGumpArt::kClass);
    registry.Register(&CBlockAnim::kClass);
    registry.Register(&CArrayBlockAnim::kClass);
    registry.Register(&CBlockMulti::kClass);
    registry.Register(&CBlockSound::kClass);
    registry.Register(&CBlockArtAnim::kClass);
    registry.Register(&CBlockTileData::kClass);
    registry.Register(&CBlockTileDataSection::kClass);
    registry.Register(&CBlockHue::kClass);
}

} // namespace quarnel
