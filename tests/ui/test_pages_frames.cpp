// "Import frames..." and "Export frames..." on the animation tab of a
// creature: the dialog's preview and figures, the one edit OK applies with
// its undo, the pictures an export writes, and sprite sheets both ways.
#include "blocks/array_block_anim.h"
#include "blocks/block_anim.h"
#include "edit/anim_frame_edits.h"
#include "gamefiles/anim_sheet.h"
#include "imaging/gif_file.h"
#include "imaging/image_file.h"
#include "items/complete_critter.h"
#include "items/new_item.h"
#include "shell_fixture.h"
#include "shell_helpers.h"
#include "support/test_support.h"
#include "ui/controls/anim_ctrl.h"
#include "ui/editors/tab_form.h"
#include "ui/editors/tab_pages.h"
#include "ui/pages/block_anim_pages.h"
#include "ui/pages/frames_import_dialog.h"
#include "ui/shell/command_ids.h"
#include "ui/shell/folder_dialog.h"
#include "ui/shell/object_window.h"
#include "ui/shell/project_document.h"
#include "ui/shell/project_window.h"
#include "ui/views/report_list_model.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>

namespace quarnel::test {
namespace {

namespace fs = std::filesystem;

// A box of colours that moves right by step pixels each frame.
Picture Figure(int step)
{
    // The box is 20 by 60 pixels: step 3 covers x 18 to 37 and y 10 to 69. Steps up to 25 keep it
    // inside the 60-pixel width. Colours change with x and y, and stay below 256 for the steps
    // used here.
    Picture picture(60, 80);
    // The alpha channel has to exist before single values are set. What lies outside the box keeps
    // the channel's initial value and is expected not to count as drawn.
    picture.CreateAlpha();
    for (int y = 10; y < 70; ++y)
        for (int x = 15 + step; x < 35 + step; ++x) {
            picture.SetPixel(x, y, {static_cast<std::uint8_t>(x * 3), static_cast<std::uint8_t>(y * 2), 40});
            picture.SetAlpha(x, y, 255);
        }
    return picture;
}

// Each test starts with a new project holding one creature without animations, its editor open on
// the "Anims" tab. An import is driven through WithImportDialog, and its result is read from the
// creature through Slot and FramesIn or from the page's list through PageShowsFilled. Slots are
// numbered action * 5 + direction.
class FramesPageTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        Application &app = Start();
        document = &app.NewProject()->Document();
        // The new item belongs to the project's list; the fixture merely keeps a pointer to it.
        // Should the step fail, the assertion ends SetUp and Google Test skips the test body.
        auto added = AddNewItem(document->Project().ItemList(ItemKind::CritterHigh), ItemKind::CritterHigh, {});
        ASSERT_TRUE(added.ok()) << added.error();
        critter = dynamic_cast<CCompleteCritterHigh *>(*added);
        ASSERT_NE(critter, nullptr);
        document->SendUpdate(nullptr);
        ObjectWindow *window = OpenObjectWindow(app.Context(), critter, document);
        editor = window ? qobject_cast<ui::CTabFormView *>(window->widget()) : nullptr;
        ASSERT_NE(editor, nullptr);
        auto *tabs = editor->findChild<QTabBar *>("1053");
        ASSERT_NE(tabs, nullptr);
        // Tabs and pages share their order, so the index of the "Anims" tab also finds its page.
        // If the tab is missing or holds another type of page, page stays null and the assertion
        // below stops the test.
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabText(i) == "Anims") {
                tabs->setCurrentIndex(i);
                page = dynamic_cast<ui::CDialogBlockList *>(editor->pages().pages()[static_cast<std::size_t>(i)]);
            }
        ASSERT_NE(page, nullptr);
        editor->window()->show();
    }
    void TearDown() override
    {
        // Cleared first, because the hooks set by the tests capture the fixture by reference and
        // must not outlive it.
        SetFolderHook({});
        ShellTest::TearDown();
    }

    // Writes frame0.png, frame1.png and so on, the box moving 2 pixels further right each time,
    // and returns the paths in frame order. Missing parent folders are created, so a path such as
    // body/0/South can be passed directly.
    std::vector<fs::path> WriteFrames(const fs::path &folder, int count)
    {
        fs::create_directories(folder);
        std::vector<fs::path> written;
        for (int k = 0; k < count; ++k) {
            written.push_back(folder / ("frame" + std::to_string(k) + ".png"));
            EXPECT_TRUE(SavePicture(Figure(k * 2), written.back(), ImageFormat::Png).ok());
        }
        return written;
    }

    // A sheet of count frames of Figure side by side, described in
    // folder/NAME.json with the given meta members (tags and slices).
    fs::path WriteSheet(const fs::path &folder, int count, const std::string &meta)
    {
        fs::create_directories(folder);
        // Frame k takes the columns from 60 * k on: with four frames the sheet is 240 by 80 and
        // frame 2 starts at x 120. The JSON rectangles below are built from the same numbers and
        // have to change along with them.
        Picture sheet(60 * count, 80);
        sheet.CreateAlpha();
        std::string frames;
        for (int k = 0; k < count; ++k) {
            const Picture frame = Figure(k * 2);
            for (int y = 0; y < 80; ++y)
                for (int x = 0; x < 60; ++x) {
                    sheet.SetPixel(60 * k + x, y, frame.GetPixel(x, y));
                    sheet.SetAlpha(60 * k + x, y, frame.GetAlpha(x, y));
                }
            frames += (k ? "," : "") + std::string(R"({"frame": {"x": )") + std::to_string(60 * k) +
                      R"(, "y": 0, "w": 60, "h": 80}})";
        }
        EXPECT_TRUE(SavePicture(sheet, folder / "body.png", ImageFormat::Png).ok());
        // The meta members are inserted as they stand, without a leading comma; one is added just
        // when there are any, so the JSON stays valid either way.
        const std::string json = R"({"frames": [)" + frames + R"(], "meta": {"image": "body.png")" +
                                 (meta.empty() ? "" : ", ") + meta + "}}";
        WriteFileBytes(folder / "body.json", Bytes(json.begin(), json.end()));
        // The two file names are fixed, so a second sheet in the same folder replaces the first.
        // Tests that need two at once use two folders.
        return folder / "body.json";
    }

    // Clicks "Import frames..." and runs act on the dialog while it is open;
    // it is cancelled afterwards unless act closed it.
    void WithImportDialog(const std::function<void(ui::CDialogFramesImport &)> &act)
    {
        // The click further down does not return while the modal dialog is open, so act is queued
        // beforehand and runs from the dialog's own event loop. The lambda may capture locals by
        // reference, because this method is still waiting in click() at that time.
        bool ran = false;
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<ui::CDialogFramesImport *>(QApplication::activeModalWidget());
            ran = dialog != nullptr;
            if (!dialog) return;
            act(*dialog);
            // Without this a dialog that act left open would keep click() from ever returning. It
            // also covers a failed assertion inside act, which just returns from act.
            if (dialog->isVisible()) dialog->reject();
        });
        auto *button = page->findChild<QPushButton *>("framesImport");
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isEnabled());
        button->click();
        // Catches the case where the click opened no dialog of this type; act was not run then,
        // and its checks would be missing without notice.
        EXPECT_TRUE(ran) << "no dialog opened";
    }

    static void ClickOk(ui::CDialogFramesImport &dialog)
    {
        auto *ok = dialog.findChild<QPushButton *>("framesOk");
        ASSERT_NE(ok, nullptr);
        // A disabled OK is reported together with the dialog's error text, which says why the
        // import was refused. The assertion leaves just this helper; the caller's lambda goes on.
        ASSERT_TRUE(ok->isEnabled()) << dialog.errorText().toStdString();
        ok->click();
        EXPECT_FALSE(dialog.isVisible());
    }

    static void ExpectOkRefused(ui::CDialogFramesImport &dialog)
    {
        EXPECT_FALSE(dialog.findChild<QPushButton *>("framesOk")->isEnabled());
        // A real mouse event on top of the state check: the dialog must stay open after it.
        QTest::mouseClick(dialog.findChild<QPushButton *>("framesOk"), Qt::LeftButton);
        EXPECT_TRUE(dialog.isVisible());
    }
    void ExpectProjectUntouched() const
    {
        // The creature starts with an empty list, so even a slot added without frames would show
        // here. The messages must be empty too, as a refused import is explained inside the dialog
        // and not in a message box.
        EXPECT_EQ(critter->anims->size(), 0);
        EXPECT_FALSE(document->CanUndo());
        EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    }

    // Null stands both for a slot past the end of the list and for one without a block. The list
    // may be shorter than the number of possible slots, so the size is checked before the access.
    CBlockAnim *Slot(int slot) const
    {
        CArrayBlockAnim &list = *critter->anims;
        return slot < list.size() ? list.blockAt(slot) : nullptr;
    }
    int FramesIn(int slot) const
    {
        CBlockAnim *block = Slot(slot);
        // The block is locked before its frames are counted. An empty slot and a block that cannot
        // be locked both count as 0.
        return block && block->Lock() ? block->FrameCount() : 0;
    }
    // The page's list row of a slot: its label without "(NoAnim)".
    bool PageShowsFilled(int slot) const
    {
        // Asks the model behind the visible list, not the creature, and so notices when an edit or
        // an undo did not refresh the page. A missing list or row counts as not filled.
        auto *list = page->findChild<QTreeView *>("1058");
        auto *rows = list ? dynamic_cast<ui::ReportListModel *>(list->model()) : nullptr;
        if (!rows || slot >= rows->RowCount()) return false;
        return !rows->index(slot, 0).data().toString().contains("NoAnim");
    }

    // None of these is owned here. They are set in SetUp and belong to the running application,
    // whose project and windows hold them.
    ProjectDocument *document = nullptr;
    CCompleteCritterHigh *critter = nullptr;
    ui::CTabFormView *editor = nullptr;
    ui::CDialogBlockList *page = nullptr;
};

