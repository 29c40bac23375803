// The tabbed editor, the "PopUp Modifier" and the patch entry form: working
// copy, pages, "Save", "Revert", and the hints they send and follow.
#include "app/app_context.h"
#include "blocks/array_block_anim.h"
#include "blocks/block_anim.h"
#include "blocks/block_artanim.h"
#include "blocks/block_hue.h"
#include "blocks/block_multi.h"
#include "blocks/block_sound.h"
#include "blocks/block_static_item.h"
#include "blocks/block_tiledata.h"
#include "gamefiles/verdata.h"
#include "gamefiles/verdata_lists.h"
#include "items/complete_landtile.h"
#include "items/complete_lists.h"
#include "project/library_doc.h"
#include "shell_fixture.h"
#include "support/fakes.h"
#include "ui/editors/tab_dialog.h"
#include "ui/editors/tab_form.h"
#include "ui/editors/tab_pages.h"
#include "ui/editors/verdata_form.h"
#include "ui/shell/main_window.h"
#include "ui/shell/object_window.h"
#include "ui/shell/project_document.h"
#include "ui/shell/project_window.h"
#include "ui/shell/text_convert.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>
#include <QTimer>

namespace quarnel::test {
namespace {

// A page of the land tile's own tab that edits its name, and counts.
class NamePage : public ui::CTabDialog {
public:
    // Static because the form builds its pages through the registered factory, so a test has no
    // instance to count on beforehand. All NamePage objects share these counters, and SetUp sets
    // them back to zero.
    static inline int loads = 0, stores = 0;
    // The number comes back as the page's object name, "900", which is how a test can tell this
    // page from the real one.
    int GetTemplateId() const override { return 900; }
    // object() is the editor's working copy, not the tile in the project. The cast holds only
    // because this class is registered for the land tile's page alone.
    void LoadFromObject() override
    {
        ++loads;
        edit->setText(ToQString(static_cast<CCompleteLandTile *>(object())->name));
    }
    // Writes into the working copy; the project's tile changes only when the form's Save carries
    // the copy over.
    void StoreToObject() override
    {
        ++stores;
        static_cast<CCompleteLandTile *>(object())->name = ToCp1252(edit->text());
    }
    QLineEdit *edit = nullptr;

protected:
    // The field does not exist before this runs, and the load and store methods use it without a
    // null check, so the controls have to be created before the first load.
    void CreateControls() override
    {
        edit = new QLineEdit(this);
        edit->setObjectName("name");
    }
};

// Swaps the factory of the land tile's page for the length of each test, so that the form runs its
// normal course around a page whose content is known.
class EditorsTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        NamePage::loads = NamePage::stores = 0;
        // Read before the next line replaces it. In the other order realPage_ would hold the
        // NamePage factory, and TearDown would put that back instead of the real one.
        realPage_ = ui::PageClassFactory("CDialogCompleteLandTile");
        ui::RegisterPageClass("CDialogCompleteLandTile", [] { return new NamePage(); });
    }
    void TearDown() override
    {
        // The registration outlives the test, so without this the size tests further down would
        // open land tiles with NamePage instead of the real page.
        ui::RegisterPageClass("CDialogCompleteLandTile", realPage_);
        ShellTest::TearDown();
    }
    ui::PageFactory realPage_;
};

// Controls carry their number as object name. The result is null when no such button exists, and
// callers use it unchecked, so a wrong number ends in a crash rather than a failed expectation.
QPushButton *Button(QWidget *view, const char *id) { return view->findChild<QPushButton *>(QString::fromLatin1(id)); }
QLineEdit *Field(QWidget *view, const char *id) { return view->findChild<QLineEdit *>(QString::fromLatin1(id)); }

// processEvents() alone does not deliver deletions asked for with deleteLater() at this level, so
// they are sent by type. The second round handles what those destructors posted.
void Settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Null both when no window opens and when the window holds another kind of view, so tests assert
// on the result before using it.
ui::CTabFormView *OpenEditor(AppContext &ctx, CFlashObj *object, ProjectDocument *project)
{
    ObjectWindow *window = OpenObjectWindow(ctx, object, project);
    return window ? qobject_cast<ui::CTabFormView *>(window->widget()) : nullptr;
}

