/*
 * Exercises undo and redo, first with edits that set a plain number and then through a session
 * with a real file. History runs an edit on Apply, keeps it when it succeeds, and moves a position
 * back and forth over the kept edits. A clean mark remembers which position was saved, and it can
 * be lost when that position is dropped. The session builds on this: it reports itself modified
 * away from the saved state and holds its file against a second opening.
 */
#include "edit/history.h"

#include "edit/batch.h"
#include "edit/list_edits.h"
#include "edit/project_session.h"
#include "edit/replace_content.h"
#include "edit_test_support.h"

#include <gtest/gtest.h>

namespace quarnel {
namespace {

// An edit that sets a number, or fails to do or undo when told to.
class SetNumber : public Edit {
public:
    // The edit keeps a reference to the number, so the number must still exist whenever the edit
    // is done, undone or redone.
    SetNumber(int &number, int to, bool fails = false, bool undoFails = false)
        : Edit("Set " + std::to_string(to)), number_(number), to_(to), fails_(fails), undoFails_(undoFails)
    {}
    Status Do(CLibraryDoc &) override
    {
        // Failing before the number is touched matters: a refused edit must leave nothing behind
        // that would have to be undone.
        if (fails_) return Fail("refused");
        // The old value is read on each Do, so a redo records it afresh. With the number at 1, Set
        // 2 stores 1 in from_, and Undo puts 1 back.
        from_ = std::exchange(number_, to_);
        return {};
    }
    Status Undo(CLibraryDoc &) override
    {
        if (undoFails_) return Fail("refused");
        number_ = from_;
        return {};
    }
    std::vector<EditChange> Changes() const override { return {EditChange::Changed(nullptr, EditPart::Content)}; }

private:
    int &number_;
    int to_;
    int from_ = 0;
    bool fails_;
    bool undoFails_;
};

struct HistoryTest : ::testing::Test {
    CLibraryDoc project;
    // History is bound to the project above, so the project has to be declared first; members are
    // built in this order and destroyed in reverse.
    History history{project};
    int number = 0;
    Status Set(int to, bool fails = false) { return history.Apply(std::make_unique<SetNumber>(number, to, fails)); }
};

TEST_F(HistoryTest, UndoAndRedoWalkTheEditsWithTheirNames)
{
    EXPECT_FALSE(history.CanUndo());
    // With nothing to undo the call reports a failure and does not pass silently.
    EXPECT_FALSE(history.Undo().ok());
    ASSERT_TRUE(Set(1).ok());
    ASSERT_TRUE(Set(2).ok());
    EXPECT_EQ(history.UndoName(), "Set 2");
    EXPECT_EQ(history.RedoName(), "");
    ASSERT_TRUE(history.Undo().ok());
    EXPECT_EQ(number, 1);
    EXPECT_EQ(history.UndoName(), "Set 1");
    EXPECT_EQ(history.RedoName(), "Set 2");
    // A failed edit records nothing and keeps what can be redone.
    EXPECT_FALSE(Set(9, true).ok());
    EXPECT_EQ(history.RedoName(), "Set 2");
    ASSERT_TRUE(history.Redo().ok());
    EXPECT_EQ(number, 2);
    EXPECT_FALSE(history.Redo().ok());
}

// A batch whose first part cannot be undone does the parts undone before
// again: the project and the position stay as they were.
TEST_F(HistoryTest, AFailedUndoLeavesTheProjectAndThePosition)
{
    int other = 0;
    auto batch = std::make_unique<Batch>("Merge");
    batch->Add(std::make_unique<SetNumber>(number, 1, false, true));
    batch->Add(std::make_unique<SetNumber>(other, 2));
    batch->Add(std::make_unique<SetNumber>(other, 3));
    ASSERT_TRUE(history.Apply(std::move(batch)).ok());
    // Undo goes from the last part to the first: other falls from 3 to 2 and then to 0, and then
    // the part for number refuses. The two undone parts are done again, which brings other back to
    // 2 and then 3.
    EXPECT_FALSE(history.Undo().ok());
    EXPECT_EQ(number, 1);
    EXPECT_EQ(other, 3);
    EXPECT_EQ(history.UndoName(), "Merge");
    EXPECT_FALSE(history.CanRedo());
}

TEST_F(HistoryTest, TheCleanMarkFollowsUndoAndIsLostWithItsBranch)
{
    EXPECT_TRUE(history.IsClean());
    ASSERT_TRUE(Set(1).ok());
    history.SetClean();
    ASSERT_TRUE(Set(2).ok());
    EXPECT_FALSE(history.IsClean());
    ASSERT_TRUE(history.Undo().ok());
    EXPECT_TRUE(history.IsClean());
    ASSERT_TRUE(history.Undo().ok());
    // Clean means standing exactly at the marked position. One step before it is as unsaved as one
    // step after it.
    EXPECT_FALSE(history.IsClean());
    ASSERT_TRUE(history.Redo().ok());
    EXPECT_TRUE(history.IsClean());

    // Back before the saved state, a new edit drops the branch that held it.
    ASSERT_TRUE(history.Undo().ok());
    ASSERT_TRUE(Set(3).ok());
    EXPECT_FALSE(history.CanRedo());
    ASSERT_TRUE(history.Undo().ok());
    EXPECT_FALSE(history.IsClean());
    ASSERT_TRUE(history.Redo().ok());
    // The position is again one edit deep, as when it was saved, but that edit is now Set 3 and
    // not Set 1. Comparing depths alone would wrongly call this clean.
    EXPECT_FALSE(history.IsClean());

    history.SetClean();
    history.Clear();
    EXPECT_FALSE(history.CanUndo());
    // Clear forgets the mark even though it was set just before, so the history does not count as
    // clean afterwards.
    EXPECT_FALSE(history.IsClean());
}

TEST_F(HistoryTest, TheLimitDropsTheOldestAndTheCleanMarkWithThem)
{
    history.SetLimit(2);
    for (int i = 1; i <= 3; ++i) ASSERT_TRUE(Set(i).ok());
    ASSERT_TRUE(history.Undo().ok());
    ASSERT_TRUE(history.Undo().ok());
    EXPECT_FALSE(history.CanUndo());
    // The third edit pushed out Set 1, so two undos lead to 1 and not to the initial 0. The clean
    // mark stood at that initial state, which can no longer be reached.
    EXPECT_EQ(number, 1);
    EXPECT_FALSE(history.IsClean());
}

TEST_F(HistoryTest, TheListenerHearsEveryStepAndCannotStartAnother)
{
    std::vector<HistoryEvent::Kind> kinds;
    Status nested;
    history.SetListener([&](const HistoryEvent &event) {
        kinds.push_back(event.kind);
        // The listener runs while the step is still under way, so this nested Apply must be
        // refused; the result is kept for the check outside.
        nested = Set(5);
    });
    ASSERT_TRUE(Set(1).ok());
    EXPECT_FALSE(nested.ok());
    ASSERT_TRUE(history.Undo().ok());
    ASSERT_TRUE(history.Redo().ok());
    history.SetClean();
    // The refused attempts raise no events of their own, or the list would be longer. Moving the
    // clean mark is reported too, as StateChanged.
    EXPECT_EQ(kinds, (std::vector{HistoryEvent::Kind::Applied, HistoryEvent::Kind::Undone, HistoryEvent::Kind::Redone,
                                  HistoryEvent::Kind::StateChanged}));
    EXPECT_EQ(number, 1);
}

// The session saves, undoes to the saved state and is clean again, and the
// file it writes then holds the bytes it held before the edit.
TEST(ProjectSession, ModifiedFollowsTheHistoryAndTheSavedFile)
{
    test::TempDir dir;
    auto session = ProjectSession::CreateNew();
    EXPECT_FALSE(session->IsModified());
    // A new session has no path yet, so Save fails until SaveAs has given it one.
    EXPECT_FALSE(session->Save().ok());
    CLibraryDoc &project = session->Project();
    auto item = AddNewItem(project.ItemList(ItemKind::Gear), ItemKind::Gear, {});
    ASSERT_TRUE(item.ok());
    // The item was put into the list directly, past the history, so the session has to be told or
    // it would still count as unmodified.
    session->NoteChangedOutside();
    EXPECT_TRUE(session->IsModified());

    const auto path = dir / "a.qnl";
    ASSERT_TRUE(session->SaveAs(path).ok());
    EXPECT_FALSE(session->IsModified());
    const Bytes saved = test::ReadFileBytes(path);

    auto copy = test::CopyOf(**item);
    static_cast<CComplete &>(*copy).name = "Desert Sand";
    // The working copy supplies the new content, while the item in the project is the object that
    // gets changed.
    ASSERT_TRUE(session->Apply(ReplaceContent::Of(**item, *copy, "Save 00600, Desert Sand")).ok());
    EXPECT_TRUE(session->IsModified());
    ASSERT_TRUE(session->Save().ok());
    EXPECT_NE(test::ReadFileBytes(path), saved);
    ASSERT_TRUE(session->Undo().ok());
    // The last save was made after the edit, so going back before it counts as modified, although
    // this content was once saved too.
    EXPECT_TRUE(session->IsModified());
    ASSERT_TRUE(session->Save().ok());
    EXPECT_EQ(test::ReadFileBytes(path), saved);
    // The session must be gone before the path is opened again, since a file held by a live
    // session is refused, as the last check shows.
    session.reset();

    auto opened = ProjectSession::Open(path);
    ASSERT_TRUE(opened.ok()) << opened.error();
    EXPECT_FALSE((*opened)->IsModified());
    EXPECT_EQ((*opened)->Project().gears->size(), 1);
    bool inUse = false;
    // The opened session is still alive here, so the second opening fails, and inUse tells this
    // reason apart from other errors.
    EXPECT_FALSE(ProjectSession::Open(path, &inUse).ok());
    EXPECT_TRUE(inUse);
}

} // namespace
} // namespace quarnel
