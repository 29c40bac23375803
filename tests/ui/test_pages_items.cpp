// The item pages of land tiles, gear, animated gear, creatures and multis,
// driven through their controls as a user would.
#include "blocks/block_art.h"
#include "blocks/block_multi.h"
#include "blocks/block_tiledata.h"
#include "imaging/image_file.h"
#include "items/complete_critter.h"
#include "items/complete_gear.h"
#include "items/complete_landtile.h"
#include "items/complete_multi.h"
#include "items/item_pages.h"
#include "prompt_recorder.h"
#include "ui/controls/colour_button.h"
#include "ui/controls/image_view.h"
#include "ui/editors/tab_dialog.h"
#include "ui/editors/tab_pages.h"
#include "ui/pages/number_pair.h"
#include "ui/pages/page_support.h"
#include "ui/views/report_list_model.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <QWidget>
#include <gtest/gtest.h>
#include <utility>

#include <fstream>

namespace quarnel::test {
namespace {

// Unlike the lookups in the importer test, these report nothing when a control is missing. They
// return null, and the caller's next use of the pointer fails.
QLineEdit *Edit(QWidget *page, const char *id) { return page->findChild<QLineEdit *>(QString::fromLatin1(id)); }
QPlainTextEdit *Script(QWidget *page, const char *id)
{
    return page->findChild<QPlainTextEdit *>(QString::fromLatin1(id));
}
QPushButton *Button(QWidget *page, const char *id) { return page->findChild<QPushButton *>(QString::fromLatin1(id)); }

// Replaces the field's text as a user would: select all, type.
void Type(QLineEdit *edit, const QString &text)
{
    // Typing no characters would leave the selected text in place, so an empty text is entered
    // with the Delete key. In the other case the first key replaces the selection.
    edit->setFocus();
    edit->selectAll();
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    else
        QTest::keyClicks(edit, text);
}

// An item's editor without a window: the working copy and one page per tab.
struct Editor {
    // Opening makes the working copy that the pages edit, and the item passed in stays as it was.
    // The item is taken by reference and should outlive the editor. The pages are never shown, so
    // they are given a size here.
    explicit Editor(CFlashObj &item)
    {
        pages.Open(&item);
        pages.resize(900, 640);
    }
    // Gives null when the copy is not of the requested type, so a test must ask for the class it
    // opened.
    template <class T> T *copy() const { return dynamic_cast<T *>(pages.copy()); }
    // The item's own page is the first tab, and the tabs of its blocks come after it. front()
    // needs at least one page.
    ui::CTabDialog *page() const { return pages.pages().front(); }
    ui::TabPages pages;
};

// Counts the loads of a page standing in for the tabs of the blocks.
class CountingPage : public ui::CTabDialog {
public:
    // Shared by all instances, because the page factory creates them and a test has no pointer to
    // them. Tests compare it with a value taken just before an action, since opening an editor may
    // already have loaded the pages.
    static inline int loads = 0;
    void LoadFromObject() override { ++loads; }
};

// For the length of a test, the pages for art, tiledata and gump blocks are replaced with counting
// pages. A test can then see that an edit on the item's page reloads the other tabs, without
// building the real ones.
class PagesItems : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        for (const char *name : {"CDialogBlockArt", "CDialogBlockTileData", "CDialogBlockGumpArt"}) {
            // The old factory must be read before the new one is registered under the same name,
            // or the counting page would be saved as the original.
            saved.push_back({name, ui::PageClassFactory(name)});
            ui::RegisterPageClass(name, [] { return new CountingPage(); });
        }
        CountingPage::loads = 0;
    }
    void TearDown() override
    {
        // The registry outlives the test, so without this step later tests would get counting
        // pages. If SetUp() stops at its first assertion, nothing has been saved and the loop does
        // nothing.
        for (auto &[name, factory] : saved) ui::RegisterPageClass(name, factory);
    }
    // Writes a picture of one colour in BMP format whatever ending the name has, and returns its
    // full path. Tests choose the name to try out how endings are handled.
    std::filesystem::path Bmp(const char *name, int width = 8, int height = 6)
    {
        Picture picture(width, height);
        picture.Fill(Rgb{200, 40, 40});
        const std::filesystem::path path = dir.filePath(name).toStdString();
        EXPECT_TRUE(SavePicture(picture, path, ImageFormat::Bmp));
        return path;
    }
    static std::string TileName(CBlockTileData &tileData)
    {
        // The lock must cover the read. The returned string is copied before the lock is released
        // at the end of the scope, so the caller gets a value it can use without one.
        BlockLock lock(tileData);
        return tileData.name;
    }
    static int TileAnimation(CBlockTileData &tileData)
    {
        // Read under the lock for the same reason as the name. Tests use it to see the record
        // change while the page itself has not been stored yet.
        BlockLock lock(tileData);
        return tileData.animation;
    }