// The tile lives in the project's list, and the pointer is only borrowed. Name and version are set
// without an update hint, so this has to run before a window opens on the tile.
CCompleteLandTile *NewTile(ProjectDocument &doc, const char *name, std::int32_t version)
{
    auto *tile = static_cast<CCompleteLandTile *>(doc.Project().landTiles->AddNew());
    tile->name = name;
    tile->version = version;
    return tile;
}

TEST_F(EditorsTest, EditorHasATabAndAPagePerPartOfTheCopy)
{
    Application &app = Start();
    ProjectDocument &doc = app.NewProject()->Document();
    CCompleteLandTile *tile = NewTile(doc, "Grass", 7);
    ui::CTabFormView *editor = OpenEditor(app.Context(), tile, &doc);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->objectName(), "141");
    EXPECT_EQ(editor->windowTitle(), ToQString(tile->GetWindowTitle()));
    // The version travels in a field that is not visible. Save takes it from there and not from
    // the copy, as the next test shows.
    EXPECT_EQ(Field(editor, "1191")->text(), "7");
    EXPECT_FALSE(Field(editor, "1191")->isVisible());
    EXPECT_FALSE(Button(editor, "1056")->isEnabled());
    EXPECT_TRUE(Button(editor, "1049")->isEnabled());

    FakeTabs expected;
    // The tile itself says which tabs it wants, so the labels and their number are compared with
    // its answer instead of a list kept here.
    tile->AddTabs(expected);
    ui::TabPages &pages = editor->pages();
    ASSERT_NE(pages.copy(), nullptr);
    // A separate object: edits on the pages cannot reach the tile before Save.
    EXPECT_NE(pages.copy(), tile);
    QTabBar *tabs = editor->findChild<QTabBar *>("1053");
    ASSERT_EQ(tabs->count(), static_cast<int>(expected.tabs.size()));
    ASSERT_EQ(pages.pages().size(), expected.tabs.size());
    for (int i = 0; i < tabs->count(); ++i)
        EXPECT_EQ(tabs->tabText(i).toStdString(), expected.tabs[static_cast<std::size_t>(i)].label);
    // The item's own page is the registered one; then the art block's page.
    EXPECT_EQ(pages.pages()[0]->objectName(), "900");
    EXPECT_EQ(pages.pages()[0]->object(), pages.copy());
    EXPECT_EQ(pages.pages()[1]->objectName(), "137");
    // The counter covers all instances, so 1 also means that no second NamePage was loaded while
    // the editor was being built.
    EXPECT_EQ(NamePage::loads, 1);
    EXPECT_EQ(static_cast<NamePage *>(pages.pages()[0])->edit->text(), "Grass");

    auto *placeholder = editor->findChild<QStackedWidget *>("1122");
    EXPECT_EQ(placeholder->currentWidget(), pages.pages()[0]);
    // Tab i and page i belong together; changing the tab has to bring the page with the same index
    // to the front.
    tabs->setCurrentIndex(1);
    EXPECT_EQ(placeholder->currentWidget(), pages.pages()[1]);
}

