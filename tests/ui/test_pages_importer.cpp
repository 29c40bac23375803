// The "Animation importer" driven through its controls: the body edits, the
// source buttons with their file dialogs, the copies into the target and
// back out, the previews and "To bmp".
#include "client_folder.h"
#include "gamefiles/index_file.h"
#include "gamefiles/original_files.h"
#include "items/complete_critter.h"
#include "items/complete_lists.h"
#include "items/new_item.h"
#include "model/config.h"
#include "project/library_doc.h"
#include "project/project_file.h"
#include "prompt_recorder.h"
#include "shell_fixture.h"
#include "support/test_support.h"
#include "ui/controls/anim_ctrl.h"
#include "ui/controls/object_list.h"
#include "ui/pages/anim_importer_dialog.h"
#include "ui/shell/object_window.h"
#include "ui/shell/project_document.h"
#include "ui/shell/project_window.h"
#include "ui/views/list_window.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

#include <map>

namespace quarnel {
namespace {

namespace fs = std::filesystem;
using test::PromptRecorder;
using ui::CDialogAnimBatch;

// A .uop file with one animation record per entry and one art record that
// the importer drops.
void WriteUop(const fs::path &path, const std::vector<std::int32_t> &entries)
{
    // The writer is built on this vector, so what it appends lands in bytes, which the last line
    // of the function then writes to disk in one go.
    Bytes bytes;
    ByteWriter w(bytes);
    w.Append(Bytes{'U', 'O', 'P', 0});
    // The header's record count is one above the number of entries because the art record below
    // counts too. Five entries give a count of six.
    w.U32(static_cast<std::uint32_t>(entries.size() + 1));
    w.U32(0);
    // The art record has the same shape as the animation records: a type byte, a signed index, the
    // data size, a zero word and then the data. The size must match the bytes that follow, here 3,
    // or the reader would lose its place before the first animation record.
    w.U8(4), w.I32(7), w.U32(3), w.U32(0), w.Append(Bytes{1, 2, 3});
    for (std::int32_t entry : entries) {
        const Bytes data = test::AnimEntryFor(entry);
        // Comma operators run strictly left to right, so the fields reach the file in this order.
        // The size comes from the same buffer that is appended, which keeps the two in step
        // whatever length the entry's data has.
        w.U8(6), w.I32(entry), w.U32(static_cast<std::uint32_t>(data.size())), w.U32(0), w.Append(data);
    }
    test::WriteFileBytes(path, bytes);
}

// Finds a button by its object name, which in this dialog is a control number written as text. A
// missing button is recorded as a failure, but the null pointer is still returned, and the callers
// use the result without a check, so a wrong id ends in a crash right after its message.
QPushButton *Button(QWidget &dialog, const char *id)
{
    auto *button = dialog.findChild<QPushButton *>(QString::fromLatin1(id));
    EXPECT_NE(button, nullptr) << id;
    return button;
}
// The same lookup for text fields, with the same rule: the failure message names the id, and the
// returned pointer is null when nothing was found.
QLineEdit *Edit(QWidget &dialog, const char *id)
{
    auto *edit = dialog.findChild<QLineEdit *>(QString::fromLatin1(id));
    EXPECT_NE(edit, nullptr) << id;
    return edit;
}

// Reads the display text of column 0 for each row in model order, so comparing the result checks
// content, padding and order together. An empty list gives an empty result.
QStringList RowTexts(const QTreeView &list)
{
    QStringList texts;
    for (int r = 0; r < list.model()->rowCount(); ++r) texts << list.model()->index(r, 0).data().toString();
    return texts;
}

// Replaces the selection with whole rows. It goes through the selection model and not through
// mouse clicks, so the current index is not moved. The Rows flag matters because selectedRows()
// reports a row only when all its columns are selected. The order of the arguments is the order of
// selecting, not of the rows.
void SelectRows(QTreeView &list, std::initializer_list<int> rows)
{
    list.clearSelection();
    for (int r : rows)
        list.selectionModel()->select(list.model()->index(r, 0),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// Per element: -1 for an empty slot, else the colour index of its frames.
std::vector<int> Layout(const CArrayBlockAnim &list)
{
    std::vector<int> out;
    for (int i = 0; i < list.size(); ++i) {
        // An empty slot is a null element and has no block behind it, so it must be handled before
        // blockAt() is dereferenced.
        if (!list.at(i)) {
            out.push_back(-1);
            continue;
        }
        const Bytes &bytes = list.blockAt(i)->Data();
        // The first pixel run's first byte follows the palette, count,
        // offsets, frame header and run header.
        out.push_back(bytes.at(512 + 4 + 2 * 4 + 8 + 4));
    }
    return out;
}

// Holds the target list and the folders that the dialog works on. The dialog is not built in
// advance, so that a test can first set the layout, the folders or the queued answers, and then
// call Open() or construct the dialog itself.
class ImporterTest : public ::testing::Test {
protected:
    // The layout is set on the target before the dialog is constructed over it. Showing the dialog
    // and running the event loop once gives the controls their final geometry, which the checks on
    // preview height and thumbnail cells depend on.
    void Open(std::int32_t layout = CArrayBlockAnim::kFreeList)
    {
        target.layoutType = layout;
        dialog = std::make_unique<CDialogAnimBatch>(target, folders);
        dialog->show();
        QApplication::processEvents();
    }

    // Members are destroyed in reverse order, so the dialog goes first, while the list and the
    // folders it was given still exist. Keep it declared last.
    test::TempDir dir;
    CArrayBlockAnim target;
    LastFolders folders;
    std::unique_ptr<CDialogAnimBatch> dialog;
};

TEST_F(ImporterTest, OpensWithItsControlsAndStartingValues)
{
    Open();
    EXPECT_EQ(dialog->windowTitle(), "Animation importer");
    // The keys are pointers, so the map sorts them by address and the loop below runs in no fixed
    // order. That does no harm, since each pair is checked by itself.
    const std::map<const char *, const char *> buttons = {{"1120", "ALL"},          {"1122", "HIGH"},
                                                          {"1123", "LOW"},          {"1124", "GEAR"},
                                                          {"1126", "VERDATA"},      {"1127", "UOP"},
                                                          {"1130", "Rebuild List"}, {"1125", "Clear the list"},
                                                          {"1060", "def"},          {"1144", "32"},
                                                          {"1145", "64"},           {"1146", "128"},
                                                          {"1147", "To bmp"},       {"1142", "Add a -No Anim-"},
                                                          {"1140", "Selected <<"},  {"1141", "All <<"},
                                                          {"1138", ">> Selected"},  {"1139", ">>"},
                                                          {"1143", ">> As TYPE"},   {"1", "OK"}};
    for (const auto &[id, text] : buttons) EXPECT_EQ(Button(*dialog, id)->text(), text) << id;
    EXPECT_EQ(Edit(*dialog, "1129")->text(), "1");
    EXPECT_EQ(Edit(*dialog, "1132")->text(), "0");
    EXPECT_EQ(Edit(*dialog, "1131")->text(), "999999");
    EXPECT_EQ(dialog->thumbnails()->cellSize(), QSize(128, 64));
    // The previews took the places of their placeholders.
    EXPECT_EQ(dialog->findChild<ui::CXAnimCtrl *>("1094"), dialog->sourcePreview());
    EXPECT_EQ(dialog->findChild<ui::CXAnimCtrl *>("1095"), dialog->targetPreview());
    // This needs the pass through the event loop in Open(), since the layout has not settled
    // before it.
    EXPECT_GT(dialog->sourcePreview()->height(), 100);
}

// Each of the three body fields has its own formula. Field 1133 takes a hexadecimal number: C4E0
// is 50400 and begins at 35000, and each step adds 175, so C4E1 begins at 35175 and C418, which is
// 200 lower, at 0. Field 1134 gives 3 * 110 = 330 with 110 entries. Field 1135 begins at 22000 for
// body 200 and covers 65 entries.
TEST_F(ImporterTest, BodyEditsSetBeginAndEnd)
{
    Open();
    struct Case {
        const char *edit, *text;
        const char *begin, *end;
    };
    const Case cases[] = {
        {"1133", "C4E0", "35000", "35174"}, {"1133", "C4E1", "35175", "35349"}, {"1133", "C418", "0", "174"},
        {"1134", "3", "330", "439"},        {"1135", "200", "22000", "22064"},
    };
    for (const Case &c : cases) {
        QLineEdit *edit = Edit(*dialog, c.edit);
        // Three cases share field 1133, so the earlier text has to go first or the new keys would
        // be added to it. The keys arrive one at a time and the range may pass through other
        // values, so it is read after the last key.
        edit->clear();
        QTest::keyClicks(edit, c.text);
        EXPECT_EQ(Edit(*dialog, "1132")->text(), c.begin) << c.text;
        EXPECT_EQ(Edit(*dialog, "1131")->text(), c.end) << c.text;
    }
}

TEST_F(ImporterTest, AsTypeLaysOutOneLowBodyWithEmptySlotsForMissingEntries)
{
    // Body 200 covers 22000 to 22064. Entries 21999 and 22065 lie one outside at either end, and
    // 22002 is absent inside the range, so both limits and a gap are tested with one file.
    WriteUop(dir.Path() / "patch.uop", {21999, 22000, 22001, 22003, 22065});
    Open(CArrayBlockAnim::kLowCreature);
    target.Add(nullptr); // what the list held before stays in front
    // The body is typed before the source is opened, so the list built on opening is already
    // limited to the range and shows three of the five entries.
    QTest::keyClicks(Edit(*dialog, "1135"), "200");
    dialog->OpenSource(QString::fromStdString((dir.Path() / "patch.uop").string()));
    EXPECT_EQ(RowTexts(*dialog->sourceList()), (QStringList{"22000", "22001", "22003"}));
    EXPECT_EQ(dialog->thumbnails()->items().size(), 3u);

    Button(*dialog, "1143")->click();
    // One slot was there before and the body adds 65, which makes 66. An entry goes to 1 + (entry
    // - 22000), so 22003 lands in slot 4, while slot 3 stays empty for the absent 22002.
    std::vector<int> expected(66, -1);
    expected[1] = 22000 & 0xFF, expected[2] = 22001 & 0xFF, expected[4] = 22003 & 0xFF;
    EXPECT_EQ(Layout(target), expected);
    EXPECT_EQ(dialog->targetList()->model()->rowCount(), 66);
    // The row is compared with the list's own label and not with a fixed text, so the wording can
    // change without breaking this test, as long as the view and the list agree.
    EXPECT_EQ(dialog->targetList()->model()->index(1, 0).data().toString().toStdString(), target.ElementLabel(1));

    // A list without an action layout gets nothing.
    target.layoutType = CArrayBlockAnim::kFreeList;
    // The layout changed after the dialog was built, so the button has to read it from the target
    // at the moment of the click. The size stays at 66 although the source still has entries to
    // give.
    Button(*dialog, "1143")->click();
    EXPECT_EQ(target.size(), 66);
}

// With loaded animations handed to the dialog, a source button takes them directly. The recorder
// stands ready to note a file dialog or a message, and both lists must stay empty.
TEST_F(ImporterTest, ClientButtonsOpenTheLoadedAnimationsWithoutAsking)
{
    const fs::path client = dir.Path() / "client";
    test::WriteAnimation(client, {330, 331, 334});
    COriginalFiles originals;
    ASSERT_TRUE(originals.LoadAnim(client / "Anim.mul", client / "Anim.idx").ok());
    PromptRecorder prompts;
    // Built directly and not through Open(), which passes no loaded animations. The dialog is
    // never shown, and click() works on a hidden button as well.
    dialog = std::make_unique<CDialogAnimBatch>(target, folders, nullptr, &originals);
    Button(*dialog, "1120")->click(); // "ALL"
    EXPECT_TRUE(prompts.requests.empty()) << "asked for a file although the animations are loaded";
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join('\n').toStdString();
    EXPECT_EQ(RowTexts(*dialog->sourceList()), (QStringList{"  330", "  331", "  334"}));
}

// One long run in which the steps build on each other: the target grows from two blocks to four,
// then to six with the empty slots, and returns to four before the thumbnails and previews are
// tried. Inserting a step changes the sizes and row numbers expected further down.
TEST_F(ImporterTest, ClientButtonAsksForBothFilesAndCopiesSelectedRunsAndRemoves)
{
    const fs::path client = dir.Path() / "client";
    test::WriteAnimation(client, {330, 331, 332, 334});
    folders.originals = client.string() + "/";
    PromptRecorder prompts;
    // Each inner list answers one file dialog, in the order in which the button asks: first the
    // data file, then the index.
    prompts.files = {{QString::fromStdString((client / "Anim.mul").string())},
                     {QString::fromStdString((client / "Anim.idx").string())}};
    Open();
    QTest::keyClicks(Edit(*dialog, "1134"), "3");
    Button(*dialog, "1122")->click();
    ASSERT_EQ(prompts.requests.size(), 2u);
    EXPECT_EQ(prompts.requests[0].start, QString::fromStdString(client.string() + "/Anim.mul"));
    EXPECT_EQ(prompts.requests[0].filter, "Anim Files (Anim.mul) (*.mul)");
    EXPECT_EQ(prompts.requests[1].start, QString::fromStdString(client.string() + "/Anim.idx"))
        << "the file as the folder spells it";
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join('\n').toStdString();
    // Entry 333 is not in the file and gets no row, so rows are not entry numbers less 330: row 3
    // is entry 334. Numbers shorter than five characters are padded with spaces.
    EXPECT_EQ(RowTexts(*dialog->sourceList()), (QStringList{"  330", "  331", "  332", "  334"}));

    // ">> Selected" copies the selected rows in list order.
    SelectRows(*dialog->sourceList(), {3, 1});
    Button(*dialog, "1138")->click();
    EXPECT_EQ(Layout(target), (std::vector<int>{331 & 0xFF, 334 & 0xFF}));

    // ">>": N copies from the first selected row's position, none for N
    // empty or 0, up to the last position when N is too large.
    QLineEdit *count = Edit(*dialog, "1128");
    // Row 2 is entry 332, with one more row after it. A count of 50 therefore adds 332 and 334 and
    // stops, which takes the target from two blocks to four.
    SelectRows(*dialog->sourceList(), {2});
    for (const char *n : {"", "0"}) {
        count->setText(n);
        Button(*dialog, "1139")->click();
        EXPECT_EQ(target.size(), 2) << n;
    }
    count->setText("50");
    Button(*dialog, "1139")->click();
    EXPECT_EQ(Layout(target), (std::vector<int>{331 & 0xFF, 334 & 0xFF, 332 & 0xFF, 334 & 0xFF}));

    // Two empty slots selected go together; the blocks stay.
    Button(*dialog, "1142")->click();
    Button(*dialog, "1142")->click();
    EXPECT_EQ(dialog->targetList()->model()->rowCount(), 6);
    SelectRows(*dialog->targetList(), {4, 5});
    Button(*dialog, "1140")->click();
    EXPECT_EQ(target.size(), 4);
    EXPECT_EQ(dialog->targetList()->model()->rowCount(), 4);

    // A double-click on a thumbnail selects its row too and previews it.
    SelectRows(*dialog->sourceList(), {0});
    ui::CVorpObjListCtrl *thumbnails = dialog->thumbnails();
    // A cell has a usable rectangle only where it is laid out in the view, so the list is scrolled
    // to the top and pending events are handled before the rectangle is read. The assertion stops
    // the test before it clicks at a meaningless point.
    thumbnails->scrollToRow(0);
    QApplication::processEvents();
    const QRect cell = thumbnails->cellRect(2);
    ASSERT_FALSE(cell.isEmpty());
    QTest::mouseClick(thumbnails->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(dialog->sourceList()->selectionModel()->selectedRows().size(), 1);
    QTest::mouseDClick(thumbnails->viewport(), Qt::LeftButton, {}, cell.center());
    const QModelIndexList selected = dialog->sourceList()->selectionModel()->selectedRows();
    EXPECT_EQ(selected.size(), 2);
    EXPECT_EQ(dialog->sourceList()->currentIndex().row(), 2);
    EXPECT_EQ(dialog->sourcePreview()->frameCount(), 2);
    EXPECT_TRUE(dialog->sourcePreview()->isPlaying());

    // The target list's preview; "All <<" empties the target.
    SelectRows(*dialog->targetList(), {0});
    // The signal is emitted directly, so this step needs no row geometry, unlike the thumbnail
    // clicks above.
    emit dialog->targetList()->doubleClicked(dialog->targetList()->model()->index(0, 0));
    EXPECT_EQ(dialog->targetPreview()->frameCount(), 2);
    Button(*dialog, "1141")->click();
    EXPECT_EQ(target.size(), 0);
    // Emptying the target must also clear its preview, which would otherwise go on showing a block
    // that is no longer in the list.
    EXPECT_EQ(dialog->targetPreview()->frameCount(), 0);
}

// A good source with two entries is opened first, so each later failure or cancel can be checked
// against something that must survive it.
TEST_F(ImporterTest, FailedSourceKeepsTheOldOneAndCancelledDialogsChangeNothing)
{
    WriteUop(dir.Path() / "a.uop", {5, 6});
    PromptRecorder prompts;
    Open();
    dialog->OpenSource(QString::fromStdString((dir.Path() / "a.uop").string()));
    ASSERT_EQ(dialog->sourceList()->model()->rowCount(), 2);
    prompts.files = {{QString::fromStdString((dir.Path() / "missing.mul").string())}};
    Button(*dialog, "1126")->click();
    ASSERT_EQ(prompts.messages.size(), 1);
    // The message has to name the file. Its wording otherwise stays free.
    EXPECT_TRUE(prompts.messages[0].contains("missing.mul")) << prompts.messages[0].toStdString();
    EXPECT_EQ(dialog->sourceList()->model()->rowCount(), 2);
    EXPECT_EQ(dialog->thumbnails()->items().size(), 2u);

    // Cancel at the first file dialog and at the second.
    Button(*dialog, "1120")->click();
    prompts.files = {{QString::fromStdString((dir.Path() / "a.uop").string())}};
    Button(*dialog, "1120")->click();
    EXPECT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(dialog->importer().Source()->EntryCount(), 2);

    // "Clear the list" empties the source list only.
    Button(*dialog, "1125")->click();
    EXPECT_EQ(dialog->sourceList()->model()->rowCount(), 0);
    EXPECT_EQ(dialog->thumbnails()->items().size(), 2u);
}

// Two entries are loaded and one is selected, so the absent folder for 35000 shows that the export
// follows the selection and not the whole list.
TEST_F(ImporterTest, ToBmpWritesTheSelectedEntriesFrames)
{
    WriteUop(dir.Path() / "gear.uop", {35000, 35001});
    // This folder is where the folder dialog must start. The test does not create it, so the
    // export has to make it along with the levels below.
    folders.compile = (dir.Path() / "out").string() + "/";
    PromptRecorder prompts;
    Open();
    dialog->OpenSource(QString::fromStdString((dir.Path() / "gear.uop").string()));
    SelectRows(*dialog->sourceList(), {1});
    prompts.folders = {QString::fromStdString((dir.Path() / "out").string())};
    Button(*dialog, "1147")->click();
    ASSERT_EQ(prompts.folderStarts.size(), 1);
    EXPECT_EQ(prompts.folderStarts[0], QString::fromStdString(folders.compile));
    const fs::path entry = dir.Path() / "out" / "Anim" / "00000" / "A_35001";
    // An entry has two frames, and each becomes a numbered PNG file counted from 000, although the
    // button says bmp.
    EXPECT_TRUE(fs::exists(entry / "000.png"));
    EXPECT_TRUE(fs::exists(entry / "001.png"));
    EXPECT_FALSE(fs::exists(dir.Path() / "out" / "Anim" / "00000" / "A_35000"));
    EXPECT_TRUE(prompts.messages.isEmpty());
}

// These tests need the running shell, since here the list or its window opens the importer and no
// fixture holds the dialog.
class ImporterHostTest : public test::ShellTest {};

TEST_F(ImporterHostTest, ListBatchImportOpensTheImporterModallyOnTheList)
{
    Start();
    CArrayBlockAnim list;
    QString title;
    // The timer has to be armed before BatchImport(), which blocks in the modal dialog's own event
    // loop. The timer fires inside that loop and finds the dialog as the active modal widget.
    // Clicking OK is what lets the call return. The locals captured by reference are still alive,
    // because the call ends before they do.
    QTimer::singleShot(0, [&] {
        auto *open = qobject_cast<CDialogAnimBatch *>(QApplication::activeModalWidget());
        if (!open) return;
        title = open->windowTitle();
        Button(*open, "1142")->click();
        Button(*open, "1")->click();
    });
    list.BatchImport();
    EXPECT_EQ(title, "Animation importer");
    EXPECT_EQ(list.size(), 1);
}

// Follows an import from the window's button to the undo history: two added slots must form a
// single step, and the window's rows must follow both undo and redo.
TEST_F(ImporterHostTest, AnImportIntoACreaturesSlotsFromItsListWindowIsOneStep)
{
    Application &app = Start();
    ProjectDocument &document = app.NewProject()->Document();
    auto item = AddNewItem(document.Project().ItemList(ItemKind::CritterHigh), ItemKind::CritterHigh, {});
    ASSERT_TRUE(item.ok()) << item.error();
    // The cast is unchecked and relies on the item having been made as a high creature just above.
    CArrayBlockAnim &anims = *static_cast<CCompleteCritter *>(*item)->anims;
    anims.Add(std::make_unique<CBlockAnim>());
    // The address is kept to show later that undo leaves the same object in place, which equal
    // bytes alone would not prove.
    CFlashObj *kept = anims.at(0);
    // Taken after the first block was added, so undoing the import has to lead back to one slot
    // and not to an empty list.
    const Bytes before = WriteProjectToBytes(document.Project());
    ObjectWindow *window = OpenObjectWindow(app.Context(), &anims, &document);
    ASSERT_NE(window, nullptr);
    auto *view = qobject_cast<ui::CListFormView *>(window->widget());
    ASSERT_NE(view, nullptr);
    // "Add NoAnim" twice: empty slots, which only the list's own content
    // gives back.
    QTimer::singleShot(0, [&] {
        auto *open = qobject_cast<CDialogAnimBatch *>(QApplication::activeModalWidget());
        // A failed assertion in here leaves the lambda and not the test, so the checks after the
        // click still run.
        ASSERT_NE(open, nullptr);
        Button(*open, "1142")->click();
        Button(*open, "1142")->click();
        Button(*open, "1")->click();
    });
    // The click does not return until the lambda has pressed OK, so the import is complete on the
    // next line: one block kept and two slots added.
    view->findChild<QPushButton *>("1068")->click();
    ASSERT_EQ(anims.size(), 3);
    EXPECT_EQ(view->rows().RowCount(), 3);
    EXPECT_EQ(document.UndoName(), "Batch Import");
    const Bytes after = WriteProjectToBytes(document.Project());

    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(WriteProjectToBytes(document.Project()), before);
    EXPECT_EQ(anims.at(0), kept);
    EXPECT_EQ(view->rows().RowCount(), 1);
    ASSERT_TRUE(document.Redo());
    EXPECT_EQ(WriteProjectToBytes(document.Project()), after);
    EXPECT_EQ(view->rows().RowCount(), 3);
}

} // namespace
} // namespace quarnel
