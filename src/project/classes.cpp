/*
 * Gathers the class records of every folder into the one registry, under a once-flag so that
 * repeated or simultaneous calls do the work a single time.
 */
#include "project/classes.h"

#include "blocks/register.h"
#include "gamefiles/register.h"
#include "items/register.h"
#include "model/register.h"
#include "model/runtime_class.h"
#include "project/library_doc.h"

#include <mutex>

namespace quarnel {

void RegisterAllClasses()
{
    static std::once_flag once;
    // If a registration throws, the flag stays unset and the next call tries again.
    std::call_once(once, [] {
        RegisterModelClasses();
        RegisterBlockClasses();
        RegisterGameFileClasses();
        RegisterItemClasses();
        ClassRegistry::Instance().Register(&CLibraryDoc::kClass);
    });
}

} // namespace quarnel