// Follows one save through its stages: the page stores its field into the copy, the copy goes to
// the tile with the version from the hidden field, and the project sends a single hint from which
// titles and other windows refresh.
TEST_F(EditorsTest, SaveStoresThePagesKeepsTheVersionAndTellsTheProject)
{
    Application &app = Start();
    ProjectDocument &doc = app.NewProject()->Document();
    CCompleteLandTile *tile = NewTile(doc, "Grass", 7);
    ui::CTabFormView *editor = OpenEditor(app.Context(), tile, &doc);
    ASSERT_NE(editor, nullptr);
    std::vector<UpdateHint> hints;
    // Connected after the editor is open, so only the save is recorded. A null hint is kept as a
    // default one, so that the size of the vector still counts every signal.
    QObject::connect(&doc, &ProjectDocument::updated,
                     [&](QWidget *, const UpdateHint *hint) { hints.push_back(hint ? *hint : UpdateHint{}); });

    auto *page = static_cast<NamePage *>(editor->pages().pages()[0]);
    page->edit->setText("Sand");
    EXPECT_EQ(tile->name, "Grass") << "only the copy is edited";
    // Whatever the copy says of the version, the field's value is kept.
    editor->pages().copy()->version = 3;
    Button(editor, "1049")->click();
    EXPECT_EQ(tile->name, "Sand");
    // The field has held "7" since the editor opened, so the 3 put into the copy is overwritten on
    // the way to the tile.
    EXPECT_EQ(tile->version, 7);
    EXPECT_EQ(NamePage::stores, 1);
    ASSERT_EQ(hints.size(), 1u);
    // Saving alters an element in place and leaves the list's membership alone, hence changed but
    // not structural.
    EXPECT_TRUE(hints[0].changed);
    EXPECT_FALSE(hints[0].structural);
    EXPECT_EQ(hints[0].object, tile);
    EXPECT_EQ(editor->windowTitle(), ToQString(tile->GetWindowTitle()));
    // The parent is the window in the area, which has a caption of its own that must be renewed
    // along with the form's title.
    EXPECT_EQ(editor->parentWidget()->windowTitle(), editor->windowTitle()) << "the window's caption follows";

    // "Revert" brings the copy back to the object.
    page->edit->setText("Stone");
    // Field and copy are both spoiled, so Revert passes only if it renews the copy from the tile
    // and then reloads the page from the copy. The expected name is "Sand", the last saved one,
    // not the "Grass" it opened with.
    static_cast<CCompleteLandTile *>(editor->pages().copy())->name = "Stone";
    Button(editor, "1055")->click();
    EXPECT_EQ(static_cast<CCompleteLandTile *>(editor->pages().copy())->name, "Sand");
    EXPECT_EQ(page->edit->text(), "Sand");
    EXPECT_EQ(tile->name, "Sand");
}

// Two forms on one tile, each with its own copy. The save in b changes the tile and sends the
// project's update, and a answers by renewing its copy, its page and its version field.
TEST_F(EditorsTest, AnotherEditorsSaveReloadsTheCopyAndItsVersion)
{
    Application &app = Start();
    ProjectDocument &doc = app.NewProject()->Document();
    CCompleteLandTile *tile = NewTile(doc, "Grass", 1);
    ui::CTabFormView *a = OpenEditor(app.Context(), tile, &doc);
    ui::CTabFormView *b = OpenEditor(app.Context(), tile, &doc);
    ASSERT_TRUE(a && b);

    // Written without a hint, so b still has "1" in its version field. Its save puts that back:
    // the tile goes from 1 to 4 and to 1 again, and a then shows 1.
    tile->version = 4; // as the version dialog would
    static_cast<NamePage *>(b->pages().pages()[0])->edit->setText("Moss");
    Button(b, "1049")->click();
    EXPECT_EQ(static_cast<NamePage *>(a->pages().pages()[0])->edit->text(), "Moss");
    EXPECT_EQ(Field(a, "1191")->text(), "1") << "b saved the version it opened with";
    EXPECT_EQ(tile->version, 1);
}

TEST_F(EditorsTest, EditorWithoutAProjectCannotSave)
{
    Start();
    CCompleteLandTile tile;
    tile.name = "Grass";
    // Built directly on a local tile without a project. The tile is declared first and so outlives
    // the form that refers to it.
    ui::CTabFormView editor(tile, nullptr);
    EXPECT_FALSE(Button(&editor, "1049")->isEnabled());
    EXPECT_FALSE(Button(&editor, "1055")->isEnabled());
    static_cast<NamePage *>(editor.pages().pages()[0])->edit->setText("Sand");
    // Called directly because click() does nothing on a disabled button. Save itself has to refuse
    // when there is no project.
    editor.Save();
    EXPECT_EQ(tile.name, "Grass");
}

