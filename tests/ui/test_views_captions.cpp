// The captions a user reads: every window the originals tree and the project
// tree open names what it shows, and the main window's caption follows the
// active window.
#include "blocks/block_multi.h"
#include "client_folder.h"
#include "gamefiles/original_anim.h"
#include "gamefiles/original_art.h"
#include "gamefiles/original_multi.h"
#include "gamefiles/original_tiledata.h"
#include "gamefiles/verdata.h"
#include "gamefiles/verdata_file.h"
#include "gamefiles/verdata_lists.h"
#include "items/complete_lists.h"
#include "project/library_doc.h"
#include "shell_fixture.h"
#include "shell_helpers.h"
#include "ui/editors/tab_form.h"
#include "ui/shell/main_window.h"
#include "ui/shell/object_window.h"
#include "ui/shell/originals_bar.h"
#include "ui/shell/project_document.h"
#include "ui/shell/project_window.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QTreeWidgetItemIterator>

#include <set>

namespace quarnel::test {
namespace {

namespace fs = std::filesystem;

using CaptionsTest = ShellTest;

// A client folder with a file of every kind the originals tree shows with
// windows: art, animations, a multi, sounds, gumps, hues, tiledata and a
// patch file with an entry of each block kind.
void WriteClient(const fs::path &folder)
{
    WriteEssentials(folder);
    // Three pictures give the caption "3 entries", and the last of them, at index 2, is the "Art
    // 0x0002" expected later.
    WriteArt(folder, 3);
    // The last of these animations, 35000, is the one opened as an entry, so it decides the
    // caption expected for a single animation.
    WriteAnimation(folder, {0, 555, 35000});
    const Bytes multi = EncodeMultiComponents({{1, 0, 0, 0, 1}});
    Bytes index;
    ByteWriter w(index);
    // Record 0 starts at offset 0 and spans the whole file, which holds this one multi.
    PutIndexRecord(w, {0, static_cast<std::int32_t>(multi.size()), 0});
    WriteFileBytes(folder / "Multi.mul", multi);
    WriteFileBytes(folder / "Multi.idx", index);
    Bytes soundIndex;
    ByteWriter s(soundIndex);
    // Thirteen records, of which just number 12 is filled, with offset 0 and the 4 bytes written
    // to Sound.mul below. The caption must say "1 entry", so it counts filled records and not the
    // length of the index.
    for (int i = 0; i < 13; ++i) PutIndexRecord(s, i == 12 ? IndexRecord{0, 4, 13} : IndexRecord{});
    WriteFileBytes(folder / "SoundIdx.mul", soundIndex);
    WriteFileBytes(folder / "Sound.mul", Bytes(4, 0));
    // Both files are empty, for the case of an original with 0 entries: it still gets a window and
    // a caption, but has no entry to open.
    WriteFileBytes(folder / "GumpIdx.mul", {});
    WriteFileBytes(folder / "GumpArt.mul", {});
    WriteFileBytes(folder / "hues.mul", Bytes(708, 0));
    std::vector<std::unique_ptr<CVerdata>> entries;
    for (std::int32_t file : {VerdataFile::Art, VerdataFile::GumpArt, VerdataFile::Anim, VerdataFile::Sound,
                              VerdataFile::Multi, VerdataFile::TileDataSection}) {
        auto entry = std::make_unique<CVerdata>(file);
        entry->blockId = 12;
        entries.push_back(std::move(entry));
    }
    // The writer takes plain pointers. entries keeps ownership and has to live until the file is
    // written.
    std::vector<CVerdata *> plain;
    for (auto &entry : entries) plain.push_back(entry.get());
    // On failure this leaves the helper only, and the calling test goes on.
    ASSERT_TRUE(WriteVerdataFile(folder / "Verdata.mul", plain));
}

// Opens a window on every node of tree that carries an object, and on what
// a viewer opens from its first entry; returns every caption shown, each with
// the node's label.
std::vector<std::pair<QString, QString>> OpenEverything(AppContext &ctx, QTreeWidget &tree, ProjectDocument *project)
{
    std::vector<std::pair<QString, QString>> captions;
    auto open = [&](CFlashObj *object) {
        ObjectWindow *window = OpenObjectWindow(ctx, object, project);
        // Some objects may open no window. They leave no caption behind, and the test finds a
        // missing class afterwards.
        if (!window) return;
        // Taken before the window is closed, as its title goes with it.
        captions.emplace_back(QString::fromLatin1(object->GetRuntimeClass()->name), window->windowTitle());
        EXPECT_EQ(ctx.Window()->windowTitle(), QStringLiteral("Quarnel - ") + window->windowTitle());
        window->close();
        // Carries out the deletion the close has only posted, so each window is really gone before
        // the next one opens.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    // Collects the objects before a window opens, since an iterator would not outlast a change to
    // the tree.
    auto nodes = [&tree] {
        std::vector<CFlashObj *> objects;
        for (QTreeWidgetItemIterator it(&tree); *it; ++it)
            if (CFlashObj *object = TreeWidget::ObjectOf(*it)) objects.push_back(object);
        return objects;
    };
    // In tree order: a section's window opens before its records' windows,
    // whose nodes must still show records that exist.
    const std::vector<CFlashObj *> all = nodes();
    // The viewers are noted here and their entries opened last, after the windows of the nodes.
    // From each the last entry is taken: with 3 pictures that is GetBlock(2). One without entries,
    // such as the empty gumps, is passed over.
    std::vector<COriginalIndexed *> originals;
    for (CFlashObj *object : all)
        if (auto *indexed = dynamic_cast<COriginalIndexed *>(object)) originals.push_back(indexed);
    for (CFlashObj *object : all) open(object);
    // A viewer's entry, read from the original when it is opened.
    for (COriginalIndexed *indexed : originals)
        if (indexed->EntryCount() > 0)
            if (CBlock *block = indexed->GetBlock(indexed->EntryCount() - 1)) open(block);
    return captions;
}

TEST_F(CaptionsTest, EveryWindowOfBothTreesHasARealCaption)
{
    // Must live as long as windows are being opened, because a viewer reads an entry from its file
    // at that moment.
    TempDir dir;
    WriteClient(dir.Path());
    Application &app = Start();
    AppContext &ctx = app.Context();
    COriginalFiles &originals = ctx.Originals();
    // Each load is asserted, since a file that failed would show up much later as a class that
    // opened no window.
    ASSERT_TRUE(originals.LoadArt(dir / "Art.mul", dir / "ArtIdx.mul"));
    ASSERT_TRUE(originals.LoadAnim(dir / "Anim.mul", dir / "Anim.idx"));
    ASSERT_TRUE(originals.LoadMulti(dir / "Multi.mul", dir / "Multi.idx"));
    ASSERT_TRUE(originals.LoadSound(dir / "Sound.mul", dir / "SoundIdx.mul"));
    ASSERT_TRUE(originals.LoadGumpArt(dir / "GumpArt.mul", dir / "GumpIdx.mul"));
    ASSERT_TRUE(originals.LoadHue(dir / "hues.mul"));
    ASSERT_TRUE(originals.LoadTileData(dir / "TileData.mul"));
    ASSERT_TRUE(originals.LoadVerdata(dir / "Verdata.mul"));
    // The files were loaded without the bar taking part, so its tree is built again before its
    // nodes are gathered.
    app.Window().Originals()->Rebuild();

    ProjectWindow *projectWindow = app.NewProject();
    CLibraryDoc &project = projectWindow->Document().Project();
    // The lists have different types, so the element type is spelled out as their common base.
    // Each of the twelve gets one object, which gives the tree a node for it.
    for (CArrayFlashObj *list : std::initializer_list<CArrayFlashObj *>{
             project.landTiles.get(), project.multis.get(), project.gears.get(), project.gearAnims.get(),
             project.critterHighs.get(), project.critterLows.get(), project.artEntries.get(), project.gumpEntries.get(),
             project.tileDataEntries.get(), project.animEntries.get(), project.multiEntries.get(),
             project.soundEntries.get()})
        list->AddNew();
    // AddNew on a list does not go through the document, so the tree is rebuilt by hand.
    projectWindow->Tree().Rebuild();

    // Originals belong to no project, hence the null. The second call passes the document its
    // objects live in.
    auto captions = OpenEverything(ctx, app.Window().Originals()->Tree(), nullptr);
    const auto fromProject = OpenEverything(ctx, projectWindow->Tree(), &projectWindow->Document());
    captions.insert(captions.end(), fromProject.begin(), fromProject.end());

    std::set<QString> classes;
    for (const auto &[cls, caption] : captions) {
        // Remembers which classes were met. A class without a window adds no caption, and the
        // checks in this loop alone would not notice.
        classes.insert(cls);
        EXPECT_FALSE(caption.contains(QStringLiteral("Override")))
            << cls.toStdString() << ": " << caption.toStdString();
        EXPECT_FALSE(caption.trimmed().isEmpty()) << cls.toStdString();
    }
    // The kinds a person meets first, and how they are named.
    const std::map<QString, QString> expected = {
        {"COriginalArt", "Art.mul - 3 entries"},
        {"COriginalAnim", "Anim.mul - 3 entries"},
        {"COriginalSound", "Sound.mul - 1 entry"},
        {"COriginalGumpArt", "GumpArt.mul - 0 entries"},
        {"CBlockAnim", "Animation 35000 - body 400, Walk Unarmed, South"},
        {"CBlockArt", "Art 0x0002"},
        {"CBlockMulti", "Multi 0"},
    };
    // One window of the class with exactly this caption is enough. Others of the same class may be
    // named differently.
    for (const auto &pair : expected) {
        const auto &[cls, caption] = pair;
        // A lambda may not capture a structured binding before clang 16.
        const auto found = std::find_if(captions.begin(), captions.end(), [&pair](const auto &shown) {
            return shown.first == pair.first && shown.second == pair.second;
        });
        EXPECT_NE(found, captions.end()) << cls.toStdString() << " as " << caption.toStdString();
    }
    // Here the caption is free, but a window must have opened for each of these classes.
    for (const char *cls : {"CBlockTileDataSection", "CBlockTileData", "CVerdata", "CArrayVerdataArt", "CCompleteGear",
                            "CCompleteCritterHigh", "CCompleteMulti", "CArrayBlockAnim", "CGeneratorHue"})
        EXPECT_TRUE(classes.count(QString::fromLatin1(cls))) << cls << " opened no window";
}

TEST_F(CaptionsTest, MainCaptionFollowsTheActiveWindowAsItsCaptionChanges)
{
    Application &app = Start();
    AppContext &ctx = app.Context();
    ProjectWindow *projectWindow = app.NewProject();
    ProjectDocument &doc = projectWindow->Document();
    CFlashObj *tile = doc.Project().landTiles->AddNew();
    projectWindow->Tree().Rebuild();
    ObjectWindow *window = OpenObjectWindow(ctx, tile, &doc);
    ASSERT_NE(window, nullptr);
    // A window becomes active as it opens, so the main caption names it at once.
    EXPECT_EQ(app.Window().windowTitle(), QStringLiteral("Quarnel - ") + window->windowTitle());

    // The field is used again at the end, so the editor has to stay open through the whole test.
    auto *name = window->findChild<QLineEdit *>(QStringLiteral("1052"));
    ASSERT_NE(name, nullptr);
    name->setText(QStringLiteral("Green Grass"));
    // Saving renames the tile and with it the editor's title. The active window is still the same
    // one, so the main caption must follow a change of title and not just a change of window.
    window->findChild<QPushButton *>(QStringLiteral("1049"))->click();
    EXPECT_TRUE(window->windowTitle().contains(QStringLiteral("Green Grass"))) << window->windowTitle().toStdString();
    EXPECT_EQ(app.Window().windowTitle(), QStringLiteral("Quarnel - ") + window->windowTitle());

    app.Window().MdiArea()->setActiveSubWindow(projectWindow);
    // The title is read again from the project window, as the save may have changed it too.
    EXPECT_EQ(app.Window().windowTitle(), QStringLiteral("Quarnel - ") + projectWindow->windowTitle());
    // A window that is not active changes the caption no more.
    name->setText(QStringLiteral("Sand"));
    // The same save as before, now with the project window in front. If the main window still
    // listened to the editor, its caption would switch to "Sand".
    window->findChild<QPushButton *>(QStringLiteral("1049"))->click();
    EXPECT_EQ(app.Window().windowTitle(), QStringLiteral("Quarnel - ") + projectWindow->windowTitle());
}

} // namespace
} // namespace quarnel::test
