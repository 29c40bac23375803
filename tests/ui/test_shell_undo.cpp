// "Undo" and "Redo" of the "Edit" menu over the active project's history:
// enabled and named by it, and the tree following each step.
#include "edit/replace_content.h"
#include "items/complete_gear.h"
#include "items/complete_landtile.h"
#include "items/complete_lists.h"
#include "items/new_item.h"
#include "shell_fixture.h"
#include "shell_helpers.h"
#include "ui/editors/tab_form.h"
#include "ui/shell/command_ids.h"
#include "ui/shell/main_window.h"
#include "ui/shell/object_window.h"
#include "ui/shell/project_document.h"
#include "ui/shell/project_window.h"
#include "ui/views/list_window.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeView>

namespace quarnel::test {
namespace {

using EditCommandsTest = ShellTest;

// Drives "Undo" and "Redo" through their menu actions and compares what the history did with the
// objects, the tree and the windows left open. Changes reach the history three ways: applied
// straight to the document, saved in an editor, or made by the buttons of a list window. Objects a
// test sets up directly bypass the history, so SendUpdate(nullptr) follows to show them in the
// tree, and that leaves nothing to undo. The recorded steps have to come after it. The fixture
// collects message texts in messages, which must stay empty.
TEST_F(EditCommandsTest, UndoAndRedoWalkTheActiveProjectsHistory)
{
    Application &app = Start();
    AppContext &ctx = app.Context();
    ActionOf(ctx, cmd::kNew)->trigger();
    ProjectDocument *document = ctx.ActiveProject();
    ASSERT_NE(document, nullptr);
    ProjectTreeView &tree = app.Window().ProjectWindows().front()->Tree();
    auto gear = AddNewItem(document->Project().ItemList(ItemKind::Gear), ItemKind::Gear, {});
    ASSERT_TRUE(gear.ok());
    // The gear went into the list directly, so the tree learns of it here. Without this call the
    // node looked up below would not be there yet.
    document->SendUpdate(nullptr);
    // The label is kept as text now, because TreeLabel() is worked out from the gear and changes
    // with its name. After the rename there would be no way to look for the old node.
    const QString before = QString::fromStdString((*gear)->TreeLabel());
    ASSERT_NE(FindNode(tree, before), nullptr);
    EXPECT_FALSE(Enabled(ctx, cmd::kUndo));
    EXPECT_FALSE(Enabled(ctx, cmd::kRedo));

    auto copy = std::make_unique<CCompleteGear>();
    // The new content is built on a copy, so the gear in the project still reads "New Gear" until
    // Apply. That is the name the undo has to bring back.
    copy->CopyFrom(**gear);
    copy->name = "Desert Sand";
    ASSERT_TRUE(document->Apply(ReplaceContent::Of(**gear, *copy, "Save 00600, Desert Sand")).ok());
    const QString after = QString::fromStdString((*gear)->TreeLabel());
    EXPECT_NE(FindNode(tree, after), nullptr);
    EXPECT_TRUE(Enabled(ctx, cmd::kUndo));
    // The menu text is the word plus the name the step was given. With no step left it falls back
    // to the bare "&Undo".
    EXPECT_EQ(ActionOf(ctx, cmd::kUndo)->text(), "&Undo Save 00600, Desert Sand");
    EXPECT_FALSE(Enabled(ctx, cmd::kRedo));

    ActionOf(ctx, cmd::kUndo)->trigger();
    EXPECT_EQ((*gear)->name, "New Gear");
    EXPECT_NE(FindNode(tree, before), nullptr);
    EXPECT_EQ(FindNode(tree, after), nullptr);
    // One Apply made one step, so a single undo empties that side of the history and moves the
    // step, name included, over to "Redo".
    EXPECT_FALSE(Enabled(ctx, cmd::kUndo));
    EXPECT_EQ(ActionOf(ctx, cmd::kUndo)->text(), "&Undo");
    EXPECT_TRUE(Enabled(ctx, cmd::kRedo));
    EXPECT_EQ(ActionOf(ctx, cmd::kRedo)->text(), "&Redo Save 00600, Desert Sand");

    ActionOf(ctx, cmd::kRedo)->trigger();
    EXPECT_EQ((*gear)->name, "Desert Sand");
    EXPECT_NE(FindNode(tree, after), nullptr);
    EXPECT_TRUE(messages.isEmpty());

    // A change a window made by itself cannot be undone: the history forgets.
    document->SendUpdate(nullptr);
    // The redo had just put a step back, so this shows the update dropping it. The document still
    // counts as modified: that mark does not depend on there being something to undo.
    EXPECT_FALSE(Enabled(ctx, cmd::kUndo));
    EXPECT_TRUE(document->IsModified());
}

// Gives null both when no window opens and when the window holds another kind of view, so callers
// assert on the result before using it.
template <class View> View *OpenView(AppContext &ctx, CFlashObj *object, ProjectDocument *document)
{
    ObjectWindow *window = OpenObjectWindow(ctx, object, document);
    return window ? qobject_cast<View *>(window->widget()) : nullptr;
}

// Finds the button by its object name. The ASSERT leaves this function only: a missing button is
// recorded as a failure and the calling test runs on.
void Click(QWidget *view, const char *id)
{
    auto *button = view->findChild<QPushButton *>(QString::fromLatin1(id));
    ASSERT_NE(button, nullptr) << id;
    button->click();
}

TEST_F(EditCommandsTest, AnEditorsSaveIsOneStepThatTheTreeAndTheEditorFollow)
{
    Application &app = Start();
    AppContext &ctx = app.Context();
    ProjectWindow *window = app.NewProject();
    ProjectDocument &document = window->Document();
    auto *tile = static_cast<CCompleteLandTile *>(document.Project().landTiles->AddNew());
    // Set past the history, so that the editor's save below is the first step there is to undo.
    tile->name = "Grass";
    document.SendUpdate(nullptr);
    auto *editor = OpenView<ui::CTabFormView>(ctx, tile, &document);
    ASSERT_NE(editor, nullptr);
    auto *name = editor->findChild<QLineEdit *>("1052");
    ASSERT_NE(name, nullptr);
    const QString grass = QString::fromStdString(tile->TreeLabel());

    name->setText("Sand");
    Click(editor, "1049");
    // Read after the save, as grass was read before it: each label is taken while the tile is in
    // that state.
    const QString sand = QString::fromStdString(tile->TreeLabel());
    EXPECT_EQ(tile->name, "Sand");
    EXPECT_EQ(ActionOf(ctx, cmd::kUndo)->text(), "&Undo Save " + sand);

    // Each state shows in the tree and in the open editor alike.
    struct Step {
        const char *command;
        const char *name;
    };
    // The save left "Sand", so the four steps go Grass, Sand, Grass, Sand. The second round shows
    // that tree and editor still follow after one full trip. The field found above is used
    // throughout, so the editor has to refill it in place.
    for (const Step &step :
         {Step{cmd::kUndo, "Grass"}, Step{cmd::kRedo, "Sand"}, Step{cmd::kUndo, "Grass"}, Step{cmd::kRedo, "Sand"}}) {
        SCOPED_TRACE(step.command);
        ActionOf(ctx, step.command)->trigger();
        EXPECT_EQ(tile->name, step.name);
        EXPECT_EQ(name->text(), step.name);
        const bool isSand = std::string(step.name) == "Sand";
        EXPECT_NE(FindNode(window->Tree(), isSand ? sand : grass), nullptr);
        // The label of the other state must be gone, or a stale node beside the new one would
        // pass.
        EXPECT_EQ(FindNode(window->Tree(), isSand ? grass : sand), nullptr);
    }
    // A save of what the object holds already is no step: one undo goes
    // back to the start.
    Click(editor, "1049");
    // Had the unchanged save been recorded, this undo would use it up, leaving the name at "Sand"
    // and "Undo" still enabled.
    ActionOf(ctx, cmd::kUndo)->trigger();
    EXPECT_EQ(tile->name, "Grass");
    EXPECT_FALSE(Enabled(ctx, cmd::kUndo));
    EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
}

TEST_F(EditCommandsTest, ASaveThatLeavesEveryLabelAloneLeavesTheTreeAlone)
{
    Application &app = Start();
    AppContext &ctx = app.Context();
    // The compact tree rebuilds itself on every change it hears of.
    ctx.Config().docFullTree = false;
    ProjectWindow *window = app.NewProject();
    ProjectDocument &document = window->Document();
    auto tile = AddNewItem(document.Project().ItemList(ItemKind::LandTile), ItemKind::LandTile, {});
    ASSERT_TRUE(tile.ok()) << tile.error();
    document.SendUpdate(nullptr);
    auto *editor = OpenView<ui::CTabFormView>(ctx, *tile, &document);
    ASSERT_NE(editor, nullptr);
    // A data role in the range Qt leaves to applications. The mark lives on the tree item itself,
    // so a rebuild, which makes new items, loses it.
    constexpr int kMark = Qt::UserRole + 40;
    // Asks for the top item anew each time, since a pointer kept over a rebuild would point to a
    // deleted item.
    auto marked = [&] { return window->Tree().topLevelItem(0)->data(0, kMark).toBool(); };
    window->Tree().topLevelItem(0)->setData(0, kMark, true);

    // The script is in no label: the nodes stay.
    auto *script = editor->findChild<QPlainTextEdit *>("1055");
    ASSERT_NE(script, nullptr);
    script->setPlainText("[ITEMDEF 0]");
    Click(editor, "1049");
    // Proves that the save was recorded. Otherwise the mark could survive simply because nothing
    // had happened.
    ASSERT_TRUE(document.CanUndo());
    EXPECT_TRUE(marked());
    ActionOf(ctx, cmd::kUndo)->trigger();
    EXPECT_TRUE(marked());
    // A new name is: the tree is built again.
    editor->findChild<QLineEdit *>("1052")->setText("Sand");
    Click(editor, "1049");
    EXPECT_FALSE(marked());
}

TEST_F(EditCommandsTest, NewAndDeleteOfAListWindowAreUndone)
{
    Application &app = Start();
    AppContext &ctx = app.Context();
    ProjectDocument &document = app.NewProject()->Document();
    CArrayFlashObj &tiles = *document.Project().landTiles;
    auto *view = OpenView<ui::CListFormView>(ctx, &tiles, &document);
    ASSERT_NE(view, nullptr);

    // Each click adds one tile as a step of its own, which is why the single undo below goes from
    // 2 tiles to 1 and not to 0.
    Click(view, "1059");
    Click(view, "1059");
    ASSERT_EQ(tiles.size(), 2);
    // Kept to compare identity after the redo. The undo takes the tile out of the list but must
    // not destroy it, as other steps and windows may refer to it by pointer.
    CFlashObj *second = tiles.at(1);
    EXPECT_EQ(view->rows().RowCount(), 2);
    ActionOf(ctx, cmd::kUndo)->trigger();
    EXPECT_EQ(tiles.size(), 1);
    EXPECT_EQ(view->rows().RowCount(), 1);
    ActionOf(ctx, cmd::kRedo)->trigger();
    ASSERT_EQ(tiles.size(), 2);
    EXPECT_EQ(tiles.at(1), second) << "redo puts back the same object";

    // Selects row 0 alone, so the delete has exactly one object to take.
    view->reportList()->selectionModel()->select(view->rows().index(0, 0),
                                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    CFlashObj *first = tiles.at(0);
    Click(view, "1056");
    ASSERT_EQ(tiles.size(), 1);
    EXPECT_EQ(view->rows().RowCount(), 1);
    ActionOf(ctx, cmd::kUndo)->trigger();
    ASSERT_EQ(tiles.size(), 2);
    // The tile returns to its old place. Put back at the end instead, it would be at index 1.
    EXPECT_EQ(tiles.at(0), first);
    EXPECT_EQ(view->rows().RowCount(), 2);
    EXPECT_TRUE(document.IsModified());
    EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
}

} // namespace
} // namespace quarnel::test
