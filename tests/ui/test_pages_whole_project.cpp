// A whole project authored in the windows as a user would: a land tile, a
// gear item with both gumps, a creature with imported animations and a multi,
// saved, reopened and compiled from "Generate" > "All"; the outputs are then
// looked up entry by entry and compared with those of quarnel-cli.
#include "blocks/block_art.h"
#include "blocks/block_gump_art.h"
#include "blocks/block_hue.h"
#include "blocks/block_multi.h"
#include "blocks/block_tiledata.h"
#include "client_folder.h"
#include "command_fixture.h"
#include "gamefiles/original_tiledata.h"
#include "gamefiles/verdata_file.h"
#include "gamefiles/verdata_lists.h"
#include "imaging/color16.h"
#include "imaging/image_file.h"
#include "items/complete_critter.h"
#include "items/complete_gear.h"
#include "items/complete_landtile.h"
#include "items/complete_lists.h"
#include "items/complete_multi.h"
#include "items/generators.h"
#include "project/library_doc.h"
#include "project/project_file.h"
#include "shell_helpers.h"
#include "ui/controls/hue_list.h"
#include "ui/controls/image_list.h"
#include "ui/editors/tab_dialog.h"
#include "ui/editors/tab_form.h"
#include "ui/editors/tab_pages.h"
#include "ui/pages/anim_importer_dialog.h"
#include "ui/pages/batch_import_dialog.h"
#include "ui/pages/generator_hue.h"
#include "ui/shell/command_ids.h"
#include "ui/shell/main_window.h"
#include "ui/shell/object_window.h"
#include "ui/shell/project_document.h"
#include "ui/shell/project_window.h"
#include "ui/views/list_window.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <fstream>
#include <map>

