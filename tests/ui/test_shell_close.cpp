// Changes not saved: the mark in the project window's title, and the
// question before a modified project closes (its window, "Close All",
// quitting), answered Save, Discard or Cancel.
#include "edit/replace_content.h"
#include "items/complete_landtile.h"
#include "items/complete_lists.h"
#include "project/project_file.h"
#include "shell_fixture.h"
#include "shell_helpers.h"
#include "ui/shell/command_ids.h"
#include "ui/shell/main_window.h"
#include "ui/shell/project_document.h"
#include "ui/shell/project_window.h"

#include <QCoreApplication>
#include <QPointer>

#include <filesystem>

namespace quarnel::test {
namespace {

// Drives project windows through edits, saves and closes, and checks the modified mark, the
// questions asked and what ends up on disk. A test starts the application, makes a project holding
// one land tile, and renames that tile through the document's history. Replies are queued in
// answers and files before the action that will ask for them; the questions are read from messages
// afterwards. Since windows are destroyed later than they close, a test lets pending events run
// before it looks at the result.
class CloseTest : public ShellTest {
protected:
    // A project with one land tile, saved under file (none: never saved).
    ProjectWindow *Project(const QString &file = {})
    {
        ProjectWindow *window = App().NewProject();
        // Added straight to the list, not through Apply, so the history holds no step for it and
        // the first undo in a test takes back a Rename.
        tile = static_cast<CCompleteLandTile *>(window->Document().Project().landTiles->AddNew());
        tile->name = "Grass";
        if (!file.isEmpty()) {
            // Queued before the call, because SaveProjectAs is given no path and has to ask for
            // one.
            files.push_back(TempQ(file));
            // EXPECT and not ASSERT: an ASSERT returns without a value, which a function returning
            // a pointer cannot do.
            EXPECT_TRUE(App().SaveProjectAs(window->Document()));
        }
        return window;
    }
    static void Rename(ProjectDocument &document, CCompleteLandTile &object, const char *name)
    {
        // Starting from a copy of the object makes the replacement differ from it in the name
        // alone.
        CCompleteLandTile copy;
        copy.CopyFrom(object);
        copy.name = name;
        // Apply puts the change in the history, where undo and redo find it. A failing ASSERT here
        // leaves only this function, not the calling test.
        ASSERT_TRUE(document.Apply(ReplaceContent::Of(object, copy, std::string("Save ") + name)).ok());
    }
    // No exec() runs here, and processEvents() alone leaves objects given to deleteLater() alive,
    // so their deletion is sent explicitly. The pass before lets queued work post its deletions,
    // the pass after handles what the destruction posted.
    static void Settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    // The name of the tile in the file as it is on disk.
    std::string SavedName(const QString &file) const
    {
        auto project = ReadProject(Temp(file));
        // A text that is no tile name in these tests, so a bad file shows up as a failed
        // comparison and not as a crash.
        if (!project || (*project)->landTiles->empty()) return "(unreadable)";
        return static_cast<CCompleteLandTile *>((*project)->landTiles->at(0))->name;
    }