TEST_F(FramesPageTest, ThreeFramesFillTheChosenSlotAsOneUndoableEdit)
{
    const auto frames = WriteFrames(Temp("frames"), 3);
    constexpr int kAction = 2;
    constexpr int kDirection = 1;
    // 2 * 5 + 1 = 11. Action and direction are also the indices in the dialog's two boxes.
    constexpr int kSlot = kAction * 5 + kDirection;
    WithImportDialog([&](ui::CDialogFramesImport &dialog) {
        dialog.findChild<QComboBox *>("framesAction")->setCurrentIndex(kAction);
        dialog.findChild<QComboBox *>("framesDirection")->setCurrentIndex(kDirection);
        dialog.LoadFiles(frames);
        ASSERT_TRUE(dialog.report().has_value()) << dialog.errorText().toStdString();
        EXPECT_EQ(dialog.report()->frames, 3u);
        EXPECT_EQ(dialog.report()->coloursLost, 0u);
        EXPECT_EQ(dialog.sourceView()->frameCount(), 3);
        EXPECT_EQ(dialog.resultView()->frameCount(), 3);
        EXPECT_TRUE(dialog.resultView()->isPlaying());
        EXPECT_EQ(dialog.paletteStrip()->colourCount(), static_cast<int>(dialog.report()->paletteSize));
        // The preview is complete at this point, yet the creature must be unchanged. The size is
        // tested first because the list may not reach slot 11 yet.
        EXPECT_FALSE(critter->anims->size() > kSlot && Slot(kSlot)) << "nothing changes before OK";
        ClickOk(dialog);
    });
    EXPECT_EQ(FramesIn(kSlot), 3);
    EXPECT_TRUE(PageShowsFilled(kSlot)) << "the editor shows the filled slot";
    // The undo entry names the edit and the creature's window title.
    EXPECT_EQ(ActionOf(App().Context(), cmd::kUndo)->text(),
              "&Undo Import frames into " + QString::fromStdString(critter->GetWindowTitle()));

    // One undo has to empty the slot and one redo has to fill it with the same three frames, so
    // the import must be a single edit. The page is checked each time because it has to follow
    // both.
    ActionOf(App().Context(), cmd::kUndo)->trigger();
    EXPECT_EQ(FramesIn(kSlot), 0);
    EXPECT_FALSE(PageShowsFilled(kSlot));
    ActionOf(App().Context(), cmd::kRedo)->trigger();
    EXPECT_EQ(FramesIn(kSlot), 3);
    EXPECT_TRUE(PageShowsFilled(kSlot));
    EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
}

