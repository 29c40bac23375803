// The block edit pages and the patch entry page, driven by their controls.
#include "blocks/anim_test_data.h"
#include "blocks/array_block_anim.h"
#include "blocks/block_art.h"
#include "blocks/block_artanim.h"
#include "blocks/block_gump_art.h"
#include "blocks/block_multi.h"
#include "blocks/block_static_item.h"
#include "blocks/block_tiledata.h"
#include "gamefiles/verdata.h"
#include "imaging/image_file.h"
#include "items/complete_gear.h"
#include "prompt_recorder.h"
#include "shell_fixture.h"
#include "support/test_support.h"
#include "ui/controls/anim_ctrl.h"
#include "ui/controls/image_view.h"
#include "ui/editors/tab_pages.h"
#include "ui/pages/block_anim_pages.h"
#include "ui/pages/block_list_pages.h"
#include "ui/pages/block_picture_pages.h"
#include "ui/pages/block_tiledata_pages.h"
#include "ui/pages/verdata_page.h"
#include "ui/shell/text_convert.h"
#include "ui/views/report_list_model.h"

#include <QCheckBox>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include <functional>
#include <memory>

namespace quarnel::test {
namespace {

// A page over object, created and loaded as the editors do it.
template <class Page> std::unique_ptr<Page> OpenPage(CFlashObj *object)
{
    // The object is set before Create and read back by LoadFromObject at the end, so a test has to
    // give the block its data before calling this. The page goes on reading and writing the object
    // through the pointer; declare the object before the page, so that it is destroyed after it.
    auto page = std::make_unique<Page>();
    page->SetObject(object);
    page->Create(page->GetTemplateId(), nullptr);
    page->resize(640, 480);
    page->show();
    page->LoadFromObject();
    return page;
}

// Controls are found by object name, in these pages mostly a decimal id such as "1063". A missing
// name, or a control of another type than W, is recorded as a non-fatal failure and returned as
// null. Click tests for that; callers that use the result at once rely on the control being there.
template <class W = QWidget> W *Control(QWidget &page, const char *id)
{
    W *control = page.findChild<W *>(QString::fromLatin1(id));
    EXPECT_NE(control, nullptr) << id;
    return control;
}

// Radio buttons and check boxes take clicks on their mark and text only: they
// are clicked near their left edge.
void Click(QWidget &page, const char *id)
{
    auto *button = Control<QAbstractButton>(page, id);
    if (!button) return;
    // An empty QPoint makes QTest click the centre, which suits a push button. A check box that a
    // layout stretched to 200 by 20 pixels is clicked at (6, 10) instead, since its centre may lie
    // past the end of its text.
    const bool marked = qobject_cast<QRadioButton *>(button) || qobject_cast<QCheckBox *>(button);
    QTest::mouseClick(button, Qt::LeftButton, {}, marked ? QPoint(6, button->height() / 2) : QPoint());
}

QString Text(QWidget &page, const char *id) { return Control<QLineEdit>(page, id)->text(); }

// Reads one column of a list through its ReportListModel, top to bottom. The cast gives null for
// any other model and the loop then never starts, so an empty result can mean an empty list or a
// list of another kind.
std::vector<std::string> Rows(QWidget &page, const char *id, int column = 0)
{
    auto *model = dynamic_cast<ui::ReportListModel *>(Control<QTreeView>(page, id)->model());
    std::vector<std::string> rows;
    for (int r = 0; model && r < model->RowCount(); ++r) rows.push_back(model->TextAt(r, column));
    return rows;
}

// Each pixel's colour tells its position: (4, 2) becomes red 40, green 24, blue 200. Steps of 8
// keep neighbours apart even if a format drops the low three bits of a channel. Red and green wrap
// to 0 at coordinate 31, and from 32 on the values repeat.
Picture TestPicture(int width, int height)
{
    Picture picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.SetPixel(x, y, {static_cast<std::uint8_t>(8 * x + 8), static_cast<std::uint8_t>(8 * y + 8), 200});
    return picture;
}

TEST(PagesBlocks, EveryBlockPageIsMadeByItsClassName)
{
    const std::pair<const char *, int> pages[] = {
        {"CDialogBlockArt", 137},     {"CDialogBlockGumpArt", 134},    {"CDialogBlockAnim", 146},
        {"CDialogBlockArtAnim", 250}, {"CDialogBlockStaticItem", 195}, {"CDialogBlockMulti", 238},
        {"CDialogBlockSound", 249},   {"CDialogBlockTileData", 135},   {"CDialogBlockTileDataSection", 145},
        {"CDialogBlockList", 152},    {"CDialogVerdata", 142},
    };
    for (const auto &[name, templateId] : pages) {
        // The factory returns a raw pointer that the caller owns, hence the unique_ptr. Create is
        // not called here, so the template id has to be known from construction on; OpenPage
        // depends on that too when it passes the id to Create.
        std::unique_ptr<ui::CTabDialog> page(ui::NewPageOfClass(name));
        EXPECT_EQ(page->GetTemplateId(), templateId) << name;
    }
}

TEST(PagesBlocks, TileDataPresetsLayerMenuAndFields)
{
    CBlockTileData tile;
    tile.weight = 9;
    tile.flagSet[TileFlag::Door] = true;
    ASSERT_TRUE(tile.Commit());
    auto page = OpenPage<ui::CDialogBlockTileData>(&tile);
    // The 32 flag boxes are numbered from 1014 by bit, so Door, bit 29, is 1014 + 29 = 1043.
    EXPECT_EQ(Text(*page, "1063"), "9");
    EXPECT_TRUE(Control<QCheckBox>(*page, "1043")->isChecked()); // "Door", bit 29

    // "Wall": exactly bits 4, 6, 13, 14 and 26.
    Click(*page, "1074");
    // The whole set is collected rather than just the five expected bits, because the preset must
    // also clear what was checked before: bit 29, Door, was on until the click.
    std::vector<int> checked;
    for (int bit = 0; bit < 32; ++bit)
        if (Control<QCheckBox>(*page, std::to_string(1014 + bit).c_str())->isChecked()) checked.push_back(bit);
    EXPECT_EQ(checked, (std::vector<int>{4, 6, 13, 14, 26}));
    EXPECT_EQ(Control<QCheckBox>(*page, "1018")->text(), "Wall");

    // "6-Helm/Hat" is command 237 in either column.
    for (const char *column : {"ByNumber", "ByDrawPriority"}) {
        SCOPED_TRACE(column);
        // Back to "0" before each pass. Otherwise the 6 left by the first column would let the
        // second pass without its button doing anything.
        Control<QLineEdit>(*page, "1064")->setText("0");
        Click(*page, "1151");
        ASSERT_TRUE(page->layerMenu()->isVisible());
        // Both columns hold a button named "237", so the search starts at the column's own widget.
        // From the menu itself it could return the other column's button.
        QWidget *items = page->layerMenu()->findChild<QWidget *>(column);
        ASSERT_NE(items, nullptr);
        auto *helm = items->findChild<QToolButton *>("237");
        ASSERT_NE(helm, nullptr);
        EXPECT_EQ(helm->text(), "6-Helm/Hat");
        QTest::mouseClick(helm, Qt::LeftButton);
        EXPECT_EQ(Text(*page, "1064"), "6");
        EXPECT_FALSE(page->layerMenu()->isVisible());
    }
    // The columns are counted separately because they differ in length, 29 buttons against 21. A
    // command found in one need not be in the other.
    EXPECT_EQ(page->layerMenu()->findChild<QWidget *>("ByNumber")->findChildren<QToolButton *>().size(), 29);
    EXPECT_EQ(page->layerMenu()->findChild<QWidget *>("ByDrawPriority")->findChildren<QToolButton *>().size(), 21);

    // 25 letters go in and the stored name ends at T, the 20th.
    Control<QLineEdit>(*page, "1047")->setText("ABCDEFGHIJKLMNOPQRSTUVWXY");
    // Text that is no number is stored as 0, as the check on hue below shows.
    Control<QLineEdit>(*page, "1065")->setText("dark");
    Control<QLineEdit>(*page, "1069")->setText("77"); // "Value:" is unknown4
    page->StoreToObject();
    EXPECT_EQ(tile.name, "ABCDEFGHIJKLMNOPQRST");
    // The 6 was never typed: it comes from field 1064, which the layer menu filled in.
    EXPECT_EQ(tile.quality, 6);
    EXPECT_EQ(tile.hue, 0);
    EXPECT_EQ(tile.unknown4, 77);
    // No flag box was touched after the "Wall" click, so the stored value must be exactly that
    // preset: bits 4, 6, 13, 14 and 26 add up to 0x04006050.
    EXPECT_EQ(tile.flags, kTileDataPresets[0].flags);
    // Stored in the raw data: the page reloads what it stored.
    page->LoadFromObject();
    EXPECT_EQ(Text(*page, "1047"), "ABCDEFGHIJKLMNOPQRST");
}

// The flags of newer clients sit on the flag group's second tab, which
// counts those set; a record of a classic table has them greyed out.
TEST(PagesBlocks, TileDataPageShowsTheFlagsOfNewerClients)
{
    CBlockTileData tile;
    // The 1 is widened to 64 bits before the shift, since shifting a 32-bit value by 36 is
    // undefined.
    tile.SetFlags((std::uint64_t{1} << 36) | (std::uint64_t{1} << TileFlag::Window));
    tile.SetName("wood post");
    ASSERT_TRUE(tile.Commit());
    ASSERT_EQ(tile.size, 41);
    auto page = OpenPage<ui::CDialogBlockTileData>(&tile);
    EXPECT_TRUE(Control<QCheckBox>(*page, "1026")->isChecked()); // Window, bit 12
    // The boxes of the upper flags are numbered 2000 plus the bit: 2036 is bit 36, 2040 is bit 40
    // and 2063 is bit 63, the last one. The lower flags keep 1014 plus the bit, which makes Window
    // 1014 + 12 = 1026.
    EXPECT_TRUE(Control<QCheckBox>(*page, "2036")->isChecked());
    EXPECT_EQ(Control<QCheckBox>(*page, "2036")->text(), "NoShadow");
    EXPECT_EQ(Control<QCheckBox>(*page, "2063")->text(), "Unused32");
    EXPECT_FALSE(Control<QCheckBox>(*page, "2040")->isChecked());
    auto *tabs = Control<QTabWidget>(*page, "FlagTabs");
    EXPECT_EQ(tabs->tabText(0), "Classic");
    // Bits 12 and 36 are set but the title says 1: the lower flags, which have a tab of their own,
    // are not counted.
    EXPECT_EQ(tabs->tabText(1), "Newer clients (1)");
    EXPECT_TRUE(Control<QWidget>(*page, "HighFlags")->isEnabled());

    // Set directly instead of clicked, as a mouse click would need this tab to be in front. The
    // title must follow at once, before anything is stored.
    Control<QCheckBox>(*page, "2040")->setChecked(true); // MultiMovable
    EXPECT_EQ(tabs->tabText(1), "Newer clients (2)");
    page->StoreToObject();
    EXPECT_EQ(tile.flags, (std::uint64_t{1} << 40) | (std::uint64_t{1} << 36) | (1u << TileFlag::Window));

    CBlockTileData classic;
    // The format is chosen before the data is handed over, and the data is one zeroed entry of the
    // classic size. With no upper flag set, the tab title carries no number at all, not "(0)".
    classic.SetTableFormat(TileDataFormat::Classic);
    classic.SetData(Bytes(TileDataLayout::kEntrySize, 0));
    auto classicPage = OpenPage<ui::CDialogBlockTileData>(&classic);
    EXPECT_FALSE(Control<QWidget>(*classicPage, "HighFlags")->isEnabled());
    EXPECT_EQ(Control<QTabWidget>(*classicPage, "FlagTabs")->tabText(1), "Newer clients");
}

TEST(PagesBlocks, TileDataSectionListsItsEntries)
{
    CBlockTileDataSection section;
    // A group is a 4-byte header followed by its entries, so entry 0 starts at byte 4 and its name
    // at 4 + kNameOffset. Four letters are copied without a terminator; the zeroed buffer supplies
    // it.
    Bytes group(TileDataLayout::kGroupSize, 0);
    group[0] = 0x2A; // header 42
    std::memcpy(group.data() + 4 + TileDataLayout::kNameOffset, "Door", 4);
    // The flags open the entry with their lowest byte first, so bit 5 is the value 32 in byte 4 of
    // the group.
    group[4] = 1 << 5; // entry 0: flag 5
    ASSERT_TRUE(section.SetGroup(group));
    auto page = OpenPage<ui::CDialogBlockTileDataSection>(&section);
    EXPECT_EQ(Text(*page, "1067"), "42");
    const auto names = Rows(*page, "1076");
    // An assertion, because the next lines index into the rows. Entries without a name are listed
    // as well: 32 rows, although just one was filled in.
    ASSERT_EQ(names.size(), 32u);
    EXPECT_EQ(names[0], "Door");
    EXPECT_EQ(Rows(*page, "1076", 15 + 5)[0], "X"); // flag columns start at 15
}

TEST(PagesBlocks, GumpPageMaleBackgroundStaysUntilNoneOrTile)
{
    CBlockGumpArt gump;
    ASSERT_TRUE(GivePicture(gump, TestPicture(6, 4)));
    auto page = OpenPage<ui::CDialogBlockGumpArt>(&gump);
    ui::CxImageCtrl *view = page->imageView();
    EXPECT_TRUE(view->hasPicture());

    Click(*page, "1010");
    EXPECT_EQ(view->backgroundMode(), 2);
    Click(*page, "1006");
    EXPECT_EQ(view->drawMode(), ui::CxImageCtrl::Transparent);
    // Loading the object again must not reset the background: the mode is still 2 after this call
    // and after the click on 1011 that follows.
    page->LoadFromObject();
    Click(*page, "1011");
    EXPECT_EQ(view->backgroundMode(), 2);
    Click(*page, "1015");
    EXPECT_EQ(view->backgroundMode(), 1);
    // Puts the mode back to 2 first, so that 1009 is seen to clear the background from there and
    // not merely from mode 1.
    Click(*page, "1010");
    Click(*page, "1009");
    EXPECT_EQ(view->backgroundMode(), 0);
    EXPECT_TRUE(Control<QRadioButton>(*page, "1009")->isChecked());

    // The art page has no paper doll.
    CBlockArt art;
    auto artPage = OpenPage<ui::CDialogBlockArt>(&art);
    // Searched with findChild directly, because Control would record a failure for the very
    // absence that is expected here.
    EXPECT_EQ(artPage->findChild<QWidget *>("1010"), nullptr);
}

TEST(PagesBlocks, LoadAndSaveImageRoundTrip)
{
    TempDir dir;
    ASSERT_TRUE(SavePicture(TestPicture(5, 3), dir / "in.png", ImageFormat::Png));
    // Three arbitrary bytes under an extension that the dialog's filter does not offer, used below
    // for the refused import.
    WriteFileBytes(dir / "in.tga", {1, 2, 3});
    PromptRecorder prompts;
    for (const char *type : {"art", "gump"}) {
        SCOPED_TRACE(type);
        // The block is declared before the page and so destroyed after it, which matters because
        // the page holds a plain pointer to the block.
        std::unique_ptr<CBlock> block;
        std::unique_ptr<ui::BlockPicturePage> page;
        std::function<const Picture *()> picture;
        if (std::string(type) == "art") {
            auto art = std::make_unique<CBlockArt>();
            // CBlock gives no access to the picture, so the concrete pointer is captured before
            // the move. It stays valid because moving a unique_ptr leaves the object where it is.
            // The picture is looked up at each call, as an import may replace it.
            picture = [raw = art.get()] { return raw->picture.get(); };
            block = std::move(art);
            page = OpenPage<ui::CDialogBlockArt>(block.get());
        } else {
            auto gump = std::make_unique<CBlockGumpArt>();
            picture = [raw = gump.get()] { return raw->picture.get(); };
            block = std::move(gump);
            page = OpenPage<ui::CDialogBlockGumpArt>(block.get());
        }
        // Each entry in files answers one file dialog, so it has to be queued before the click
        // that opens the dialog.
        prompts.files.push_back({PathToQString(dir / "in.png")});
        Click(*page, "1013");
        ASSERT_FALSE(prompts.requests.empty());
        EXPECT_EQ(prompts.requests.back().kind, FileDialogKind::Open);
        EXPECT_TRUE(prompts.requests.back().start.endsWith("*.bmp"));
        EXPECT_EQ(prompts.requests.back().filter,
                  "Bmp File (*.bmp);;Gif File (*.gif);;Jpeg File (*.jpg);;Png File (*.png)");
        EXPECT_TRUE(page->imageView()->hasPicture());
        // The import reaches the block's raw data at once; StoreToObject has not been called.
        ASSERT_TRUE(block->HasData());

        // Saved as BMP whatever the name says, and the same picture again.
        const std::string out = std::string(type) + "_out.png";
        prompts.files.push_back({PathToQString(dir / out)});
        Click(*page, "1012");
        EXPECT_EQ(prompts.requests.back().kind, FileDialogKind::Save);
        const Bytes written = ReadFileBytes(dir / out);
        ASSERT_GE(written.size(), 2u);
        EXPECT_EQ(written[0], 'B');
        EXPECT_EQ(written[1], 'M');
        // The format is given explicitly because the file name ends in .png while the content is
        // BMP.
        auto back = LoadPictureFile(dir / out, "bmp");
        ASSERT_TRUE(back);
        EXPECT_EQ(back->width(), 5);
        ASSERT_NE(picture(), nullptr);
        // Compared with the picture the block holds, not with TestPicture, so a change of colours
        // made by the import itself does not count as a failure of the save.
        EXPECT_EQ(back->GetPixel(4, 2), picture()->GetPixel(4, 2));
        // Guards against a blank picture, which would pass the comparison above: the source
        // colours at these two places are (40, 24, 200) and (8, 8, 200).
        EXPECT_NE(back->GetPixel(4, 2), back->GetPixel(0, 0));

        const Bytes before = block->Data();
        prompts.files.push_back({PathToQString(dir / "in.tga")});
        Click(*page, "1013");
        ASSERT_FALSE(prompts.messages.isEmpty());
        EXPECT_EQ(prompts.messages.back(), "Unsupported Format!");
        EXPECT_EQ(block->Data(), before);
        // Emptied so that the message from the first type cannot satisfy the check in the second
        // pass.
        prompts.messages.clear();
    }
}

class PagesBlocksShell : public ShellTest {};

TEST_F(PagesBlocksShell, PictureDialogsStartInTheLastImageFolder)
{
    Start();
    ASSERT_TRUE(started);
    std::filesystem::create_directories(Temp("pictures"));
    // The remembered folder ends in a slash and "*.bmp" is appended to it. The folder "start" is
    // never created, so the dialog's start path does not depend on its existence.
    AppContext::Get().LastFolders().images = Temp("start/").string();
    ASSERT_TRUE(SavePicture(TestPicture(4, 4), Temp("pictures/a.bmp"), ImageFormat::Bmp));
    CBlockArt art;
    auto page = OpenPage<ui::CDialogBlockArt>(&art);
    files.push_back(TempQ("pictures/a.bmp"));
    Click(*page, "1013");
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_TRUE(dialogs[0].contains(TempQ("start/*.bmp"))) << dialogs[0].toStdString();
    EXPECT_EQ(AppContext::Get().LastFolders().images, Temp("pictures/").string());
    // The one queued answer was used up by the import, so this dialog is cancelled. It still has
    // to start in the folder that the import remembered.
    Click(*page, "1012"); // cancelled
    EXPECT_TRUE(dialogs[1].contains(TempQ("pictures/*.bmp"))) << dialogs[1].toStdString();
}

TEST(PagesBlocks, MultiPageLoadsATextExtract)
{
    TempDir dir;
    // After the heading lines and a blank one comes the count, 2, and then one line for each
    // component: "1234 -3 5 10 0" is id 1234 at -3, 5, 10, with a flag of 0.
    WriteFileText(dir / "house.txt", "extract\r\nof a house\r\n\r\n2\r\n100 1 2 3 0\r\n1234 -3 5 10 0\r\n");
    CBlockMulti multi;
    // Starts with a component of its own, to show that the import replaces the list instead of
    // adding to it.
    multi.components = {{7, 0, 0, 0, 0}};
    ASSERT_TRUE(multi.Commit());
    PromptRecorder prompts;
    auto page = OpenPage<ui::CDialogBlockMulti>(&multi);
    EXPECT_EQ(Rows(*page, "1158"), (std::vector<std::string>{"7"}));

    Click(*page, "1159"); // cancelled: unchanged
    EXPECT_EQ(Rows(*page, "1158"), (std::vector<std::string>{"7"}));

    prompts.files.push_back({PathToQString(dir / "house.txt")});
    Click(*page, "1159");
    EXPECT_EQ(Rows(*page, "1158"), (std::vector<std::string>{"100", "1234"}));
    EXPECT_EQ(Rows(*page, "1158", 1), (std::vector<std::string>{"1", "-3"}));
    // The file has 0 as the last number of both lines, yet the page shows 1: the import turns the
    // value round, and the stored component below ends in 1 as well.
    EXPECT_EQ(Rows(*page, "1158", 4), (std::vector<std::string>{"1", "1"}));
    // Committed: the block's bytes hold the components.
    EXPECT_EQ(DecodeMultiComponents(multi.Data()).front(), (MultiComponent{100, 1, 2, 3, 1}));
}

TEST(PagesBlocks, ArtAnimationAndStaticItemPagesListTheirBlocks)
{
    CBlockArtAnim anim;
    // A negative frame value has to survive Commit and be listed with its sign. With a count of 1,
    // a single frame row comes before the other four figures.
    anim.frames[0] = -1;
    anim.frameCount = 1;
    ASSERT_TRUE(anim.Commit());
    auto animPage = OpenPage<ui::CDialogBlockArtAnim>(&anim);
    EXPECT_EQ(Rows(*animPage, "1080"),
              (std::vector<std::string>{"-Frame 0: -1", "Unknown: 0", "Count: 1", "Interval: 0", "Start: 0"}));

    CBlockStaticItem statics;
    // Seven bytes for one item: 0x10 0x00 is 16 with the low byte first, then come three single
    // bytes 1, 2 and 3, and 4 0 is again a two-byte number.
    statics.SetData({0x10, 0x00, 1, 2, 3, 4, 0});
    auto staticPage = OpenPage<ui::CDialogBlockStaticItem>(&statics);
    EXPECT_EQ(Rows(*staticPage, "1080"), (std::vector<std::string>{"16 - 1 - 2 - 3 - 4"}));
    // Storing a page that nobody edited must give back the same bytes.
    staticPage->StoreToObject();
    EXPECT_EQ(statics.Data(), (Bytes{0x10, 0x00, 1, 2, 3, 4, 0}));
}

Bytes ThreeFrameAnim()
{
    // Three values differ in each frame so that the page's fields show which one is current: frame
    // 0 has 1, 10 and 4, frame 2 has 3, 12 and 6. The casts are needed because the sums are int,
    // which braces refuse to narrow to int16.
    std::vector<AnimFrame> frames;
    for (std::int16_t k = 0; k < 3; ++k)
        frames.push_back({static_cast<std::int16_t>(k + 1),
                          static_cast<std::int16_t>(10 + k),
                          static_cast<std::int16_t>(4 + k),
                          2,
                          {{0, 0, {1, 2, 3, 4}, {}}}});
    return BuildAnimEntry(frames);
}

TEST(PagesBlocks, AnimationPageStepsThroughItsFrames)
{
    CBlockAnim anim;
    anim.SetData(ThreeFrameAnim());
    auto page = OpenPage<ui::CDialogBlockAnim>(&anim);
    EXPECT_EQ(page->animation()->frameCount(), 3);
    EXPECT_FALSE(page->animation()->isPlaying());
    EXPECT_EQ(page->currentFrame(), 0);
    EXPECT_EQ(Text(*page, "1109"), "4");
    EXPECT_EQ(Text(*page, "1111"), "1");

    Click(*page, "1103"); // before the first: nothing
    EXPECT_EQ(page->currentFrame(), 0);
    // One click more than there are steps: 0 to 1, 1 to 2, and the third has nowhere to go.
    for (int i = 0; i < 3; ++i) Click(*page, "1104"); // stops at the last
    EXPECT_EQ(page->currentFrame(), 2);
    EXPECT_EQ(Text(*page, "1109"), "6");
    EXPECT_EQ(Text(*page, "1112"), "12");
    // Back on frame 1, whose first value is 1 + 1 = 2.
    Click(*page, "1103");
    EXPECT_EQ(Text(*page, "1111"), "2");

    Click(*page, "1095");
    EXPECT_TRUE(page->animation()->isPlaying());
    Click(*page, "1096");
    EXPECT_FALSE(page->animation()->isPlaying());
    for (const char *id : {"1100", "1101", "1102", "1105"}) EXPECT_FALSE(Control<QPushButton>(*page, id)->isEnabled());
}

TEST(PagesBlocks, BlockListImportsAndPreviews)
{
    // Takes the place of the program's importer: it opens nothing and adds one ready three-frame
    // block to the list it is given, which then owns it.
    struct Host : AnimBatchHost {
        void OpenAnimationImporter(CArrayBlockAnim &target) override
        {
            auto block = std::make_unique<CBlockAnim>();
            block->SetData(ThreeFrameAnim());
            target.Add(std::move(block));
        }
    } host;
    CArrayBlockAnim anims;
    auto page = OpenPage<ui::CDialogBlockList>(&anims);
    EXPECT_TRUE(Rows(*page, "1058").empty());
    EXPECT_FALSE(Control<QPushButton>(*page, "1069")->isEnabled());

    // The host is a global setting and this one lives on the stack, so the program's own is put
    // back right after the click. That happens before the next assertion, which would leave the
    // test on failure.
    AnimBatchHost *program = GetAnimBatchHost();
    SetAnimBatchHost(&host);
    Click(*page, "1068");
    SetAnimBatchHost(program);
    ASSERT_EQ(Rows(*page, "1058"), (std::vector<std::string>{"0"}));

    auto *list = Control<QTreeView>(*page, "1058");
    page->show();
    // A double-click is a click and a second press on the same row.
    const QPoint row = list->visualRect(list->model()->index(0, 0)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row);
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, row);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row);
    EXPECT_EQ(page->animation()->frameCount(), 3);
    EXPECT_TRUE(page->animation()->isPlaying());
}