TEST_F(EditorsTest, PopUpModifierEditsTheObjectWithoutTellingAnyone)
{
    Application &app = Start();
    ProjectDocument &doc = app.NewProject()->Document();
    auto *tile = static_cast<CCompleteLandTile *>(doc.Project().landTiles->AddNew());
    tile->name = "Grass";
    int hints = 0;
    QObject::connect(&doc, &ProjectDocument::updated, [&] { ++hints; });

    bool ran = false;
    // exec() blocks, so the steps are queued beforehand and run inside the dialog's own event
    // loop, where activeModalWidget() finds it. The accept() at the end is what lets exec()
    // return.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<ui::CTabPopUpView *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // An ASSERT inside the lambda leaves only the lambda, and a timer that did not fire would
        // go unnoticed; the flag lets the test body check that the steps were reached.
        ran = true;
        EXPECT_EQ(dialog->objectName(), "150");
        EXPECT_TRUE(Button(dialog, "1049")->isEnabled()) << "never disabled";
        auto *page = static_cast<NamePage *>(dialog->pages().pages().at(0));
        page->edit->setText("Sand");
        // Nothing has been saved yet, so Revert goes back to "Grass". Only the "Clay" typed
        // afterwards is saved.
        Button(dialog, "1055")->click();
        EXPECT_EQ(page->edit->text(), "Grass");
        page->edit->setText("Clay");
        Button(dialog, "1049")->click();
        dialog->accept();
    });
    ui::CTabPopUpView dialog(app.Window().MdiArea());
    EXPECT_EQ(dialog.windowTitle(), "PopUp Modifier");
    // No project is passed, so Save writes straight to the tile and the project sends no hint,
    // which the count of 0 checks at the end.
    dialog.SetObject(tile);
    dialog.exec();
    EXPECT_TRUE(ran);
    EXPECT_EQ(tile->name, "Clay");
    EXPECT_EQ(hints, 0);
}

TEST_F(EditorsTest, PopUpModifierOfAProjectsObjectSavesAsOneStep)
{
    Application &app = Start();
    ProjectDocument &doc = app.NewProject()->Document();
    CCompleteLandTile *tile = NewTile(doc, "Grass", 0);
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<ui::CTabPopUpView *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        static_cast<NamePage *>(dialog->pages().pages().at(0))->edit->setText("Clay");
        Button(dialog, "1049")->click();
        dialog->accept();
    });
    ui::CTabPopUpView dialog(app.Window().MdiArea());
    // With the project passed along, the same Save becomes a step the document can undo.
    dialog.SetObject(tile, &doc);
    dialog.exec();
    EXPECT_EQ(tile->name, "Clay");
    EXPECT_TRUE(doc.IsModified());
    ASSERT_TRUE(doc.CanUndo());
    ASSERT_TRUE(doc.Undo().ok());
    EXPECT_EQ(tile->name, "Grass");
    // The tile was added and named directly on the list, outside the undo steps, so the save is
    // the only change the document knows of and undoing it leaves the document unmodified.
    EXPECT_FALSE(doc.IsModified());
}

// ------------------------------------------------------------------ patch entry form

struct VerdataFixture {
    // Both pointers are borrowed: the entry belongs to the project's list and the form to its
    // window. The form stays null if no window opened or it holds another view.
    CVerdata *entry = nullptr;
    ui::CFormVerdata *form = nullptr;
};

// The numbers are set before the form opens, since it reads them then. 255 and 16 look different
// in the two bases (FF and 10), so a field showing the wrong base is noticed.
VerdataFixture OpenEntry(Application &app, ProjectDocument &doc)
{
    VerdataFixture f;
    f.entry = static_cast<CVerdata *>(doc.Project().artEntries->AddNew());
    f.entry->name = "Door";
    f.entry->blockId = 255;
    f.entry->position = 16;
    f.entry->size = 4;
    f.entry->extra = 0;
    ObjectWindow *window = OpenObjectWindow(app.Context(), f.entry, &doc);
    if (window) f.form = qobject_cast<ui::CFormVerdata *>(window->widget());
    return f;
}