namespace quarnel::test {
namespace {

namespace fs = std::filesystem;

// The item ids must differ, since art entries and tiledata records are later looked up by them.
// The pages take them as hex text, so 0x10 is typed as "10".
constexpr std::int32_t kLandTileId = 0x10;
constexpr std::int32_t kGearId = 0x20;
// The male gump's number. The female gump is expected 10000 higher, at 60123, and the tiledata
// animation 50000 lower, at 123.
constexpr std::int32_t kGumpId = 50123;
constexpr std::int32_t kCritterItemId = 0x21;
constexpr std::int32_t kBody = 3; // a high creature: animations 330 to 439
constexpr std::int32_t kMultiId = 0x12;
// 333 is left out on purpose of the checks below: a gap shows that the importer keeps each entry
// at its own number instead of closing up the row.
const std::vector<std::int32_t> kClientAnims = {330, 331, 332, 334};
// Three leading lines, a count of 3, then that many component lines. The negative offsets check
// that signs survive the round trip.
constexpr const char *kTower = "header\r\nline\r\nline\r\n3\r\n1653 0 0 0 1\r\n256 -3 2 0 1\r\n1782 4 -1 5 1\r\n";

// A missing control is recorded as a failure but still returned as null, so a caller that goes on
// to use it has to check.
template <class T> T *Child(QWidget *parent, const char *id)
{
    auto *child = parent->findChild<T *>(QString::fromLatin1(id));
    EXPECT_NE(child, nullptr) << id;
    return child;
}

// Clicks as a user does; the control must be there, shown and enabled.
void Click(QWidget *parent, const char *id)
{
    auto *button = Child<QPushButton>(parent, id);
    ASSERT_NE(button, nullptr);
    // A click on a disabled button would do nothing, and the test would fail much later. An ASSERT
    // here leaves just this helper; the calling test runs on.
    ASSERT_TRUE(button->isEnabled()) << id;
    QTest::mouseClick(button, Qt::LeftButton);
}

// Replaces the field's text as a user would: select all, type.
void Type(QWidget *parent, const char *id, const QString &text)
{
    auto *edit = Child<QLineEdit>(parent, id);
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    // Selecting first makes the typed keys replace the old text. Real key presses also drive
    // linked fields, such as the female gump number that follows the male one. An empty text types
    // nothing and leaves the old value.
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

void TypeScript(QWidget *parent, const QString &text)
{
    auto *edit = Child<QPlainTextEdit>(parent, "1055");
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    edit->selectAll();
    // Line breaks are sent as Return keys between lines, with none before the first: a three-line
    // script takes two.
    const QStringList lines = text.split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        if (i > 0) QTest::keyClick(edit, Qt::Key_Return);
        QTest::keyClicks(edit, lines[i]);
    }
}

void DoubleClickRow(QTreeView &view, const QModelIndex &index)
{
    // A row outside the visible area would put the click beside the viewport, so it is scrolled in
    // first. The rectangle is in viewport coordinates, which is why the clicks go to the viewport
    // and not to the view.
    view.scrollTo(index);
    const QRect rect = view.visualRect(index);
    ASSERT_FALSE(rect.isEmpty());
    // The first click selects, as a real double-click's press does.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, rect.center());
}

// A picture whose colours the 16-bit colours of the client files hold
// exactly, none of them black, which the art leaves out.
Picture Pattern(int width, int height, int blue)
{
    Picture picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Packs three five-bit fields. Adding 1 keeps the upper two above zero, so no pixel is
            // black; width, height and blue must stay at 31 or less to fit. Pixel (0,0) with blue
            // 5 is 1024 + 32 + 5 = 1061.
            const auto word = static_cast<std::uint16_t>(((1 + x) << 10) | ((1 + y) << 5) | blue);
            picture.SetPixel(x, y, Color16::FromWord(word).ToRgb());
        }
    return picture;
}

void ExpectSamePixels(const Picture &actual, const Picture &expected, const char *what)
{
    // Sizes are compared first, so the loops below read the actual picture within its bounds. The
    // ASSERT in the loop stops at the first differing pixel instead of reporting hundreds.
    ASSERT_EQ(actual.width(), expected.width()) << what;
    ASSERT_EQ(actual.height(), expected.height()) << what;
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            ASSERT_EQ(actual.GetPixel(x, y), expected.GetPixel(x, y)) << what << " at " << x << "," << y;
}

class PagesWholeProject : public CommandTest {
protected:
    // Looked up afresh on each call, because the test closes the project window and opens another.
    // At least one project window has to be open.
    ProjectWindow *Project() { return App().Window().ProjectWindows().front(); }
    QWidget *ActiveWindowWidget()
    {
        // Gives null when no subwindow is active or the active one is not an ObjectWindow; callers
        // test for that.
        auto *window = qobject_cast<ObjectWindow *>(App().Window().MdiArea()->activeSubWindow());
        return window ? window->widget() : nullptr;
    }

    // Double-clicks the list's node in the project tree: its list window.
    ui::CListFormView *OpenList(const char *node)
    {
        ProjectTreeView &tree = Project()->Tree();
        QTreeWidgetItem *item = FindNode(tree, QString::fromLatin1(node));
        EXPECT_NE(item, nullptr) << node;
        if (!item) return nullptr;
        DoubleClickRow(tree, tree.indexFromItem(item));
        // The list is taken from whichever window is active after the double-click, so opening a
        // node must also bring its window to the front.
        auto *list = qobject_cast<ui::CListFormView *>(ActiveWindowWidget());
        EXPECT_NE(list, nullptr) << node;
        return list;
    }

    // "New" in the list window, a double-click on the new row, then a click
    // on the item's own tab: its editor and page.
    bool NewItem(const char *node, const char *tab, ui::CTabFormView *&editor, ui::CTabDialog *&page)
    {
        // Returns true only when the page was found. On false, editor and page may hold null or an
        // earlier value, so callers stop there.
        ui::CListFormView *list = OpenList(node);
        if (!list) return false;
        Click(list, "1059");
        const int rows = list->rows().RowCount();
        EXPECT_GT(rows, 0) << node;
        if (rows == 0) return false;
        // The new item is expected in the last row: with three rows after the click, row 2 is
        // opened.
        DoubleClickRow(*list->reportList(), list->rows().index(rows - 1, 0));
        editor = qobject_cast<ui::CTabFormView *>(ActiveWindowWidget());
        EXPECT_NE(editor, nullptr) << node;
        page = editor ? ShowTab(*editor, QString::fromLatin1(tab)) : nullptr;
        return page != nullptr;
    }

