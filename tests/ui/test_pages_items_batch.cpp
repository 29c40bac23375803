// The batch import dialogs: the files they list, their numbering, "Start ID"
// and "Start At:", the common tiledata through the "PopUp Modifier", and the
// list windows' "Batch Import" that opens them.
#include "blocks/block_tiledata.h"
#include "gamefiles/verdata.h"
#include "gamefiles/verdata_lists.h"
#include "imaging/image_file.h"
#include "items/complete_gear.h"
#include "items/complete_landtile.h"
#include "items/complete_lists.h"
#include "prompt_recorder.h"
#include "shell_fixture.h"
#include "ui/controls/image_list.h"
#include "ui/editors/tab_form.h"
#include "ui/editors/tab_pages.h"
#include "ui/pages/batch_import_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace quarnel::test {
namespace {

// Looks a control up by its numeric object name and by type. The result is null when either does
// not match, and callers use it unchecked, so an id has to be paired with the right class, such as
// "1114" with QLineEdit.
template <class T = QPushButton> T *Find(QWidget *dialog, const char *id)
{
    return dialog->findChild<T *>(QString::fromLatin1(id));
}

// Each test gets its own temporary folder, deleted with the fixture, and its own recorder, which
// hands out queued answers to prompts and keeps the messages shown.
class PagesBatch : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    // Small pictures named as given, in the test's folder.
    QString Folder(std::initializer_list<const char *> names)
    {
        for (const char *name : names) {
            Picture picture(4, 4);
            picture.Fill(Rgb{10, 200, 10});
            const std::string path = dir.filePath(name).toStdString();
            // A name that does not end in ".png" gets BMP bytes. So "note.txt.gif" holds a
            // readable picture, and only its name can keep it out of a dialog's list.
            const bool png = QString::fromLatin1(name).endsWith(".png");
            EXPECT_TRUE(SavePicture(picture, path, png ? ImageFormat::Png : ImageFormat::Bmp));
        }
        // The whole folder is returned, so files from an earlier call in the same test are in it
        // too.
        return dir.path();
    }
    static QStringList Names(const ui::BatchDialogBase &dialog)
    {
        QStringList names;
        for (int i = 0; i < dialog.list()->Count(); ++i) names << QFileInfo(dialog.list()->PathOf(i)).fileName();
        return names;
    }
    QTemporaryDir dir;
    PromptRecorder prompts;
};

std::vector<std::string> Scripts(const CArrayCompleteLandTile &tiles)
{
    std::vector<std::string> scripts;
    // The array iterates as CFlashObj pointers; the cast holds because a land tile array is passed
    // in. The texts keep the array's order, which the numbering checks rely on.
    for (CFlashObj *element : tiles) scripts.push_back(static_cast<CCompleteLandTile *>(element)->script);
    return scripts;
}

TEST_F(PagesBatch, LandTilesAreNumberedFromStartIdInListOrder)
{
    CArrayCompleteLandTile tiles;
    ui::CDialogLandTileBatch dialog(tiles);
    // The answer has to be queued before the click, because the click is what asks for the folder.
    prompts.folders.push_back(Folder({"10.bmp", "9.bmp", "11.bmp", "note.txt.gif"}));
    QTest::mouseClick(Find(&dialog, "1111"), Qt::LeftButton);
    // Names are listed in descending text order, not by numeric value: "9" beats "1", then "11"
    // beats "10". The .gif file is left out.
    EXPECT_EQ(Names(dialog), (QStringList{"9.bmp", "11.bmp", "10.bmp"}));

    // Nothing ticked: nothing made, "Start ID" keeps its value.
    Find<QLineEdit>(&dialog, "1114")->setText("256");
    QTest::mouseClick(Find(&dialog, "3"), Qt::LeftButton);
    EXPECT_EQ(tiles.size(), 0u);
    EXPECT_EQ(Find<QLineEdit>(&dialog, "1114")->text(), "256");

    Find<QPlainTextEdit>(&dialog, "1055")->setPlainText("TYPE=t_normal");
    QTest::mouseClick(Find(&dialog, "1146"), Qt::LeftButton); // All
    QTest::mouseClick(Find(&dialog, "3"), Qt::LeftButton);
    ASSERT_EQ(tiles.size(), 3u);
    // Start ID 256 is 100 in hex, written with five digits. The files take 256, 257 and 258 in
    // list order, and the common text follows each header after a CRLF.
    EXPECT_EQ(Scripts(tiles),
              (std::vector<std::string>{"[ITEMDEF 00100]\r\nTYPE=t_normal", "[ITEMDEF 00101]\r\nTYPE=t_normal",
                                        "[ITEMDEF 00102]\r\nTYPE=t_normal"}));
    EXPECT_EQ(static_cast<CCompleteLandTile *>(tiles.at(0))->itemId, 256);
    // Three tiles were made, so the field moves on to 256 + 3 = 259, ready for a next batch, and
    // the imported files leave the list.
    EXPECT_EQ(Find<QLineEdit>(&dialog, "1114")->text(), "259");
    EXPECT_EQ(dialog.list()->Count(), 0);
}