TEST_F(EditorsTest, PatchEntryFormShowsEveryNumberInBothBasesAndTypesTheBlockInEither)
{
    Application &app = Start();
    ProjectDocument &doc = app.NewProject()->Document();
    VerdataFixture f = OpenEntry(app, doc);
    ASSERT_NE(f.form, nullptr);
    ui::CFormVerdata &form = *f.form;
    EXPECT_EQ(form.objectName(), "133");
    EXPECT_EQ(form.windowTitle(), ToQString(f.entry->GetWindowTitle()));
    EXPECT_EQ(Field(&form, "1052")->text(), "Door");
    // Listed in pairs, the decimal field first and then its hexadecimal twin: block 255 is FF,
    // position 16 is 10, while size 4 and extra 0 read the same in both.
    const std::pair<const char *, const char *> shown[] = {
        {"1000", "255"}, {"1005", "FF"}, {"1002", "4"}, {"1006", "4"}, {"1003", "16"},
        {"1007", "10"},  {"1001", "0"},  {"1008", "0"}, {"1004", "4"}, {"1009", "4"},
    };
    for (const auto &[id, text] : shown) EXPECT_EQ(Field(&form, id)->text(), text) << id;
    for (const char *id : {"1002", "1006", "1003", "1007", "1001", "1008", "1004", "1009"})
        EXPECT_TRUE(Field(&form, id)->isReadOnly()) << id;
    EXPECT_FALSE(Field(&form, "1000")->isReadOnly());
    ASSERT_NE(form.page(), nullptr);
    // The embedded page works on the content of the form's copy, so its edits wait for Save like
    // the other fields.
    EXPECT_EQ(form.page()->object(), form.copy()->content.get());

    // Typed into the hexadecimal field: the decimal follows, the typed text
    // is not rewritten.
    QLineEdit *hex = Field(&form, "1005");
    hex->clear();
    // Typed key by key, so the decimal field follows through 15 to 255. The lower case "ff" has to
    // survive, because rewriting the field under the cursor would disturb typing.
    QTest::keyClicks(hex, "ff");
    EXPECT_EQ(Field(&form, "1000")->text(), "255");
    EXPECT_EQ(hex->text(), "ff");
    QLineEdit *decimal = Field(&form, "1000");
    decimal->clear();
    // The same in the other direction: 4096 is 16 to the third power, hence 1000.
    QTest::keyClicks(decimal, "4096");
    EXPECT_EQ(hex->text(), "1000");
    EXPECT_EQ(decimal->text(), "4096");
}

TEST_F(EditorsTest, PatchEntryFormSavesNameAndBlockAndRevertsTheRest)
{
    Application &app = Start();
    ProjectDocument &doc = app.NewProject()->Document();
    VerdataFixture f = OpenEntry(app, doc);
    ASSERT_NE(f.form, nullptr);
    std::vector<UpdateHint> hints;
    QObject::connect(&doc, &ProjectDocument::updated,
                     [&](QWidget *, const UpdateHint *hint) { hints.push_back(hint ? *hint : UpdateHint{}); });

    Field(f.form, "1052")->setText("Window");
    // 1a is 1 * 16 + 10 = 26, the number expected in the entry after the save.
    Field(f.form, "1005")->setText("1a");
    EXPECT_EQ(f.entry->blockId, 255) << "nothing before Save";
    Button(f.form, "1049")->click();
    EXPECT_EQ(f.entry->name, "Window");
    EXPECT_EQ(f.entry->blockId, 26);
    // Only name and block are taken from the fields; the position keeps the 16 it was given.
    EXPECT_EQ(f.entry->position, 16);
    ASSERT_EQ(hints.size(), 1u);
    EXPECT_TRUE(hints[0].changed);
    EXPECT_EQ(hints[0].object, f.entry);
    EXPECT_EQ(f.form->windowTitle(), ToQString(f.entry->GetWindowTitle()));

    Field(f.form, "1052")->setText("Gate");
    Field(f.form, "1000")->setText("99");
    Button(f.form, "1055")->click();
    EXPECT_EQ(Field(f.form, "1052")->text(), "Window");
    EXPECT_EQ(Field(f.form, "1000")->text(), "26");
    // Upper case, because here the form writes the field itself from 26, unlike the typed "1a"
    // that it left alone.
    EXPECT_EQ(Field(f.form, "1005")->text(), "1A");

    // The save was one step; undoing it shows in the open form.
    EXPECT_EQ(doc.UndoName().toStdString(), "Save " + f.entry->GetWindowTitle());
    // Undo puts the old values back into the same entry object, so f.entry stays valid, and the
    // open form reloads from it.
    ASSERT_TRUE(doc.Undo().ok());
    EXPECT_EQ(f.entry->name, "Door");
    EXPECT_EQ(f.entry->blockId, 255);
    EXPECT_EQ(Field(f.form, "1052")->text(), "Door");
    EXPECT_EQ(Field(f.form, "1005")->text(), "FF");
}

