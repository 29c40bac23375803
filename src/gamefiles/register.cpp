#include "gamefiles/register.h"

#include "gamefiles/index_file.h"
#include "gamefiles/original_anim.h"
#include "gamefiles/original_art.h"
#include "gamefiles/original_artanim.h"
#include "gamefiles/original_hue.h"
#include "gamefiles/original_multi.h"
#include "gamefiles/original_radarcol.h"
#include "gamefiles/original_sound.h"
#include "gamefiles/original_tiledata.h"
#include "gamefiles/original_verdata.h"
#include "gamefiles/verdata.h"
#include "gamefiles/verdata_lists.h"

namespace quarnel {

void RegisterGameFileClasses()
{
    auto &registry = ClassRegistry::Instance();
    registry.Register(&CIndexAnim::kClass);
    registry.Register(&COriginalAnim::kClass);
    registry.Register(&COriginalArt::kClass);
    registry.Register(&COriginalGumpArt::kClass);
    registry.Register(&COriginalMulti::kClass);
    registry.Register(&COriginalSound::kClass);
    registry.Register(&COriginalArtAnim::kClass);
    registry.Register(&COriginalTileData::kClass);
    registry.Register(&COriginalRadarCol::kClass);
    registry.Register(&COriginalHue::kClass);
    registry.Register(&CVerdata::kClass);
    registry.Register(&COriginalVerdata::kClass);
    registry.Register(&CArrayVerdata::kClass);
    registry.Register(&CArrayVerdataArt::kClass);
    registry.Register(&CArrayVerdataGumpArt::kClass);
    registry.Register(&CArrayVerdataAnim::kClass);
    registry.Register(&CArrayVerdataMulti::kClass);
    registry.Register(&CArrayVerdataSound::kClass);
    registry.Register(&CArrayVerdataTileData::kClass);
    registry.Register(&CArrayVerdataTileDataSection::kClass);
    registry.Register(&CArrayVerdataStaticItem::kClass);
    registry.Register(&CArrayVerdataArtAnim::kClass);
}

} // namespace quarnel