TEST_F(PagesBatch, DupeListSkipsUntickedFiles)
{
    CArrayCompleteLandTile tiles;
    ui::CDialogLandTileBatch dialog(tiles);
    dialog.AddFolder(Folder({"a.bmp", "b.bmp", "c.bmp", "d.bmp"}));
    EXPECT_EQ(Names(dialog), (QStringList{"d.bmp", "c.bmp", "b.bmp", "a.bmp"}));
    // Row 0, "d.bmp", stays unticked. The ticked c, b and a get 100, 101 and 102 hex, so a skipped
    // file uses up no number.
    for (int i = 1; i < 4; ++i) dialog.list()->SetChecked(i, true);
    Find<QLineEdit>(&dialog, "1114")->setText("256");
    Find<QCheckBox>(&dialog, "1117")->setChecked(true);
    Find<QPlainTextEdit>(&dialog, "1055")->setPlainText("X");
    QTest::mouseClick(Find(&dialog, "3"), Qt::LeftButton);
    // With "1117" ticked, the first tile carries the common text and a DUPELIST of the others;
    // those get just a DUPEITEM line pointing back at it, without the "X".
    EXPECT_EQ(Scripts(tiles),
              (std::vector<std::string>{"[ITEMDEF 00100]\r\nX\r\nDUPELIST=00101,00102",
                                        "[ITEMDEF 00101]\r\nDUPEITEM=00100", "[ITEMDEF 00102]\r\nDUPEITEM=00100"}));
    EXPECT_EQ(Names(dialog), QStringList{"d.bmp"}) << "the unticked file stays";
}

TEST_F(PagesBatch, CommonTileDataIsEditedInThePopUp)
{
    CArrayCompleteLandTile tiles;
    ui::CDialogLandTileBatch dialog(tiles);
    dialog.AddFolder(Folder({"a.bmp"}));
    QString title;
    // The timer has to be armed before the click below, which does not return until the pop-up
    // closes. It fires inside the pop-up's own event loop, and accept() then lets the click
    // finish.
    QTimer::singleShot(0, [&] {
        ui::CTabPopUpView *popup = dialog.popup();
        ASSERT_NE(popup, nullptr);
        title = popup->objectName();
        // Just the type is checked here: the pages must be editing a tiledata record.
        auto *record = dynamic_cast<CBlockTileData *>(popup->pages().copy());
        ASSERT_NE(record, nullptr);
        // Typed into the tiledata page, which "Save" stores.
        auto *name = popup->findChild<QLineEdit *>("1047");
        ASSERT_NE(name, nullptr);
        name->setText("Marble");
        QTest::mouseClick(Find(popup, "1049"), Qt::LeftButton); // Save
        popup->accept();
    });
    QTest::mouseClick(Find(&dialog, "1112"), Qt::LeftButton);
    // Despite its name, the variable holds the pop-up's object name, read while the pop-up was
    // open. It stays empty if the timer did not run.
    EXPECT_EQ(title, "150");
    QTest::mouseClick(Find(&dialog, "1146"), Qt::LeftButton);
    QTest::mouseClick(Find(&dialog, "3"), Qt::LeftButton);
    ASSERT_EQ(tiles.size(), 1u);
    EXPECT_EQ(static_cast<CCompleteLandTile *>(tiles.at(0))->name, "Marble");
}

std::vector<int> BlockIds(const CArrayVerdata &entries)
{
    std::vector<int> ids;
    for (CFlashObj *element : entries) ids.push_back(static_cast<CVerdata *>(element)->blockId);
    return ids;
}

