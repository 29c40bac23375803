/*
 * Shows the sound original as a single tree node and defines the package container its entries can
 * be read from.
 */
#include "gamefiles/original_sound.h"

#include "gamefiles/package_container.h"

namespace quarnel {

QUARNEL_IMPLEMENT_CLASS(COriginalSound, CFlashObj, 0);

const ContainerLayout COriginalSound::kContainer{"soundLegacyMUL.uop", &SoundEntryHashes, nullptr, 0x10000};

void COriginalSound::InsertTreeItem(TreeControl &tree, TreeItem parent)
{
    tree.InsertItem(parent, FileLabel(), Icon::Sword, Icon::Sword, this);
}

} // namespace quarnel
