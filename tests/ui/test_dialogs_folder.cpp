/*
 * Drives the folder dialog by typing a path and pressing "Select", then checks the folder returned
 * and the prompts raised. One helper builds, fills and clicks a new dialog for each case and
 * returns the outcome by value. An accepted folder ends in a single separator, a missing one leads
 * to a question, and a path that is refused or cannot be created leaves the dialog open with a
 * message. The recorder must exist, with its answers set, before the helper runs.
 */
#include "prompt_recorder.h"
#include "support/test_support.h"
#include "ui/shell/folder_dialog.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace quarnel {
namespace {

using test::PromptRecorder;
using test::TempDir;

struct SelectOutcome {
    bool accepted;
    QString folder;
};

// Types into the path field and presses "Select", as a user would.
SelectOutcome TypeAndSelect(const QString &start, const QString &typed)
{
    CSelectFolderDialog dialog(start);
    dialog.show();
    auto *field = dialog.findChild<QLineEdit *>(QStringLiteral("currentFolder"));
    auto *select = dialog.findChild<QPushButton *>(QStringLiteral("select"));
    EXPECT_TRUE(field && select);
    field->setText(typed);
    QTest::mouseClick(select, Qt::LeftButton);
    // Both conditions are needed to tell a dialog that closed with success from one that refused
    // the path and stayed open. The folder is copied out because the dialog ends with this
    // function.
    return {dialog.result() == QDialog::Accepted && !dialog.isVisible(), dialog.folder()};
}

TEST(FolderDialog, SelectKeepsExactlyOneTrailingSeparator)
{
    TempDir dir;
    const QString root = QString::fromStdString(dir.Path().string());
    PromptRecorder prompts;

    // The typed separator must not be doubled, while the browsed folder in the next case has none
    // and must gain one.
    SelectOutcome typed = TypeAndSelect(QString(), root + "/");
    EXPECT_TRUE(typed.accepted);
    EXPECT_EQ(typed.folder, root + "/");

    // An empty field stands for the folder being browsed.
    SelectOutcome browsed = TypeAndSelect(root, QString());
    EXPECT_TRUE(browsed.accepted);
    EXPECT_EQ(browsed.folder, root + "/");
    EXPECT_TRUE(prompts.messages.isEmpty());
    EXPECT_TRUE(prompts.questions.isEmpty());
}

TEST(FolderDialog, DoubledSeparatorIsRefusedAndTheDialogStays)
{
    TempDir dir;
    const QString root = QString::fromStdString(dir.Path().string());
    PromptRecorder prompts;
    // One path has the doubled separator in the middle and the other at the start, so a network
    // style path is refused too. Each refusal adds one message.
    for (const QString &typed : {root + "//inner", QStringLiteral("//server/share")}) {
        SelectOutcome outcome = TypeAndSelect(root, typed);
        EXPECT_FALSE(outcome.accepted) << typed.toStdString();
    }
    EXPECT_EQ(prompts.messages, QStringList({"Invalid Folder", "Invalid Folder"}));
}

TEST(FolderDialog, MissingFolderIsCreatedOnYesAndReturnedAsIsOnNo)
{
    TempDir dir;
    const QString root = QString::fromStdString(dir.Path().string());
    PromptRecorder prompts;
    // The first question is answered with yes and the second with no, matching the order of the
    // two calls below.
    prompts.answers = {true, false};

    SelectOutcome created = TypeAndSelect(root, root + "/a/b/c/");
    EXPECT_TRUE(created.accepted);
    EXPECT_EQ(created.folder, root + "/a/b/c/");
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path() / "a" / "b" / "c"));
    ASSERT_EQ(prompts.questions.size(), 1);
    // The question names the path without its final separator, although the folder returned above
    // has one.
    EXPECT_EQ(prompts.questions[0], root + "/a/b/c\n\nThis path does not exist. Do you want to create it?");

    SelectOutcome declined = TypeAndSelect(root, root + "/other");
    // Answering no still accepts the dialog; it only skips the creation, so a caller can receive a
    // folder that does not exist.
    EXPECT_TRUE(declined.accepted);
    EXPECT_EQ(declined.folder, root + "/other/");
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "other"));
}

TEST(FolderDialog, FolderThatCannotBeCreatedKeepsTheDialogOpen)
{
    TempDir dir;
    // A regular file stands where the parent folder would have to be, so creating "sub" fails
    // whatever rights the user has.
    test::WriteFileText(dir.Path() / "plain", "x");
    const QString target = QString::fromStdString((dir.Path() / "plain" / "sub").string());
    PromptRecorder prompts;
    prompts.answers = {true};
    SelectOutcome outcome = TypeAndSelect(QString(), target);
    EXPECT_FALSE(outcome.accepted);
    EXPECT_EQ(prompts.messages, QStringList({"Could not create folder:\n" + target}));
}

} // namespace
} // namespace quarnel