    QTemporaryDir dir;
    std::vector<std::pair<std::string, ui::PageFactory>> saved;
};

// Typing into either field rewrites only its partner, never the field typed
// in; a reload of the same value still shows a matching partner.
TEST(PagesNumberPair, PartnersFollowWithoutEcho)
{
    QWidget page;
    // The page starts out empty, and the pair supplies the two fields that are looked up below:
    // 1051 for the decimal number and 1053 for the hexadecimal one.
    NumberPairGuard guard;
    ui::NumberPair pair(&page, guard, "1051", "1053");
    QStringList reported;
    QObject::connect(&pair, &ui::NumberPair::decimalChanged, [&](const QString &text) { reported << text; });

    QLineEdit *hex = Edit(&page, "1053");
    hex->setFocus();
    QTest::keyClicks(hex, "1A");
    EXPECT_EQ(Edit(&page, "1051")->text(), "26");
    EXPECT_EQ(hex->text(), "1A");
    EXPECT_EQ(reported.last(), "26");

    // Reading stops at the first character that does not fit, so 1Az still counts as 1A. The odd
    // text stays in the field being typed in, because correcting it would disturb the typing.
    QTest::keyClicks(hex, "z"); // not a hex digit: the value stays 26
    EXPECT_EQ(hex->text(), "1Az");
    EXPECT_EQ(Edit(&page, "1051")->text(), "26");

    QLineEdit *decimal = Edit(&page, "1051");
    decimal->clear();
    QTest::keyClicks(decimal, "255");
    EXPECT_EQ(hex->text(), "FF");
    EXPECT_EQ(decimal->text(), "255");

    hex->setText("junk");
    pair.SetDecimal("255"); // unchanged text still rewrites the partner
    EXPECT_EQ(hex->text(), "FF");

    // A negative number shows its 32-bit two's complement: 4294967296 - 50000 is FFFF3CB0. Setting
    // the text from code emits textChanged but not textEdited, so the pair follows changes that
    // were not typed as well.
    decimal->setText("-50000");
    EXPECT_EQ(hex->text(), "FFFF3CB0");
}

// A Qt filter keeps the description and drops the pattern after the bar, and several entries are
// joined by two semicolons. Scripts use CR LF in an item and LF in the editor, so each direction
// converts, and a line end at the end of the text is kept.
TEST(PagesSupport, FileFiltersAndScripts)
{
    EXPECT_EQ(ui::QtFileFilter(kPictureFileFilter),
              "Bmp File (*.bmp);;Gif File (*.gif);;Jpeg File (*.jpg);;Png File (*.png)");
    EXPECT_EQ(ui::QtFileFilter("Text File (*.txt)|*.txt"), "Text File (*.txt)");
    EXPECT_EQ(ui::ScriptToQString("A\r\nB\r\n"), "A\nB\n");
    EXPECT_EQ(ui::ScriptFromQString("A\nB"), "A\r\nB");
}

// The object name of the first tab is its template number, which shows that the item's dialog
// class led to the right page. A failure prints that class.
TEST_F(PagesItems, EveryItemFindsItsOwnPage)
{
    CCompleteLandTile tile;
    CCompleteGear gear;
    CCompleteGearAnim gearAnim;
    CCompleteCritterHigh high;
    CCompleteCritterLow low;
    CCompleteMulti multi;
    const std::pair<CFlashObj *, const char *> cases[] = {{&tile, "143"}, {&gear, "147"}, {&gearAnim, "151"},
                                                          {&high, "168"}, {&low, "246"},  {&multi, "240"}};
    for (auto [item, templateId] : cases) {
        Editor editor(*item);
        EXPECT_EQ(editor.page()->objectName(), templateId) << item->GetDialogClass();
    }
}

