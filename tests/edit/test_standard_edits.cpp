/*
 * Runs the basic edits (replacing an object's content, adding, removing, and batches of these)
 * through a History and compares the project's saved bytes before and after. Copies of project
 * objects supply the new content, the elements to add, and the strangers that a list must not
 * accept. Where the reported changes matter, a listener keeps those of the latest event, so they
 * have to be checked before the next apply, undo or redo. A refused edit must leave both the bytes
 * and the undo stack as they were.
 */
#include "edit/batch.h"
#include "edit/history.h"
#include "edit/list_edits.h"
#include "edit/replace_content.h"
#include "edit_test_support.h"
#include "items/generators.h"

#include <gtest/gtest.h>

#include <functional>

namespace quarnel {
namespace {

using test::Saved;

// Every kind of object a page saves: the item of each kind, a patch entry,
// a generator. Each is saved with a changed copy, undone and redone; the
// object and its blocks keep their addresses and the project's bytes come
// back exactly.
TEST(ReplaceContent, EveryKindOfObjectIsUndoneToItsExactBytes)
{
    test::TempDir dir;
    auto project = test::SmallProject(dir);
    // The cast to CComplete is unchecked, so this change may be given only to items. The art entry
    // below gets a change of its own that sets just the version.
    auto renamed = [](CFlashObj &copy) {
        static_cast<CComplete &>(copy).name = "Desert Sand";
        copy.version = 7;
    };
    struct Case {
        CFlashObj *object;
        std::function<void(CFlashObj &)> change;
    };
    std::vector<Case> cases;
    for (ItemKind kind : test::kAllKinds) cases.push_back({project->ItemList(kind).at(0), renamed});
    cases.push_back({project->artEntries->at(0), [](CFlashObj &copy) { copy.version = 7; }});
    History history(*project);
    std::vector<EditChange> seen;
    // Each event overwrites the list, so after an undo and a redo it holds what the redo reported.
    history.SetListener([&](const HistoryEvent &event) { seen.assign(event.changes.begin(), event.changes.end()); });
    for (const Case &c : cases) {
        SCOPED_TRACE(c.object->GetRuntimeClass()->name);
        const Bytes before = Saved(*project);
        auto copy = test::CopyOf(*c.object);
        c.change(*copy);
        auto *gear = dynamic_cast<CCompleteGear *>(c.object);
        // The address is taken before the edit so that the check after the redo can tell a picture
        // filled in place from one swapped for a new object.
        CFlashObj *art = gear ? gear->art.get() : nullptr;

        ASSERT_TRUE(history.Apply(ReplaceContent::Of(*c.object, *copy, "Save")).ok());
        EXPECT_EQ(c.object->version, copy->version);
        const Bytes after = Saved(*project);
        // Without a real difference here, the comparison after the undo would pass even if nothing
        // had been applied.
        EXPECT_NE(after, before);

        ASSERT_TRUE(history.Undo().ok());
        EXPECT_EQ(Saved(*project), before);
        ASSERT_TRUE(history.Redo().ok());
        EXPECT_EQ(Saved(*project), after);
        if (gear) {
            EXPECT_EQ(gear->art.get(), art);
            EXPECT_EQ(gear->name, "Desert Sand");
            // The change set both name and version, hence the label and version parts beside the
            // content.
            EXPECT_EQ(seen,
                      std::vector{EditChange::Changed(gear, EditPart::Content | EditPart::Version | EditPart::Label)});
        }
    }
    // Each turn of the loop ended with a redo, so there is one step to undo per case. After them
    // the history is back at its starting point and counts as clean.
    for (std::size_t i = 0; i < cases.size(); ++i) ASSERT_TRUE(history.Undo().ok());
    EXPECT_TRUE(history.IsClean());
}

// Every element of every list of a project with content of each kind (an
// animated creature, a multi with its records, patch entries of each file):
// its content arrives exactly, and undo gives the project's bytes back.
TEST(ReplaceContent, EveryElementOfAFullProjectRoundTrips)
{
    auto project = ReadProject(test::TestDataPath("../golden/every_kind/project.qnl"));
    ASSERT_TRUE(project.ok()) << project.error();
    const Bytes before = Saved(**project);
    History history(**project);
    int applied = 0;
    for (CArrayFlashObj *list : (*project)->Lists())
        for (CFlashObj *element : *list) {
            auto copy = test::CopyOf(*element);
            // The raised version makes every copy differ from its element; an equal copy would
            // record no step.
            copy->version = element->version + 1;
            Status status = history.Apply(ReplaceContent::Of(*element, *copy, "Save"));
            EXPECT_TRUE(status.ok()) << element->GetWindowTitle() << ": " << status.error();
            applied += status.ok();
        }
    // Guards against a project that reads well but holds too few elements to prove anything.
    EXPECT_GT(applied, 10);
    EXPECT_NE(Saved(**project), before);
    while (history.CanUndo()) ASSERT_TRUE(history.Undo().ok());
    EXPECT_EQ(Saved(**project), before);
}

TEST(ReplaceContent, TheGearsPictureComesBack)
{
    test::TempDir dir;
    auto project = test::SmallProject(dir);
    auto &gear = *static_cast<CCompleteGear *>(project->gears->at(0));
    const Bytes art = gear.art->Data();
    // Clearing an empty picture would be no change, and the edit would record nothing.
    ASSERT_FALSE(art.empty());
    auto copy = test::CopyOf(gear);
    static_cast<CCompleteGear &>(*copy).art->ClearData();
    History history(*project);
    std::vector<EditChange> seen;
    history.SetListener([&](const HistoryEvent &event) { seen.assign(event.changes.begin(), event.changes.end()); });
    ASSERT_TRUE(history.Apply(ReplaceContent::Of(gear, *copy, "Save")).ok());
    EXPECT_TRUE(gear.art->Data().empty());
    // Only the content: the tree needs no new labels.
    EXPECT_EQ(seen, std::vector{EditChange::Changed(&gear, EditPart::Content)});
    ASSERT_TRUE(history.Undo().ok());
    EXPECT_EQ(gear.art->Data(), art);
}

TEST(ReplaceContent, UnchangedContentRecordsNothing)
{
    test::TempDir dir;
    auto project = test::SmallProject(dir);
    CFlashObj &gear = *project->gears->at(0);
    History history(*project);
    auto same = test::CopyOf(gear);
    // Applying succeeds although there is nothing to do; only the missing undo step shows that the
    // edit was dropped.
    EXPECT_TRUE(history.Apply(ReplaceContent::Of(gear, *same, "Save")).ok());
    EXPECT_FALSE(history.CanUndo());
}

// Each edit fails before it changes anything, and records nothing.
TEST(StandardEdits, AnEditThatCannotBeDoneLeavesTheProjectAsItWas)
{
    test::TempDir dir;
    auto project = test::SmallProject(dir);
    CArrayFlashObj &gears = *project->gears;
    CFlashObj &gear = *gears.at(0);
    auto tile = test::CopyOf(*project->landTiles->at(0));
    // Equal to the gear in content but not an element of the list, so a removal that compared
    // content instead of addresses would wrongly accept it.
    auto stranger = test::CopyOf(gear);
    // An item list has no CopyFrom: its content would not arrive.
    CArrayCompleteGear fewer;
    fewer.Add(test::CopyOf(gear));
    std::vector<std::unique_ptr<Edit>> edits;
    edits.push_back(std::make_unique<AddElement>(gears, test::CopyOf(*tile), "A land tile among gears"));
    edits.push_back(std::make_unique<AddElement>(gears, test::CopyOf(gear), "Past the end", 9));
    // The gear itself could be removed; the stranger beside it must stop the edit before the gear
    // is touched.
    edits.push_back(std::make_unique<RemoveElements>(gears, std::vector{&gear, stranger.get()}, "Not in the list"));
    edits.push_back(ReplaceContent::Of(gear, *tile, "Another class"));
    edits.push_back(ReplaceContent::Of(gears, fewer, "No way to copy"));

    const Bytes before = Saved(*project);
    History history(*project);
    for (auto &edit : edits) {
        // Read before the move, since the pointer is null by the time the messages below need the
        // name.
        const std::string name = edit->Name();
        EXPECT_FALSE(history.Apply(std::move(edit)).ok()) << name;
        EXPECT_EQ(Saved(*project), before) << name;
        EXPECT_FALSE(history.CanUndo()) << name;
    }
}

TEST(AddElement, TheSameElementGoesAndComesBack)
{
    test::TempDir dir;
    auto project = test::SmallProject(dir);
    CArrayFlashObj &gears = *project->gears;
    const Bytes before = Saved(*project);
    auto element = test::CopyOf(*gears.at(0));
    // Ownership moves into the edit below, so this plain pointer is kept to recognise the element
    // in the list.
    CFlashObj *added = element.get();
    History history(*project);
    // Position 1 puts the element between the two gears already there, so a redo that merely
    // appended it would be noticed.
    ASSERT_TRUE(history.Apply(std::make_unique<AddElement>(gears, std::move(element), "Add", 1)).ok());
    ASSERT_EQ(gears.size(), 3);
    EXPECT_EQ(gears.at(1), added);
    const Bytes after = Saved(*project);

    ASSERT_TRUE(history.Undo().ok());
    EXPECT_EQ(Saved(*project), before);
    // Kept by the edit meanwhile, not destroyed.
    EXPECT_EQ(static_cast<CComplete *>(added)->name, "First");
    ASSERT_TRUE(history.Redo().ok());
    EXPECT_EQ(gears.at(1), added);
    EXPECT_EQ(Saved(*project), after);
}

TEST(RemoveElements, TheRemovedComeBackAtTheirPlacesWithTheirAddresses)
{
    test::TempDir dir;
    auto project = test::SmallProject(dir);
    CArrayFlashObj &gears = *project->gears;
    // Two more gears make four, so that the removal can take positions 1 and 3 and leave one gear
    // before and one between them.
    gears.Add(test::CopyOf(*gears.at(0)));
    gears.Add(test::CopyOf(*gears.at(1)));
    const std::vector<CFlashObj *> order(gears.begin(), gears.end());
    const Bytes before = Saved(*project);
    History history(*project);
    std::vector<EditChange> seen;
    history.SetListener([&](const HistoryEvent &event) { seen.assign(event.changes.begin(), event.changes.end()); });

    // Given out of order and once twice.
    ASSERT_TRUE(
        history
            .Apply(std::make_unique<RemoveElements>(gears, std::vector{order[3], order[1], order[3]}, "Delete 2 items"))
            .ok());
    ASSERT_EQ(gears.size(), 2);
    EXPECT_EQ(gears.at(0), order[0]);
    EXPECT_EQ(gears.at(1), order[2]);
    // Removal runs from the highest position down, so taking out 3 first leaves position 1 valid.
    // The gear named twice is reported once.
    EXPECT_EQ(seen, (std::vector{EditChange::Removed(&gears, order[3], 3), EditChange::Removed(&gears, order[1], 1)}));

    ASSERT_TRUE(history.Undo().ok());
    EXPECT_EQ(std::vector<CFlashObj *>(gears.begin(), gears.end()), order);
    EXPECT_EQ(Saved(*project), before);
    // Undo goes from the lowest position up: 0, 2 becomes 0, 1, 2 by inserting at 1, then 0, 1, 2,
    // 3 by inserting at 3. The other way round, position 3 would lie past the end of a list of
    // two.
    EXPECT_EQ(seen, (std::vector{EditChange::Added(&gears, order[1], 1), EditChange::Added(&gears, order[3], 3)}));
}

TEST(Batch, IsOneStepUndoneInReverse)
{
    test::TempDir dir;
    auto project = test::SmallProject(dir);
    const Bytes before = Saved(*project);
    CArrayFlashObj &gears = *project->gears;
    auto batch = std::make_unique<Batch>("Batch Import");
    auto element = test::CopyOf(*gears.at(0));
    CFlashObj *added = element.get();
    batch->Add(std::make_unique<AddElement>(gears, std::move(element), "Add"));
    // Parts see what the parts before did: the added element is removed again.
    batch->Add(std::make_unique<RemoveElements>(gears, std::vector{gears.at(0), added}, "Delete"));
    History history(*project);
    ASSERT_TRUE(history.Apply(std::move(batch)).ok());
    EXPECT_EQ(history.UndoName(), "Batch Import");
    // Two gears, plus the added one, less the two removed.
    EXPECT_EQ(gears.size(), 1);
    ASSERT_TRUE(history.Undo().ok());
    EXPECT_EQ(Saved(*project), before);
    EXPECT_FALSE(history.CanUndo());
}

TEST(Batch, APartThatFailsUndoesThePartsDone)
{
    test::TempDir dir;
    auto project = test::SmallProject(dir);
    const Bytes before = Saved(*project);
    CFlashObj &gear = *project->gears->at(0);
    auto copy = test::CopyOf(gear);
    static_cast<CComplete &>(*copy).name = "Changed";
    auto stranger = test::CopyOf(gear);
    auto batch = std::make_unique<Batch>("Merge");
    batch->Add(ReplaceContent::Of(gear, *copy, "Save"));
    batch->Add(std::make_unique<AddElement>(*project->gears, test::CopyOf(gear), "Add"));
    // The first two parts succeed and this one fails, since the stranger is not in the list. The
    // new name and the added gear then have to be taken back for the bytes to match.
    batch->Add(std::make_unique<RemoveElements>(*project->gears, std::vector{stranger.get()}, "Delete"));
    History history(*project);
    EXPECT_FALSE(history.Apply(std::move(batch)).ok());
    EXPECT_EQ(Saved(*project), before);
    EXPECT_FALSE(history.CanUndo());
}

} // namespace
} // namespace quarnel
