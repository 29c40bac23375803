/*
 * Checks that a change already made to a project can be turned into an undoable edit afterwards. A
 * snapshot is built before the change, TakeBack then restores the old state and hands over an
 * edit, and History applies that edit to bring the change in again. ContentBefore does this for
 * one object and ListsBefore for elements appended to several lists; what they cannot take back
 * must stay as changed. The stored project bytes decide whether two states are equal, and kept
 * pointers show whether objects survived. The version edits at the end go straight to History
 * without a snapshot.
 */
#include "blocks/array_block_anim.h"
#include "blocks/block_hue.h"
#include "edit/change_taken_back.h"
#include "edit/history.h"
#include "edit/replace_content.h"
#include "edit/version_edits.h"
#include "edit_test_support.h"
#include "items/complete_critter.h"
#include "items/generators.h"

#include <gtest/gtest.h>

namespace quarnel {
namespace {

using test::Saved;

// Hue groups as the client's file holds them: a header, then 8 hues.
Bytes HueFile(int groups)
{
    // Each group takes 4 + 8 * 88 = 708 bytes. Every hue is filled with its own running number, so
    // hue 2 of group 1 holds the byte 10 throughout and mixed up hues would show in the stored
    // bytes; the numbers repeat from group 32 on.
    Bytes bytes;
    for (int g = 0; g < groups; ++g) {
        bytes.insert(bytes.end(), {std::uint8_t(g), 0, 0, 0});
        for (int h = 0; h < 8; ++h) {
            Bytes hue(88, std::uint8_t(g * 8 + h));
            bytes.insert(bytes.end(), hue.begin(), hue.end());
        }
    }
    return bytes;
}

TEST(ContentBefore, AChangeInPlaceBecomesOneEditThatGivesBackTheBytes)
{
    test::TempDir dir;
    auto project = test::SmallProject(dir);
    CGeneratorHue &hues = *project->hueGenerator;
    hues.ReadFromBytes(HueFile(1));
    const Bytes before = Saved(*project);
    CBlockHue *kept = hues.hues[3].get();

    ContentBefore content(hues);
    // Going from 8 to 16 hues and renaming one that stays makes the edit carry both a new length
    // and changed content.
    hues.ReadFromBytes(HueFile(2));
    hues.hues[3]->SetName("Renamed");
    // The changed bytes must be taken now, because TakeBack puts the old content back.
    const Bytes changed = Saved(*project);
    auto edit = content.TakeBack("Load");
    ASSERT_TRUE(edit.ok()) << edit.error();
    // TakeBack has three outcomes: an error, success with an edit, and success with a null edit
    // when nothing differs. The pointer therefore needs its own check after ok().
    ASSERT_NE(*edit, nullptr);
    // Taken back at once; the hues that stay keep their address.
    EXPECT_EQ(Saved(*project), before);
    EXPECT_EQ(hues.hues[3].get(), kept);

    History history(*project);
    // Apply runs the edit, and since TakeBack left the old state in place, this is what brings the
    // change back.
    ASSERT_TRUE(history.Apply(std::move(*edit)));
    EXPECT_EQ(Saved(*project), changed);
    EXPECT_EQ(hues.hues[3].get(), kept);
    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(Saved(*project), before);
    ASSERT_TRUE(history.Redo());
    EXPECT_EQ(Saved(*project), changed);

    // Nothing changed: no edit.
    ContentBefore unchanged(hues);
    auto none = unchanged.TakeBack("Nothing");
    ASSERT_TRUE(none.ok());
    EXPECT_EQ(*none, nullptr);
}

TEST(ContentBefore, AKindThatCannotTakeItsContentBackFailsAndStaysChanged)
{
    test::TempDir dir;
    auto project = test::SmallProject(dir);
    // An item list does not copy itself.
    ContentBefore content(*project->gears);
    project->gears->TakeAt(0);
    const Bytes changed = Saved(*project);
    auto edit = content.TakeBack("Remove");
    EXPECT_FALSE(edit.ok());
    // The failed attempt must not restore half of the content; the project still lacks the removed
    // gear.
    EXPECT_EQ(Saved(*project), changed);
}

TEST(ContentBefore, AnAnimationListTakesItsSlotsBackAndAgain)
{
    test::TempDir dir;
    auto project = test::SmallProject(dir);
    auto &critter = static_cast<CCompleteCritter &>(*project->critterLows->at(0));
    CArrayBlockAnim &anims = *critter.anims;
    anims.Add(std::make_unique<CBlockAnim>());
    anims.Add(nullptr);
    CFlashObj *first = anims.at(0);
    const Bytes before = Saved(*project);
    ContentBefore content(anims);
    // One slot goes and two are added, one of them null, so cutting off the tail would not be
    // enough to restore the list.
    anims.TakeAt(1);
    anims.Add(std::make_unique<CBlockAnim>());
    anims.Add(nullptr);
    const Bytes changed = Saved(*project);
    auto edit = content.TakeBack("Import");
    ASSERT_TRUE(edit.ok()) << edit.error();
    ASSERT_NE(*edit, nullptr);
    EXPECT_EQ(Saved(*project), before);
    // The entry at slot 0 is not part of the change and must be the same object, not an equal
    // copy, so pointers held elsewhere stay good.
    EXPECT_EQ(anims.at(0), first);
    // The slot list keeps its layout through the edit.
    History history(*project);
    ASSERT_TRUE(history.Apply(std::move(*edit)));
    EXPECT_EQ(Saved(*project), changed);
    EXPECT_EQ(anims.at(0), first);
    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(Saved(*project), before);
}

TEST(ListsBefore, AppendedElementsComeBackAsOneBatch)
{
    test::TempDir dir;
    auto project = test::SmallProject(dir);
    const Bytes before = Saved(*project);
    ListsBefore lists(project->Lists());
    // The additions alternate between two lists, yet they must come back as a single edit and a
    // single undo step.
    project->gears->AddNew();
    project->landTiles->AddNew();
    project->gears->AddNew();
    CFlashObj *lastGear = project->gears->at(project->gears->size() - 1);
    const Bytes changed = Saved(*project);

    auto edit = lists.TakeBack("Import");
    ASSERT_TRUE(edit.ok()) << edit.error();
    ASSERT_NE(*edit, nullptr);
    EXPECT_EQ(Saved(*project), before);
    const std::vector<EditChange> changes = (*edit)->Changes();
    ASSERT_EQ(changes.size(), 3u);
    // The gear is out of its list at this point, but the edit keeps it alive. That is why its
    // address can be compared here and the same object is found in the list again after Apply.
    EXPECT_EQ(changes.back().object, lastGear);

    History history(*project);
    ASSERT_TRUE(history.Apply(std::move(*edit)));
    EXPECT_EQ(Saved(*project), changed);
    EXPECT_EQ(project->gears->at(project->gears->size() - 1), lastGear);
    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(Saved(*project), before);
}

TEST(ListsBefore, AListChangedOtherwiseIsRefusedAndLeftAsItIs)
{
    test::TempDir dir;
    auto project = test::SmallProject(dir);
    ListsBefore lists({project->gears.get(), project->landTiles.get()});
    project->landTiles->AddNew();
    // The land tile was merely appended and could be taken back alone, but the removed gear makes
    // the whole call fail. Neither list is touched then, so the new land tile stays as well.
    project->gears->TakeAt(0);
    const Bytes changed = Saved(*project);
    EXPECT_FALSE(lists.TakeBack("Import").ok());
    EXPECT_EQ(Saved(*project), changed);
}

TEST(VersionEdits, EachGivesEveryObjectItsOwnVersionBack)
{
    test::TempDir dir;
    auto project = test::SmallProject(dir);
    CArrayFlashObj &gears = *project->gears;
    gears.at(0)->version = 2;
    project->landTiles->at(0)->version = 2;
    project->maxVersion = 3;
    const Bytes before = Saved(*project);
    History history(*project);
    // The first gear goes from 2 to 3 here. The second gear never got a version, so the next edit
    // gives it 1 and leaves the first alone.
    ASSERT_TRUE(history.Apply(ChangeVersionEdit(*project, "2", "3")));
    ASSERT_TRUE(history.Apply(AddVersionToUnassignedEdit(*project, "1")));
    ASSERT_TRUE(history.Apply(SetMaxVersionEdit(*project, "9")));
    EXPECT_EQ(gears.at(0)->version, 3);
    EXPECT_EQ(gears.at(1)->version, 1);
    EXPECT_EQ(project->maxVersion, 9);
    // The undos run in reverse order: the maximum, the unassigned objects, then the 2 to 3 change.
    // Each edit has to remember single objects, because going by value could not tell an object
    // that was set to 3 from one that had 3 before.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(history.Undo());
    EXPECT_EQ(Saved(*project), before);
    // A version nobody has changes nothing and is no step.
    ASSERT_TRUE(history.Apply(ChangeVersionEdit(*project, "7", "8")));
    EXPECT_FALSE(history.CanUndo());
}

} // namespace
} // namespace quarnel