// Walks through one page's life: show the item, react to typing, store into the copy, then load
// and save a picture.
TEST_F(PagesItems, LandTileFieldsNameAndPicture)
{
    CCompleteLandTile tile;
    tile.itemId = 0x203;
    tile.radarColor = 0xFF8040;
    tile.script = "A\r\nB";
    Editor editor(tile);
    ui::CTabDialog *page = editor.page();
    // 0x203 is 515, and the two fields show the same number in both notations.
    EXPECT_EQ(Edit(page, "1051")->text(), "515");
    EXPECT_EQ(Edit(page, "1053")->text(), "203");
    EXPECT_EQ(Script(page, "1055")->toPlainText(), "A\nB");
    // The stored colour has red in its lowest byte and blue in its highest, so 0xFF8040 reads as
    // red 0x40, green 0x80 and blue 0xFF.
    EXPECT_EQ(page->findChild<ui::CColorButton *>("1116")->colour(), QColor(0x40, 0x80, 0xFF));

    // A name of 25 characters: all in the item, 20 in the tiledata record,
    // and the other pages show it.
    const int loadsBefore = CountingPage::loads;
    Type(Edit(page, "1052"), "ABCDEFGHIJKLMNOPQRSTUVWXY");
    // The tiledata record changes while the name is being typed, before any store. The cut at 20
    // characters affects the record, and the full 25 reach the item's own name below.
    EXPECT_EQ(TileName(*editor.copy<CCompleteLandTile>()->tileData), "ABCDEFGHIJKLMNOPQRST");
    EXPECT_GT(CountingPage::loads, loadsBefore);

    Type(Edit(page, "1053"), "1A");
    EXPECT_EQ(Edit(page, "1051")->text(), "26");
    // Moves the fields into the working copy. The colour was not touched and must come back
    // unchanged, which shows that its byte order survives the trip both ways.
    page->StoreToObject();
    EXPECT_EQ(editor.copy<CCompleteLandTile>()->itemId, 26);
    EXPECT_EQ(editor.copy<CCompleteLandTile>()->name, "ABCDEFGHIJKLMNOPQRSTUVWXY");
    EXPECT_EQ(editor.copy<CCompleteLandTile>()->radarColor, 0xFF8040);
    EXPECT_EQ(tile.itemId, 0x203) << "only the copy changes before Save";

    // "Load" stores the page first, so what was typed survives the reload.
    PromptRecorder prompts;
    Type(Edit(page, "1051"), "77");
    // The ending is in capitals, so a match that minded the case would reject this file.
    prompts.files.push_back({QString::fromStdString(Bmp("tile.BMP").string())});
    QTest::mouseClick(Button(page, "1013"), Qt::LeftButton);
    EXPECT_TRUE(page->findChild<ui::CxImageCtrl *>("1083")->hasPicture());
    EXPECT_EQ(Edit(page, "1051")->text(), "77");
    EXPECT_EQ(prompts.requests.at(0).filter, "Bmp File (*.bmp);;Gif File (*.gif);;Jpeg File (*.jpg);;Png File (*.png)");

    // No such file is made. The message is about the format, so the ending is judged on its own.
    prompts.files.push_back({dir.filePath("tile.txt")});
    QTest::mouseClick(Button(page, "1013"), Qt::LeftButton);
    EXPECT_EQ(prompts.messages, QStringList{"Unsupported Format!"});
    EXPECT_TRUE(page->findChild<ui::CxImageCtrl *>("1083")->hasPicture()) << "the art keeps its picture";

    // "Save" writes BMP whatever the name; a file that cannot be made is said.
    prompts.files.push_back({dir.filePath("out.png")});
    QTest::mouseClick(Button(page, "1012"), Qt::LeftButton);
    // Reading the file back as BMP proves the format of its contents, since the name ends in png.
    EXPECT_TRUE(LoadImageFile(std::filesystem::path(dir.filePath("out.png").toStdString()), ImageFormat::Bmp).ok());
    // The folder in this path does not exist, so the file cannot be created. The count of two
    // includes the message about the format above.
    prompts.files.push_back({dir.filePath("missing/out.bmp")});
    QTest::mouseClick(Button(page, "1012"), Qt::LeftButton);
    EXPECT_EQ(prompts.messages.size(), 2);
}

