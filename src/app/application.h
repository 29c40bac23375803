#pragma once
// Application: start-up in its fixed order, the commands that need no
// project window's own view (New, Open, Save, Save As, the recent files,
// "View files", Exit, the Help addresses), and exit.

#include "app/app_context.h"
#include "app/recent_files.h"

#include <QObject>
#include <QString>

#include <memory>

namespace quarnel {

class MainWindow;
class ProjectDocument;
class ProjectWindow;

class Application : public QObject {
    Q_OBJECT
public:
    // Without a store, the settings are QSettings("Brenholt", "Quarnel").
    explicit Application(std::unique_ptr<SettingsStore> store = nullptr);
    ~Application() override;

    // Start-up; projectFile is the command line's file (may be empty). False
    // when start-up failed, after the message was shown.
    bool Start(const QString &projectFile);

    AppContext &Context() { return *context_; }
    MainWindow &Window() { return *window_; }
    RecentFiles &Recent() { return recent_; }

    ProjectWindow *NewProject();
    // Shows the failure and opens nothing when the file cannot be read or is
    // in use by another program (inUse tells which); a project open already
    // is brought to the front.
    ProjectWindow *OpenProject(const QString &path, bool *inUse = nullptr);
    bool SaveProject(ProjectDocument &document);
    bool SaveProjectAs(ProjectDocument &document);

private:
    void InstallCommands();
    void OpenWithDialog();
    void OpenRecent(int index);
    void ShowRecentFiles();

    std::unique_ptr<AppContext> context_;
    std::unique_ptr<MainWindow> window_;
    RecentFiles recent_;
};

} // namespace quarnel
