// Drives the desktop program on a real X display for scripts/screenshots.sh:
// opens the demo project, loads the demo client's files, opens a menu, the
// configuration dialog, a list window, a tabbed editor, a patch entry form,
// the art viewer, the hue view, the hue generator, the animation importer,
// the compile, and a change not saved with the question closing asks, and
// saves a picture of the whole screen at each step. Settings go to a temporary folder. The demo
// client has no item art and no hues: small ones are made for the viewers.
// With --containers OUT_FOLDER it shows instead a client folder of newer
// clients' package containers only (made here): the originals tree and the
// art viewer over the art container.
#include "app/application.h"
#include "blocks/block_gump_art.h"
#include "blocks/block_hue.h"
#include "blocks/block_multi.h"
#include "blocks/block_sound.h"
#include "blocks/block_tiledata.h"
#include "gamefiles/classic_package.h"
#include "gamefiles/original_art.h"
#include "gamefiles/original_hue.h"
#include "gamefiles/original_multi.h"
#include "gamefiles/package_container.h"
#include "gamefiles/verdata_lists.h"
#include "items/complete_critter.h"
#include "items/complete_lists.h"
#include "items/generators.h"
#include "items/hue_page.h"
#include "project/library_doc.h"
#include "synthetic_art.h"
#include "ui/controls/gradient_ctrl.h"
#include "ui/controls/hue_list.h"
#include "ui/controls/image_list.h"
#include "ui/controls/image_view.h"
#include "ui/pages/anim_importer_dialog.h"
#include "ui/pages/batch_import_dialog.h"
#include "ui/pages/generator_hue.h"
#include "ui/shell/command_ids.h"
#include "ui/shell/main_window.h"
#include "ui/shell/object_window.h"
#include "ui/shell/originals_bar.h"
#include "ui/shell/project_document.h"
#include "ui/shell/project_window.h"
#include "ui/shell/tree_widget.h"
#include "ui/views/entry_viewer.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <functional>