// The second gump number is the first plus 10000, and the animation is the first minus 50000. So
// 50123 gives 60123 and 123, and C350, which is 50000, gives 60000, shown as EA60, and 0.
TEST_F(PagesItems, GearFemaleGumpAndAnimation)
{
    CCompleteGear gear;
    Editor editor(gear);
    ui::CTabDialog *page = editor.page();
    const int loadsBefore = CountingPage::loads;
    Type(Edit(page, "1054"), "50123");
    EXPECT_EQ(Edit(page, "1056")->text(), "C3CB");
    EXPECT_EQ(Edit(page, "1057")->text(), "60123");
    EXPECT_EQ(Edit(page, "1058")->text(), "EADB");
    EXPECT_TRUE(Edit(page, "1057")->isReadOnly());
    // The record is read without a StoreToObject(), so the animation has to be written as the
    // number is typed.
    EXPECT_EQ(TileAnimation(*editor.copy<CCompleteGear>()->tileData), 123);
    EXPECT_GT(CountingPage::loads, loadsBefore) << "the tiledata tab shows the new animation";

    // Typing the hexadecimal partner reacts the same way.
    Type(Edit(page, "1056"), "C350");
    EXPECT_EQ(Edit(page, "1054")->text(), "50000");
    EXPECT_EQ(Edit(page, "1058")->text(), "EA60");
    EXPECT_EQ(TileAnimation(*editor.copy<CCompleteGear>()->tileData), 0);

    // Neither gump has a picture at this point, and both buttons stay disabled.
    EXPECT_FALSE(Button(page, "1014")->isEnabled());
    EXPECT_FALSE(Button(page, "1016")->isEnabled());

    // Reopening shows the stored numbers without touching the record.
    gear.gumpId = 50007;
    Editor again(gear);
    EXPECT_EQ(Edit(again.page(), "1057")->text(), "60007");
    EXPECT_EQ(TileAnimation(*again.copy<CCompleteGear>()->tileData), 0);
}

// The two files are queued in the order of the clicks, first for button 1015 and then for 1017.
// Checking both views and both blocks shows that each button fills a gump of its own.
TEST_F(PagesItems, GearLoadsBothGumps)
{
    CCompleteGear gear;
    Editor editor(gear);
    ui::CTabDialog *page = editor.page();
    PromptRecorder prompts;
    prompts.files.push_back({QString::fromStdString(Bmp("male.bmp", 10, 20).string())});
    prompts.files.push_back({QString::fromStdString(Bmp("female.bmp", 12, 20).string())});
    QTest::mouseClick(Button(page, "1015"), Qt::LeftButton);
    QTest::mouseClick(Button(page, "1017"), Qt::LeftButton);
    EXPECT_TRUE(page->findChild<ui::CxImageCtrl *>("1078")->hasPicture());
    EXPECT_TRUE(page->findChild<ui::CxImageCtrl *>("1115")->hasPicture());
    EXPECT_TRUE(editor.copy<CCompleteGear>()->maleGump->HasData());
    EXPECT_TRUE(editor.copy<CCompleteGear>()->femaleGump->HasData());
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join('\n').toStdString();
}

