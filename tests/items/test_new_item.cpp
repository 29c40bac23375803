/*
 * Checks that AddNewItem builds a finished element from one settings object and puts it into the
 * list passed in. The first test follows the values from the settings into the gear and on into
 * its tiledata record; the second feeds it paths that lead nowhere and looks for the path in the
 * error. Both work on files in a temporary folder.
 */
#include "items/new_item.h"

#include "blocks/block_tiledata.h"
#include "items/complete_gear.h"
#include "items/complete_lists.h"
#include "items/complete_multi.h"
#include "items_test_support.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace quarnel {
namespace {

TEST(NewItem, GearIsMadeAsItsPagesWouldMakeIt)
{
    test::TempDir dir;
    test::WriteBmp(dir / "robe.bmp", test::DiagonalPicture(4, 4));
    CArrayCompleteGear gears;
    NewItemSettings settings;
    settings.name = "Robe";
    settings.id = 0x1F03;
    settings.gump = 50401;
    settings.art = dir / "robe.bmp";
    settings.flags = 0x00400000;
    settings.version = 3;

    auto item = AddNewItem(gears, ItemKind::Gear, settings);
    ASSERT_TRUE(item.ok()) << item.error();
    ASSERT_EQ(gears.size(), 1);
    auto &gear = *static_cast<CCompleteGear *>(gears.at(0));
    EXPECT_EQ(*item, &gear);
    EXPECT_EQ(gear.name, "Robe");
    EXPECT_EQ(gear.itemId, 0x1F03);
    EXPECT_EQ(gear.gumpId, 50401);
    EXPECT_EQ(gear.version, 3);
    EXPECT_NE(gear.art->size, 0);

    // The tiledata record: the item's name, the flags, and the body of the
    // gump as its animation.
    BlockLock record(*gear.tileData);
    ASSERT_TRUE(record.ok());
    EXPECT_EQ(gear.tileData->name, "Robe");
    EXPECT_EQ(gear.tileData->flags, 0x00400000u);
    // 401 is the gump number 50401 less 50000.
    EXPECT_EQ(gear.tileData->animation, 401);
    EXPECT_EQ(gear.tileData->size, 37);

    // Flags of newer clients give a record of their layout.
    settings.flags = 0x0000001000400000ull;
    // The flags now have bit 36 set beside bit 22, so they no longer fit 32 bits and the record
    // must switch to the wide layout. The other settings are reused as they stand.
    auto wide = AddNewItem(gears, ItemKind::Gear, settings);
    ASSERT_TRUE(wide.ok()) << wide.error();
    auto &wideGear = *static_cast<CCompleteGear *>(gears.at(1));
    BlockLock wideRecord(*wideGear.tileData);
    EXPECT_EQ(wideGear.tileData->flags, 0x0000001000400000ull);
    EXPECT_EQ(wideGear.tileData->DataFormat(), TileDataFormat::Wide);
}

TEST(NewItem, AFileThatCannotBeReadIsNamed)
{
    test::TempDir dir;
    const auto missing = dir / "none.bmp";
    const auto components = dir / "none.txt";
    NewItemSettings withArt;
    withArt.art = missing;
    NewItemSettings withComponents;
    withComponents.components = components;
    struct Case {
        ItemKind kind;
        NewItemSettings settings;
        std::filesystem::path named;
    } cases[] = {
        {ItemKind::Gear, withArt, missing},
        {ItemKind::Multi, withComponents, components},
    };
    for (const Case &c : cases) {
        CArrayCompleteGear gears;
        CArrayCompleteMulti multis;
        // The two list types share only their base, so one branch is cast to it to give the
        // conditional a common type.
        CArrayComplete &list = c.kind == ItemKind::Multi ? static_cast<CArrayComplete &>(multis) : gears;
        auto item = AddNewItem(list, c.kind, c.settings);
        ASSERT_FALSE(item.ok());
        EXPECT_NE(item.error().find(c.named.string()), std::string::npos) << item.error();
    }
}

} // namespace
} // namespace quarnel