    // Set anew by each Project() call, so it points at the newest project's tile. The tile belongs
    // to that project; don't use it once the project is closed.
    CCompleteLandTile *tile = nullptr;
};

TEST_F(CloseTest, TheTitleMarksChangesUntilSavedOrUndoneBackToTheSavedState)
{
    Application &app = Start();
    ProjectWindow *window = Project("a.qnl");
    ProjectDocument &document = window->Document();
    // windowTitle() returns the text with Qt's "[*]" placeholder still in it, marked or not, so
    // the mark itself has to be read from isWindowModified().
    EXPECT_EQ(window->windowTitle(), "a.qnl[*]");
    EXPECT_FALSE(window->isWindowModified());

    Rename(document, *tile, "Sand");
    EXPECT_TRUE(window->isWindowModified());
    EXPECT_TRUE(app.Window().isWindowModified()) << "the active project's mark shows in the program's title too";
    ActionOf(app.Context(), cmd::kUndo)->trigger();
    EXPECT_FALSE(window->isWindowModified()) << "back to the saved state";
    ActionOf(app.Context(), cmd::kRedo)->trigger();
    EXPECT_TRUE(window->isWindowModified());
    ActionOf(app.Context(), cmd::kSave)->trigger();
    EXPECT_FALSE(window->isWindowModified());
    EXPECT_FALSE(app.Window().isWindowModified());
    EXPECT_EQ(SavedName("a.qnl"), "Sand");
    // The save moved the clean point to "Sand"; going back to "Grass" now leaves it, although the
    // same undo cleaned the mark before.
    ActionOf(app.Context(), cmd::kUndo)->trigger();
    EXPECT_TRUE(window->isWindowModified()) << "the state before the save differs from the file";

    // A change made outside the history marks the project as well.
    ActionOf(app.Context(), cmd::kSave)->trigger();
    ASSERT_FALSE(window->isWindowModified());
    document.SendUpdate(nullptr);
    EXPECT_TRUE(window->isWindowModified());
    EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
}

// Each case has "Grass" on disk, if it has a file at all, and "Sand" in memory, so the name read
// back tells whether closing wrote the file.
TEST_F(CloseTest, ClosingAModifiedProjectAsksAndFollowsTheAnswer)
{
    // The "escape" row answers with Ok, which is none of Save, Discard and Cancel, and expects the
    // same outcome as Cancel.
    struct Case {
        const char *name;
        QMessageBox::StandardButton answer;
        bool giveSaveAsName; // for the project without a file
        bool hasFile;
        bool closes;
        // Null where no file comes into being, which skips the check on disk.
        const char *onDisk; // the tile's name in the file afterwards
    } const cases[] = {
        {"save", QMessageBox::Save, false, true, true, "Sand"},
        {"discard", QMessageBox::Discard, false, true, true, "Grass"},
        {"cancel", QMessageBox::Cancel, false, true, false, "Grass"},
        {"escape", QMessageBox::Ok, false, true, false, "Grass"},
        {"save as", QMessageBox::Save, true, false, true, "Sand"},
        {"save as cancelled", QMessageBox::Save, false, false, false, nullptr},
    };
    Start();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        ProjectWindow *window = Project(c.hasFile ? QString("%1.qnl").arg(c.name) : QString());
        Rename(window->Document(), *tile, "Sand");
        answers = {c.answer};
        if (c.giveSaveAsName) files.push_back(TempQ(QString("%1.qnl").arg(c.name)));
        // Becomes null when the window is destroyed, which tells a closed window from a merely
        // hidden one; window itself may dangle after Settle().
        QPointer<ProjectWindow> watched = window;
        const bool closed = window->close();
        Settle();
        EXPECT_EQ(closed, c.closes);
        EXPECT_EQ(watched.isNull(), c.closes);
        const QString shownName = c.hasFile ? QString("%1.qnl").arg(c.name) : QString("New");
        EXPECT_EQ(messages.value(0), "Save changes to " + shownName + "?");
        if (c.onDisk) {
            EXPECT_EQ(SavedName(QString("%1.qnl").arg(c.name)), c.onDisk);
        }
        if (watched) {
            EXPECT_TRUE(watched->isWindowModified()) << "nothing lost, nothing saved";
            // Discard gets rid of a window that stayed open, so that it doesn't reach into the
            // next case.
            answers = {QMessageBox::Discard};
            EXPECT_TRUE(watched->close());
        }
        Settle();
    }
    // Nothing to save: no question.
    messages.clear();
    ProjectWindow *clean = Project("clean.qnl");
    EXPECT_TRUE(clean->close());
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(CloseTest, CloseAllAndQuittingStopAtTheFirstCancel)
{
    Application &app = Start();
    ProjectWindow *first = Project("first.qnl");
    // Renamed before the next Project() call, which points tile at another project.
    Rename(first->Document(), *tile, "Sand");
    ProjectWindow *second = Project("second.qnl");
    Rename(second->Document(), *tile, "Clay");
    ProjectWindow *third = Project("third.qnl");
    QPointer<ProjectWindow> a = first, b = second, c = third;

    // "Close All": the first is discarded, the second cancelled; the third,
    // which has nothing to save, stays with it.
    answers = {QMessageBox::Discard, QMessageBox::Cancel};
    EXPECT_TRUE(Enabled(app.Context(), cmd::kCloseAll));
    ActionOf(app.Context(), cmd::kCloseAll)->trigger();
    Settle();
    // Comparing the whole list also proves the order, and that nothing was asked after the Cancel.
    EXPECT_EQ(messages, QStringList({"Save changes to first.qnl?", "Save changes to second.qnl?"}));
    EXPECT_TRUE(a.isNull());
    ASSERT_FALSE(b.isNull());
    EXPECT_FALSE(c.isNull());

    // Quitting asks again; Cancel keeps the program running.
    messages.clear();
    answers = {QMessageBox::Cancel};
    app.Window().close();
    Settle();
    EXPECT_EQ(messages, QStringList({"Save changes to second.qnl?"}));
    EXPECT_TRUE(app.Window().isVisible());
    ASSERT_FALSE(b.isNull());

    messages.clear();
    answers = {QMessageBox::Save};
    ActionOf(app.Context(), cmd::kExit)->trigger();
    Settle();
    EXPECT_EQ(messages, QStringList({"Save changes to second.qnl?"}));
    EXPECT_FALSE(app.Window().isVisible());
    EXPECT_TRUE(b.isNull());
    EXPECT_TRUE(c.isNull());
    // Discarded under "Close All", so the file keeps the name from its first save, while
    // second.qnl was saved on the way out.
    EXPECT_EQ(SavedName("first.qnl"), "Grass");
    EXPECT_EQ(SavedName("second.qnl"), "Clay");
    EXPECT_FALSE(Enabled(app.Context(), cmd::kCloseAll));
}

} // namespace
} // namespace quarnel::test