TEST(PagesBlocks, PatchEntryPageWritesTheBlockFieldOneWay)
{
    CVerdata entry;
    entry.name = "Entry";
    entry.blockId = 255;
    auto page = OpenPage<ui::CDialogVerdata>(&entry);
    EXPECT_EQ(Text(*page, "1000"), "255");
    EXPECT_EQ(Text(*page, "1005"), "FF");
    EXPECT_EQ(Text(*page, "1052"), "Entry");

    auto *decimal = Control<QLineEdit>(*page, "1000");
    decimal->clear();
    // Typed key by key, as a user would do it; setText would not send textEdited. 4096 is 0x1000,
    // so the hexadecimal field must follow without a store.
    QTest::keyClicks(decimal, "4096");
    EXPECT_EQ(Text(*page, "1005"), "1000");
    // The link runs one way: the decimal field drives the hexadecimal one, which takes no input of
    // its own.
    EXPECT_TRUE(Control<QLineEdit>(*page, "1005")->isReadOnly());
    Control<QLineEdit>(*page, "1052")->setText("Renamed");
    page->StoreToObject();
    EXPECT_EQ(entry.blockId, 4096);
    EXPECT_EQ(entry.name, "Renamed");
}

} // namespace
} // namespace quarnel::test

namespace quarnel::test {
namespace {

TEST(PagesBlocks, AnItemEditorShowsTheBlockPagesOfItsParts)
{
    CCompleteGear gear;
    // The male gump alone gets a picture; the gear's other parts are left as constructed and must
    // still get their pages.
    ASSERT_TRUE(GivePicture(*gear.maleGump, TestPicture(8, 8)));
    ui::TabPages editor;
    editor.Open(&gear);
    std::vector<QString> templates;
    for (ui::CTabDialog *page : editor.pages()) templates.push_back(page->objectName());
    // The gear's own page first, then art, both gumps and the tiledata.
    ASSERT_EQ(templates.size(), 5u);
    // Object names are the template ids as text: 137 for art, 134 for a gump and 135 for tiledata.
    // The first page is skipped, as it belongs to the gear and not to a block.
    EXPECT_EQ(std::vector<QString>(templates.begin() + 1, templates.end()),
              (std::vector<QString>{"137", "134", "134", "135"}));
    auto *male = dynamic_cast<ui::CDialogBlockGumpArt *>(editor.pages()[2]);
    ASSERT_NE(male, nullptr);
    EXPECT_TRUE(male->imageView()->hasPicture());

    ui::CTabDialog *tiledata = editor.pages()[4];
    tiledata->findChild<QLineEdit *>("1047")->setText("Purple Robe");
    // The editor works on a copy. StorePages writes the controls into that copy, and the gear sees
    // the new name after CopyFrom; leaving out either step would keep the old one.
    editor.StorePages();
    gear.CopyFrom(*editor.copy());
    // Lock comes before the fields are read, as the block may so far hold its raw data alone.
    ASSERT_TRUE(gear.tileData->Lock());
    EXPECT_EQ(gear.tileData->name, "Purple Robe");
}

} // namespace
} // namespace quarnel::test
