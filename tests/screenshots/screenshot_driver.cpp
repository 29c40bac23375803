// Drives the desktop program on a real X display for scripts/screenshots.sh:
// opens the demo project, loads the demo client's files, opens a menu, the
// configuration dialog and the compile, and saves a picture of the whole
// screen at each step. Settings go to a temporary folder.
#include "app/application.h"
#include "ui/shell/command_ids.h"
#include "ui/shell/main_window.h"
#include "ui/shell/originals_bar.h"
#include "ui/shell/project_window.h"
#include "ui/shell/tree_widget.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QProcess>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <deque>
#include <functional>

namespace {

using namespace quarnel;

struct Step {
    int delayMs;
    std::function<void()> run;
};

void Shoot(const QString &file)
{
    // The X server's own picture of the screen, as a user sees it.
    if (QProcess::execute("import", {"-window", "root", file}) != 0)
        QGuiApplication::primaryScreen()->grabWindow(0).save(file);
    std::printf("%s\n", qPrintable(file));
}

void CloseModal()
{
    if (QWidget *modal = QApplication::activeModalWidget()) modal->close();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication qapp(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s PROJECT CLIENT_FOLDER OUT_FOLDER\n", argv[0]);
        return 2;
    }
    const QString project = QString::fromLocal8Bit(argv[1]);
    const QString client = QDir(QString::fromLocal8Bit(argv[2])).absolutePath() + "/";
    const QString out = QDir(QString::fromLocal8Bit(argv[3])).absolutePath();
    QDir().mkpath(out);

    QTemporaryDir settingsDir;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
    {
        QSettings settings(QStringLiteral("Brenholt"), QStringLiteral("Quarnel"));
        settings.setValue("Config/OriginalFolder", client);
        settings.setValue("Config/ProjectFolder", QFileInfo(project).absolutePath() + "/");
    }

    Application app;
    if (!app.Start(project)) return 1;
    MainWindow &window = app.Window();
    AppContext &ctx = app.Context();
    window.setGeometry(0, 0, 1280, 1024);

    std::deque<Step> steps;
    steps.push_back({800, [&] {
                         // The essential files through their menu command, the rest as the load commands would.
                         if (ctx.IsRegistered(cmd::kImportAllEssential))
                             ctx.Run(cmd::kImportAllEssential);
                         else
                             (void)ctx.Originals().ImportAllEssential(client.toStdString());
                         for (OriginalKind kind : {OriginalKind::Hue, OriginalKind::Art, OriginalKind::GumpArt,
                                                   OriginalKind::Anim, OriginalKind::Multi, OriginalKind::Sound})
                             (void)ctx.Originals().LoadFromFolder(kind, client.toStdString());
                         ctx.NotifyOriginalsChanged();
                         window.Originals()->Tree().collapseAll();
                         if (!window.ProjectWindows().isEmpty()) {
                             ProjectWindow *projectWindow = window.ProjectWindows().front();
                             projectWindow->resize(360, 620);
                             projectWindow->Tree().expandToDepth(2);
                         }
                     }});
    steps.push_back({800, [&] { Shoot(out + "/main-window.png"); }});
    steps.push_back({100, [&] {
                         for (QAction *top : window.menuBar()->actions())
                             if (top->text() == "Original") window.menuBar()->setActiveAction(top);
                     }});
    steps.push_back({600, [&] { Shoot(out + "/menu-original.png"); }});
    steps.push_back({100, [&] {
                         if (QMenu *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) menu->close();
                         window.menuBar()->setActiveAction(nullptr);
                     }});
    steps.push_back({300, [&] {
                         if (ctx.IsRegistered(cmd::kConfiguration))
                             QTimer::singleShot(0, [&] { ctx.Run(cmd::kConfiguration); });
                     }});
    steps.push_back({800, [&] {
                         if (QApplication::activeModalWidget()) Shoot(out + "/configuration.png");
                         CloseModal();
                     }});
    // The compile: the folder dialog is answered as a user would (path field,
    // "Select"), then the progress window is photographed while it shows; the
    // files go to a temporary folder.
    QTemporaryDir compileDir;
    const QString compiled = compileDir.path() + "/";
    QDir().mkpath(compiled);
    bool compileShot = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal) return;
        for (QPushButton *button : modal->findChildren<QPushButton *>()) {
            if (button->text().remove('&') != "Select") continue;
            if (auto *edit = modal->findChild<QLineEdit *>()) edit->setText(compiled);
            button->click();
            return;
        }
        if (!compileShot && modal->findChild<QProgressBar *>()) {
            compileShot = true;
            QCoreApplication::processEvents();
            Shoot(out + "/compile-progress.png");
            return;
        }
        if (qobject_cast<QMessageBox *>(modal)) {
            modal->close();
            poll.stop();
        }
    });
    steps.push_back({300, [&] {
                         if (ctx.IsRegistered(cmd::kGenerateAll) && ctx.Action(cmd::kGenerateAll)->isEnabled()) {
                             poll.start();
                             QTimer::singleShot(0, [&] { ctx.Run(cmd::kGenerateAll); });
                         }
                     }});
    steps.push_back({3000, [&] {
                         poll.stop();
                         CloseModal();
                     }});
    steps.push_back({300, [&] { QApplication::quit(); }});

    std::function<void()> next = [&] {
        if (steps.empty()) return;
        Step step = steps.front();
        steps.pop_front();
        QTimer::singleShot(step.delayMs, [&, step] {
            step.run();
            next();
        });
    };
    next();
    return QApplication::exec();
}
