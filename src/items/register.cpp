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
    auto &registry = ClassRegistry::Instance();
    registry.Register(&CComplete::kClass);
    registry.Register(&CCompleteLandTile::kClass);
    registry.Register(&CCompleteGear::kClass);
    registry.Register(&CCompleteGearAnim::kClass);
    registry.Register(&CCompleteCritterHigh::kClass);
    registry.Register(&CCompleteCritterLow::kClass);
    registry.Register(&CCompleteMulti::kClass);
    registry.Register(&CArrayCompleteLandTile::kClass);
    registry.Register(&CArrayCompleteGear::kClass);
    registry.Register(&CArrayCompleteGearAnim::kClass);
    registry.Register(&CArrayCompleteCritterHigh::kClass);
    registry.Register(&CArrayCompleteCritterLow::kClass);
    registry.Register(&CArrayCompleteMulti::kClass);
    registry.Register(&CGeneratorStatic::kClass);
    registry.Register(&CGeneratorHue::kClass);
    registry.Register(&CGeneratorMulti::kClass);
    registry.Register(&CGeneratorArtAnim::kClass);
}

} // namespace quarnel
