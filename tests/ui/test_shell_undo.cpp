// "Undo" and "Redo" of the "Edit" menu over the active project's history:
// enabled and named by it, and the tree following each step.
#include "edit/replace_content.h"
#include "items/complete_gear.h"
#include "items/new_item.h"
#include "shell_fixture.h"
#include "shell_helpers.h"
#include "ui/shell/command_ids.h"
#include "ui/shell/main_window.h"
#include "ui/shell/project_document.h"
#include "ui/shell/project_window.h"

namespace quarnel::test {
namespace {

using EditCommandsTest = ShellTest;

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
    document->SendUpdate(nullptr);
    const QString before = QString::fromStdString((*gear)->TreeLabel());
    ASSERT_NE(FindNode(tree, before), nullptr);
    EXPECT_FALSE(Enabled(ctx, cmd::kUndo));
    EXPECT_FALSE(Enabled(ctx, cmd::kRedo));

    auto copy = std::make_unique<CCompleteGear>();
    copy->CopyFrom(**gear);
    copy->name = "Desert Sand";
    ASSERT_TRUE(document->Apply(ReplaceContent::Of(**gear, *copy, "Save 00600, Desert Sand")).ok());
    const QString after = QString::fromStdString((*gear)->TreeLabel());
    EXPECT_NE(FindNode(tree, after), nullptr);
    EXPECT_TRUE(Enabled(ctx, cmd::kUndo));
    EXPECT_EQ(ActionOf(ctx, cmd::kUndo)->text(), "&Undo Save 00600, Desert Sand");
    EXPECT_FALSE(Enabled(ctx, cmd::kRedo));

    ActionOf(ctx, cmd::kUndo)->trigger();
    EXPECT_EQ((*gear)->name, "New Gear");
    EXPECT_NE(FindNode(tree, before), nullptr);
    EXPECT_EQ(FindNode(tree, after), nullptr);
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
    EXPECT_FALSE(Enabled(ctx, cmd::kUndo));
    EXPECT_TRUE(document->IsModified());
}

} // namespace
} // namespace quarnel::test
