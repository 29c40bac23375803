// The gradient control under the mouse and keys, the hue generator page,
// the art-animation generator page and the generator windows of a project.
#include "blocks/block_artanim.h"
#include "blocks/block_hue.h"
#include "imaging/color16.h"
#include "items/generators.h"
#include "items/hue_page.h"
#include "model/config.h"
#include "prompt_recorder.h"
#include "shell_fixture.h"
#include "support/test_support.h"
#include "ui/controls/colour_button.h"
#include "ui/controls/gradient_ctrl.h"
#include "ui/controls/hue_list.h"
#include "ui/pages/generator_artanim.h"
#include "ui/pages/generator_hue.h"
#include "ui/shell/command_ids.h"
#include "ui/shell/main_window.h"
#include "ui/shell/object_window.h"
#include "ui/shell/project_document.h"
#include "ui/shell/project_window.h"
#include "ui/views/report_list_model.h"
#include "ui_test_support.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

namespace quarnel {
namespace {

namespace fs = std::filesystem;
using test::PromptRecorder;
using ui::MFCGradientCtrl;

// The size given to the control in these tests. The expected pixel positions are worked out from
// it, such as the squares at kWidth - 23 = 100.
constexpr int kWidth = 123, kHeight = 330;

// Where to press to hit peg i: the middle of its marker.
QPoint PegPoint(MFCGradientCtrl &ctrl, int i)
{
    // Worked out from the control's present state, so the point has to be asked for again when a
    // peg has moved. An index without a peg makes at() throw.
    const int left = ctrl.control().MarkerLefts().at(static_cast<std::size_t>(i));
    return {left + 5,
            ctrl.control().RowOfPosition(ctrl.gradient().Pegs().at(static_cast<std::size_t>(i)).position) + 1};
}

// Sends the kind of move a drag consists of: no button caused the event, but the left one is
// listed as held down. sendEvent delivers it at once, so its effect can be checked on the next
// line.
void MoveWithLeftButton(QWidget &widget, QPoint to)
{
    QMouseEvent move(QEvent::MouseMove, to, widget.mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &move);
}

// A gradient control as the hue page sets it up, with pegs at 5, 16 and 25.
struct ThreePegs {
    ThreePegs()
    {
        ctrl.resize(kWidth, kHeight);
        ctrl.show();
        // The number of positions is set before Reset and before the pegs, whose positions are
        // counted on that scale.
        ctrl.gradient().SetPositionCount(HuePage::kGradientPositions);
        HuePage::Reset(ctrl.control());
        // Colours have red in the lowest byte, so 0x0000FF is red. Together with the grey peg that
        // Reset leaves at 16, this makes three.
        ctrl.gradient().AddPeg(0x0000FF, 5);
        ctrl.gradient().AddPeg(0x00FF00, 25);
        // The pegs were added to the gradient directly, so the control has to be told about them.
        ctrl.Changed();
    }
    MFCGradientCtrl ctrl;
};

TEST(GradientCtrl, PressSelectsDragMovesAndReleaseNotifies)
{
    ThreePegs g;
    MFCGradientCtrl &ctrl = g.ctrl;
    // The spies are connected after the setup, so they count nothing but what the mouse does
    // below.
    QSignalSpy selected(&ctrl, &MFCGradientCtrl::selectionChanged);
    QSignalSpy moving(&ctrl, &MFCGradientCtrl::pegMoving);
    QSignalSpy moved(&ctrl, &MFCGradientCtrl::pegMoved);
    QSignalSpy changed(&ctrl, &MFCGradientCtrl::changed);

    QTest::mousePress(&ctrl, Qt::LeftButton, {}, PegPoint(ctrl, 2));
    EXPECT_EQ(ctrl.selection(), 2);
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected.last().at(0).toInt(), 2);