    static void NameAndNumber(QWidget *page, const char *name, std::int32_t itemId)
    {
        Type(page, "1052", QString::fromLatin1(name));
        // The number goes in as hex digits without a prefix, so 0x21 is typed as "21".
        Type(page, "1053", QString::number(itemId, 16));
    }

    // Clicks the editor's tab of that label; its page.
    static ui::CTabDialog *ShowTab(ui::CTabFormView &editor, const QString &label)
    {
        // "1053" also names the number field on the pages; asking for a QTabBar tells them apart.
        // Without a tab bar the loop is skipped and the failure below is reported.
        auto *tabs = editor.findChild<QTabBar *>("1053");
        for (int i = 0; tabs && i < tabs->count(); ++i) {
            if (tabs->tabText(i) != label) continue;
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(i).center());
            EXPECT_EQ(tabs->currentIndex(), i) << label.toStdString();
            // Relies on the pages being stored in the same order as the tabs, so the tab's index
            // also picks the page.
            return editor.pages().pages()[static_cast<std::size_t>(i)];
        }
        ADD_FAILURE() << "no tab " << label.toStdString();
        return nullptr;
    }

    // The pictures and files the items are made from, and a client folder
    // chosen in the configuration for the originals.
    struct Authoring {
        fs::path client;
        fs::path pictures;
        Picture tile = Pattern(12, 10, 5), gear = Pattern(9, 14, 10);
        Picture male = Pattern(16, 20, 15), female = Pattern(18, 20, 20);
    };
    Authoring PrepareClientAndPictures()
    {
        Authoring made;
        made.client = Temp("client");
        const fs::path &client = made.client;
        WriteEssentials(client);
        WriteAnimation(client, kClientAnims);
        made.pictures = Temp("pictures");
        const fs::path &pictures = made.pictures;
        fs::create_directories(pictures);
        const Picture &tilePicture = made.tile, &gearPicture = made.gear;
        const Picture &malePicture = made.male, &femalePicture = made.female;
        EXPECT_TRUE(SavePicture(tilePicture, pictures / "meadow.png", ImageFormat::Png));
        EXPECT_TRUE(SavePicture(gearPicture, pictures / "cloak.png", ImageFormat::Png));
        EXPECT_TRUE(SavePicture(malePicture, pictures / "male.bmp", ImageFormat::Bmp));
        EXPECT_TRUE(SavePicture(femalePicture, pictures / "female.png", ImageFormat::Png));
        std::ofstream(pictures / "Tower.txt", std::ios::binary) << kTower;

        AppContext &ctx = App().Context();

        // The client's folder, chosen in the configuration for the originals.
        folders = {Path(client) + "/"};
        QTimer::singleShot(0, [] {
            QWidget *dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr);
            Click(dialog, "1136");
            Click(dialog, "1");
        });
        ActionOf(ctx, cmd::kConfiguration)->trigger();
        EXPECT_TRUE(folders.empty());
        EXPECT_EQ(ctx.Config().originalFolder, client.string() + "/");
        return made;
    }

    // Steps 2 to 5: a land tile, a gear item with its art and both gumps, a
    // high creature with imported animations and a multi, each made with
    // "New" in its list and saved from its editor.
    void AuthorFourItems(const Authoring &made)
    {
        // 2. A land tile from a PNG file.
        const fs::path &client = made.client;
        const fs::path &pictures = made.pictures;
        ui::CTabFormView *editor = nullptr;
        ui::CTabDialog *page = nullptr;
        ASSERT_TRUE(NewItem("Land Tile", "Land Tile", editor, page));
        NameAndNumber(page, "Meadow", kLandTileId);
        TypeScript(page, "[ITEMDEF 010]\nNAME=Meadow\nTYPE=t_normal");
        files = {Path(pictures / "meadow.png")};
        Click(page, "1013");
        Click(editor, "1049");
        ExpectEveryFileAsked();

        // 3. A gear item with its art and both paper-doll gumps.
        ASSERT_TRUE(NewItem("Gears", "Gear", editor, page));
        NameAndNumber(page, "Cloak", kGearId);
        Type(page, "1054", QString::number(kGumpId));
        EXPECT_EQ(Child<QLineEdit>(page, "1057")->text(), QString::number(kGumpId + 10000));
        TypeScript(page, "[ITEMDEF 020]\nNAME=Cloak\nLAYER=20");
        files = {Path(pictures / "cloak.png"), Path(pictures / "male.bmp"), Path(pictures / "female.png")};
        Click(page, "1013");
        Click(page, "1015");
        Click(page, "1017");
        Click(editor, "1049");
        ExpectEveryFileAsked();

        // 4. A high creature whose animations come from the client folder
        // through the "Animation importer".
        ASSERT_TRUE(NewItem("Critters High", "Critter High", editor, page));
        NameAndNumber(page, "Wyvern", kCritterItemId);
        Type(page, "1124", QString::number(kBody));
        page = ShowTab(*editor, "Anims");
        ASSERT_NE(page, nullptr);
        files = {Path(client / "Anim.mul"), Path(client / "Anim.idx")};
        QString importerTitle;
        QTimer::singleShot(0, [&] {
            auto *importer = qobject_cast<ui::CDialogAnimBatch *>(QApplication::activeModalWidget());
            ASSERT_NE(importer, nullptr);
            importerTitle = importer->windowTitle();
            Type(importer, "1134", QString::number(kBody));
            Click(importer, "1122"); // HIGH
            Click(importer, "1143"); // >> As TYPE
            Click(importer, "1");
        });
        Click(page, "1068");
        EXPECT_EQ(importerTitle, "Animation importer");
        ExpectEveryFileAsked();
        Click(editor, "1049");

        // 5. A multi from a component text file.
        ASSERT_TRUE(NewItem("Multi", "Multi", editor, page));
        files = {Path(pictures / "Tower.txt")};
        Click(page, "1159");
        ExpectEveryFileAsked();
        EXPECT_EQ(Child<QLineEdit>(page, "1052")->text(), "Tower");
        Type(page, "1053", QString::number(kMultiId, 16));
        Click(page, "1166"); // Generate Multi
        Click(page, "1168"); // Generate Deed
        Click(editor, "1049");
        EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    }

    // Each answer queued for the step's file dialogs was taken.
    void ExpectEveryFileAsked() const { EXPECT_TRUE(files.empty()) << files.front().toStdString(); }

    QString Path(const fs::path &path) const { return QString::fromStdString(path.string()); }
};

