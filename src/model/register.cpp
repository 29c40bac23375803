/*
 * Enters the object and object-list records into the shared class registry.
 */
#include "model/register.h"

#include "model/flash_obj.h"

namespace quarnel {

void RegisterModelClasses() { ClassRegistry::Instance().Register({&CFlashObj::kClass, &CArrayFlashObj::kClass}); }

} // namespace quarnel