TEST_F(FramesPageTest, TheFilesButtonTakesEveryFrameOfAGif)
{
    auto gif = EncodeGifFrames({Figure(0), Figure(3), Figure(6), Figure(9)}, 10);
    ASSERT_TRUE(gif.ok()) << gif.error();
    WriteFileBytes(Temp("walk.gif"), *gif);
    // The answer for the file dialog that the button opens. That the list is empty afterwards
    // proves that the dialog was asked.
    files = {TempQ("walk.gif")};
    WithImportDialog([&](ui::CDialogFramesImport &dialog) {
        QTest::mouseClick(dialog.findChild<QPushButton *>("framesFiles"), Qt::LeftButton);
        ASSERT_TRUE(dialog.report().has_value()) << dialog.errorText().toStdString();
        EXPECT_EQ(dialog.report()->frames, 4u);
        // One file yields four pictures, so the count comes from the frames inside it and not from
        // the number of files.
        EXPECT_EQ(dialog.findChild<QComboBox *>("framesFound")->currentText(), "4 frames");
    });
    EXPECT_TRUE(files.empty());
    // The lambda never presses OK, so WithImportDialog rejected the dialog.
    EXPECT_FALSE(document->CanUndo()) << "Cancel changes nothing";
}

TEST_F(FramesPageTest, DraggingTheCrossMovesTheReferencePoint)
{
    const auto frames = WriteFrames(Temp("frames"), 3);
    WithImportDialog([&](ui::CDialogFramesImport &dialog) {
        dialog.LoadFiles(frames);
        ASSERT_TRUE(dialog.report().has_value()) << dialog.errorText().toStdString();
        ui::FramesSourceView *source = dialog.sourceView();
        const QPoint before(dialog.report()->centreX, dialog.report()->centreY);
        EXPECT_EQ(source->cross(), before);
        const QPoint target(30, 50);
        // The report counts in picture pixels and mouse events in widget pixels; WidgetPoint
        // converts from the first to the second. Both ends are worked out before the press, while
        // the view is still unchanged.
        const QPoint from = source->WidgetPoint(before);
        const QPoint to = source->WidgetPoint(target);
        QTest::mousePress(source, Qt::LeftButton, {}, from);
        // A stop halfway makes this a drag with more than one move, as a hand would do it.
        QTest::mouseMove(source, (from + to) / 2);
        QTest::mouseMove(source, to);
        QTest::mouseRelease(source, Qt::LeftButton, {}, to);
        // The report is fetched again, because the drag makes the dialog work out the import anew
        // with the new point.
        ASSERT_TRUE(dialog.report().has_value()) << dialog.errorText().toStdString();
        EXPECT_EQ(dialog.report()->centreX, target.x());
        EXPECT_EQ(dialog.report()->centreY, target.y());
        EXPECT_EQ(dialog.findChild<QLabel *>("framesCentre")->text(), "30, 50");
        ClickOk(dialog);
    });
    // The slot's frames hang from the new point: the first frame's drawn box
    // (x 15-34, y 10-69) lies 15 left of and 40 above it.
    CBlockAnim *block = Slot(0);
    ASSERT_TRUE(block && block->Lock());
    EXPECT_EQ(block->frames.front()->CenterX, 15);
    // The sum is the distance from the point up to the top edge, 50 - 10 = 40. For a box 60 rows
    // high CenterY is then -20: the box reaches below the point.
    EXPECT_EQ(block->frames.front()->CenterY + block->frames.front()->Height, 40);
}