    // Dragged above the grey peg: it becomes peg 0 and stays selected.
    MoveWithLeftButton(ctrl, {PegPoint(ctrl, 2).x(), ctrl.control().RowOfPosition(2)});
    // Pegs are numbered in order of position. On its way from 25 to 2 the green peg passes those
    // at 16 and 5, so its index falls from 2 to 0 and the selection follows it.
    EXPECT_EQ(ctrl.selection(), 0);
    EXPECT_EQ(ctrl.gradient().GetElement(0).colour, 0x00FF00u);
    EXPECT_EQ(ctrl.gradient().GetElement(0).position, 2);
    ASSERT_EQ(moving.count(), 1);
    // The notice carries the old index first and the new one second.
    EXPECT_EQ(moving.last().at(0).toInt(), 2);
    EXPECT_EQ(moving.last().at(1).toInt(), 0);
    // Past the bottom: held at N.
    MoveWithLeftButton(ctrl, {10, kHeight + 50});
    EXPECT_EQ(ctrl.gradient().GetElement(ctrl.selection()).position, 32);

    QTest::mouseRelease(&ctrl, Qt::LeftButton, {}, {10, kHeight - 1});
    ASSERT_EQ(moved.count(), 1);
    // pegMoved is sent once for the whole drag and carries the final position, while pegMoving
    // reports on the way.
    EXPECT_EQ(moved.last().at(0).toInt(), 32);
    EXPECT_EQ(changed.count(), 3);

    // The squares select themselves, nothing selects none.
    const int r = kWidth - 23;
    QTest::mouseClick(&ctrl, Qt::LeftButton, {}, {r + 10, 6});
    EXPECT_EQ(ctrl.selection(), GradientElement::Start);
    QTest::mouseClick(&ctrl, Qt::LeftButton, {}, {r + 10, kHeight - 6});
    EXPECT_EQ(ctrl.selection(), GradientElement::End);
    QTest::mouseClick(&ctrl, Qt::LeftButton, {}, {20, 100});
    EXPECT_EQ(ctrl.selection(), GradientElement::None);
    EXPECT_EQ(selected.last().at(0).toInt(), GradientElement::None);

