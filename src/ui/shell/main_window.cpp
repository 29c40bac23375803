#include "ui/shell/main_window.h"

#include "app/app_context.h"
#include "model/flash_obj.h"
#include "ui/shell/command_ids.h"
#include "ui/shell/icons.h"
#include "ui/shell/object_window.h"
#include "ui/shell/originals_bar.h"
#include "ui/shell/project_document.h"
#include "ui/shell/project_window.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMimeData>

namespace quarnel {

namespace {

QAction *AddCommand(QMenu *menu, const char *id, const QString &text, const QList<QKeySequence> &keys = {})
{
    auto *action = menu->addAction(text);
    action->setObjectName(QString::fromLatin1(id));
    if (!keys.isEmpty()) action->setShortcuts(keys);
    action->setEnabled(false);
    return action;
}

} // namespace

MainWindow::MainWindow(AppContext &context) : context_(context)
{
    setWindowTitle(QStringLiteral("Quarnel"));
    setObjectName(QStringLiteral("CMainFrame"));
    setWindowIcon(IconPixmap(Icon::MulFile));
    mdi_ = new QMdiArea(this);
    mdi_->setObjectName(QStringLiteral("MdiArea"));
    setCentralWidget(mdi_);
    setDockOptions(QMainWindow::AnimatedDocks);
    setAcceptDrops(true);
    BuildMenus();
    connect(mdi_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *) {
        UpdateTitle();
        emit context_.activeProjectChanged();
        context_.UpdateActions();
    });
}

MainWindow::~MainWindow()
{
    // Nothing follows activation while the window goes.
    mdi_->disconnect(this);
    for (QMdiSubWindow *window : mdi_->subWindowList()) window->disconnect(this);
    // Object windows borrow from projects and originals: close them first.
    for (QMdiSubWindow *window : mdi_->subWindowList())
        if (qobject_cast<ObjectWindow *>(window)) delete window;
    for (QMdiSubWindow *window : mdi_->subWindowList()) delete window;
}