TEST_F(FramesPageTest, AFolderFillsEverySlotItFinds)
{
    // The path gives the slot as action, then direction: 0/South is slot 0 and 1/East is 1 * 5 + 2
    // = 7.
    WriteFrames(Temp("body/0/South"), 2);
    WriteFrames(Temp("body/1/East"), 3);
    QString shown;
    WithImportDialog([&](ui::CDialogFramesImport &dialog) {
        // Answers the folder dialog; the argument it is given is ignored. TearDown removes it
        // again.
        SetFolderHook([&](const QString &) { return std::optional<QString>(TempQ("body")); });
        QTest::mouseClick(dialog.findChild<QPushButton *>("framesFolder"), Qt::LeftButton);
        auto *found = dialog.findChild<QComboBox *>("framesFound");
        ASSERT_EQ(found->count(), 2) << dialog.errorText().toStdString();
        EXPECT_TRUE(dialog.findChild<QCheckBox *>("framesAllFound")->isChecked());
        // With the box for all finds checked the folder names decide the slots, so there is no
        // action to choose.
        EXPECT_FALSE(dialog.findChild<QComboBox *>("framesAction")->isEnabled());
        // This changes the preview and nothing else: OK still imports both sets, as the two counts
        // at the end show.
        found->setCurrentIndex(1);
        shown = found->currentText();
        EXPECT_EQ(dialog.report()->frames, 3u);
        ClickOk(dialog);
    });
    EXPECT_TRUE(shown.endsWith("East: 3 frames")) << shown.toStdString();
    EXPECT_EQ(FramesIn(0), 2);
    EXPECT_EQ(FramesIn(1 * 5 + 2), 3);
}