TEST_F(PagesBatch, ArtAndGumpNumbers)
{
    CArrayVerdataArt art;
    ui::CDialogArtBatch artDialog(art);
    EXPECT_EQ(artDialog.windowTitle(), "Batch import for gump");
    artDialog.AddFolder(Folder({"1AB.bmp", "face.png"}));
    EXPECT_EQ(Names(artDialog), QStringList{"1AB.bmp"});

    artDialog.list()->CheckAll();
    QTest::mouseClick(Find(&artDialog, "5"), Qt::LeftButton); // Hexa
    // The first import took "1AB.bmp" off the list, so the folder is added again to import the
    // same file a second time.
    artDialog.AddFolder(dir.path());
    artDialog.list()->CheckAll();
    QTest::mouseClick(Find(&artDialog, "4"), Qt::LeftButton); // Decimal
    // The number comes from the file name. As hex, "1AB" is 256 + 160 + 11 = 427; as decimal,
    // reading stops at the "A" and leaves 1.
    EXPECT_EQ(BlockIds(art), (std::vector<int>{427, 1}));
    EXPECT_EQ(Find<QLineEdit>(&artDialog, "1114")->text(), "0") << "names leave Start At: alone";

    CArrayVerdataGumpArt gumps;
    ui::CDialogGumpArtBatch gumpDialog(gumps);
    gumpDialog.AddFolder(dir.path());
    EXPECT_EQ(Names(gumpDialog), (QStringList{"face.png", "1AB.bmp"}));
    QLineEdit *hex = Find<QLineEdit>(&gumpDialog, "1115");
    hex->setFocus();
    hex->selectAll();
    // Typing in the hex field updates the decimal one: C350 is 49152 + 768 + 80 = 50000.
    QTest::keyClicks(hex, "C350");
    EXPECT_EQ(Find<QLineEdit>(&gumpDialog, "1114")->text(), "50000");
    gumpDialog.list()->CheckAll();
    QTest::mouseClick(Find(&gumpDialog, "3"), Qt::LeftButton);
    // With button "3" the numbers follow list position, not names: "face.png" gets 50000 and
    // "1AB.bmp" 50001. Both start fields then move to 50002, which is C352.
    EXPECT_EQ(BlockIds(gumps), (std::vector<int>{50000, 50001}));
    EXPECT_EQ(static_cast<CVerdata *>(gumps.at(0))->fileId, 12);
    EXPECT_EQ(Find<QLineEdit>(&gumpDialog, "1114")->text(), "50002");
    EXPECT_EQ(hex->text(), "C352");
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join('\n').toStdString();

    // A start that would run past the gump numbers creates nothing and says so.
    gumpDialog.AddFolder(dir.path());
    gumpDialog.list()->CheckAll();
    Find<QLineEdit>(&gumpDialog, "1114")->setText("-5");
    QTest::mouseClick(Find(&gumpDialog, "3"), Qt::LeftButton);
    // The two entries are those of the earlier import. No message had been shown before, so the
    // single one counted next belongs to this refusal.
    EXPECT_EQ(gumps.size(), 2u);
    EXPECT_EQ(prompts.messages.size(), 1);
}

// The lists' "Batch Import" opens the dialogs through the program.
class PagesBatchHosts : public ShellTest {};

TEST_F(PagesBatchHosts, ListsOpenTheirDialogs)
{
    Start();
    CArrayCompleteLandTile tiles;
    CArrayVerdataArt art;
    CArrayVerdataGumpArt gumps;
    QStringList opened;
    // Arms a one-shot timer that notes and rejects the next modal dialog. It is called before each
    // BatchImport(), which blocks until its dialog closes.
    auto closeNext = [&] {
        QTimer::singleShot(0, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            ASSERT_NE(modal, nullptr);
            opened << modal->objectName() + " " + modal->windowTitle();
            static_cast<QDialog *>(modal)->reject();
        });
    };
    for (CArrayFlashObj *list : std::initializer_list<CArrayFlashObj *>{&tiles, &art, &gumps}) {
        closeNext();
        list->BatchImport();
    }
    // The results follow the loop's order. The art and gump dialogs share one title, so the object
    // names 248 and 247 tell them apart.
    EXPECT_EQ(opened,
              (QStringList{"149 Batch import LandTile", "248 Batch import for gump", "247 Batch import for gump"}));
}

TEST_F(PagesBatchHosts, GearPicturesAreNumberedByTheirNames)
{
    Start();
    Picture picture(4, 4);
    picture.Fill(Rgb{1, 2, 3});
    const QString file = TempQ("sword00099.bmp");
    ASSERT_TRUE(SavePicture(picture, file.toStdString(), ImageFormat::Bmp));
    // Gear import asks for picture files directly, so a file is queued here instead of a folder.
    files.push_back(file);
    CArrayCompleteGear gear;
    gear.BatchImport();
    ASSERT_EQ(gear.size(), 1u);
    auto *item = static_cast<CCompleteGear *>(gear.at(0));
    // The digits in "sword00099" give item 99, which is 63 in hex and so "00063" in the script
    // header. The file name is not taken over as the item's name.
    EXPECT_EQ(item->itemId, 99);
    EXPECT_EQ(item->script, "[ITEMDEF 00063]");
    EXPECT_EQ(item->name, "");
    EXPECT_TRUE(dialogs.at(0).endsWith("BMP Files (*.bmp)"));
    EXPECT_TRUE(messages.isEmpty());
}

} // namespace
} // namespace quarnel::test
