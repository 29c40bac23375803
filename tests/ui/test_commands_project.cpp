// "Configuration", "Import" > "Quarnel (*.qnl)", "Version Control" and the
// About box from the menu; their modal dialogs are driven from a timer.
#include "items/complete_gear.h"
#include "items/complete_landtile.h"
#include "items/complete_lists.h"
#include "project/project_file.h"
#include "shell_fixture.h"
#include "shell_helpers.h"
#include "ui/shell/command_ids.h"
#include "ui/shell/config_dialog.h"
#include "ui/shell/merge_dialog.h"
#include "ui/shell/project_document.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTimer>

namespace quarnel::test {
namespace {

using ProjectCommandsTest = ShellTest;

// Presses the button named button of the next modal dialog once it shows.
void PressInNextDialog(const char *button, std::function<void(QWidget &)> before = {})
{
    // Must be called before the command is triggered. The trigger blocks inside the modal dialog,
    // and only the dialog's own event loop lets this timer fire. Both arguments are captured by
    // value because this function has returned by then; button is a bare pointer, so it has to be
    // a string that lives on, such as a literal.
    QTimer::singleShot(0, [button, before] {
        QWidget *dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        // Runs ahead of the click, since the click may close the dialog and with it the widgets
        // that the callback wants to read or set.
        if (before) before(*dialog);
        auto *b = dialog->findChild<QPushButton *>(QString::fromLatin1(button));
        ASSERT_NE(b, nullptr) << button;
        b->click();
    });
}

QStringList ConfigKeys()
{
    // Reads the stored settings through an object of its own, so the test sees what the dialog
    // really wrote and not the values held in the context.
    QSettings settings(QStringLiteral("Brenholt"), QStringLiteral("Quarnel"));
    settings.beginGroup(QStringLiteral("Config"));
    return settings.childKeys();
}

TEST_F(ProjectCommandsTest, ConfigurationCancelWritesNothingAndOkWritesTheSevenKeys)
{
    AppContext &ctx = Start().Context();
    // Button "2" cancels and button "1" accepts. Both runs make the same change, so only the
    // button can account for the different outcome.
    PressInNextDialog("2", [](QWidget &dialog) { dialog.findChild<QCheckBox *>("1156")->setChecked(false); });
    ActionOf(ctx, cmd::kConfiguration)->trigger();
    EXPECT_TRUE(ConfigKeys().isEmpty());
    EXPECT_TRUE(ctx.Config().docFullTree);

    PressInNextDialog("1", [](QWidget &dialog) { dialog.findChild<QCheckBox *>("1156")->setChecked(false); });
    ActionOf(ctx, cmd::kConfiguration)->trigger();
    // Sorted first, because the comparison depends on order. All seven keys are expected although
    // only one setting was changed.
    QStringList keys = ConfigKeys();
    keys.sort();
    EXPECT_EQ(keys, QStringList({"CompileFolder", "DocFullTree", "ImageFolder", "ListImage", "ListText",
                                 "OriginalFolder", "ProjectFolder"}));
    EXPECT_FALSE(ctx.Config().docFullTree);
}

TEST_F(ProjectCommandsTest, ImportFromAnotherProjectIsOneStepOfTheHistory)
{
    Application &app = Start();
    AppContext &ctx = app.Context();
    // The import needs a project to import into, so it is off until app.NewProject() has opened
    // one.
    EXPECT_FALSE(Enabled(ctx, cmd::kImportQnl));
    auto source = NewProject();
    static_cast<CCompleteLandTile *>(source->landTiles->AddNew())->name = "Grass";
    static_cast<CCompleteGear *>(source->gears->AddNew())->name = "Cloak";
    ASSERT_TRUE(WriteProject(Temp("source.qnl"), *source));
    app.NewProject();
    ProjectDocument *document = ctx.ActiveProject();
    ASSERT_TRUE(Enabled(ctx, cmd::kImportQnl));
    // The serialized project is the yardstick for undo and redo: equal bytes mean that nothing was
    // left behind or lost.
    const Bytes before = WriteProjectToBytes(document->Project());
    std::vector<EditChange> changes;
    QObject::connect(document, &ProjectDocument::edited, [&](const EditChange &change) { changes.push_back(change); });

    files = {TempQ("source.qnl")};
    // PressInNextDialog() presses a single button, but here two are needed in turn: "load" takes
    // the queued file and fills the list, then "all" imports its rows and closes the dialog.
    QTimer::singleShot(0, [] {
        auto *dialog = qobject_cast<CImportQNUDlg *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->findChild<QPushButton *>("load")->click();
        dialog->findChild<QPushButton *>("all")->click();
    });
    ActionOf(ctx, cmd::kImportQnl)->trigger();
    CLibraryDoc &project = document->Project();
    ASSERT_EQ(project.landTiles->size(), 1);
    ASSERT_EQ(project.gears->size(), 1);
    EXPECT_EQ(static_cast<CCompleteLandTile *>(project.landTiles->at(0))->name, "Grass");
    // One notification for each object, land tile before gear, both at index 0 because the target
    // lists were empty.
    EXPECT_EQ(changes, (std::vector{EditChange::Added(project.landTiles.get(), project.landTiles->at(0), 0),
                                    EditChange::Added(project.gears.get(), project.gears->at(0), 0)}));
    const Bytes after = WriteProjectToBytes(project);

    // A single undo has to take back both objects, although they went into different lists.
    ASSERT_TRUE(document->Undo());
    EXPECT_EQ(WriteProjectToBytes(project), before);
    EXPECT_FALSE(document->IsModified());
    ASSERT_TRUE(document->Redo());
    EXPECT_EQ(WriteProjectToBytes(project), after);
}

TEST_F(ProjectCommandsTest, VersionControlAndAboutOpenAndClose)
{
    Application &app = Start();
    AppContext &ctx = app.Context();
    app.NewProject();
    ctx.ActiveProject()->Project().maxVersion = 4;
    QString shownMax;
    PressInNextDialog("close", [&](QWidget &dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Version control");
        // The text is read while the dialog is open. Writing to a local by reference is fine here
        // because trigger() does not return until the dialog has closed.
        shownMax = dialog.findChild<QLineEdit *>("maxVersion")->text();
    });
    ActionOf(ctx, cmd::kVersionControl)->trigger();
    EXPECT_EQ(shownMax, "4");

    QString title;
    PressInNextDialog("1", [&](QWidget &dialog) { title = dialog.windowTitle(); });
    ActionOf(ctx, cmd::kAbout)->trigger();
    EXPECT_EQ(title, "About Quarnel");
}

} // namespace
} // namespace quarnel::test