TEST_F(FramesPageTest, AFailureIsShownAndChangesNothing)
{
    const fs::path broken = Temp("broken.png");
    // The first four bytes of a PNG signature followed by rubbish: the file can be opened but not
    // decoded.
    WriteFileBytes(broken, Bytes{0x89, 'P', 'N', 'G', 1, 2, 3});
    // Runs more than 511 pixels to the right of the reference point are
    // beyond the entry's offsets.
    Picture wide(1200, 20);
    wide.CreateAlpha();
    // Two single pixels at the outer columns stretch the drawn width to the full 1200. With the
    // reference point in the middle, at 600, the right one is 599 pixels away, above the limit of
    // 511.
    for (int x : {0, 1199}) {
        wide.SetPixel(x, 5, {200, 10, 10});
        wide.SetAlpha(x, 5, 255);
    }
    const fs::path tooWide = Temp("wide.png");
    ASSERT_TRUE(SavePicture(wide, tooWide, ImageFormat::Png).ok());

    for (const fs::path &file : {broken, tooWide}) {
        SCOPED_TRACE(file.string());
        WithImportDialog([&](ui::CDialogFramesImport &dialog) {
            dialog.LoadFiles({file});
            EXPECT_FALSE(dialog.report().has_value());
            // The error has to name the file, so that one bad picture among several can be found.
            EXPECT_TRUE(dialog.errorText().contains(QString::fromStdString(file.filename().string())))
                << dialog.errorText().toStdString();
            ExpectOkRefused(dialog);
        });
    }
    ExpectProjectUntouched();
}

