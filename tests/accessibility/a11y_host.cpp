// Holds the desktop program open for scripts/accessibility.sh: the project
// given, the client's files loaded, and four windows open side by side (the
// project window, a list window, the editors of the project's first item of
// each kind and the art viewer of the client's art), until it is ended. It
// prints "ready" once they are shown, so that the walk of the accessible tree
// can start. Settings go to a temporary folder.
#include "app/application.h"
#include "gamefiles/original_art.h"
#include "gamefiles/original_files.h"
#include "items/complete_lists.h"
#include "project/library_doc.h"
#include "ui/shell/main_window.h"
#include "ui/shell/object_window.h"
#include "ui/shell/project_document.h"
#include "ui/shell/project_window.h"

#include <QApplication>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <vector>

int main(int argc, char *argv[])
{
    using namespace quarnel;
    QApplication qapp(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s PROJECT CLIENT_FOLDER\n", argv[0]);
        return 2;
    }
    const QString project = QString::fromLocal8Bit(argv[1]);
    const QString client = QDir(QString::fromLocal8Bit(argv[2])).absolutePath() + "/";
    QTemporaryDir settingsDir;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
    QSettings(QStringLiteral("Brenholt"), QStringLiteral("Quarnel")).setValue("Config/OriginalFolder", client);

    Application app;
    if (!app.Start(project)) return 1;
    MainWindow &window = app.Window();
    AppContext &ctx = app.Context();
    window.setGeometry(0, 0, 1280, 1024);
    QTimer::singleShot(500, [&] {
        (void)ctx.Originals().ImportAllEssential(client.toStdString());
        (void)ctx.Originals().LoadFromFolder(OriginalKind::Art, client.toStdString());
        ctx.NotifyOriginalsChanged();
        if (window.ProjectWindows().isEmpty()) {
            std::fprintf(stderr, "no project window\n");
            qapp.exit(1);
            return;
        }
        ProjectDocument &document = window.ProjectWindows().front()->Document();
        CLibraryDoc &root = document.Project();
        OpenObjectWindow(ctx, root.gears.get(), &document);
        // The first item of each kind in its editor.
        const std::vector<CArrayFlashObj *> lists = {root.gears.get(), root.landTiles.get(), root.critterHighs.get(),
                                                     root.multis.get(), root.gearAnims.get()};
        for (CArrayFlashObj *list : lists)
            if (!list->empty()) OpenObjectWindow(ctx, list->at(0), &document);
        // The viewer's notice comes first, as a modal box; it is closed.
        QTimer::singleShot(0, [&ctx] {
            if (!ctx.Originals().art || !OpenObjectWindow(ctx, ctx.Originals().art.get(), nullptr))
                std::fprintf(stderr, "the art viewer did not open\n");
        });
        QTimer::singleShot(800, [] {
            if (QWidget *modal = QApplication::activeModalWidget()) modal->close();
        });
        QTimer::singleShot(1600, [&window] {
            window.MdiArea()->tileSubWindows();
            for (QMdiSubWindow *sub : window.MdiArea()->subWindowList())
                std::fprintf(stderr, "window: %s\n", sub->windowTitle().toUtf8().constData());
            std::printf("ready\n");
            std::fflush(stdout);
        });
    });
    return qapp.exec();
}