    // Double-clicks: on a peg or square an edit notice, elsewhere a create.
    QSignalSpy edit(&ctrl, &MFCGradientCtrl::editPeg);
    QSignalSpy create(&ctrl, &MFCGradientCtrl::createPeg);
    // A click comes before the double-click, as with a real mouse. Peg 0 is the red one again,
    // since the green peg was dropped at 32.
    QTest::mouseClick(&ctrl, Qt::LeftButton, {}, PegPoint(ctrl, 0));
    QTest::mouseDClick(&ctrl, Qt::LeftButton, {}, PegPoint(ctrl, 0));
    ASSERT_EQ(edit.count(), 1);
    EXPECT_EQ(edit.last().at(1).toInt(), 0);
    // No peg is at position 8, so a new one is asked for, and the notice carries the position that
    // belongs to the row.
    QTest::mouseDClick(&ctrl, Qt::LeftButton, {}, {20, ctrl.control().RowOfPosition(8)});
    ASSERT_EQ(create.count(), 1);
    EXPECT_EQ(create.last().at(0).toInt(), 8);
}

TEST(GradientCtrl, KeysDeleteAndMoveTheSelectedPeg)
{
    ThreePegs g;
    MFCGradientCtrl &ctrl = g.ctrl;
    QSignalSpy removed(&ctrl, &MFCGradientCtrl::pegRemoved);
    QSignalSpy selected(&ctrl, &MFCGradientCtrl::selectionChanged);
    // Peg 1 is the grey one at 16: one step down gives 17, and two steps up give 15.
    QTest::mouseClick(&ctrl, Qt::LeftButton, {}, PegPoint(ctrl, 1));
    ASSERT_EQ(ctrl.selection(), 1);

    QTest::keyClick(&ctrl, Qt::Key_Down);
    EXPECT_EQ(ctrl.gradient().GetElement(1).position, 17);
    QTest::keyClick(&ctrl, Qt::Key_Up);
    QTest::keyClick(&ctrl, Qt::Key_Up);
    EXPECT_EQ(ctrl.gradient().GetElement(1).position, 15);

    // Delete on the first peg leaves the start square selected.
    QTest::mouseClick(&ctrl, Qt::LeftButton, {}, PegPoint(ctrl, 0));
    QTest::keyClick(&ctrl, Qt::Key_Delete);
    EXPECT_EQ(ctrl.gradient().PegCount(), 2);
    EXPECT_EQ(ctrl.selection(), GradientElement::Start);
    ASSERT_EQ(removed.count(), 1);
    // The notice carries the position the peg had, 5, and then its former index, 0.
    EXPECT_EQ(removed.last().at(0).toInt(), 5);
    EXPECT_EQ(removed.last().at(1).toInt(), 0);
    EXPECT_EQ(selected.last().at(0).toInt(), GradientElement::Start);
    // Only pegs can go.
    QTest::keyClick(&ctrl, Qt::Key_Delete);
    EXPECT_EQ(ctrl.gradient().PegCount(), 2);
}

TEST(GradientCtrl, DrawsTheBarSquaresAndMarkers)
{
    ThreePegs g;
    MFCGradientCtrl &ctrl = g.ctrl;
    // Blue is in the highest byte. The colour is written straight into the gradient, so Changed
    // has to follow before the control is drawn.
    ctrl.gradient().endColour = 0xFF0000; // blue
    ctrl.Changed();
    const QImage image = test::Render(ctrl);
    const int r = kWidth - 23;
    EXPECT_EQ(image.pixelColor(4, 100), QColor(Qt::black)) << "frame";
    EXPECT_EQ(image.pixelColor(r + 11, kHeight - 7), QColor(0, 0, 255)) << "end square";
    // Each row of the bar has the colour of its position: at 5, four fifths
    // of the way from the black start to the red peg.
    EXPECT_EQ(image.pixelColor(20, ctrl.control().RowOfPosition(5)), QColor(204, 0, 0));
    EXPECT_EQ(image.pixelColor(PegPoint(ctrl, 2)), QColor(0, 255, 0)) << "marker of the green peg";
}

// A hues file of 8 hues named "H0".."H7", hue k's colours all of grey level
// 8 k + 8, start k and end 100 + k.
void WriteHues(const fs::path &path)
{
    CGeneratorHue generator;
    for (int k = 0; k < 8; ++k) {
        auto hue = std::make_unique<CBlockHue>();
        // Multiplying 0x010101 by a level below 256 repeats it in all three channels. Hue 7 has
        // level 8 * 7 + 8 = 64, which gives 0x404040.
        for (auto &colour : hue->colours)
            colour = Color16::FromColorRef(0x010101u * static_cast<std::uint32_t>(8 * k + 8));
        HuePage::SaveFields(*hue, {"H" + std::to_string(k), std::to_string(k), std::to_string(100 + k)});
        generator.hues.push_back(std::move(hue));
    }
    // Eight hues form one group, and each group has one header. A recognisable value lets the
    // tests follow it through loading.
    generator.groupHeaders = {0x12345678};
    ASSERT_TRUE(generator.WriteFile(path));
}

class HuePageTest : public ::testing::Test {
protected:
    HuePageTest()
    {
        WriteHues(dir.Path() / "hues.mul");
        // Ends in a slash because the dialog's start is this text with "*.mul" appended.
        folders.originals = dir.Path().string() + "/";
        page.resize(600, 440);
        page.show();
        // Lets the pending events of the newly shown page run, so that its controls have their
        // final places before a test clicks on them.
        QApplication::processEvents();
    }
    QPushButton *Button(const char *id) { return page.findChild<QPushButton *>(QString::fromLatin1(id)); }
    QLineEdit *Edit(const char *id) { return page.findChild<QLineEdit *>(QString::fromLatin1(id)); }
    MFCGradientCtrl &Gradient() { return *page.findChild<MFCGradientCtrl *>("1143"); }
    ui::CHueListCtrl &Hues() { return *page.findChild<ui::CHueListCtrl *>("1058"); }
    void LoadThroughTheButton()
    {
        // Replaces the queue with a single answer, so the helper can be called repeatedly without
        // leftovers from an earlier call.
        prompts.files = {{QString::fromStdString((dir.Path() / "hues.mul").string())}};
        Button("1149")->click();
    }
    void ClickHue(int index)
    {
        // Scrolls to the top first, so that the cells of the first hues are in view when their
        // place is looked up and clicked.
        Hues().scrollToRow(0);
        QTest::mouseClick(Hues().viewport(), Qt::LeftButton, {}, Hues().cellRect(index).center());
    }