// Four numbers follow from one gump, each shown in decimal and in hexadecimal. For 50400 they are
// 60400, 400, 35000 and 35174: the gump plus 10000, the gump less 50000, and a run of 175 entries.
TEST_F(PagesItems, AnimatedGearRanges)
{
    struct Case {
        const char *gump;
        const char *fields[8]; // 1057 to 1064
    };
    const Case cases[] = {
        {"50400", {"60400", "0EBF0", "00400", "00190", "35000", "088B8", "35174", "08966"}},
        {"0", {"10000", "02710", "-50000", "FFFF3CB0", "-8785000", "FF79F398", "-8784826", "FF79F446"}},
    };
    for (const Case &c : cases) {
        CCompleteGearAnim gear;
        Editor editor(gear);
        ui::CTabDialog *page = editor.page();
        Type(Edit(page, "1054"), c.gump);
        for (int i = 0; i < 8; ++i) {
            const QString id = QString::number(1057 + i);
            EXPECT_EQ(Edit(page, id.toLatin1().constData())->text(), c.fields[i])
                << c.gump << " field " << id.toStdString();
        }
    }
    // The replacement is a separate number: C4E2 stands for 50402. It is typed in hexadecimal and
    // stored as a plain integer.
    CCompleteGearAnim gear;
    gear.replacementId = 50402;
    Editor editor(gear);
    EXPECT_EQ(Edit(editor.page(), "1066")->text(), "C4E2");
    Type(Edit(editor.page(), "1066"), "C4E0");
    editor.page()->StoreToObject();
    EXPECT_EQ(editor.copy<CCompleteGearAnim>()->replacementId, 50400);
}

// A high creature has 110 entries starting at body * 110, so body 5 covers 550 to 659. A low one
// has 65, counted from 22000 at body 200, so body 210 covers 22000 + 10 * 65 = 22650 to 22714.
TEST_F(PagesItems, CreatureBlockRangesAndShrinkScript)
{
    struct Case {
        bool high;
        const char *body;
        const char *range[4]; // 1061 to 1064
    };
    const Case cases[] = {
        {true, "5", {"00550", "00226", "00659", "00293"}},
        {false, "210", {"22650", "587A", "22714", "58BA"}},
    };
    for (const Case &c : cases) {
        CCompleteCritterHigh high;
        CCompleteCritterLow low;
        // The cast gives both branches the type CFlashObj&, so the editor receives the creature
        // itself and not a temporary.
        Editor editor(c.high ? static_cast<CFlashObj &>(high) : low);
        ui::CTabDialog *page = editor.page();
        Type(Edit(page, "1124"), c.body);
        for (int i = 0; i < 4; ++i) {
            const QByteArray id = QByteArray::number(1061 + i);
            EXPECT_EQ(Edit(page, id.constData())->text(), c.range[i]) << c.body << " field " << id.constData();
        }
    }

    // An existing script is shown as it is when the page opens. Editing the fields then replaces
    // it with a generated one.
    CCompleteCritterHigh dragon;
    dragon.script = "kept until an edit";
    Editor editor(dragon);
    ui::CTabDialog *page = editor.page();
    EXPECT_EQ(Script(page, "1055")->toPlainText(), "kept until an edit");
    Type(Edit(page, "1052"), "Dragon");
    Type(Edit(page, "1053"), "203A");
    EXPECT_EQ(Edit(page, "1051")->text(), "8250");
    Type(Edit(page, "1124"), "12");
    EXPECT_EQ(Edit(page, "1125")->text(), "C");
    // The text joins the name with both numbers in small hexadecimal digits: 203a for the item and
    // c for body 12.
    EXPECT_EQ(Script(page, "1055")->toPlainText(),
              "[ITEMDEF 203a]\nNAME=Dragon\nTYPE=T_FIGURINE\nTDATA3=c\nCATEGORY=Miscellaneous\n"
              "SUBSECTION=Character Icons\nDESCRIPTION=Dragon");
    EXPECT_EQ(TileName(*editor.copy<CCompleteCritterHigh>()->tileData), "Dragon");
    Script(page, "1172")->setPlainText("[CHARDEF 12]\nNAME=Dragon");
    page->StoreToObject();
    auto *copy = editor.copy<CCompleteCritterHigh>();
    EXPECT_EQ(copy->itemId, 8250);
    EXPECT_EQ(copy->critterId, 12);
    // The editor's LF line ends become CR LF in the item, for the typed script as well as the
    // generated one. The first 16 characters checked below are the header's 14 and one such pair.
    EXPECT_EQ(copy->npcScript, "[CHARDEF 12]\r\nNAME=Dragon");
    EXPECT_EQ(copy->script.substr(0, 16), "[ITEMDEF 203a]\r\n");
}

