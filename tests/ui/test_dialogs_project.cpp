/*
 * Drives the project import dialog and the version dialog directly, without the menu, by clicking
 * their buttons by object name and reading the results from the project. The import tests write a
 * small source project to a temporary folder and hand its path to the dialog through
 * PromptRecorder, which answers the file prompts. A file has to be loaded before its rows can be
 * selected or imported. The version test works on a ProjectDocument instead, since it also follows
 * the edited signal and the undo history.
 */
#include "items/complete_critter.h"
#include "items/complete_landtile.h"
#include "items/complete_lists.h"
#include "project/project_file.h"
#include "prompt_recorder.h"
#include "support/test_support.h"
#include "ui/shell/merge_dialog.h"
#include "ui/shell/project_document.h"
#include "ui/shell/version_dialog.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace quarnel {
namespace {

using test::PromptRecorder;
using test::TempDir;

// A source project with a land tile and a creature, both at version 3.
std::filesystem::path WriteSource(const TempDir &dir)
{
    auto project = NewProject();
    auto tile = std::make_unique<CCompleteLandTile>();
    tile->name = "Grass";
    tile->version = 3;
    // Add() takes over the object, so name and version are set before the move.
    project->landTiles->Add(std::move(tile));
    auto critter = std::make_unique<CCompleteCritterHigh>();
    critter->name = "Drake";
    critter->version = 3;
    project->critterHighs->Add(std::move(critter));
    const auto path = dir / "source.qnl";
    // EXPECT and not ASSERT, because ASSERT can only be used in a function that returns nothing.
    EXPECT_TRUE(WriteProject(path, *project));
    return path;
}

void Click(QWidget &dialog, const char *name)
{
    auto *button = dialog.findChild<QPushButton *>(QString::fromLatin1(name));
    ASSERT_NE(button, nullptr) << name;
    // A simulated mouse click reaches the button as a user's would, so a disabled button does not
    // react. The tests show the dialog first for the same reason.
    QTest::mouseClick(button, Qt::LeftButton);
}

TEST(MergeDialog, LoadListsRowsAndAllImportsEveryRowOfEveryFileLoaded)
{
    TempDir dir;
    const auto source = WriteSource(dir);
    auto project = NewProject();
    LastFolders last;
    last.project = (dir.Path().string() + "/");
    PromptRecorder prompts;
    // One inner list answers one prompt. Both name the same file, so it is loaded twice.
    prompts.files = {{QString::fromStdString(source.string())}, {QString::fromStdString(source.string())}};

    CImportQNUDlg dialog(*project, last);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Import from QNL");
    Click(dialog, "load");
    Click(dialog, "load");
    ASSERT_EQ(prompts.requests.size(), 2u);
    EXPECT_EQ(prompts.requests[0].start, QString::fromStdString(last.project) + "*.qnl");
    EXPECT_EQ(prompts.requests[0].filter, "QuarnelFile (*.qnl)");

    auto *list = dialog.findChild<QTreeWidget *>(QStringLiteral("list"));
    // Two loads of two objects each: a further load adds rows to the list and does not drop those
    // already there, even when they are the same.
    ASSERT_EQ(list->topLevelItemCount(), 4);
    EXPECT_EQ(list->headerItem()->text(0), "Description");
    EXPECT_EQ(list->topLevelItem(0)->text(0), "Grass");
    EXPECT_EQ(list->topLevelItem(0)->text(1), "LandTile");
    EXPECT_EQ(list->topLevelItem(1)->text(1), "Critter High");

    Click(dialog, "all");
    EXPECT_FALSE(dialog.isVisible());
    // No row was selected, so "all" does not depend on the selection, and the duplicates are
    // imported as separate objects.
    ASSERT_EQ(project->landTiles->size(), 2);
    ASSERT_EQ(project->critterHighs->size(), 2);
    // Land tiles keep their version on import, creatures do not.
    EXPECT_EQ(project->landTiles->at(0)->version, 3);
    // The source stored version 3 here too; -1 is the value of an object without a version, which
    // the version dialog can then assign.
    EXPECT_EQ(project->critterHighs->at(0)->version, -1);
}

TEST(MergeDialog, OkCopiesOnlySelectedRowsAndAnUnreadableFileAddsNothing)
{
    TempDir dir;
    const auto source = WriteSource(dir);
    test::WriteFileText(dir / "broken.qnl", "not a project");
    auto project = NewProject();
    LastFolders last;
    PromptRecorder prompts;
    prompts.files = {{QString::fromStdString((dir / "broken.qnl").string())},
                     {QString::fromStdString(source.string())}};

    CImportQNUDlg dialog(*project, last);
    dialog.show();
    Click(dialog, "load");
    auto *list = dialog.findChild<QTreeWidget *>(QStringLiteral("list"));
    EXPECT_EQ(list->topLevelItemCount(), 0);
    ASSERT_EQ(prompts.messages.size(), 1);
    // The folder is remembered although the file in it could not be read.
    EXPECT_EQ(last.project, dir.Path().string() + "/");

    Click(dialog, "load");
    // Row 1 is the creature, as the land tile is listed first. Leaving row 0 unselected is what
    // keeps the land tiles at zero below.
    list->topLevelItem(1)->setSelected(true);
    Click(dialog, "1");
    EXPECT_EQ(project->landTiles->size(), 0);
    EXPECT_EQ(project->critterHighs->size(), 1);
}

TEST(MergeDialog, AllWithAnEmptyListAddsNothingAndCloses)
{
    auto project = NewProject();
    LastFolders last;
    CImportQNUDlg dialog(*project, last);
    dialog.show();
    Click(dialog, "all");
    EXPECT_FALSE(dialog.isVisible());
    // The dialog object outlives its closing, so the count can still be read.
    EXPECT_EQ(dialog.added(), 0);
}

TEST(VersionDialog, EachButtonIsOneStepOfTheHistory)
{
    auto document = ProjectDocument::CreateNew();
    CLibraryDoc &project = document->Project();
    // The tiles are put in directly, not through a command, so they leave no step in the history.
    // That is why the third undo below must reach its beginning.
    for (int version : {2, 2, -1}) {
        auto tile = std::make_unique<CCompleteLandTile>();
        tile->version = version;
        project.landTiles->Add(std::move(tile));
    }
    project.maxVersion = 7;
    CVersionDlg dialog(*document);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Version control");
    auto field = [&](const char *name) { return dialog.findChild<QLineEdit *>(QString::fromLatin1(name)); };
    EXPECT_EQ(field("maxVersion")->text(), "7");
    std::vector<EditChange> changes;
    QObject::connect(document.get(), &ProjectDocument::edited,
                     [&](const EditChange &change) { changes.push_back(change); });

    // Turns every version 2 into 5, so {2, 2, -1} becomes {5, 5, -1}.
    field("changeFrom")->setText("2");
    field("changeTo")->setText("5");
    Click(dialog, "changeGo");
    // Only objects at -1 get the assigned version, which makes the result {5, 5, 4}. The leading
    // space checks that the number is read in spite of it.
    field("assignVersion")->setText(" 4");
    Click(dialog, "assignGo");
    auto versions = [&] {
        std::vector<int> v;
        for (CFlashObj *tile : *project.landTiles) v.push_back(tile->version);
        return v;
    };
    EXPECT_EQ(versions(), (std::vector<int>{5, 5, 4}));
    // Each changed object hears that its version changed.
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(changes[2], EditChange::Changed(project.landTiles->at(2), EditPart::Version));

    // Text that is not a number counts as 0.
    field("maxVersion")->setText("abc");
    Click(dialog, "setMax");
    EXPECT_EQ(project.maxVersion, 0);
    // A command that changes nothing is no step.
    Click(dialog, "assignGo");

    // Undo runs backwards through the three steps: the maximum returns from 0 to 7, then the
    // assignment goes, then the change. Had the last, empty assignment been recorded, this first
    // undo would have left the maximum at 0.
    ASSERT_TRUE(document->Undo());
    EXPECT_EQ(project.maxVersion, 7);
    ASSERT_TRUE(document->Undo());
    EXPECT_EQ(versions(), (std::vector<int>{5, 5, -1}));
    ASSERT_TRUE(document->Undo());
    EXPECT_EQ(versions(), (std::vector<int>{2, 2, -1}));
    EXPECT_FALSE(document->CanUndo());
    EXPECT_FALSE(document->IsModified());
    // Redo starts with the oldest step, so only the change from 2 to 5 is back and the third tile
    // is still at -1.
    ASSERT_TRUE(document->Redo());
    EXPECT_EQ(versions(), (std::vector<int>{5, 5, -1}));
    Click(dialog, "close");
    EXPECT_FALSE(dialog.isVisible());
}

} // namespace
} // namespace quarnel
