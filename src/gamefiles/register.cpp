/*
 * Hands the class descriptors of the game file documents, the verdata entry and the verdata lists
 * to the one shared ClassRegistry, in a single call and without creating an object of any of them.
 * It then gives the registry a function that moves an archive past a stored CVerdata.
 */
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

// Nothing here runs at static initialisation, so these registrations take place only once this has
// been called.
void RegisterGameFileClasses()
{
    // The list is written out by hand: a new class does not join it by being declared, its kClass
    // has to be added here.
    ClassRegistry::Instance().Register({&CIndexAnim::kClass,
                                        &COriginalAnim::kClass,
                                        &COriginalArt::kClass,
                                        &COriginalGumpArt::kClass,
                                        &COriginalMulti::kClass,
                                        &COriginalSound::kClass,
                                        &COriginalArtAnim::kClass,
                                        &COriginalTileData::kClass,
                                        &COriginalRadarCol::kClass,
                                        &COriginalHue::kClass,
                                        &CVerdata::kClass,
                                        &COriginalVerdata::kClass,
                                        &CArrayVerdata::kClass,
                                        &CArrayVerdataArt::kClass,
                                        &CArrayVerdataGumpArt::kClass,
                                        &CArrayVerdataAnim::kClass,
                                        &CArrayVerdataMulti::kClass,
                                        &CArrayVerdataSound::kClass,
                                        &CArrayVerdataTileData::kClass,
                                        &CArrayVerdataTileDataSection::kClass,
                                        &CArrayVerdataStaticItem::kClass,
                                        &CArrayVerdataArtAnim::kClass});
    // SkipStored passes over an entry with the same sequence of reads as CVerdata::Serialize, but
    // builds no entry and no content block.
    ClassRegistry::Instance().RegisterSkipper(&CVerdata::kClass, &CVerdata::SkipStored);
}

} // namespace quarnel