    test::TempDir dir;
    PromptRecorder prompts;
    LastFolders folders;
    CGeneratorHue generator;
    // Built from the generator and the folders, which are declared above it and therefore exist
    // before the page and outlive it.
    ui::CFormViewGeneratorHue page{generator, nullptr, folders};
};

TEST_F(HuePageTest, OpensWithItsControlsAndAResetGradient)
{
    EXPECT_EQ(page.windowTitle(), "Hues");
    const std::map<std::string, const char *> buttons = {{"1149", "Load original Hues.mul"},
                                                         {"1049", "Save"},
                                                         {"1055", "Revert"},
                                                         {"1148", "Reset"},
                                                         {"1145", "Add"},
                                                         {"1056", "Del"}};
    for (const auto &[id, text] : buttons) EXPECT_EQ(Button(id.c_str())->text(), text) << id;
    EXPECT_EQ(page.findChild<ui::CColorButton *>("1147")->text(), "Color...");
    for (const char *id : {"1052", "1053", "1054"}) EXPECT_NE(Edit(id), nullptr) << id;
    EXPECT_EQ(Gradient().gradient().PositionCount(), 32);
    EXPECT_EQ(Gradient().gradient().PegCount(), 1);
    // No peg is selected after opening, so there is nothing to delete or to give a colour.
    EXPECT_FALSE(Button("1056")->isEnabled());
    EXPECT_FALSE(page.findChild<ui::CColorButton *>("1147")->isEnabled());
}

TEST_F(HuePageTest, LoadingTheSameFileTwiceAppends)
{
    LoadThroughTheButton();
    ASSERT_EQ(prompts.requests.size(), 1u);
    EXPECT_EQ(prompts.requests[0].start, QString::fromStdString(folders.originals + "*.mul"));
    EXPECT_EQ(Hues().itemCount(), 8);
    LoadThroughTheButton();
    EXPECT_EQ(Hues().itemCount(), 16);
    EXPECT_EQ(generator.hues.size(), 16u);
    // The header of the second load is kept as well, one for each group of eight hues.
    EXPECT_EQ(generator.groupHeaders, (std::vector<std::uint32_t>{0x12345678, 0x12345678}));
    // Two groups, each with a header of 4 bytes and 8 entries.
    EXPECT_EQ(generator.WriteToBytes().size(), 2 * (4 + 8 * CBlockHue::kEntrySize));

    // A file that does not exist: one message, and the 16 hues already loaded stay.
    prompts.files = {{QString::fromStdString((dir.Path() / "gone.mul").string())}};
    Button("1149")->click();
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(Hues().itemCount(), 16);
}

TEST_F(HuePageTest, SelectingAHueFillsTheFieldsAndResetSaveWritesTheGreyLevels)
{
    LoadThroughTheButton();
    ClickHue(2);
    EXPECT_EQ(Edit("1052")->text(), "H2");
    EXPECT_EQ(Edit("1053")->text(), "2");
    EXPECT_EQ(Edit("1054")->text(), "102");
    // The hue is one flat grey, and still 30 pegs appear: neighbouring colours that are equal are
    // not merged.
    EXPECT_EQ(Gradient().gradient().PegCount(), 30);

    // The third peg selected, then "Reset": nothing stays selected.
    QTest::mouseClick(&Gradient(), Qt::LeftButton, {}, PegPoint(Gradient(), 2));
    ASSERT_EQ(Gradient().selection(), 2);
    EXPECT_TRUE(Button("1056")->isEnabled());
    Button("1148")->click();
    EXPECT_EQ(Gradient().selection(), GradientElement::None);
    EXPECT_FALSE(Button("1056")->isEnabled());

    Edit("1052")->setText("Ashes");
    // The number is read as far as the digits go, so "12x" is stored as 12, and the empty end
    // field is stored as 0.
    Edit("1053")->setText("12x");
    Edit("1054")->setText("");
    Button("1049")->click();
    // "Save" writes to the hue that was clicked, index 2.
    const CBlockHue &hue = *generator.hues[2];
    // The expected levels go through the same conversion to 16-bit colour as the stored ones, so
    // both lose the same precision.
    auto grey = [](int level) { return Color16::FromColorRef(0x010101u * static_cast<std::uint32_t>(level)); };
    EXPECT_EQ(hue.colours[0], grey(0));
    EXPECT_EQ(hue.colours[1], grey(0));
    // The reset gradient rises by 8 for each position from position 1 on: 8 at position 2, and (16
    // - 1) * 8 = 120 at position 16.
    for (int k = 2; k <= 16; ++k) EXPECT_EQ(hue.colours[static_cast<std::size_t>(k)], grey((k - 1) * 8)) << k;
    // The upper part starts at 135 and climbs by 8 as well: 14 positions further on, at 31, it
    // reaches 135 + 14 * 8 = 247.
    EXPECT_EQ(hue.colours[17], grey(135));
    EXPECT_EQ(hue.colours[31], grey(247));
    EXPECT_EQ(hue.name, "Ashes");
    EXPECT_EQ(hue.start, 12);
    EXPECT_EQ(hue.end, 0);
}

TEST_F(HuePageTest, ButtonsFollowTheGradientsSelectionAndColourPicks)
{
    LoadThroughTheButton();
    ClickHue(0);
    MFCGradientCtrl &gradient = Gradient();
    auto *colour = page.findChild<ui::CColorButton *>("1147");
    // Three pegs, the first selected; Delete leaves the start square.
    Button("1148")->click();
    // "Reset" leaves a single peg and "Add" puts a black one in front of it. With the green peg at
    // 25 that makes three.
    Button("1145")->click();
    gradient.gradient().AddPeg(0x00FF00, 25);
    gradient.Changed();
    ASSERT_EQ(gradient.gradient().PegCount(), 3);
    EXPECT_EQ(gradient.selection(), GradientElement::None) << "\"Add\" leaves the selection";
    QTest::mouseClick(&gradient, Qt::LeftButton, {}, PegPoint(gradient, 0));
    EXPECT_TRUE(Button("1056")->isEnabled());
    EXPECT_EQ(colour->colour(), QColor(Qt::black)) << "the added black peg";
    QTest::keyClick(&gradient, Qt::Key_Delete);
    EXPECT_EQ(gradient.gradient().PegCount(), 2);
    EXPECT_EQ(gradient.selection(), GradientElement::Start);
    EXPECT_FALSE(Button("1056")->isEnabled());
    // A square has a colour but cannot be removed, so the colour button stays usable while "Del"
    // does not.
    EXPECT_TRUE(colour->isEnabled());

    // A colour picked for the start square; then for a peg, which keeps its place.
    colour->click();
    // The popup exists once the button has been clicked, so it is checked before the colours are
    // looked up in it.
    ASSERT_NE(colour->popup(), nullptr);
    colour->popup()->findChild<QToolButton *>("colour16")->click(); // "Red"
    EXPECT_EQ(gradient.gradient().startColour, 0x0000FFu);
    // The black peg is gone, so peg 1 is now the green one at 25.
    QTest::mouseClick(&gradient, Qt::LeftButton, {}, PegPoint(gradient, 1));
    colour->click();
    colour->popup()->findChild<QToolButton *>("colour13")->click(); // "Blue"
    EXPECT_EQ(gradient.gradient().GetElement(1).colour, 0xFF0000u);
    EXPECT_EQ(gradient.gradient().GetElement(1).position, 25);
    // "Del" removes the selected peg as the Delete key does.
    Button("1056")->click();
    EXPECT_EQ(gradient.gradient().PegCount(), 1);
    // When a peg is removed, the selection goes to the one before it: from peg 1 to peg 0 here,
    // and from peg 0 to the start square in the step with the Delete key.
    EXPECT_EQ(gradient.selection(), 0);
}

TEST(ArtAnimPage, LoadsAnimDataAndShowsOneLinePerEntry)
{
    test::TempDir dir;
    Bytes file;
    ByteWriter w(file);
    // The group's header, which comes before its eight entries in the file.
    w.U32(7);
    for (int i = 0; i < 8; ++i) {
        Bytes entry(CBlockArtAnim::kEntrySize, 0);
        // Frames are signed bytes, so 0xFF stands for -1. The frames not set here stay 0.
        entry[0] = 0, entry[1] = 1, entry[2] = 0xFF; // frames 0, 1, -1
        // The frames fill the first 64 bytes. The count follows in byte 65, the interval in 66 and
        // the start in 67; entry 1 alone has a count other than 0.
        entry[64] = 9, entry[65] = static_cast<std::uint8_t>(i == 1 ? 3 : 0), entry[66] = 10, entry[67] = 2;
        w.Append(entry);
    }
    test::WriteFileBytes(dir.Path() / "animdata.mul", file);
    PromptRecorder prompts;
    LastFolders folders;
    folders.originals = dir.Path().string() + "/";
    CGeneratorArtAnim generator;
    ui::CFormViewGeneratorArtAnim page(generator, nullptr, folders);
    EXPECT_EQ(page.windowTitle(), "ArtAnims");
    prompts.files = {{QString::fromStdString((dir.Path() / "animdata.mul").string())}};
    page.findChild<QPushButton *>("LoadOriginalAnimData")->click();
    ASSERT_EQ(prompts.requests.size(), 1u);
    EXPECT_TRUE(prompts.requests[0].filter.contains("AnimData.mul")) << "the client's file can be chosen";
    // Entries with a count of 0 are listed too, so the row number equals the entry number.
    ASSERT_EQ(page.rows()->RowCount(), 8);
    // After "Frm:" comes the value of byte 64, the 9, and then the first six frames: 0, 1, -1 and
    // three zeros.
    EXPECT_EQ(page.rows()->TextAt(1, 0), "#000001   Count: 003   Interval:010   Start:002   Frm:9/0/1/-1/0/0/0");
    // The row refers to the generator's own entry, not to a copy.
    EXPECT_EQ(page.rows()->ObjectAt(1), generator.anims[1].get());
}

class GeneratorWindowsTest : public test::ShellTest {};

TEST_F(GeneratorWindowsTest, EachGeneratorOpensItsWindowAndLoadingHuesEnablesHue)
{
    Application &app = Start();
    ProjectDocument &doc = app.NewProject()->Document();
    CLibraryDoc &project = doc.Project();
    // The generators belong to the project, and the windows are opened on plain pointers to them.
    const std::pair<CFlashObj *, const char *> windows[] = {{project.hueGenerator.get(), "Hues"},
                                                            {project.artAnimGenerator.get(), "ArtAnims"},
                                                            {project.staticGenerator.get(), "Static Generator"},
                                                            {project.multiGenerator.get(), "Multi Generator"}};
    for (const auto &[generator, title] : windows) {
        ObjectWindow *window = OpenObjectWindow(app.Context(), generator, &doc);
        ASSERT_NE(window, nullptr) << title;
        EXPECT_EQ(window->windowTitle(), title);
    }
    QAction *hue = app.Context().Action(cmd::kGenerateHue);
    // Brings the action up to date with the project, whose hue generator is still empty, so the
    // command must be off.
    app.Context().UpdateActions();
    EXPECT_FALSE(hue->isEnabled());
    test::TempDir dir;
    WriteHues(dir.Path() / "hues.mul");
    // The hue page was created by the loop above, when the window of the hue generator opened.
    auto *page = app.Window().findChild<ui::CFormViewGeneratorHue *>();
    ASSERT_NE(page, nullptr);
    // Loads by path, without the button and its file dialog.
    page->LoadFile(QString::fromStdString((dir.Path() / "hues.mul").string()));
    // The test does not call UpdateActions again: loading the hues has to refresh the command by
    // itself.
    EXPECT_TRUE(hue->isEnabled());
}

} // namespace
} // namespace quarnel
