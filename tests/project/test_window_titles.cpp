// The captions of editors opened on the blocks of items and patch entries.
#include "blocks/block_anim.h"
#include "blocks/block_art.h"
#include "blocks/block_gump_art.h"
#include "gamefiles/verdata.h"
#include "gamefiles/verdata_lists.h"
#include "items/complete_critter.h"
#include "items/complete_gear.h"
#include "items/complete_landtile.h"
#include "items/complete_lists.h"
#include "project/library_doc.h"
#include "project/project_file.h"
#include "project/project_items.h"

#include <gtest/gtest.h>

namespace quarnel {
namespace {

TEST(ObjectWindowTitle, ABlockIsNamedByTheEntryItBecomes)
{
    auto project = NewProject();
    auto *gear = static_cast<CCompleteGear *>(project->gears->AddNew());
    // The gear and the land tile share the number 0x46, yet their art is told apart: the gear's is
    // 0x4000 + 0x46 = 0x4046, while the land tile's stays 0x0046.
    gear->itemId = 0x46;
    gear->gumpId = 50123;
    gear->art = std::make_unique<CBlockArt>();
    gear->maleGump = std::make_unique<CBlockGumpArt>();
    // The female gump is expected 10000 above the gear's own gump number: 50123 + 10000 = 60123.
    gear->femaleGump = std::make_unique<CBlockGumpArt>();
    gear->tileData = std::make_unique<CBlockTileData>();
    gear->tileData->name = "cloak";
    auto *tile = static_cast<CCompleteLandTile *>(project->landTiles->AddNew());
    tile->itemId = 0x46;
    tile->art = std::make_unique<CBlockArt>();
    auto *critter = static_cast<CCompleteCritterHigh *>(project->critterHighs->AddNew());
    critter->critterId = 5;
    while (critter->anims->size() < 6) critter->anims->Add(nullptr);
    // The list is padded with null first so that index 5 exists. The slot decides the title: body
    // 5 times 110 animations plus slot 5 is 555, the number the patch entry below carries as well,
    // so both blocks must get the same text.
    critter->anims->InsertAt(5, std::make_unique<CBlockAnim>());
    auto entry = std::make_unique<CVerdata>(VerdataFile::Anim);
    entry->blockId = 555;
    // Taken before the entry is moved into the list. The move hands over ownership and leaves the
    // block where it is in memory.
    CFlashObj *entryBlock = entry->content.get();
    project->animEntries->Add(std::move(entry));

    // The table holds bare char pointers, so this string has to live until the loop is done.
    const std::string gearTitle = gear->GetWindowTitle();
    const std::pair<const CFlashObj *, const char *> cases[] = {
        {gear->art.get(), "Art 0x4046"},
        {gear->maleGump.get(), "Gump 50123"},
        {gear->femaleGump.get(), "Gump 60123"},
        {gear->tileData.get(), "Tiledata 0x0046, cloak"},
        {tile->art.get(), "Art 0x0046"},
        {critter->anims->at(5), "Animation 555 - body 5, Stand, South"},
        {entryBlock, "Animation 555 - body 5, Stand, South"},
        // Objects other than blocks keep their own title.
        {gear, gearTitle.c_str()},
    };
    for (const auto &[object, title] : cases) EXPECT_EQ(ObjectWindowTitle(*project, *object), title);
    // A block of no item of the project.
    CBlockArt stranger;
    EXPECT_EQ(ObjectWindowTitle(*project, stranger), "Art");
}

} // namespace
} // namespace quarnel
