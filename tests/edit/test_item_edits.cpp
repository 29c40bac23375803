// The edits the command line makes to items: a change made on a working copy
// and a removal over several lists are each one step that undo takes back to
// the project's exact bytes, and a failed change leaves the item alone.

#include "edit/item_edits.h"

#include "edit/history.h"
#include "edit_test_support.h"
#include "items/item_description.h"
#include "project/project_items.h"

#include <gtest/gtest.h>

namespace quarnel {
namespace {

TEST(ItemEdits, AChangeIsOneStepAndKeepsWhatItDoesNotSet)
{
    test::TempDir dir;
    auto project = test::SmallProject(dir);
    auto &gear = static_cast<CCompleteGear &>(*project->gears->at(0));
    ASSERT_TRUE(gear.tileData->EnsureLocked().ok());
    gear.tileData->SetName("own tile name");
    ASSERT_TRUE(gear.tileData->Commit().ok());
    gear.tileData->Unlock();
    const Bytes before = test::Saved(*project);

    NewItemSettings flags;
    flags.flags = 0x400002;
    flags.id = 0x1F05;
    auto edit = ChangeItemEdit(gear, flags);
    ASSERT_TRUE(edit.ok()) << edit.error();
    History history(*project);
    ASSERT_TRUE(history.Apply(std::move(*edit)).ok());
    EXPECT_EQ(gear.itemId, 0x1F05);
    EXPECT_EQ(gear.name, "First");
    {
        BlockLock lock(*gear.tileData);
        EXPECT_EQ(gear.tileData->name, "own tile name");
        EXPECT_EQ(gear.tileData->flags, 0x400002u);
    }
    ASSERT_TRUE(history.Undo().ok());
    EXPECT_EQ(test::Saved(*project), before);

    // A picture that cannot be read changes nothing.
    NewItemSettings missing;
    missing.name = "Other";
    missing.art = dir.Path() / "missing.png";
    EXPECT_FALSE(ChangeItemEdit(gear, missing).ok());
    EXPECT_EQ(test::Saved(*project), before);
}

TEST(ItemEdits, ARemovalOverSeveralListsIsOneStep)
{
    test::TempDir dir;
    auto project = test::SmallProject(dir);
    const Bytes before = test::Saved(*project);
    std::vector<ProjectItem> chosen;
    for (const char *position : {"gear:1", "art-entry:0", "gear:0", "gear:1"}) {
        auto item = FindProjectItem(*project, position);
        ASSERT_TRUE(item.ok()) << item.error();
        chosen.push_back(*item);
    }
    History history(*project);
    ASSERT_TRUE(history.Apply(RemoveItemsEdit(chosen)).ok());
    EXPECT_EQ(project->gears->size(), 0);
    EXPECT_EQ(project->artEntries->size(), 0);
    EXPECT_EQ(project->landTiles->size(), 1);
    ASSERT_TRUE(history.Undo().ok());
    EXPECT_EQ(test::Saved(*project), before);
}

TEST(ItemEdits, NumbersFindOneObjectOrNameEveryCandidate)
{
    test::TempDir dir;
    auto project = test::SmallProject(dir);
    auto second = FindProjectItemNumbered(*project, 0x600);
    ASSERT_TRUE(second.ok()) << second.error();
    EXPECT_EQ(second->Position(), "gear:1");
    // Every item of the small project but the second gear has number 0.
    auto shared = FindProjectItemNumbered(*project, 0);
    ASSERT_FALSE(shared.ok());
    for (const char *position : {"landtile:0", "multi:0", "gear:0", "critterhigh:0", "art-entry:0"})
        EXPECT_NE(shared.error().find(position), std::string::npos) << position << "\n" << shared.error();
    EXPECT_FALSE(FindProjectItemNumbered(*project, 0x601).ok());
    for (const char *bad : {"gear:2", "gear:-1", "gear:", ":0", "gear:1x", "gear", "chair:0"})
        EXPECT_FALSE(FindProjectItem(*project, bad).ok()) << bad;
}

} // namespace
} // namespace quarnel
