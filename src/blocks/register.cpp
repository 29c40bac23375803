/*
 * Hands the runtime class records of the block classes to the class registry, then gives those
 * whose stored form is just CBlock's a shared skip function.
 */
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
    // Twelve classes are registered, but only nine get a skipper below: CArrayBlockAnim,
    // CBlockTileDataSection and CBlockHue are not in the second list. A class that begins to store
    // fields of its own must leave that list, or CBlock::SkipStored no longer matches its bytes.
    ClassRegistry::Instance().Register({&CBlock::kClass, &CBlockArt::kClass, &CBlockStaticItem::kClass,
                                        &CBlockGumpArt::kClass, &CBlockAnim::kClass, &CArrayBlockAnim::kClass,
                                        &CBlockMulti::kClass, &CBlockSound::kClass, &CBlockArtAnim::kClass,
                                        &CBlockTileData::kClass, &CBlockTileDataSection::kClass, &CBlockHue::kClass});
    // The classes that store exactly the CBlock layout.
    for (const RuntimeClass *record :
         {&CBlock::kClass, &CBlockArt::kClass, &CBlockStaticItem::kClass, &CBlockGumpArt::kClass, &CBlockAnim::kClass,
          &CBlockMulti::kClass, &CBlockSound::kClass, &CBlockArtAnim::kClass, &CBlockTileData::kClass})
        ClassRegistry::Instance().RegisterSkipper(record, &CBlock::SkipStored);
}

} // namespace quarnel