void MainWindow::BuildMenus()
{
    QMenuBar *bar = menuBar();

    fileMenu_ = bar->addMenu(QStringLiteral("&File"));
    AddCommand(fileMenu_, cmd::kNew, QStringLiteral("&New"), {QKeySequence(Qt::CTRL | Qt::Key_N)});
    AddCommand(fileMenu_, cmd::kOpen, QStringLiteral("&Open..."), {QKeySequence(Qt::CTRL | Qt::Key_O)});
    AddCommand(fileMenu_, cmd::kSave, QStringLiteral("&Save"), {QKeySequence(Qt::CTRL | Qt::Key_S)});
    AddCommand(fileMenu_, cmd::kSaveAs, QStringLiteral("Save &As..."));
    fileMenu_->addSeparator();
    AddCommand(fileMenu_, cmd::kConfiguration, QStringLiteral("Configuration"));
    fileMenu_->addSeparator();
    for (int i = 1; i <= 4; ++i) {
        auto *action = fileMenu_->addAction(QString());
        action->setObjectName(QString::fromLatin1(cmd::kRecentFile) + QString::number(i));
        action->setVisible(false);
        recentActions_.append(action);
    }
    recentSeparator_ = fileMenu_->addSeparator();
    AddCommand(fileMenu_, cmd::kExit, QStringLiteral("E&xit"));

    QMenu *edit = bar->addMenu(QStringLiteral("&Edit"));
    AddCommand(edit, cmd::kUndo, QStringLiteral("&Undo"),
               {QKeySequence(Qt::CTRL | Qt::Key_Z), QKeySequence(Qt::ALT | Qt::Key_Backspace)});
    edit->addSeparator();
    AddCommand(edit, cmd::kCut, QStringLiteral("Cu&t"),
               {QKeySequence(Qt::CTRL | Qt::Key_X), QKeySequence(Qt::SHIFT | Qt::Key_Delete)});
    AddCommand(edit, cmd::kCopy, QStringLiteral("&Copy"),
               {QKeySequence(Qt::CTRL | Qt::Key_C), QKeySequence(Qt::CTRL | Qt::Key_Insert)});
    AddCommand(edit, cmd::kPaste, QStringLiteral("&Paste"),
               {QKeySequence(Qt::CTRL | Qt::Key_V), QKeySequence(Qt::SHIFT | Qt::Key_Insert)});

    QMenu *import = bar->addMenu(QStringLiteral("Import"));
    AddCommand(import, cmd::kImportQnl, QStringLiteral("Quarnel (*.qnl)"));
    AddCommand(import, cmd::kImportUop, QStringLiteral("UOPatch (*.uop)"));
    AddCommand(import, cmd::kImportMuo, QStringLiteral("ModifyUO (*.muo)"));
    AddCommand(import, cmd::kImportVerdataMul, QStringLiteral("Verdata.mul"));

    QMenu *original = bar->addMenu(QStringLiteral("Original"));
    AddCommand(original, cmd::kViewFiles, QStringLiteral("View files"));
    original->addSeparator();
    AddCommand(original, cmd::kEssentialEmptyVerdata, QStringLiteral("Essencial but empty Verdata"));
    AddCommand(original, cmd::kImportAllEssential, QStringLiteral("Import ALL Essencial"));
    original->addSeparator();
    AddCommand(original, cmd::kImportVerdata, QStringLiteral("Import Verdata"));
    AddCommand(original, cmd::kImportTiledata, QStringLiteral("Import Tiledata"));
    AddCommand(original, cmd::kImportRadarCol, QStringLiteral("Import RadarCol"));
    original->addSeparator();
    AddCommand(original, cmd::kImportHues, QStringLiteral("Import Hues"));
    AddCommand(original, cmd::kImportAnimation, QStringLiteral("Import Animation"));
    AddCommand(original, cmd::kImportArt, QStringLiteral("Import Art"));
    AddCommand(original, cmd::kImportGump, QStringLiteral("Import Gump"));
    AddCommand(original, cmd::kImportMulti, QStringLiteral("Import Multi"));
    AddCommand(original, cmd::kImportSound, QStringLiteral("Impot Sound"));
    AddCommand(original, cmd::kImportAnimData, QStringLiteral("Import AnimData"));
    original->addSeparator();
    QMenu *extract = original->addMenu(QStringLiteral("Extract (Tests)"));
    AddCommand(extract, cmd::kExtractVerdata, QStringLiteral("Extract Verdata"));
    AddCommand(extract, cmd::kExtractArt, QStringLiteral("Extract Art"));
    AddCommand(extract, cmd::kExtractGump, QStringLiteral("Extract Gump"));
    AddCommand(extract, cmd::kExtractAnimation, QStringLiteral("Extract Animation"));

    QMenu *generate = bar->addMenu(QStringLiteral("Generate"));
    AddCommand(generate, cmd::kVersionControl, QStringLiteral("Version Control"));
    AddCommand(generate, cmd::kGenerateAll, QStringLiteral("All"));
    AddCommand(generate, cmd::kReplacementId, QStringLiteral("Remplacement ID"));
    generate->addSeparator();
    AddCommand(generate, cmd::kGenerateVerdata, QStringLiteral("Verdata"));
    AddCommand(generate, cmd::kGenerateTiledata, QStringLiteral("Tiledata"));
    AddCommand(generate, cmd::kGenerateRadarCol, QStringLiteral("RadarCol"));
    AddCommand(generate, cmd::kGenerateScript, QStringLiteral("Script"));
    generate->addSeparator();
    AddCommand(generate, cmd::kGenerateHue, QStringLiteral("Hue"));
    AddCommand(generate, cmd::kGenerateStatic, QStringLiteral("Static"));
    AddCommand(generate, cmd::kRunUODeeds, QStringLiteral("RunUO Deeds"));
    AddCommand(generate, cmd::kTiledataReport, QStringLiteral("Tiledata Report"));

    QMenu *windows = bar->addMenu(QStringLiteral("Windows"));
    AddCommand(windows, cmd::kCloseAll, QStringLiteral("Close All"));

    QMenu *help = bar->addMenu(QStringLiteral("&Help"));
    AddCommand(help, cmd::kWebSite, QStringLiteral("Brenholt web site"));
    AddCommand(help, cmd::kForum, QStringLiteral("Brenholt forum"));
    AddCommand(help, cmd::kAbout, QStringLiteral("&About Quarnel..."));

    for (QAction *action : findChildren<QAction *>()) {
        if (action->objectName().isEmpty() || action->menu()) continue;
        commands_.append(action);
        QString id = action->objectName();
        connect(action, &QAction::triggered, this, [this, id] { context_.Run(id); });
    }
    // Enable rules depend on state no signal reports (a hue list, a
    // dock); they are evaluated again whenever a menu opens.
    for (QMenu *menu : bar->findChildren<QMenu *>())
        connect(menu, &QMenu::aboutToShow, &context_, &AppContext::UpdateActions);
}