TEST_F(FramesPageTest, ASheetsTagsFillTheirSlotsFromItsPivot)
{
    // Tag ranges include both ends, so "from 0 to 1" is two frames. The pivot counts from the
    // corner of the slice's bounds: 20 + 5 = 25 and 30 + 40 = 70 in the frame.
    const fs::path sheet =
        WriteSheet(Temp("sheet"), 4,
                   R"("frameTags": [{"name": "Walk_South", "from": 0, "to": 1}, {"name": "Stand_East", "from": 2, )"
                   R"("to": 3}, {"name": "Walk_West", "from": 0, "to": 0}], )"
                   R"("slices": [{"name": "feet", "keys": [{"frame": 0, "bounds": {"x": 20, "y": 30, "w": 30, )"
                   R"("h": 50}, "pivot": {"x": 5, "y": 40}}]}])");
    files = {QString::fromStdString(sheet.string())};
    WithImportDialog([&](ui::CDialogFramesImport &dialog) {
        QTest::mouseClick(dialog.findChild<QPushButton *>("framesSheet"), Qt::LeftButton);
        auto *found = dialog.findChild<QComboBox *>("framesFound");
        // Three tags but two finds: Walk_West is left out and explained in the message instead of
        // failing the sheet.
        ASSERT_EQ(found->count(), 2) << dialog.errorText().toStdString();
        EXPECT_TRUE(found->itemText(1).endsWith("East: 2 frames")) << found->itemText(1).toStdString();
        EXPECT_TRUE(dialog.findChild<QCheckBox *>("framesAllFound")->isChecked());
        EXPECT_FALSE(dialog.findChild<QComboBox *>("framesAction")->isEnabled());
        const QString notes = dialog.findChild<QLabel *>("framesMessage")->text();
        EXPECT_TRUE(notes.contains("Walk_West") && notes.contains("mirror")) << notes.toStdString();
        ASSERT_TRUE(dialog.report().has_value());
        EXPECT_EQ(dialog.sourceView()->cross(), QPoint(25, 70)) << "the slice's pivot";
        EXPECT_EQ(dialog.findChild<QLabel *>("framesCentre")->text(), "25, 70");
        ClickOk(dialog);
    });
    EXPECT_EQ(FramesIn(0), 2);
    // Stand is action 1 and East direction 2, which gives slot 7.
    EXPECT_EQ(FramesIn(1 * 5 + 2), 2);
    CBlockAnim *block = Slot(0);
    ASSERT_TRUE(block && block->Lock());
    // The first frame's drawn box (x 15-34, y 10-69) hangs from the pivot.
    EXPECT_EQ(block->frames.front()->CenterX, 10);
    // Measured from the pivot at (25, 70): 25 - 15 = 10 to the left edge and 70 - 10 = 60 to the
    // top.
    EXPECT_EQ(block->frames.front()->CenterY + block->frames.front()->Height, 60);

    // A single undo empties both slots, so the import of several sets is one edit as well.
    ActionOf(App().Context(), cmd::kUndo)->trigger();
    EXPECT_EQ(FramesIn(0), 0);
    EXPECT_EQ(FramesIn(1 * 5 + 2), 0);
    EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
}

TEST_F(FramesPageTest, ASheetWithoutTagsGoesToTheChosenSlot)
{
    const fs::path sheet = WriteSheet(Temp("sheet"), 3, {});
    WithImportDialog([&](ui::CDialogFramesImport &dialog) {
        // Without tags the sheet says nothing about its slot, so the choice made here counts: 3 *
        // 5 + 4 = 19.
        dialog.findChild<QComboBox *>("framesAction")->setCurrentIndex(3);
        dialog.findChild<QComboBox *>("framesDirection")->setCurrentIndex(4);
        dialog.LoadSheet(sheet);
        ASSERT_TRUE(dialog.report().has_value()) << dialog.errorText().toStdString();
        EXPECT_EQ(dialog.report()->frames, 3u);
        EXPECT_EQ(dialog.findChild<QComboBox *>("framesFound")->currentText(), "3 frames");
        // There is one find and it has no slot of its own, so importing all finds is not offered
        // and the action stays open to choice.
        EXPECT_FALSE(dialog.findChild<QCheckBox *>("framesAllFound")->isEnabled());
        EXPECT_TRUE(dialog.findChild<QComboBox *>("framesAction")->isEnabled());
        ClickOk(dialog);
    });
    EXPECT_EQ(FramesIn(3 * 5 + 4), 3);
    // Slot 0 would be filled if the choice had been ignored.
    EXPECT_EQ(FramesIn(0), 0);
}