TEST_F(PagesWholeProject, AuthoredInTheWindowsCompilesToWhatTheCommandLineWrites)
{
    Application &app = Start();
    ASSERT_TRUE(started);
    AppContext &ctx = app.Context();
    const Authoring authoring = PrepareClientAndPictures();
    const fs::path &client = authoring.client;
    const Picture &tilePicture = authoring.tile, &gearPicture = authoring.gear;
    const Picture &malePicture = authoring.male, &femalePicture = authoring.female;

    // 1. File > New.
    ActionOf(ctx, cmd::kNew)->trigger();
    ASSERT_EQ(app.Window().ProjectWindows().size(), 1);

    // 2. to 5. The four items.
    AuthorFourItems(authoring);

    // 6. Save, close, reopen, load the originals, "Generate" > "All".
    files = {TempQ("whole.qnl")};
    ActionOf(ctx, cmd::kSave)->trigger();
    ASSERT_TRUE(fs::exists(Temp("whole.qnl")));
    ExpectEveryFileAsked();
    Project()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(app.Window().ProjectWindows().isEmpty());
    EXPECT_TRUE(app.Window().findChildren<ObjectWindow *>().isEmpty()) << "the item windows closed too";
    files = {TempQ("whole.qnl")};
    ActionOf(ctx, cmd::kOpen)->trigger();
    ExpectEveryFileAsked();
    ASSERT_EQ(app.Window().ProjectWindows().size(), 1);
    ActionOf(ctx, cmd::kImportAllEssential)->trigger();
    WaitForJobs();
    ASSERT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    folders = {TempQ("window") + "/"};
    ActionOf(ctx, cmd::kGenerateAll)->trigger();
    WaitForJobs();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith("Files written in " + TempQ("window") + "/")) << messages[0].toStdString();
    // What the pages left unset: the cloak's layer and the wyvern's figurine.
    EXPECT_TRUE(messages[0].endsWith("Warnings:\n"
                                     "gear \"Cloak\" has no layer (the quality of its tiledata record is 0): the "
                                     "client cannot wear it\n"
                                     "creature \"Wyvern\" has no picture: the client's art of item 33 (0x21) stays"))
        << messages[0].toStdString();

    // 7. The patch file holds every item's entries at their numbers.
    auto entries = ReadVerdataFile(Temp("window") / "Verdata.mul");
    ASSERT_TRUE(entries) << entries.error();
    std::map<std::pair<std::int32_t, std::int32_t>, Bytes> byNumber;
    for (const auto &entry : *entries) {
        auto bytes = entry->content->ReadBytes();
        ASSERT_TRUE(bytes) << bytes.error();
        EXPECT_TRUE(byNumber.emplace(std::pair{entry->fileId, entry->blockId}, std::move(*bytes)).second)
            << "one entry per number: " << entry->fileId << "/" << entry->blockId;
    }
    auto entryBytes = [&](std::int32_t fileId, std::int32_t blockId) -> const Bytes * {
        auto found = byNumber.find({fileId, blockId});
        EXPECT_TRUE(found != byNumber.end()) << "no entry of file " << fileId << " block " << blockId;
        return found == byNumber.end() ? nullptr : &found->second;
    };
    for (auto [id, picture, what] :
         {std::tuple{kLandTileId, &tilePicture, "land tile art"}, std::tuple{kGearId, &gearPicture, "gear art"}}) {
        if (const Bytes *art = entryBytes(VerdataFile::Art, id)) {
            auto decoded = DecodeArt(*art);
            ASSERT_TRUE(decoded) << what;
            ExpectSamePixels(*decoded, *picture, what);
        }
    }
    for (auto [id, picture, what] :
         {std::tuple{kGumpId, &malePicture, "male gump"}, std::tuple{kGumpId + 10000, &femalePicture, "female gump"}}) {
        if (const Bytes *gump = entryBytes(VerdataFile::GumpArt, id)) {
            const auto extra = std::find_if(entries->begin(), entries->end(), [&, blockId = id](const auto &e) {
                return e->fileId == VerdataFile::GumpArt && e->blockId == blockId;
            });
            auto decoded = DecodeGump(*gump, (*extra)->extra);
            ASSERT_TRUE(decoded) << what;
            ExpectSamePixels(*decoded, *picture, what);
        }
    }
    // As TYPE put each client entry into its action slot: byte copies.
    int animations = 0;
    for (const auto &[number, bytes] : byNumber)
        if (number.first == VerdataFile::Anim) ++animations;
    EXPECT_EQ(animations, static_cast<int>(kClientAnims.size()));
    for (std::int32_t anim : kClientAnims)
        if (const Bytes *bytes = entryBytes(VerdataFile::Anim, anim)) {
            EXPECT_EQ(*bytes, AnimEntryFor(anim)) << anim;
        }
    if (const Bytes *multi = entryBytes(VerdataFile::Multi, kMultiId)) {
        EXPECT_EQ(DecodeMultiComponents(*multi), ParseMultiComponentText(kTower));
    }

    // The merged tiledata records carry what the pages wrote into them.
    COriginalTileData tileData;
    ASSERT_TRUE(tileData.ReadFile(Temp("window") / "Tiledata.mul"));
    for (auto [id, name, animation] :
         {std::tuple{kLandTileId, "Meadow", 0}, std::tuple{kGearId, "Cloak", kGumpId - 50000},
          std::tuple{kCritterItemId, "Wyvern", 0}}) {
        CBlockTileDataSection *section = tileData.GetSection(id);
        ASSERT_NE(section, nullptr) << id;
        CBlockTileData *record = section->Tile(id - section->firstId);
        ASSERT_NE(record, nullptr) << id;
        BlockLock lock(*record);
        EXPECT_EQ(record->name, name);
        EXPECT_EQ(record->animation, animation) << name;
    }

    // The scripts of the four items, as the reopened project holds them.
    const Bytes scriptBytes = ReadFileBytes(Temp("window") / "Verdata.scp");
    const std::string script(scriptBytes.begin(), scriptBytes.end());
    CLibraryDoc &reopened = Project()->Document().Project();
    ASSERT_EQ(reopened.landTiles->size(), 1);
    ASSERT_EQ(reopened.gears->size(), 1);
    ASSERT_EQ(reopened.critterHighs->size(), 1);
    ASSERT_EQ(reopened.multis->size(), 1);
    for (const std::string *text : {&static_cast<CCompleteLandTile *>(reopened.landTiles->at(0))->script,
                                    &static_cast<CCompleteGear *>(reopened.gears->at(0))->script,
                                    &static_cast<CCompleteCritter *>(reopened.critterHighs->at(0))->script,
                                    &static_cast<CCompleteMulti *>(reopened.multis->at(0))->script}) {
        EXPECT_FALSE(text->empty());
        EXPECT_NE(script.find(*text), std::string::npos) << *text;
    }
    for (const char *name : {"Meadow", "Cloak", "Wyvern", "Tower"})
        EXPECT_NE(script.find(name), std::string::npos) << name;

    // The command line on the saved project writes the same files.
    QProcess cli;
    cli.start(QStringLiteral(QUARNEL_CLI_PATH),
              {"compile", TempQ("whole.qnl"), "--originals", Path(client), "--out", TempQ("cli")});
    ASSERT_TRUE(cli.waitForFinished(60000));
    ASSERT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
    for (const char *name : {"Tiledata.mul", "Verdata.mul", "Verdata.scp", "RadarCol.Mul"}) {
        const Bytes fromWindow = ReadFileBytes(Temp("window") / name);
        EXPECT_FALSE(fromWindow.empty()) << name;
        EXPECT_EQ(fromWindow, ReadFileBytes(Temp("cli") / name)) << name;
    }
}

