#include "model/register.h"

#include "model/flash_obj.h"

namespace quarnel {

void RegisterModelClasses()
{
    auto &registry = ClassRegistry::Instance();
    registry.Register(&CFlashObj::kClass);
    registry.Register(&CArrayFlashObj::kClass);
}

} // namespace quarnel
