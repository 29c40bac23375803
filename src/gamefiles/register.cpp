#include "gamefiles/register.h"

#include "gamefiles/index_file.h"

namespace quarnel {

void RegisterGameFileClasses()
{
    auto &registry = ClassRegistry::Instance();
    registry.Register(&CIndexAnim::kClass);
}

} // namespace quarnel