QAction *MainWindow::CommandAction(const QString &id) const
{
    for (QAction *action : commands_)
        if (action->objectName() == id) return action;
    return nullptr;
}

void MainWindow::SetRecentFiles(const QStringList &files)
{
    for (int i = 0; i < recentActions_.size(); ++i) {
        QAction *action = recentActions_[i];
        bool used = i < files.size();
        action->setVisible(used);
        if (used) action->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(QFileInfo(files[i]).fileName()));
        action->setToolTip(used ? files[i] : QString());
        action->setData(used ? files[i] : QString());
    }
}

ProjectDocument *MainWindow::ActiveProject() const
{
    QMdiSubWindow *current = mdi_->currentSubWindow();
    if (auto *project = qobject_cast<ProjectWindow *>(current)) return &project->Document();
    if (auto *object = qobject_cast<ObjectWindow *>(current)) return object->Project();
    return nullptr;
}

QList<ProjectWindow *> MainWindow::ProjectWindows() const
{
    QList<ProjectWindow *> windows;
    for (QMdiSubWindow *window : mdi_->subWindowList())
        if (auto *project = qobject_cast<ProjectWindow *>(window)) windows.append(project);
    return windows;
}

ProjectWindow *MainWindow::AddProject(std::unique_ptr<ProjectDocument> document)
{
    auto *window = new ProjectWindow(std::move(document), context_);
    mdi_->addSubWindow(window);
    connect(&window->Document(), &ProjectDocument::titleChanged, this, &MainWindow::UpdateTitle);
    connect(window, &QObject::destroyed, this, [this] {
        UpdateTitle();
        emit context_.activeProjectChanged();
        context_.UpdateActions();
    });
    window->show();
    mdi_->setActiveSubWindow(window);
    context_.UpdateActions();
    return window;
}

void MainWindow::ActivateProject(ProjectWindow *window)
{
    window->showNormal();
    mdi_->setActiveSubWindow(window);
}

void MainWindow::CreateOriginalsBar()
{
    if (originalsBar_) return;
    originalsBar_ = new OriginalsBar(context_, this);
    addDockWidget(Qt::RightDockWidgetArea, originalsBar_);
    originalsBar_->show();
    connect(originalsBar_, &QDockWidget::visibilityChanged, &context_, &AppContext::UpdateActions);
}

void MainWindow::UpdateTitle()
{
    QMdiSubWindow *current = mdi_->currentSubWindow();
    setWindowTitle(current ? QStringLiteral("Quarnel - ") + current->windowTitle() : QStringLiteral("Quarnel"));
}

void MainWindow::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent *event)
{
    QStringList files;
    for (const QUrl &url : event->mimeData()->urls())
        if (url.isLocalFile()) files.append(url.toLocalFile());
    if (files.isEmpty()) return;
    event->acceptProposedAction();
    emit filesDropped(files);
}

} // namespace quarnel