namespace {

using namespace quarnel;

// One action of the script. The delay is waited before run is called and counts from the end of
// the step before, which gives the windows that step opened time to paint.
struct Step {
    int delayMs;
    std::function<void()> run;
};

// execute waits until the import program has ended, so the picture is finished before the next
// step changes the screen. A result other than 0, which includes a program that cannot be started,
// falls back to Qt's own grab of the screen.
void Shoot(const QString &file)
{
    // The X server's own picture of the screen, as a user sees it.
    if (QProcess::execute("import", {"-window", "root", file}) != 0)
        QGuiApplication::primaryScreen()->grabWindow(0).save(file);
    std::printf("%s\n", qPrintable(file));
}

// Opens the menu of the menu bar titled title, shoots it into file and
// closes it again.
void ShootMenu(std::deque<Step> &steps, MainWindow &window, const QString &title, const QString &file)
{
    // Nothing happens here yet: three steps are queued, to open, shoot and close. They run after
    // this function has returned, so file and title are captured by value, while window is
    // captured by reference and must live until RunSteps ends.
    steps.push_back({100, [&window, title] {
                         // The title has to equal the action's text exactly, including an
                         // ampersand if the text has one. Without a match no menu opens, and the
                         // picture is taken of the screen as it stands.
                         for (QAction *top : window.menuBar()->actions())
                             if (top->text() == title) window.menuBar()->setActiveAction(top);
                     }});
    steps.push_back({600, [file] { Shoot(file); }});
    steps.push_back({100, [&window] {
                         // Closing the popup alone could leave the entry in the menu bar marked,
                         // so the active action is cleared as well before the next picture.
                         if (QMenu *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) menu->close();
                         window.menuBar()->setActiveAction(nullptr);
                     }});
}

// Does nothing when no modal window is up, so a step may call it without knowing whether its
// dialog appeared. Closing a dialog also ends the nested event loop it runs in and lets the call
// that opened it return.
void CloseModal()
{
    if (QWidget *modal = QApplication::activeModalWidget()) modal->close();
}

// A hues file of 64 hues, each a gradient from near black to a colour of its
// own, written by the hue generator as its page would fill it.
bool WriteHues(const std::filesystem::path &path)
{
    CGeneratorHue generator;
    for (int i = 0; i < 64; ++i) {
        CGradient gradient;
        gradient.SetPositionCount(HuePage::kGradientPositions);
        // The three factors spread the colours over the range, wrapping at 256. Hue 13, the one
        // selected later in the generator, gets r = 481 % 256 = 225, g = 1183 % 256 = 159 and b =
        // 255 - 299 % 256 = 212.
        const std::uint32_t r = static_cast<std::uint32_t>((i * 37) % 256),
                            g = static_cast<std::uint32_t>((i * 91) % 256),
                            b = static_cast<std::uint32_t>(255 - (i * 23) % 256);
        gradient.startColour = 0x101010;
        // Red goes in the lowest byte and blue in the third, so hue 13 ends in 0xD49FE1.
        gradient.endColour = r | (g << 8) | (b << 16);
        auto hue = std::make_unique<CBlockHue>();
        HuePage::Save(*hue, gradient, {"Hue " + std::to_string(i), "0", "0"});
        generator.hues.push_back(std::move(hue));
    }
    // One header for each group of eight hues, here 64 / 8 = 8. The division drops a remainder, so
    // the number of hues has to stay a multiple of eight for each group to have its header.
    generator.groupHeaders.assign(generator.hues.size() / 8, 0);
    return static_cast<bool>(generator.WriteFile(path));
}

// Closes the object windows (not the project windows).
void CloseObjectWindows(MainWindow &window)
{
    // subWindowList returns its list by value, so closing windows inside the loop does not disturb
    // the walk. A project window fails the cast and stays open.
    for (QMdiSubWindow *sub : window.MdiArea()->subWindowList())
        if (qobject_cast<ObjectWindow *>(sub)) sub->close();
}

// Runs the steps one after the other, each after its delay, in the event
// loop; returns when a step quits it.
int RunSteps(std::deque<Step> &steps)
{
    // The function refers to itself and is captured by reference in the timers. It stays valid
    // because it is a local of RunSteps, which does not return before the event loop has ended.
    std::function<void()> next = [&] {
        if (steps.empty()) return;
        // The step is copied and taken off the queue before the wait, and the timer keeps its own
        // copy, so the front of the queue is free to be the step after it.
        Step step = steps.front();
        steps.pop_front();
        QTimer::singleShot(step.delayMs, [&, step] {
            // The next step is scheduled only when this one returns. A step that opened a blocking
            // dialog directly would therefore stall the script, since the step meant to close the
            // dialog would not be scheduled. Such steps post the opening with a zero timer and
            // return at once; timers go on firing inside the dialog's own loop.
            step.run();
            next();
        });
    };
    next();
    // An empty queue does not end the loop, so the last step queued has to call quit.
    return QApplication::exec();
}

// A client folder holding only the containers of newer clients: the 400
// pictures of the synthetic art, a few gumps, sounds and multis.
bool WriteContainerClient(const std::filesystem::path &folder)
{
    const bench::ArtFolder &art = bench::SyntheticArt(400);
    // The art is made as a classic index and data pair first, then its entries are repacked for
    // the container. If either half of that fails, the function gives up before the other
    // containers are built.
    auto artEntries = PackageEntriesFromClassicPair(PackagedKind::Art, art.dir / "ArtIdx.mul", art.dir / "Art.mul",
                                                    PackageCompression::Zlib);
    if (!artEntries || !WritePackageContainer(folder / "artLegacyMUL.uop", *artEntries)) return false;
    std::vector<PackageWriteEntry> gumps, sounds, multis;
    for (std::uint32_t n = 0; n < 12; ++n) {
        // The widths grow with n so that the gumps can be told apart: 40 pixels for the first, 40
        // + 6 * 11 = 106 for the last, each 30 high.
        const EncodedGump gump = EncodeGump(bench::ItemPicture(40 + 6 * static_cast<int>(n), 30, static_cast<int>(n)));
        // Entries are found by the hash of their name, not by position. Numbering by threes gives
        // gumps 0, 3, 6 up to 33, so the container has gaps in its numbers; the sounds go by twos,
        // from 0 to 22.
        gumps.push_back({PackageNameHash(GumpEntryName(n * 3)),
                         PackagedEntryBytes(PackagedKind::Gump, gump.data, gump.extra), PackageCompression::None});
        sounds.push_back({PackageNameHash(SoundEntryName(n * 2)), Bytes(4000, static_cast<std::uint8_t>(n)),
                          PackageCompression::None});
    }
    for (std::uint32_t n : {0u, 1u, 100u}) {
        // Each multi is a row of five parts, x from -2 to 2, all with the same tile: 0x64, 0x65
        // and 0xC8 for the multis 0, 1 and 100.
        std::vector<MultiComponent> parts;
        for (std::int16_t x = -2; x <= 2; ++x) parts.push_back({static_cast<std::uint16_t>(0x0064 + n), x, 0, 0, 1});
        multis.push_back(
            {PackageNameHash(MultiEntryName(n)), EncodeMultiCollectionEntry(n, parts), PackageCompression::Zlib});
    }
    return WritePackageContainer(folder / "gumpartLegacyMUL.uop", gumps) &&
           WritePackageContainer(folder / "soundLegacyMUL.uop", sounds) &&
           WritePackageContainer(folder / "MultiCollection.uop", multis);
}

int ShootContainers(const QString &out)
{
    QDir().mkpath(out);
    QTemporaryDir settingsDir;
    // The path counts only for QSettings objects created after this call, so it comes before
    // Application is constructed. The temporary folder deletes itself when the function returns.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
    QTemporaryDir clientDir;
    const std::filesystem::path client = clientDir.path().toStdString();
    if (!WriteContainerClient(client)) {
        std::fprintf(stderr, "cannot write the containers\n");
        return 1;
    }
    Application app;
    if (!app.Start({})) return 1;
    MainWindow &window = app.Window();
    AppContext &ctx = app.Context();
    window.setGeometry(0, 0, 1280, 1024);

    std::deque<Step> steps;
    steps.push_back({800, [&] {
                         for (OriginalKind kind :
                              {OriginalKind::Art, OriginalKind::GumpArt, OriginalKind::Multi, OriginalKind::Sound})
                             if (auto loaded = ctx.Originals().LoadFromFolder(kind, client); !loaded)
                                 std::fprintf(stderr, "%s\n", loaded.error().c_str());
                         // Sent once after the four loads, whether or not each of them succeeded.
                         // expandAll reaches only the rows that exist when it is called, so it
                         // comes last.
                         ctx.NotifyOriginalsChanged();
                         window.Originals()->Tree().expandAll();
                     }});
    steps.push_back({800, [&] { Shoot(out + "/originals-containers.png"); }});
    steps.push_back({300, [&] {
                         // The viewer's notice comes first, as a modal box.
                         QTimer::singleShot(0, [&] {
                             // Opening the viewer may block in its notice. Posted this way, it
                             // leaves the step free to return, and the next step can close the
                             // notice; the window is given its size once the call comes back.
                             if (ObjectWindow *opened = OpenObjectWindow(ctx, ctx.Originals().art.get(), nullptr)) {
                                 const QRect area = window.MdiArea()->rect();
                                 opened->setGeometry(10, 10, area.width() - 20, 700);
                             }
                         });
                     }});
    steps.push_back({800, [&] { CloseModal(); }});
    steps.push_back({2500, [&] { Shoot(out + "/art-viewer-container.png"); }});
    steps.push_back({300, [&] { QApplication::quit(); }});
    const int status = RunSteps(steps);
    // The folder of made pictures is not held by a QTemporaryDir here, so it is removed by hand,
    // after the event loop has ended and no step can read from it.
    std::filesystem::remove_all(bench::SyntheticArt(400).dir);
    return status;
}

} // namespace