TEST_F(FramesPageTest, ADamagedSheetShowsItsErrorAndChangesNothing)
{
    const fs::path good = WriteSheet(Temp("sheet"), 2, R"("frameTags": [{"name": "Walk_South", "from": 0, "to": 1}])");
    const fs::path cut = Temp("sheet") / "cut.json";
    // The start of a valid sheet, cut off inside its first key.
    WriteFileBytes(cut, Bytes{'{', '"', 'f', 'r', 'a'});
    // Sound JSON, but "Dance" is not accepted as an action. It goes into a folder of its own,
    // since WriteSheet would otherwise overwrite the good sheet.
    const fs::path badTag = WriteSheet(Temp("tag"), 2, R"("frameTags": [{"name": "Dance_South", "from": 0, "to": 1}])");
    for (const std::pair<fs::path, const char *> &damaged :
         {std::pair{cut, "not JSON"}, std::pair{badTag, "Dance_South"}}) {
        const fs::path &file = damaged.first;
        const char *wanted = damaged.second;
        SCOPED_TRACE(file.string());
        WithImportDialog([&](ui::CDialogFramesImport &dialog) {
            // A good sheet comes first so that something could be left over: after the damaged one
            // its report, its frames and the enabled OK must all be gone.
            dialog.LoadSheet(good);
            ASSERT_TRUE(dialog.findChild<QPushButton *>("framesOk")->isEnabled());
            dialog.LoadSheet(file);
            EXPECT_FALSE(dialog.report().has_value());
            EXPECT_TRUE(dialog.errorText().contains(QString::fromStdString(file.string())) &&
                        dialog.errorText().contains(QString::fromLatin1(wanted)))
                << dialog.errorText().toStdString();
            EXPECT_EQ(dialog.sourceView()->frameCount(), 0) << "the earlier sheet is gone";
            ExpectOkRefused(dialog);
        });
    }
    ExpectProjectUntouched();
}

TEST_F(FramesPageTest, AnExportedSheetImportsBackIntoTheSameEntries)
{
    WriteFrames(Temp("body/0/South"), 2);
    WriteFrames(Temp("body/2/Northeast"), 3);
    WithImportDialog([&](ui::CDialogFramesImport &dialog) {
        dialog.LoadFolder(Temp("body"));
        ClickOk(dialog);
    });
    // The slots of the two folders above: 0/South is 0 and 2/Northeast is 2 * 5 + 3 = 13.
    constexpr std::array<int, 2> kFilled = {0, 2 * 5 + 3};
    std::vector<Bytes> before;
    for (int slot : kFilled) {
        ASSERT_GT(FramesIn(slot), 0) << slot;
        // A copy of the raw bytes, taken now because the undo further down empties the slots.
        before.push_back(Slot(slot)->Data());
    }

    SetFolderHook([&](const QString &) { return std::optional<QString>(TempQ("out")); });
    // Index 2 selects the sheet format. The file names depend on the creature's animation number,
    // so they are asked for below instead of being written out.
    page->findChild<QComboBox *>("framesExportFormat")->setCurrentIndex(2);
    auto *exportButton = page->findChild<QPushButton *>("framesExport");
    exportButton->click();
    const auto written = AnimSlotsSheetFiles(critter->AnimBase(), Temp("out"));
    for (const fs::path &file : written) EXPECT_TRUE(fs::exists(file)) << file;
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages.back(), "2 files written from 2 slots into " + TempQ("out") + ".");

    // Files already there are replaced only when the author says so.
    const auto stamp = fs::last_write_time(written[1]);
    // Queued before the click, as the question is answered while click() is still running.
    answers = {QMessageBox::No};
    exportButton->click();
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages.back().contains(QString::fromStdString(written[0].filename().string()) + " and " +
                                         QString::fromStdString(written[1].filename().string())))
        << messages.back().toStdString();
    EXPECT_EQ(fs::last_write_time(written[1]), stamp);

    // The slots are emptied first, so that the frames compared at the end can have come from the
    // sheet alone.
    ActionOf(App().Context(), cmd::kUndo)->trigger();
    for (int slot : kFilled) ASSERT_EQ(FramesIn(slot), 0);
    files = {QString::fromStdString(written[1].string())};
    WithImportDialog([&](ui::CDialogFramesImport &dialog) {
        QTest::mouseClick(dialog.findChild<QPushButton *>("framesSheet"), Qt::LeftButton);
        ASSERT_EQ(dialog.findChild<QComboBox *>("framesFound")->count(), 2) << dialog.errorText().toStdString();
        ClickOk(dialog);
    });
    for (std::size_t k = 0; k < kFilled.size(); ++k) {
        ASSERT_NE(Slot(kFilled[k]), nullptr);
        // The complete entries are compared byte for byte, so a lost colour, a shifted reference
        // point or a changed frame order would show.
        EXPECT_EQ(Slot(kFilled[k])->Data(), before[k]) << "slot " << kFilled[k];
    }
}

