/*
 * Adds a single tree node for the sounds, with no child nodes under it.
 */
#include "gamefiles/original_sound.h"

namespace quarnel {

QUARNEL_IMPLEMENT_CLASS(COriginalSound, CFlashObj, 0);

void COriginalSound::InsertTreeItem(TreeControl &tree, TreeItem parent)
{
    tree.InsertItem(parent, "Sound.mul", Icon::Sword, Icon::Sword, this);
}

} // namespace quarnel
