/*
 * Builds the program's main window around an MDI area and links its menus, child windows and
 * status bar to the application context. Menu actions carry a command id as object name;
 * triggering one passes that id to the context, whose UpdateActions is called again when menus
 * open, windows change or a project's history moves. Activating a child window drives the rest:
 * the caption, the status labels and the active project follow it. Window sizes and places are
 * read from the settings when windows are placed and written back as they close. Closing runs
 * through the projects first, and one that stays open stops the quit.
 */
#include "ui/shell/main_window.h"

#include "app/app_context.h"
#include "app/window_settings.h"
#include "model/flash_obj.h"
#include "ui/controls/status_info.h"
#include "ui/shell/command_ids.h"
#include "ui/shell/icons.h"
#include "ui/shell/object_window.h"
#include "ui/shell/originals_bar.h"
#include "ui/shell/project_document.h"
#include "ui/shell/project_window.h"
#include "ui/shell/window_placement.h"

#include <QAction>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>

#include <algorithm>
#include <optional>

namespace quarnel {

namespace {

// The id becomes the object name, by which BuildMenus later collects the action and CommandAction
// finds it. The action starts disabled.
QAction *AddCommand(QMenu *menu, const char *id, const QString &text, const QList<QKeySequence> &keys = {})
{
    auto *action = menu->addAction(text);
    action->setObjectName(QString::fromLatin1(id));
    if (!keys.isEmpty()) action->setShortcuts(keys);
    action->setEnabled(false);
    return action;
}

// One command of a menu, or a separator (no id).
struct MenuEntry {
    // Null marks a separator; AddCommands tests nothing else, so text is not read then.
    const char *id;
    const char *text;
};
constexpr MenuEntry kSeparator{nullptr, nullptr};

void AddCommands(QMenu *menu, std::initializer_list<MenuEntry> entries)
{
    for (const MenuEntry &entry : entries) {
        if (entry.id)
            AddCommand(menu, entry.id, QString::fromUtf8(entry.text));
        else
            menu->addSeparator();
    }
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
    // The status labels must exist before the handler below is connected, since FollowStatus ends
    // by writing to them.
    CreateStatusBar();
    // Also runs with a null window when no child is active any more; the caption then falls back
    // to the plain program name and the status labels are emptied.
    connect(mdi_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *window) {
        // The caption follows the active window's own caption as it changes
        // (an item renamed and saved); UpdateTitle reads the active one only.
        if (window) connect(window, &QWidget::windowTitleChanged, this, &MainWindow::UpdateTitle, Qt::UniqueConnection);
        UpdateTitle();
        FollowStatus(window);
        emit context_.activeProjectChanged();
        context_.UpdateActions();
    });
}

// The child windows are deleted here, while the members and the context reference are still
// usable, rather than left to the base class destructor. Signals are cut first, then object
// windows go, then the windows they borrow from.
MainWindow::~MainWindow()
{
    // Nothing follows activation while the window goes.
    mdi_->disconnect(this);
    // Windows closed but not yet deleted are no longer listed by the area,
    // yet go with it: their signals must not reach this half-gone window.
    for (QMdiSubWindow *window : findChildren<QMdiSubWindow *>()) window->disconnect(this);
    // Object windows borrow from projects and originals: close them first.
    for (QMdiSubWindow *window : mdi_->subWindowList())
        if (qobject_cast<ObjectWindow *>(window)) delete window;
    // A fresh list is taken, because the object windows deleted above are no longer in it.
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
    // Four fixed places for recent files, named kRecentFile plus 1 to 4. They stay hidden until
    // SetRecentFiles fills them, and since they have a name they are collected as commands like
    // the others.
    for (int i = 1; i <= 4; ++i) {
        auto *action = fileMenu_->addAction(QString());
        action->setObjectName(QString::fromLatin1(cmd::kRecentFile) + QString::number(i));
        action->setVisible(false);
        recentActions_.append(action);
    }
    recentSeparator_ = fileMenu_->addSeparator();
    AddCommand(fileMenu_, cmd::kExit, QStringLiteral("E&xit"));

    QMenu *edit = bar->addMenu(QStringLiteral("&Edit"));
    // Where a command has several keys, the first is the primary one that the menu shows beside
    // the text.
    AddCommand(edit, cmd::kUndo, QStringLiteral("&Undo"),
               {QKeySequence(Qt::CTRL | Qt::Key_Z), QKeySequence(Qt::ALT | Qt::Key_Backspace)});
    AddCommand(edit, cmd::kRedo, QStringLiteral("&Redo"),
               {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    edit->addSeparator();
    AddCommand(edit, cmd::kCut, QStringLiteral("Cu&t"),
               {QKeySequence(Qt::CTRL | Qt::Key_X), QKeySequence(Qt::SHIFT | Qt::Key_Delete)});
    AddCommand(edit, cmd::kCopy, QStringLiteral("&Copy"),
               {QKeySequence(Qt::CTRL | Qt::Key_C), QKeySequence(Qt::CTRL | Qt::Key_Insert)});
    AddCommand(edit, cmd::kPaste, QStringLiteral("&Paste"),
               {QKeySequence(Qt::CTRL | Qt::Key_V), QKeySequence(Qt::SHIFT | Qt::Key_Insert)});

    QMenu *import = bar->addMenu(QStringLiteral("Import"));
    AddCommands(import, {
                            {cmd::kImportQnl, "Quarnel (*.qnl)"},
                            {cmd::kImportUop, "UOPatch (*.uop)"},
                            {cmd::kImportMuo, "ModifyUO (*.muo)"},
                            {cmd::kImportVerdataMul, "Verdata.mul"},
                        });

    QMenu *original = bar->addMenu(QStringLiteral("Original"));
    AddCommands(original, {
                              {cmd::kViewFiles, "View files"},
                              kSeparator,
                              {cmd::kEssentialEmptyVerdata, "Essencial but empty Verdata"},
                              {cmd::kImportAllEssential, "Import ALL Essencial"},
                              kSeparator,
                              {cmd::kImportVerdata, "Import Verdata"},
                              {cmd::kImportTiledata, "Import Tiledata"},
                              {cmd::kImportRadarCol, "Import RadarCol"},
                              kSeparator,
                              {cmd::kImportHues, "Import Hues"},
                              {cmd::kImportAnimation, "Import Animation"},
                              {cmd::kImportArt, "Import Art"},
                              {cmd::kImportGump, "Import Gump"},
                              {cmd::kImportMulti, "Import Multi"},
                              {cmd::kImportSound, "Impot Sound"},
                              {cmd::kImportAnimData, "Import AnimData"},
                              kSeparator,
                          });
    QMenu *extract = original->addMenu(QStringLiteral("Extract (Tests)"));
    AddCommands(extract, {
                             {cmd::kExtractVerdata, "Extract Verdata"},
                             {cmd::kExtractArt, "Extract Art"},
                             {cmd::kExtractGump, "Extract Gump"},
                             {cmd::kExtractAnimation, "Extract Animation"},
                         });

    QMenu *generate = bar->addMenu(QStringLiteral("Generate"));
    AddCommands(generate, {
                              {cmd::kVersionControl, "Version Control"},
                              {cmd::kGenerateAll, "All"},
                              {cmd::kReplacementId, "Remplacement ID"},
                              kSeparator,
                              {cmd::kGenerateVerdata, "Verdata"},
                              {cmd::kGenerateTiledata, "Tiledata"},
                              {cmd::kGenerateRadarCol, "RadarCol"},
                              {cmd::kGenerateScript, "Script"},
                              kSeparator,
                              {cmd::kGenerateHue, "Hue"},
                              {cmd::kGenerateStatic, "Static"},
                              {cmd::kRunUODeeds, "RunUO Deeds"},
                              {cmd::kTiledataReport, "Tiledata Report"},
                          });

    windowsMenu_ = bar->addMenu(QStringLiteral("Windows"));
    AddCommand(windowsMenu_, cmd::kCascade, QStringLiteral("&Cascade"));
    AddCommand(windowsMenu_, cmd::kTile, QStringLiteral("&Tile"));
    AddCommand(windowsMenu_, cmd::kCloseAll, QStringLiteral("Close All"));
    // The entries are rebuilt at each opening. They are made after the collection below has run,
    // so they never enter commands_ and handle their own clicks.
    connect(windowsMenu_, &QMenu::aboutToShow, this, &MainWindow::FillWindowsMenu);

    QMenu *help = bar->addMenu(QStringLiteral("&Help"));
    AddCommands(help, {
                          {cmd::kWebSite, "Brenholt web site"},
                          {cmd::kForum, "Brenholt forum"},
                          {cmd::kAbout, "&About Quarnel..."},
                      });

    // Must follow the building of the menus, because it collects the actions that exist at this
    // moment. One added later would not be linked to the context.
    for (QAction *action : findChildren<QAction *>()) {
        // Separators have no name, and an action that opens a submenu is no command.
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

// Returns null for an id that no menu action carries, so callers have to check.
QAction *MainWindow::CommandAction(const QString &id) const
{
    for (QAction *action : commands_)
        if (action->objectName() == id) return action;
    return nullptr;
}

// Fills the entries in the order given. With two files, entries 3 and 4 are hidden and lose their
// old path; files beyond the number of entries are ignored. The text shows just the file name, as
// in "&1 name.qnl", while the full path is kept in the action's data, since the handler passes on
// nothing but the id.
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

// The current window is asked for rather than the active one: Qt keeps it set while the main
// window itself is inactive, for example behind a dialog. An object window answers with the
// project it belongs to; with any other window, or none, the result is null.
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

// The document passes to the new window, and the area takes the window over. The returned pointer
// is therefore borrowed and ends when the window is deleted.
ProjectWindow *MainWindow::AddProject(std::unique_ptr<ProjectDocument> document)
{
    auto *window = new ProjectWindow(std::move(document), context_);
    mdi_->addSubWindow(window);
    // The window's own size counts only until a size for the kind "Project" has been remembered.
    PlaceChild(window, window->size(), QStringLiteral("Project"));
    connect(&window->Document(), &ProjectDocument::titleChanged, this, &MainWindow::UpdateTitle);
    connect(&window->Document(), &ProjectDocument::historyChanged, &context_, &AppContext::UpdateActions);
    connect(&window->Document(), &ProjectDocument::historyChanged, this, &MainWindow::UpdateTitle);
    // When destroyed is emitted the project part of the window is already gone, so the handler
    // works from the area and the context and does not touch the window.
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
    // Brings back a minimised window, which activation alone would leave as it is; a maximised one
    // returns to its normal size too.
    window->showNormal();
    mdi_->setActiveSubWindow(window);
}

void MainWindow::CreateOriginalsBar()
{
    // A second call changes nothing, so there is one bar at most.
    if (originalsBar_) return;
    originalsBar_ = new OriginalsBar(context_, this);
    PlaceOriginalsBar();
    originalsBar_->show();
    connect(originalsBar_, &QDockWidget::visibilityChanged, &context_, &AppContext::UpdateActions);
}

void MainWindow::PlaceOriginalsBar()
{
    const std::optional<OriginalsBarPlace> place = ReadOriginalsBarPlace(context_.Settings());
    // The bar goes to the right unless a stored place says left, and gets a width only from a
    // stored place.
    addDockWidget(place && place->left ? Qt::LeftDockWidgetArea : Qt::RightDockWidgetArea, originalsBar_);
    if (place) resizeDocks({originalsBar_}, {place->width}, Qt::Horizontal);
}

void MainWindow::RestorePlace()
{
    const std::optional<MainWindowPlace> place = ReadMainWindowPlace(context_.Settings());
    if (!place) {
        resize(1024, 768);
        return;
    }
    // A frame left on a screen no longer there (or a smaller one) comes back
    // whole onto this one.
    QRect frame = place->frame;
    // The size is limited first, so that neither clamp gets a lower bound above its upper one.
    // QRect::right() is the last pixel inside, hence the + 1: in a room from 0 to 1919, a frame
    // 1000 wide stored at 2500 moves to 1919 + 1 - 1000 = 920.
    if (const QScreen *shown = screen()) {
        const QRect room = shown->availableGeometry();
        frame.setSize(frame.size().boundedTo(room.size()));
        frame.moveLeft(std::clamp(frame.left(), room.left(), room.right() + 1 - frame.width()));
        frame.moveTop(std::clamp(frame.top(), room.top(), room.bottom() + 1 - frame.height()));
    }
    // The frame is set before the window is maximised, so that leaving the maximised state returns
    // to it.
    setGeometry(frame);
    if (place->maximized) setWindowState(windowState() | Qt::WindowMaximized);
}

void MainWindow::SavePlace()
{
    SettingsStore &store = context_.Settings();
    // For a maximised window the normal frame is stored together with the flag, which is what
    // RestorePlace needs to bring back both.
    WriteMainWindowPlace({isMaximized() ? normalGeometry() : geometry(), isMaximized()}, store);
    // A floating bar has no side or docked width to keep, so the values stored earlier stay.
    if (originalsBar_ && !originalsBar_->isFloating())
        WriteOriginalsBarPlace({dockWidgetArea(originalsBar_) == Qt::LeftDockWidgetArea, originalsBar_->width()},
                               store);
}

// Picks the size (remembered for the kind, else the wanted one), then lets CascadeFrame find the
// position from the window placed before. An empty kind skips both the lookup and the recording on
// close.
QRect MainWindow::PlaceChild(QMdiSubWindow *window, const QSize &wanted, const QString &kind)
{
    QSize size = wanted;
    if (!kind.isEmpty()) {
        // A remembered size may be too small for this window's present contents, so it is raised
        // to the minimum hint in each direction: 300 x 200 with a hint of 350 x 150 gives 350 x
        // 200.
        if (std::optional<QSize> remembered = ReadWindowSize(context_.Settings(), kind))
            size = remembered->expandedTo(window->minimumSizeHint());
        // eventFilter reads this property when the window closes; the filter is installed for that
        // purpose.
        window->setProperty("quarnelWindowKind", kind);
        window->installEventFilter(this);
    }
    std::optional<QPoint> last;
    // The pointer turns null when that window is deleted. A hidden window, or this same one placed
    // again, is no base for a step either.
    if (lastPlaced_ && lastPlaced_ != window && lastPlaced_->isVisible()) last = lastPlaced_->pos();
    // Before the area is shown its viewport has no final size, so an invalid size is passed
    // instead.
    const QSize room = mdi_->isVisible() ? mdi_->viewport()->size() : QSize();
    const int step = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
    // One title bar height per step keeps the caption of the window behind readable; 24 pixels
    // stand in when the style reports none.
    const QRect frame = CascadeFrame(room, last, size, step > 0 ? step : 24);
    window->setGeometry(frame);
    lastPlaced_ = window;
    return frame;
}

// Walks the windows in creation order and hands each frame's corner on as the base for the next.
// Nothing is read from lastPlaced_, so the first window starts afresh.
void MainWindow::CascadeChildren()
{
    const QSize room = mdi_->viewport()->size();
    std::optional<QPoint> last;
    QMdiSubWindow *active = mdi_->activeSubWindow();
    for (QMdiSubWindow *window : mdi_->subWindowList(QMdiArea::CreationOrder)) {
        if (window->isMinimized()) continue;
        // A maximised window has to be normal before its size is read below and a new frame is
        // set.
        if (window->isMaximized()) window->showNormal();
        const int step = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
        const QSize size = window->size().expandedTo(window->minimumSize()).boundedTo(window->maximumSize());
        const QRect frame = CascadeFrame(room, last, size, step > 0 ? step : 24);
        window->setGeometry(frame);
        // Raising in the same order puts each window in front of the one before it.
        window->raise();
        last = frame.topLeft();
        // The next new window then continues from the end of this cascade.
        lastPlaced_ = window;
    }
    // Restoring and raising windows can shift the activation, so the window that was active at the
    // start gets it back.
    if (active) mdi_->setActiveSubWindow(active);
}

void MainWindow::FillWindowsMenu()
{
    // Deleting an action also takes it out of the menu. The separator is in the list as well, so
    // repeated openings do not pile up.
    qDeleteAll(windowEntries_);
    windowEntries_.clear();
    const QList<QMdiSubWindow *> windows = mdi_->subWindowList(QMdiArea::CreationOrder);
    if (!windows.isEmpty()) windowEntries_.append(windowsMenu_->addSeparator());
    int number = 0;
    for (QMdiSubWindow *window : windows) {
        // "[*]" stands where the modified mark goes.
        QString caption = window->windowTitle();
        caption.replace(QStringLiteral("[*]"), window->isWindowModified() ? QStringLiteral("*") : QString());
        // Menus read a single "&" as the mark of an access key, so "Red & Blue" is passed as "Red
        // && Blue".
        caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
        ++number;
        // The first nine entries get their digit as access key; from 10 on there is no single
        // digit to use. The caption is inserted last, so a "%1" inside it is not taken for a
        // placeholder.
        QAction *entry = windowsMenu_->addAction(number < 10 ? QStringLiteral("&%1 %2").arg(number).arg(caption)
                                                             : QStringLiteral("%1 %2").arg(number).arg(caption));
        entry->setObjectName(QStringLiteral("Window %1").arg(number));
        entry->setCheckable(true);
        entry->setChecked(window == mdi_->activeSubWindow());
        // The window may be deleted between the filling of the menu and the click; the guarded
        // pointer is then null and the click does nothing.
        QPointer<QMdiSubWindow> target = window;
        connect(entry, &QAction::triggered, this, [this, target] {
            if (!target) return;
            if (target->isMinimized()) target->showNormal();
            mdi_->setActiveSubWindow(target);
        });
        windowEntries_.append(entry);
    }
}

// Sees the close event before the window handles it, so the size is recorded even if the window
// then refuses to close. The size is stored under the kind PlaceChild has set, and the event is
// passed on.
bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    // A window's size is its kind's next size once it closes; a minimised or
    // maximised one says nothing about that.
    if (event->type() == QEvent::Close)
        if (auto *window = qobject_cast<QMdiSubWindow *>(watched))
            if (!window->isMinimized() && !window->isMaximized())
                WriteWindowSize(window->property("quarnelWindowKind").toString(), window->size(), context_.Settings());
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::CreateStatusBar()
{
    statusEntry_ = new QLabel(this);
    statusEntry_->setObjectName(QStringLiteral("StatusEntry"));
    statusCount_ = new QLabel(this);
    statusCount_->setObjectName(QStringLiteral("StatusCount"));
    statusBar()->setObjectName(QStringLiteral("StatusBar"));
    // The stretch of 1 gives the entry text the free width; the count is a permanent widget, which
    // temporary messages do not cover.
    statusBar()->addWidget(statusEntry_, 1);
    statusBar()->addPermanentWidget(statusCount_);
}

void MainWindow::FollowStatus(QMdiSubWindow *window)
{
    // Without this, returning to a window would connect its status a second time, and a window
    // left behind would still refresh the labels.
    if (status_) status_->disconnect(this);
    // A window without a StatusInfo child gives null, and ShowStatus then clears both labels.
    status_ = window ? window->findChild<ui::StatusInfo *>(QLatin1String(ui::StatusInfo::kObjectName)) : nullptr;
    if (status_) connect(status_, &ui::StatusInfo::changed, this, &MainWindow::ShowStatus);
    ShowStatus();
}

void MainWindow::ShowStatus()
{
    statusEntry_->setText(status_ ? status_->entry() : QString());
    statusCount_->setText(status_ ? status_->count() : QString());
}

void MainWindow::UpdateTitle()
{
    QMdiSubWindow *current = mdi_->currentSubWindow();
    // The child's title is copied with its "[*]" still in it; Qt shows that mark as an asterisk or
    // as nothing, depending on the modified state set below.
    setWindowTitle(current ? QStringLiteral("Quarnel - ") + current->windowTitle() : QStringLiteral("Quarnel"));
    // A project window's title carries the "[*]" of its modified mark.
    setWindowModified(current && current->isWindowModified());
}

bool MainWindow::CloseAll()
{
    // Works on a copied list, so closing windows does not disturb the loop. Each project is
    // activated before it closes, so that the user sees which one a question is about. Projects
    // closed before a refusal stay closed.
    for (ProjectWindow *project : ProjectWindows()) {
        ActivateProject(project);
        if (!project->close()) return false;
    }
    // The list is taken again after the projects have closed, so windows that went with them are
    // not touched.
    for (QMdiSubWindow *window : mdi_->subWindowList())
        if (!qobject_cast<ProjectWindow *>(window)) window->close();
    return true;
}

bool MainWindow::HasChildWindows() const { return !mdi_->subWindowList().isEmpty(); }

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (!CloseAll()) {
        event->ignore();
        return;
    }
    // Reached only when the quit goes ahead, and while the window still has its frame and state to
    // store.
    SavePlace();
    QMainWindow::closeEvent(event);
}

void MainWindow::dragEnterEvent(QDragEnterEvent *event)
{
    // Any kind of URL is let in here; dropEvent picks out the local files.
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent *event)
{
    QStringList files;
    for (const QUrl &url : event->mimeData()->urls())
        if (url.isLocalFile()) files.append(url.toLocalFile());
    // A drop of two files and a web link emits the two paths; a drop of links alone emits nothing.
    if (files.isEmpty()) return;
    event->acceptProposedAction();
    emit filesDropped(files);
}

} // namespace quarnel