TEST_F(FramesPageTest, ExportWritesTheFilledSlotsAndAsksBeforeReplacing)
{
    const auto frames = WriteFrames(Temp("frames"), 3);
    WithImportDialog([&](ui::CDialogFramesImport &dialog) {
        dialog.LoadFiles(frames);
        ClickOk(dialog);
    });
    ASSERT_EQ(FramesIn(0), 3);
    SetFolderHook([&](const QString &) { return std::optional<QString>(TempQ("out")); });
    auto *exportButton = page->findChild<QPushButton *>("framesExport");
    ASSERT_NE(exportButton, nullptr);

    exportButton->click();
    // The path is the one a folder import expects, action and then direction, with three-digit
    // numbers so that names sort in frame order.
    for (const char *name : {"000.png", "001.png", "002.png"})
        EXPECT_TRUE(fs::exists(Temp("out") / "0" / "South" / name)) << name;
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages.back(), "3 files written from 1 slot into " + TempQ("out") + ".");

    // The export reads back as a folder of the same slot.
    auto found = LoadFrameFolder(Temp("out"), AnimBodyGroup::HighCreature);
    ASSERT_TRUE(found.ok()) << found.error();
    // One set, because empty slots are not exported.
    ASSERT_EQ(found->sets.size(), 1u);
    EXPECT_EQ(found->sets[0].pictures.size(), 3u);

    // Pictures already there are replaced only when the author says so.
    const auto stamp = fs::last_write_time(Temp("out") / "0" / "South" / "000.png");
    // Index 1 writes one GIF for each slot, beside the folder of pictures and not inside it. The
    // question comes up even so, as the pictures already there belong to the same slot.
    page->findChild<QComboBox *>("framesExportFormat")->setCurrentIndex(1);
    answers = {QMessageBox::No};
    exportButton->click();
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages.back().contains("already holds 3 picture files")) << messages.back().toStdString();
    // After No, nothing may be written, not even a file whose name was still free.
    EXPECT_FALSE(fs::exists(Temp("out") / "0" / "South.gif"));
    answers = {QMessageBox::Yes};
    exportButton->click();
    EXPECT_TRUE(fs::exists(Temp("out") / "0" / "South.gif"));
    // Yes adds the GIF but does not rewrite the earlier PNG files, whose format was not chosen
    // this time.
    EXPECT_EQ(fs::last_write_time(Temp("out") / "0" / "South" / "000.png"), stamp);
}

} // namespace
} // namespace quarnel::test
