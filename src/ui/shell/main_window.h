#pragma once
// MainWindow: the menu bar, the MDI area holding project and object windows,
// and the "Originals" bar.

#include <QMainWindow>
#include <QPointer>
#include <QStringList>

#include <memory>

class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;

namespace quarnel {

class AppContext;
class CFlashObj;
class OriginalsBar;
class ProjectDocument;
class ProjectWindow;

namespace ui {
class StatusInfo;
}

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(AppContext &context);
    ~MainWindow() override;

    QMdiArea *MdiArea() const { return mdi_; }
    ProjectDocument *ActiveProject() const;
    QList<ProjectWindow *> ProjectWindows() const;
    ProjectWindow *AddProject(std::unique_ptr<ProjectDocument> document);
    void ActivateProject(ProjectWindow *window);

    // Closes the project windows, each asking to save its changes, then every
    // other child window; false, with the rest left open, when a project
    // stays open (Cancel, or a save that did not happen).
    bool CloseAll();
    bool HasChildWindows() const;

    // The "Originals" bar; created at the end of start-up.
    void CreateOriginalsBar();
    OriginalsBar *Originals() const { return originalsBar_; }

    // The menu's command actions, each named by its command id.
    const QList<QAction *> &CommandActions() const { return commands_; }
    QAction *CommandAction(const QString &id) const;

    // The recent-file entries of the File menu, newest first.
    void SetRecentFiles(const QStringList &files);

    // Places a new child window: cascaded from the one placed before, inside
    // the area. A window of a kind ("Project", a view class; empty for one
    // of fixed size) opens at the size its kind last had, and its size is
    // remembered when it closes. Returns the frame given.
    QRect PlaceChild(QMdiSubWindow *window, const QSize &wanted, const QString &kind = {});
    // "Cascade": every window not minimised, in the order they opened,
    // each a step from the one before and inside the area.
    void CascadeChildren();
    // The "Windows" menu and its entries for the open windows (filled each
    // time it opens).
    QMenu *WindowsMenu() const { return windowsMenu_; }
    void FillWindowsMenu();

    // The frame and the "Originals" bar as the last run left them (start-up),
    // and as this run leaves them (the window closes).
    void RestorePlace();
    void SavePlace();
    // The status bar: the entry under the pointer and the count of entries
    // of the active window.
    QLabel *StatusEntry() const { return statusEntry_; }
    QLabel *StatusCount() const { return statusCount_; }

signals:
    // Files dropped onto the window, each to be opened as a project.
    void filesDropped(const QStringList &files);

protected:
    // Quitting closes the projects first; one that stays open keeps the
    // program running.
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildMenus();
    void UpdateTitle();
    void PlaceOriginalsBar();
    void CreateStatusBar();
    // The status bar shows what the active window tells it.
    void FollowStatus(QMdiSubWindow *window);
    void ShowStatus();

    AppContext &context_;
    QMdiArea *mdi_ = nullptr;
    OriginalsBar *originalsBar_ = nullptr;
    QMenu *fileMenu_ = nullptr;
    QAction *recentSeparator_ = nullptr;
    QList<QAction *> recentActions_;
    QList<QAction *> commands_;
    QMenu *windowsMenu_ = nullptr;
    QList<QAction *> windowEntries_;
    QPointer<QMdiSubWindow> lastPlaced_;
    QLabel *statusEntry_ = nullptr;
    QLabel *statusCount_ = nullptr;
    QPointer<ui::StatusInfo> status_;
};

} // namespace quarnel