int main(int argc, char *argv[])
{
    // QApplication takes the options meant for Qt out of argc and argv, so it has to be built
    // before the arguments are counted below.
    QApplication qapp(argc, argv);
    if (argc == 3 && QString::fromLocal8Bit(argv[1]) == QStringLiteral("--containers"))
        return ShootContainers(QDir(QString::fromLocal8Bit(argv[2])).absolutePath());
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s PROJECT CLIENT_FOLDER OUT_FOLDER | --containers OUT_FOLDER\n", argv[0]);
        return 2;
    }
    const QString project = QString::fromLocal8Bit(argv[1]);
    const QString client = QDir(QString::fromLocal8Bit(argv[2])).absolutePath() + "/";
    const QString out = QDir(QString::fromLocal8Bit(argv[3])).absolutePath();
    QDir().mkpath(out);

    QTemporaryDir settingsDir;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
    {
        // The folders are stored before Application starts. The block ends the object's life here,
        // and its destructor writes out what is still pending.
        QSettings settings(QStringLiteral("Brenholt"), QStringLiteral("Quarnel"));
        settings.setValue("Config/OriginalFolder", client);
        settings.setValue("Config/ProjectFolder", QFileInfo(project).absolutePath() + "/");
    }

    Application app;
    if (!app.Start(project)) return 1;
    MainWindow &window = app.Window();
    AppContext &ctx = app.Context();
    window.setGeometry(0, 0, 1280, 1024);

    // The steps capture main's locals by reference and run only inside RunSteps at the very end.
    // Whatever they share has to be declared in main's own scope, since a variable of an inner
    // block would be gone by then.
    std::deque<Step> steps;
    steps.push_back({800, [&] {
                         // The essential files through their menu command, the rest as the load commands would.
                         if (ctx.IsRegistered(cmd::kImportAllEssential))
                             ctx.Run(cmd::kImportAllEssential);
                         else
                             (void)ctx.Originals().ImportAllEssential(client.toStdString());
                         // The results are dropped on purpose of going on: a kind that the folder
                         // lacks does not stop the run, and the art and the hues are loaded again
                         // later from files made here.
                         for (OriginalKind kind : {OriginalKind::Hue, OriginalKind::Art, OriginalKind::GumpArt,
                                                   OriginalKind::Anim, OriginalKind::Multi, OriginalKind::Sound})
                             (void)ctx.Originals().LoadFromFolder(kind, client.toStdString());
                         ctx.NotifyOriginalsChanged();
                         window.Originals()->Tree().collapseAll();
                         if (!window.ProjectWindows().isEmpty()) {
                             ProjectWindow *projectWindow = window.ProjectWindows().front();
                             // The width of 360 goes with showObject below, which places object
                             // windows from x = 370 on, so that the two do not overlap.
                             projectWindow->resize(360, 620);
                             projectWindow->Tree().expandToDepth(2);
                         }
                     }});
    steps.push_back({800, [&] { Shoot(out + "/main-window.png"); }});
    ShootMenu(steps, window, QStringLiteral("Original"), out + "/menu-original.png");
    steps.push_back({300, [&] {
                         if (ctx.IsRegistered(cmd::kConfiguration))
                             QTimer::singleShot(0, [&] { ctx.Run(cmd::kConfiguration); });
                     }});
    steps.push_back({800, [&] {
                         // The picture is taken only if the dialog came up. A command that is not
                         // registered leaves no file, and CloseModal then has nothing to close.
                         if (QApplication::activeModalWidget()) Shoot(out + "/configuration.png");
                         CloseModal();
                     }});
    // Object windows: a list window with both lists, a tabbed editor and a
    // patch entry form of the demo project, then the art viewer and the hue
    // view over files made here.
    const bench::ArtFolder &art = bench::SyntheticArt(400);
    const std::filesystem::path hues = art.dir / "hues.mul";
    // Set by the first object window step and tested by the later ones. With no project open it
    // stays null and those steps do nothing, though the pictures that follow them are still taken.
    ProjectDocument *document = nullptr;
    // Beside the project window; wide windows take the rest of the area.
    auto showObject = [&](CFlashObj *object, ProjectDocument *owner, QSize size) {
        // The windows of the step before are closed first, also when object is null, so a picture
        // never shows a stale editor.
        CloseObjectWindows(window);
        ObjectWindow *opened = object ? OpenObjectWindow(ctx, object, owner) : nullptr;
        if (!opened) return;
        const QRect area = window.MdiArea()->rect();
        // The size carries one of three wishes. {0, 600} is empty but has a height: the window
        // fills the area beside the project window, so an area 1000 wide gives a width of 620.
        // {-1, -1} is not valid and keeps the size the window opened with. {470, 600} is used as
        // it is.
        if (size.isEmpty() && size.height() > 0) {
            opened->setGeometry(370, 10, area.width() - 380, size.height());
            return;
        }
        // An editor keeps the size it opened with, beside the project window
        // where it fits there.
        if (!size.isValid()) size = opened->size();
        // The left edge moves from 370 towards 0 as the window gets wider. In an area 1000 wide, a
        // window of 500 stands at 370, one of 700 at 290, and one of 1100 at 0, since its own
        // value of -110 is clamped.
        opened->setGeometry(std::clamp(area.width() - size.width() - 10, 0, 370), 10, size.width(), size.height());
    };
    steps.push_back({300, [&] {
                         document = window.ActiveProject();
                         if (!document && !window.ProjectWindows().isEmpty())
                             document = &window.ProjectWindows().front()->Document();
                         if (document) {
                             CArrayFlashObj *gears = document->Project().gears.get();
                             if (gears->empty()) gears = document->Project().landTiles.get();
                             showObject(gears, document, {0, 600});
                         }
                     }});
    steps.push_back({800, [&] { Shoot(out + "/list-window.png"); }});
    steps.push_back({300, [&] {
                         if (!document) return;
                         CArrayFlashObj &gears = *document->Project().gears;
                         CArrayFlashObj &tiles = *document->Project().landTiles;
                         CFlashObj *item = !gears.empty() ? gears.at(0) : !tiles.empty() ? tiles.at(0) : nullptr;
                         showObject(item, document, {-1, -1});
                     }});
    steps.push_back({800, [&] { Shoot(out + "/tabbed-editor.png"); }});
    steps.push_back({300, [&] {
                         if (!document) return;
                         CFlashObj *entry = nullptr;
                         // The cast picks the lists of patch entries from all the lists of the
                         // project, and the test on entry keeps the first one found. If each of
                         // them is empty, entry stays null and no editor opens.
                         for (CArrayFlashObj *list : document->Project().Lists())
                             if (!entry && dynamic_cast<CArrayVerdata *>(list) && !list->empty()) entry = list->at(0);
                         showObject(entry, document, {-1, -1});
                     }});
    steps.push_back({800, [&] { Shoot(out + "/patch-entry.png"); }});
    // Block pages: the robe's art, its male gump on the paper doll, its
    // tiledata with the layer menu open, and a frame of the dragon's
    // animation.
    ObjectWindow *pageWindow = nullptr;
    auto showPage = [&](CFlashObj *object, const char *tab) {
        // While pageWindow is set, object is not looked at beyond the null test: the open window
        // is kept and only its tab changes. A step that wants a window on another object has to
        // set pageWindow to null first. Closing a window does not clear the pointer, so that reset
        // must go with each closing.
        if (!pageWindow || !object) {
            CloseObjectWindows(window);
            pageWindow = object ? OpenObjectWindow(ctx, object, document) : nullptr;
            if (pageWindow) pageWindow->move(10, 10);
        }
        if (!pageWindow) return;
        // Tabs are matched by their exact text. A name that is not there leaves the current tab
        // showing.
        if (auto *tabs = pageWindow->findChild<QTabBar *>(QStringLiteral("1053")))
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->tabText(i) == QLatin1String(tab)) {
                    tabs->setCurrentIndex(i);
                    break;
                }
    };
    auto clickIn = [&](const char *id) {
        if (!pageWindow) return;
        // Pages on hidden tabs can hold a button of the same name, so only those visible now are
        // clicked. The tab therefore has to be chosen with showPage before this is called.
        for (QAbstractButton *button : pageWindow->findChildren<QAbstractButton *>(QLatin1String(id)))
            if (button->isVisible()) button->click();
    };
    CFlashObj *robe = nullptr;
    steps.push_back({300, [&] {
                         if (!document || document->Project().gears->empty()) return;
                         robe = document->Project().gears->at(0);
                         pageWindow = nullptr;
                         showPage(robe, "Art");
                     }});
    steps.push_back({800, [&] { Shoot(out + "/page-art.png"); }});
    // The same picture zoomed to 4x with Ctrl + plus.
    steps.push_back({300, [&] {
                         if (!pageWindow) return;
                         // The window can hold further image views on tabs that are not showing;
                         // only the visible one is zoomed.
                         for (auto *view : pageWindow->findChildren<ui::CxImageCtrl *>())
                             if (view->isVisible()) view->SetZoom(4);
                     }});
    steps.push_back({800, [&] { Shoot(out + "/page-art-zoom.png"); }});
    steps.push_back({300, [&] {
                         // robe is the object pageWindow is already open on, so this only turns to
                         // another tab.
                         showPage(robe, "Gump");
                         clickIn("1010");
                         clickIn("1006");
                     }});
    steps.push_back({800, [&] { Shoot(out + "/page-gump-paperdoll.png"); }});
    steps.push_back({300, [&] { showPage(robe, "TileData"); }});
    steps.push_back({800, [&] {
                         Shoot(out + "/page-tiledata.png");
                         // Clicked after the picture, so the menu does not cover the page in it.
                         // The click has to return while the menu is open, because the next step,
                         // which shoots the menu and closes it, is scheduled only when this one
                         // ends.
                         clickIn("1151");
                     }});
    steps.push_back({800, [&] {
                         Shoot(out + "/page-tiledata-layers.png");
                         if (QWidget *popup = QApplication::activePopupWidget()) popup->close();
                     }});
    // A record of a newer client's table (64-bit flags) on its own, the tab
    // of those flags shown.
    CBlockTileData wideRecord;
    // wideRecord is a local of main, not of this step, because the window opened on it goes on
    // using it until the next step has taken the picture and closed the window.
    steps.push_back({300, [&] {
                         // The bytes must follow the record's layout without gaps: 8 for the
                         // flags, 1, 11 of zero, 1 and 20 for the name, 41 in all. Four of the
                         // flags are in the lower 32 bits (4, 6, 13 and 14); the other three are
                         // bits 36, 37 and 40, which a 32-bit field could not hold.
                         Bytes entry;
                         ByteWriter w(entry);
                         // Wall, Impassable, No Shoot, Article A; NoShadow,
                         // PixelBleed and MultiMovable.
                         w.U64(0x0000013000006050ull);
                         w.U8(255);
                         w.Zeros(11);
                         w.U8(16);
                         w.FixedString("wood post", 20);
                         wideRecord.SetData(entry);
                         pageWindow = nullptr;
                         CloseObjectWindows(window);
                         if ((pageWindow = OpenObjectWindow(ctx, &wideRecord, nullptr))) pageWindow->move(10, 10);
                         if (pageWindow)
                             if (auto *tabs = pageWindow->findChild<QTabWidget *>(QStringLiteral("FlagTabs")))
                                 tabs->setCurrentIndex(1);
                     }});
    steps.push_back({800, [&] {
                         Shoot(out + "/page-tiledata-wide.png");
                         CloseObjectWindows(window);
                         // The window is closed, so the pointer is dropped too; showPage would
                         // otherwise take it for an open window.
                         pageWindow = nullptr;
                     }});
    steps.push_back({300, [&] {
                         pageWindow = nullptr;
                         // Slots of the animation list can be null, so the loop looks for the
                         // first one that holds a block. If there is none, showPage gets null and
                         // just closes the windows.
                         CFlashObj *block = nullptr;
                         if (document && !document->Project().critterHighs->empty())
                             if (auto *critter =
                                     dynamic_cast<CCompleteCritter *>(document->Project().critterHighs->at(0)))
                                 for (int i = 0; !block && i < critter->anims->size(); ++i)
                                     block = critter->anims->at(i);
                         showPage(block, "Anim");
                         clickIn("1104");
                     }});
    steps.push_back({800, [&] {
                         Shoot(out + "/page-animation.png");
                         CloseObjectWindows(window);
                     }});
    // The dragon's animation list, a row previewed; then a sound entry of
    // a short tone on its own.
    steps.push_back({300, [&] {
                         pageWindow = nullptr;
                         CFlashObj *dragon = document && !document->Project().critterHighs->empty()
                                                 ? document->Project().critterHighs->at(0)
                                                 : nullptr;
                         showPage(dragon, "Anims");
                         if (!pageWindow) return;
                         if (auto *rows = pageWindow->findChild<QTreeView *>(QStringLiteral("1058")))
                             if (rows->model() && rows->model()->rowCount() > 0) {
                                 // Making a row current sends no double click. The view's signal
                                 // is emitted by hand to start the preview as a user's mouse
                                 // would.
                                 rows->setCurrentIndex(rows->model()->index(0, 0));
                                 emit rows->doubleClicked(rows->model()->index(0, 0));
                             }
                     }});
    steps.push_back({800, [&] { Shoot(out + "/page-anim-list.png"); }});
    // Declared in main for the same reason as wideRecord: the window opened on it outlives the
    // step that fills it.
    CBlockSound tone;
    steps.push_back({300, [&] {
                         // The header starts as zeros and the name is copied without its
                         // terminator, 8 bytes, so the zeros behind it end the string.
                         Bytes entry(SoundEntry::kHeaderSize, 0);
                         const char name[] = "tone.wav";
                         std::copy(name, name + sizeof name - 1, entry.begin());
                         for (int i = 0; i < 22050; ++i) {
                             // One wave takes 2 * pi / 0.0627, or about 100 samples. At 22050
                             // samples a second that is one second of roughly 220 Hz. Each sample
                             // is stored low byte first: sample 25 is 7999, or 0x1F3F, and goes in
                             // as 0x3F, 0x1F.
                             const auto sample = static_cast<std::int16_t>(8000 * std::sin(i * 0.0627));
                             entry.push_back(static_cast<std::uint8_t>(sample & 0xFF));
                             entry.push_back(static_cast<std::uint8_t>((sample >> 8) & 0xFF));
                         }
                         tone.SetData(entry);
                         pageWindow = nullptr;
                         CloseObjectWindows(window);
                         if ((pageWindow = OpenObjectWindow(ctx, &tone, nullptr))) pageWindow->move(370, 10);
                     }});
    steps.push_back({800, [&] {
                         Shoot(out + "/page-sound.png");
                         CloseObjectWindows(window);
                         pageWindow = nullptr;
                     }});
    steps.push_back({300, [&] {
                         // Windows are closed before the art and the hues are loaded anew, as one
                         // of them could still be showing the files being replaced.
                         CloseObjectWindows(window);
                         (void)ctx.Originals().LoadArt(art.dir / "Art.mul", art.dir / "ArtIdx.mul");
                         // The hues file is loaded only if it could be written, since a failed
                         // write may leave nothing or half a file to read.
                         if (WriteHues(hues)) (void)ctx.Originals().LoadHue(hues);
                         ctx.NotifyOriginalsChanged();
                         // The viewer's notice comes first, as a modal box.
                         QTimer::singleShot(0, [&] { showObject(ctx.Originals().art.get(), nullptr, {0, 700}); });
                     }});
    steps.push_back({800, [&] {
                         if (QApplication::activeModalWidget()) Shoot(out + "/art-viewer-notice.png");
                         CloseModal();
                     }});
    steps.push_back({2500, [&] { Shoot(out + "/art-viewer.png"); }});
    // A range typed into the filter, an entry gone to, the pointer over
    // another one: the status bar names it and counts what is shown.
    steps.push_back({300, [&] {
                         auto *viewer = window.findChild<ui::CFormViewOriginalArt *>();
                         if (!viewer) return;
                         // The filter is set before the number is gone to, and 0x14 lies inside
                         // the range typed, so the entry is among those still shown.
                         viewer->filterField()->setText(QStringLiteral("0x10-0x2F"));
                         (void)viewer->GoToNumber(0x14);
                         // QCursor takes screen coordinates, while cellRect is relative to the
                         // viewport, hence the mapping. The real pointer is moved, so the list
                         // gets the same hover events as from a user.
                         ui::CVorpObjListCtrl &cells = *viewer->thumbnailList();
                         QCursor::setPos(cells.viewport()->mapToGlobal(cells.cellRect(2).center()));
                     }});
    steps.push_back({1500, [&] { Shoot(out + "/art-viewer-filter.png"); }});
    steps.push_back({300, [&] { showObject(ctx.Originals().hue.get(), nullptr, {470, 600}); }});
    steps.push_back({800, [&] {
                         Shoot(out + "/hue-view.png");
                         CloseObjectWindows(window);
                     }});

    // The hue generator with the hues file loaded and a hue selected.
    steps.push_back({300, [&] {
                         if (!document) return;
                         showObject(document->Project().hueGenerator.get(), document, {-1, -1});
                         auto *page = window.findChild<ui::CFormViewGeneratorHue *>();
                         if (!page) return;
                         page->LoadFile(QString::fromStdString(hues.string()));
                         ui::CHueListCtrl *list = page->hueList();
                         // The setter is followed by the signal, emitted by hand, so that the page
                         // reacts to the choice as it would to a click. The gradient below is
                         // handled alike: the selection is written, the control is told of the
                         // change, then the page.
                         list->setSelectedIndex(13);
                         emit list->selectionChanged(13);
                         ui::MFCGradientCtrl *gradient = page->gradient();
                         gradient->control().selection = 14;
                         gradient->Changed();
                         emit gradient->selectionChanged(14);
                     }});
    steps.push_back({800, [&] {
                         Shoot(out + "/hue-generator.png");
                         CloseObjectWindows(window);
                     }});
    // The animation importer over the demo client's animations, with the
    // people body 400 listed, two entries copied and both previews playing.
    CArrayBlockAnim importTarget;
    // The importer is given this list by reference. The list is declared before the importer, so
    // it is also destroyed after it, even if the step that resets the importer does not run.
    importTarget.layoutType = CArrayBlockAnim::kPeople;
    std::unique_ptr<ui::CDialogAnimBatch> importer;
    steps.push_back({300, [&] {
                         importer = std::make_unique<ui::CDialogAnimBatch>(importTarget, ctx.LastFolders(), &window);
                         importer->move(140, 120);
                         // show does not block as a modal exec would, so the rest of the step can
                         // work on the open dialog.
                         importer->show();
                         if (auto *gump = importer->findChild<QLineEdit *>("1133")) gump->setText("C4E0");
                         // The source has to be open before its rows are touched: the list is
                         // filled from it. The select flags add each row to the selection without
                         // clearing it, so both rows are chosen when the button is clicked.
                         importer->OpenSource(client, AnimRange::Gear);
                         QTreeView *rows = importer->sourceList();
                         for (int r : {0, 1})
                             rows->selectionModel()->select(rows->model()->index(r, 0),
                                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
                         if (auto *add = importer->findChild<QPushButton *>("1138")) add->click();
                         emit rows->doubleClicked(rows->model()->index(0, 0));
                         // Row 1 of the target exists only because two entries were just copied,
                         // so this part depends on the click above.
                         QTreeView *target = importer->targetList();
                         target->selectionModel()->select(target->model()->index(1, 0),
                                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
                         emit target->doubleClicked(target->model()->index(1, 0));
                     }});
    steps.push_back({1200, [&] {
                         Shoot(out + "/animation-importer.png");
                         // Taken down here, ahead of the main window that is its parent; a child
                         // still alive then would be deleted by the parent as well as by this
                         // pointer.
                         importer.reset();
                     }});

    // The item pages: the first item of each kind of the demo project in its
    // editor, then the land tile batch over the demo's pictures.
    const char *const itemShots[] = {"item-landtile",     "item-gear",        "item-gearanim",
                                     "item-critter-high", "item-critter-low", "item-multi"};
    // The position in itemShots is also the position in the lists built inside the step, so the
    // two have to be changed together and kept in the same order.
    for (std::size_t i = 0; i < std::size(itemShots); ++i) {
        const QString name = QString::fromLatin1(itemShots[i]);
        // i is captured by value because the loop is long over when the step runs, and name below
        // for the same reason. The lists are built inside the step, as document is still null
        // while the steps are queued.
        steps.push_back({300, [&, i] {
                             if (!document) return;
                             CLibraryDoc &library = document->Project();
                             CArrayFlashObj *lists[] = {library.landTiles.get(),   library.gears.get(),
                                                        library.gearAnims.get(),   library.critterHighs.get(),
                                                        library.critterLows.get(), library.multis.get()};
                             CArrayFlashObj *list = lists[i];
                             // For an empty list null is passed on: the editor of the kind before
                             // is closed, and the picture shows no editor.
                             showObject(list && !list->empty() ? list->at(0) : nullptr, document, {-1, -1});
                         }});
        steps.push_back({800, [&, name] { Shoot(out + "/" + name + ".png"); }});
    }
    ui::CDialogLandTileBatch *batch = nullptr;
    steps.push_back({300, [&] {
                         CloseObjectWindows(window);
                         if (!document) return;
                         // The dialog is a child of the main window, but main keeps the pointer
                         // and deletes it in the next step, which also takes it out of its parent.
                         // Without a document it stays null, and deleting null does nothing.
                         batch = new ui::CDialogLandTileBatch(*document->Project().landTiles, &window);
                         batch->AddFolder(QFileInfo(project).absolutePath() + "/pictures");
                         // Every second picture is checked, so the shot shows both states: of five
                         // pictures, the first, third and fifth.
                         for (int i = 0; i < batch->list()->Count(); i += 2) batch->list()->SetChecked(i, true);
                         batch->move(380, 120);
                         batch->show();
                     }});
    steps.push_back({800, [&] {
                         if (batch) Shoot(out + "/batch-landtile.png");
                         delete batch;
                         batch = nullptr;
                     }});

    // The compile: the folder dialog is answered as a user would (path field,
    // "Select"), then the progress window is photographed while it shows; the
    // files go to a temporary folder.
    QTemporaryDir compileDir;
    const QString compiled = compileDir.path() + "/";
    QDir().mkpath(compiled);
    // Makes the progress picture a single one, although the timer may meet the progress window
    // many times.
    bool compileShot = false;
    QTimer poll;
    poll.setInterval(10);
    // The compile brings up one window after another while its command is still running, at times
    // no fixed delay could match. Every 10 ms the timer looks at the window on top and tells by
    // its contents which one it is: a "Select" button means the folder dialog, a progress bar the
    // running compile, a message box the end.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal) return;
        for (QPushButton *button : modal->findChildren<QPushButton *>()) {
            // text returns a copy, so removing the ampersand that marks the shortcut key leaves
            // the button itself unchanged.
            if (button->text().remove('&') != "Select") continue;
            if (auto *edit = modal->findChild<QLineEdit *>()) edit->setText(compiled);
            // The path has to be in the field before the click. The click may close the dialog, so
            // the function returns at once and does not use modal or its buttons again.
            button->click();
            return;
        }
        if (!compileShot && modal->findChild<QProgressBar *>()) {
            compileShot = true;
            // Lets the window paint itself before the picture; found by the timer, it may not have
            // been drawn yet.
            QCoreApplication::processEvents();
            Shoot(out + "/compile-progress.png");
            return;
        }
        if (qobject_cast<QMessageBox *>(modal)) {
            QCoreApplication::processEvents();
            Shoot(out + "/compile-outcome.png");
            modal->close();
            // The message box is the last window awaited, so the polling ends with it.
            poll.stop();
        }
    });
    steps.push_back({300, [&] {
                         if (ctx.IsRegistered(cmd::kGenerateAll) && ctx.Action(cmd::kGenerateAll)->isEnabled()) {
                             // Started before the command is posted, because the command may hold
                             // its nested loops until the poll has answered the dialogs.
                             poll.start();
                             QTimer::singleShot(0, [&] { ctx.Run(cmd::kGenerateAll); });
                         }
                     }});
    // An upper limit for a compile that did not reach its message box. The poll must be stopped
    // here in any case: left running, it would take the question asked on closing, near the end,
    // for the compile's outcome and close it.
    steps.push_back({3000, [&] {
                         poll.stop();
                         CloseModal();
                     }});
    // Several windows cascaded, with the "Windows" menu open over them.
    steps.push_back({300, [&] {
                         CloseObjectWindows(window);
                         if (!document) return;
                         // Opened directly and not through showObject, which would close each
                         // window before opening the next. The casts give the braced list a single
                         // element type.
                         for (CArrayFlashObj *list :
                              {static_cast<CArrayFlashObj *>(document->Project().gears.get()),
                               static_cast<CArrayFlashObj *>(document->Project().landTiles.get()),
                               static_cast<CArrayFlashObj *>(document->Project().artEntries.get())})
                             OpenObjectWindow(ctx, list, document);
                         if (!document->Project().critterHighs->empty())
                             OpenObjectWindow(ctx, document->Project().critterHighs->at(0), document);
                         // Comes after the last window is opened, as cascading arranges only those
                         // already there.
                         ctx.Run(cmd::kCascade);
                     }});
    ShootMenu(steps, window, QStringLiteral("Windows"), out + "/menu-windows.png");
    // A change saved in an editor marks the project window's title; closing
    // the window then asks whether to save it (answered Cancel).
    steps.push_back({300, [&] {
                         if (!document || document->Project().landTiles->empty()) return;
                         showObject(document->Project().landTiles->at(0), document, {-1, -1});
                         auto *editor = window.MdiArea()->currentSubWindow();
                         if (!editor) return;
                         if (auto *name = editor->findChild<QLineEdit *>(QStringLiteral("1052")))
                             name->setText(name->text() + " (renamed)");
                         // The change has to be saved in the editor to reach the project. Only the
                         // visible button is clicked, since other pages may have one of the same
                         // name.
                         for (QPushButton *save : editor->findChildren<QPushButton *>(QStringLiteral("1049")))
                             if (save->isVisible()) save->click();
                         if (!window.ProjectWindows().isEmpty())
                             window.ActivateProject(window.ProjectWindows().front());
                     }});
    steps.push_back({800, [&] { Shoot(out + "/modified-title.png"); }});
    steps.push_back({300, [&] {
                         if (window.ProjectWindows().isEmpty()) return;
                         ProjectWindow *projectWindow = window.ProjectWindows().front();
                         // Closing asks its question in a modal box, so it is posted to let this
                         // step return. The pointer is captured by value because the local
                         // variable is gone when the timer fires.
                         QTimer::singleShot(0, [projectWindow] { projectWindow->close(); });
                     }});
    steps.push_back({800, [&] {
                         auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
                         if (!box) return;
                         Shoot(out + "/close-prompt.png");
                         // Cancel keeps the project window open and its change unsaved, so the run
                         // writes nothing into the demo project here.
                         if (QAbstractButton *cancel = box->button(QMessageBox::Cancel)) cancel->click();
                     }});
    steps.push_back({300, [&] { QApplication::quit(); }});

    return RunSteps(steps);
}