// Every step of the authoring is one edit: undone to the last, the project
// saves as a new one does; redone, it compiles to the same files.
TEST_F(PagesWholeProject, EveryStepIsUndoneToTheEmptyProjectAndRedoneToTheSameFiles)
{
    Application &app = Start();
    ASSERT_TRUE(started);
    AppContext &ctx = app.Context();
    const Authoring authoring = PrepareClientAndPictures();
    ActionOf(ctx, cmd::kImportAllEssential)->trigger();
    WaitForJobs();
    ASSERT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    ActionOf(ctx, cmd::kNew)->trigger();
    ASSERT_EQ(app.Window().ProjectWindows().size(), 1);
    ProjectDocument &document = Project()->Document();
    CLibraryDoc &project = document.Project();
    const Bytes empty = WriteProjectToBytes(project);
    EXPECT_EQ(empty, WriteProjectToBytes(*NewProject()));

    AuthorFourItems(authoring);

    // A patch entry of the art file, numbered in its form.
    ui::CListFormView *arts = OpenList("Arts");
    ASSERT_NE(arts, nullptr);
    Click(arts, "1059");
    ASSERT_EQ(arts->rows().RowCount(), 1);
    DoubleClickRow(*arts->reportList(), arts->rows().index(0, 0));
    QWidget *form = ActiveWindowWidget();
    ASSERT_NE(form, nullptr);
    Type(form, "1000", "1234");
    Click(form, "1049");
    ASSERT_EQ(project.artEntries->size(), 1);
    EXPECT_EQ(static_cast<CVerdata *>(project.artEntries->at(0))->blockId, 1234);

    // A batch import of two land tiles.
    const fs::path batch = Temp("batch");
    fs::create_directories(batch);
    for (const char *name : {"a.bmp", "b.bmp"})
        ASSERT_TRUE(SavePicture(Pattern(8, 8, 3), batch / name, ImageFormat::Bmp));
    ui::CListFormView *tiles = OpenList("Land Tile");
    ASSERT_NE(tiles, nullptr);
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<ui::CDialogLandTileBatch *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->AddFolder(Path(batch));
        dialog->list()->CheckAll();
        Type(dialog, "1114", "256");
        Click(dialog, "3");
        Click(dialog, "1");
    });
    Click(tiles, "1068");
    EXPECT_EQ(project.landTiles->size(), 3);

    // The hue generator: a hues file loaded, its first hue renamed and saved.
    CGeneratorHue hueFile;
    for (int k = 0; k < 8; ++k) hueFile.hues.push_back(std::make_unique<CBlockHue>());
    hueFile.groupHeaders = {7};
    ASSERT_TRUE(hueFile.WriteFile(Temp("hues.mul")));
    ProjectTreeView &tree = Project()->Tree();
    DoubleClickRow(tree, tree.indexFromItem(FindNode(tree, "Hue")));
    auto *huePage = qobject_cast<ui::CFormViewGeneratorHue *>(ActiveWindowWidget());
    ASSERT_NE(huePage, nullptr);
    files = {TempQ("hues.mul")};
    Click(huePage, "1149");
    ExpectEveryFileAsked();
    ui::CHueListCtrl *hues = huePage->hueList();
    ASSERT_EQ(hues->itemCount(), 8);
    QTest::mouseClick(hues->viewport(), Qt::LeftButton, {}, hues->cellRect(0).center());
    Type(huePage, "1052", "Ashes");
    Click(huePage, "1049");
    EXPECT_EQ(project.hueGenerator->hues[0]->name, "Ashes");
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();

    // Taken before the compile, which notes in each patch entry where it put
    // it in the patch file.
    const Bytes authored = WriteProjectToBytes(project);
    folders = {TempQ("before") + "/"};
    ActionOf(ctx, cmd::kGenerateAll)->trigger();
    WaitForJobs();
    ASSERT_EQ(messages.size(), 1);
    messages.clear();

    int steps = 0;
    while (document.CanUndo()) {
        ASSERT_TRUE(document.Undo()) << document.UndoName().toStdString();
        ++steps;
    }
    EXPECT_GE(steps, 11);
    EXPECT_EQ(WriteProjectToBytes(project), empty);
    EXPECT_FALSE(document.IsModified());
    // The windows followed: the tree holds no item, the hue page no hue.
    for (const char *list : {"Land Tile", "Gears", "Critters High", "Multi", "Arts"})
        EXPECT_EQ(FindNode(tree, QString::fromLatin1(list))->childCount(), 0) << list;
    EXPECT_EQ(hues->itemCount(), 0);

    for (int i = 0; i < steps; ++i) ASSERT_TRUE(document.Redo()) << document.RedoName().toStdString();
    EXPECT_FALSE(document.CanRedo());
    EXPECT_EQ(WriteProjectToBytes(project), authored);
    EXPECT_EQ(hues->itemCount(), 8);
    EXPECT_EQ(FindNode(tree, "Land Tile")->childCount(), 3);
    folders = {TempQ("after") + "/"};
    ActionOf(ctx, cmd::kGenerateAll)->trigger();
    WaitForJobs();
    ASSERT_EQ(messages.size(), 1) << messages.join('\n').toStdString();
    for (const char *name : {"Tiledata.mul", "Verdata.mul", "Verdata.scp", "RadarCol.Mul"}) {
        const Bytes before = ReadFileBytes(Temp("before") / name);
        EXPECT_FALSE(before.empty()) << name;
        EXPECT_EQ(ReadFileBytes(Temp("after") / name), before) << name;
    }
}

} // namespace
} // namespace quarnel::test