TEST_F(EditorsTest, PatchEntryFormFollowsOtherWindowsAndClosesWhenItsEntryIsDeleted)
{
    Application &app = Start();
    ProjectDocument &doc = app.NewProject()->Document();
    VerdataFixture f = OpenEntry(app, doc);
    ASSERT_NE(f.form, nullptr);
    f.entry->name = "Renamed";
    const UpdateHint changed = UpdateHint::Changed(f.entry);
    // The name was set behind the form's back; this hint alone makes it renew both its field and
    // its copy.
    doc.SendUpdate(nullptr, &changed);
    EXPECT_EQ(Field(f.form, "1052")->text(), "Renamed");
    EXPECT_EQ(f.form->copy()->name, "Renamed");

    // Taken before the removal, since the form may be gone afterwards. A QPointer turns null when
    // its widget is destroyed, so it can be asked safely.
    QPointer<QWidget> window(f.form->parentWidget());
    CArrayVerdataArt &list = *doc.Project().artEntries;
    list.RemoveAndDelete(f.entry);
    // The entry is already deleted here, so the pointer in the hint may only be compared with the
    // one a window holds, not followed.
    const UpdateHint removed = UpdateHint::Removed(&list, f.entry);
    doc.SendUpdate(nullptr, &removed);
    // Delivers deferred deletions too, so that a window which closes by deleting itself later is
    // really gone before the check.
    Settle();
    EXPECT_TRUE(window.isNull());
}

TEST_F(EditorsTest, PatchEntryOfALoadedFileIsOnlyShown)
{
    Start();
    CVerdata entry(VerdataFile::Art);
    entry.blockId = 3;
    ui::CFormVerdata form(entry, nullptr);
    // Without a project there is nothing to save into: the buttons and the three fields that could
    // otherwise be edited are disabled, yet the block number is still shown.
    for (const char *id : {"1049", "1055"}) EXPECT_FALSE(Button(&form, id)->isEnabled()) << id;
    for (const char *id : {"1052", "1000", "1005"}) EXPECT_FALSE(Field(&form, id)->isEnabled()) << id;
    EXPECT_EQ(Field(&form, "1000")->text(), "3");
}

// Every kind of object the project lists opens in a window inside the area
// beside the originals bar; at the usual screen size each page is whole, and
// in a small main window the pages scroll instead of being cut off.
class EditorSizeTest : public ShellTest {};

