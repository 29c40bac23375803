#include "blocks/block_sound.h"

namespace quarnel {

QUARNEL_IMPLEMENT_CLASS(CBlockSound, CBlock, 0);

Status CBlockSound::Commit()
{
    Unlock();
    return Fail("A sound block cannot be edited; its data is kept unchanged.");
}

} // namespace quarnel
