/*
 * Enters the run-time classes of items, item lists and generators in the class registry.
 * Archive::ReadObject looks classes up there by their stored name and fails with "unknown class"
 * for one that is not found, so this has to run before a project is loaded.
 */
#include "items/register.h"

#include "items/complete.h"
#include "items/complete_critter.h"
#include "items/complete_gear.h"
#include "items/complete_landtile.h"
#include "items/complete_lists.h"
#include "items/complete_multi.h"
#include "items/generators.h"

namespace quarnel {

void RegisterItemClasses()
{
    ClassRegistry::Instance().Register(
        {&CComplete::kClass, &CCompleteLandTile::kClass, &CCompleteGear::kClass, &CCompleteGearAnim::kClass,
         &CCompleteCritterHigh::kClass, &CCompleteCritterLow::kClass, &CCompleteMulti::kClass,
         &CArrayCompleteLandTile::kClass, &CArrayCompleteGear::kClass, &CArrayCompleteGearAnim::kClass,
         &CArrayCompleteCritterHigh::kClass, &CArrayCompleteCritterLow::kClass, &CArrayCompleteMulti::kClass,
         &CGeneratorStatic::kClass, &CGeneratorHue::kClass, &CGeneratorMulti::kClass, &CGeneratorArtAnim::kClass});
}

} // namespace quarnel