// Keeps the block's own order, so the comparisons below also check where a moved component ends
// up.
std::vector<std::uint16_t> Ids(const CBlockMulti &block)
{
    std::vector<std::uint16_t> ids;
    for (const MultiComponent &c : block.components) ids.push_back(c.id);
    return ids;
}

TEST_F(PagesItems, LoadingATextAsksBeforeItReplacesATypedNameOrNumber)
{
    const QString tower = dir.filePath("Tower.txt");
    // The stream is a temporary and closes at the end of this statement, so the text is complete
    // on disk before the page reads it. After three heading lines comes the number of components,
    // then one line for each.
    std::ofstream(tower.toStdString()) << "header\r\nline\r\nline\r\n1\r\n1653 0 0 0 1\r\n";
    struct Case {
        const char *field, *typed;
        bool answer, asked, loaded;
    };
    const Case cases[] = {
        {"1052", "Keep", false, true, false},   // a typed name, kept
        {"1051", "77", false, true, false},     // a typed number, kept
        {"1052", "Keep", true, true, true},     // replaced when the user agrees
        {nullptr, nullptr, false, false, true}, // nothing typed: no question
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field ? c.field : "none");
        CCompleteMulti multi;
        Editor editor(multi);
        ui::CTabDialog *page = editor.page();
        if (c.field) Type(Edit(page, c.field), c.typed);
        // A new recorder for each case starts with no questions, so the counts do not add up
        // across cases.
        PromptRecorder prompts;
        prompts.files.push_back({tower});
        // The answer is queued in the last case too, where no question is expected. The count of
        // questions below is what shows that it was not used.
        prompts.answers.push_back(c.answer);
        QTest::mouseClick(Button(page, "1159"), Qt::LeftButton);
        EXPECT_EQ(prompts.questions.size(), c.asked ? 1 : 0);
        if (c.asked) {
            EXPECT_TRUE(prompts.questions[0].contains("Tower.txt")) << prompts.questions[0].toStdString();
        }
        EXPECT_EQ(page->findChild<QTreeView *>("1158")->model()->rowCount(), c.loaded ? 1 : 0);
        if (c.loaded) {
            // The name comes from the file name without its ending, which also proves that the
            // typed name was replaced once the user agreed.
            EXPECT_EQ(Edit(page, "1052")->text(), "Tower");
        } else {
            // The field is never null here, because the one case without a field expects the file
            // to be loaded.
            EXPECT_EQ(Edit(page, c.field)->text(), c.typed);
        }
    }
}

// Each label is found by its field's id with a suffix. The buddy link is checked too, since the
// text alone would not show that a label belongs to the right field.
TEST_F(PagesItems, NumberPairsSayWhichFieldIsDecimalAndWhichHexadecimal)
{
    CCompleteMulti multi;
    Editor editor(multi);
    ui::CTabDialog *page = editor.page();
    for (const auto &[id, text] : {std::pair{"1051", "dec"}, std::pair{"1053", "hex"}}) {
        auto *label = page->findChild<QLabel *>(QString::fromLatin1(id) + "Label");
        ASSERT_NE(label, nullptr) << id;
        EXPECT_EQ(label->text(), text);
        EXPECT_EQ(label->buddy(), Edit(page, id));
    }
}