// The fixture derives from ShellTest and not from EditorsTest, so the land tile opens with its
// real page and real sizes.
TEST_F(EditorSizeTest, EveryEditorOpensInsideTheAreaWithItsPagesWhole)
{
    Application &app = Start();
    ProjectDocument &doc = app.NewProject()->Document();
    MainWindow &main = app.Window();
    std::vector<std::pair<CFlashObj *, ProjectDocument *>> objects;
    for (CArrayFlashObj *list : doc.Project().Lists())
        if (CFlashObj *object = list->AddNew()) objects.emplace_back(object, &doc);
    // Keeps the test from passing on an almost empty list, should AddNew() return null for most of
    // the lists.
    ASSERT_GE(objects.size(), 6u);
    // Blocks opened on their own, as from the originals.
    CBlockTileDataSection section;
    CBlockMulti multi;
    CBlockSound sound;
    CBlockStaticItem statics;
    CBlockArtAnim artAnim;
    CBlockAnim anim;
    CArrayBlockAnim anims;
    CBlockHue hue;
    for (CFlashObj *block :
         std::initializer_list<CFlashObj *>{&section, &multi, &sound, &statics, &artAnim, &anim, &anims, &hue})
        objects.emplace_back(block, nullptr);
    for (const QSize screen : {QSize(1280, 1024), QSize(800, 600)}) {
        main.resize(screen);
        Settle();
        // Read after Settle(), because the area gets its new size only once the resize has been
        // processed.
        const QRect room = main.MdiArea()->viewport()->rect();
        for (auto [object, project] : objects) {
            ObjectWindow *window = OpenObjectWindow(app.Context(), object, project);
            if (!window) continue;
            // Built while the window is still open; the messages below need the title.
            const std::string what = ToCp1252(window->windowTitle()) + " at " + std::to_string(screen.width());
            Settle();
            // Windows in the area are children of its viewport, so their geometry and this
            // rectangle share one coordinate system.
            EXPECT_TRUE(room.contains(window->geometry())) << what;
            auto *form = qobject_cast<ui::CTabFormView *>(window->widget());
            if (form) {
                auto *scroll = form->findChild<QScrollArea *>();
                ASSERT_NE(scroll, nullptr);
                QTabBar *tabs = form->findChild<QTabBar *>("1053");
                for (int i = 0; i < tabs->count(); ++i) {
                    tabs->setCurrentIndex(i);
                    Settle();
                    // A scroll bar has a maximum above 0 exactly when the content is larger than
                    // the viewport in that direction.
                    const bool cut =
                        scroll->horizontalScrollBar()->maximum() > 0 || scroll->verticalScrollBar()->maximum() > 0;
                    const QSize need = form->pages().currentPage()->minimumSizeHint();
                    const QSize shown = scroll->viewport()->size();
                    if (screen.width() == 1280) {
                        EXPECT_FALSE(cut) << what << ", tab " << i << ": needs " << need.width() << "x" << need.height()
                                          << ", shown " << shown.width() << "x" << shown.height();
                    }
                    // Checked both ways at either size: a page that needs 500 pixels where 480 are
                    // shown must scroll, and one that fits must not.
                    EXPECT_EQ(cut, need.width() > shown.width() || need.height() > shown.height()) << what;
                }
            }
            // Closed and deleted before the next object, so that windows do not pile up in the
            // area and none is left on the local blocks when they go out of scope.
            window->close();
            Settle();
        }
    }
}

TEST_F(EditorSizeTest, ThePopUpModifierOpensWithItsPageWhole)
{
    Start();
    CBlockTileData tiledata; // the common tiledata of the batch imports
    ui::CTabPopUpView dialog;
    dialog.SetObject(&tiledata);
    // show() instead of exec(), so the test keeps control and can measure the dialog while it is
    // open.
    dialog.show();
    Settle();
    auto *scroll = dialog.findChild<QScrollArea *>();
    ASSERT_NE(scroll, nullptr);
    ui::CTabDialog *page = dialog.findChild<ui::CTabDialog *>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(scroll->verticalScrollBar()->maximum(), 0);
    // The page's minimum size is laid at the viewport's corner; it fits only if width and height
    // are both covered.
    EXPECT_TRUE(scroll->viewport()->rect().contains(QRect(QPoint(), page->minimumSizeHint())));
}

} // namespace
} // namespace quarnel::test