// Components travel between two lists in this test, and each step starts from what the last one
// left. The order of the clicks therefore decides the expected ids.
TEST_F(PagesItems, MultiButtons)
{
    CCompleteMulti multi;
    Editor editor(multi);
    ui::CTabDialog *page = editor.page();
    // Fetched once and used to the end: the buttons change this same object in place, so later
    // reads through the pointer see the current lists.
    auto *copy = editor.copy<CCompleteMulti>();
    auto *blocks = page->findChild<QTreeView *>("1158");
    auto *components = page->findChild<QTreeView *>("1167");
    EXPECT_EQ(blocks->model()->headerData(1, Qt::Horizontal).toString(), "xyx|f");

    PromptRecorder prompts;
    const QString tower = dir.filePath("Tower.txt");
    std::ofstream(tower.toStdString())
        << "header\r\nline\r\nline\r\n3\r\n1653 0 0 0 1\r\n256 -3 2 0 1\r\n1782 4 -1 5 1\r\n";
    prompts.files.push_back({tower});
    QTest::mouseClick(Button(page, "1159"), Qt::LeftButton);
    EXPECT_EQ(prompts.requests.at(0).filter, "Text File (*.txt)");
    EXPECT_EQ(Edit(page, "1052")->text(), "Tower");
    ASSERT_EQ(blocks->model()->rowCount(), 3);
    // The second row is component 256. Its cell shows the three coordinates and, after the bar,
    // the flag.
    EXPECT_EQ(blocks->model()->index(1, 1).data().toString(), "-3,2,0|1");

    QTest::mouseClick(Button(page, "1163"), Qt::LeftButton); // nothing marked
    EXPECT_EQ(blocks->model()->rowCount(), 3);

    QTest::mouseClick(Button(page, "1162"), Qt::LeftButton); // << Auto: 0x675 and 0x6F6, reversed
    EXPECT_EQ(Ids(*copy->blocks), std::vector<std::uint16_t>{0x100});
    EXPECT_EQ(Ids(*copy->components), (std::vector<std::uint16_t>{0x6F6, 0x675}));
    EXPECT_EQ(components->model()->index(0, 0).data().toString(), "6f6");

    // The mark is placed on row 1, which is 0x675. Moving it puts it at the end of the other list,
    // behind 0x100, and not back in its old place in front.
    components->setCurrentIndex(components->model()->index(1, 0));
    QTest::mouseClick(Button(page, "1164"), Qt::LeftButton); // >> Sel
    EXPECT_EQ(Ids(*copy->blocks), (std::vector<std::uint16_t>{0x100, 0x675}));
    // Row 0 is 0x100. It goes behind 0x6F6 and leaves 0x675 alone in the block list, so the new
    // component with id 1 then lands in front of it.
    blocks->setCurrentIndex(blocks->model()->index(0, 0));
    QTest::mouseClick(Button(page, "1163"), Qt::LeftButton); // << Sel
    EXPECT_EQ(Ids(*copy->components), (std::vector<std::uint16_t>{0x6F6, 0x100}));
    QTest::mouseClick(Button(page, "1169"), Qt::LeftButton); // Add 1st
    EXPECT_EQ(Ids(*copy->blocks), (std::vector<std::uint16_t>{1, 0x675}));

    QTest::mouseClick(Button(page, "1165"), Qt::LeftButton);
    // Ids are written in hexadecimal with four digits, and the coordinates have moved along with
    // their components: 0x6F6 still carries 4,-1,5 and 0x100 still carries -3,2,0.
    EXPECT_EQ(Script(page, "1056")->toPlainText(), "COMPONENT=06f6,4,-1,5,1\nCOMPONENT=0100,-3,2,0,1\n");

    // "Generate Multi" and "Generate Deed" store the page first.
    Type(Edit(page, "1053"), "12");
    QTest::mouseClick(Button(page, "1166"), Qt::LeftButton);
    EXPECT_TRUE(Script(page, "1055")->toPlainText().startsWith("[ITEMDEF 04012]\nDEFNAME=i_Tower\n"));
    EXPECT_TRUE(Script(page, "1055")->toPlainText().contains("MULTIREGION=0,0,0,0\n"));
    QTest::mouseClick(Button(page, "1168"), Qt::LeftButton);
    EXPECT_TRUE(Script(page, "1057")->toPlainText().startsWith("[ITEMDEF i_deed_Tower]\n"));
    page->StoreToObject();
    EXPECT_EQ(copy->multiId, 0x12);
    // The deed is shown with LF in the editor, so the search for CR LF on both sides of the line
    // checks the conversion made by StoreToObject() just above.
    EXPECT_EQ(copy->deedScript.find("\r\nID=i_Deed\r\n") != std::string::npos, true);
    EXPECT_TRUE(prompts.messages.isEmpty());
}

} // namespace
} // namespace quarnel::test
