#pragma once
// AppContext: what every window and command of the desktop program reaches:
// the configuration, the loaded originals, the active project, the menu's
// actions with their handlers and enable rules, and the object views.

#include "gamefiles/original_files.h"
#include "model/config.h"

#include <QObject>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QWidget;

namespace quarnel {

class CFlashObj;
class MainWindow;
class ProjectDocument;

// Makes the widget shown inside an object window; project is null for client
// files. The view reaches its project's update hints through the document.
using ViewFactory = std::function<QWidget *(CFlashObj &object, ProjectDocument *project)>;

class AppContext : public QObject {
    Q_OBJECT
public:
    // Commands and views register themselves through an installer, which is
    // run once the main window exists:
    //   QUARNEL_INSTALL_COMMANDS(InstallMyCommands) { ctx.RegisterCommand(...); }
    using Installer = void (*)(AppContext &ctx);
    static bool AddInstaller(Installer installer);

    explicit AppContext(std::unique_ptr<SettingsStore> settings);
    ~AppContext() override;

    static AppContext &Get();
    static bool Exists();

    quarnel::Config &Config() { return config_; }
    quarnel::LastFolders &LastFolders() { return lastFolders_; }
    SettingsStore &Settings() { return *settings_; }
    // Makes config current, writes it to the store and resets the last-used
    // folders.
    void SaveConfig(const quarnel::Config &config);

    COriginalFiles &Originals() { return originals_; }
    // Commands call this after loading: the originals tree rebuilds and the
    // actions follow.
    void NotifyOriginalsChanged();

    // The project of the active child window (a project window or an object
    // window opened from it); null without one.
    ProjectDocument *ActiveProject() const;
    QWidget *MainWindow() const;
    quarnel::MainWindow *Window() const { return window_; }
    void SetMainWindow(quarnel::MainWindow *window);

    // The action whose object name is commandId (see ui/shell/command_ids.h).
    QAction *Action(const QString &commandId) const;
    // Attaches a handler to a menu command; without enabled the command is
    // always enabled. Commands nobody registers stay disabled.
    void RegisterCommand(const QString &commandId, std::function<void()> run, std::function<bool()> enabled = {});
    bool IsRegistered(const QString &commandId) const { return commands_.count(commandId) != 0; }
    // Runs the command if it is registered and enabled.
    void Run(const QString &commandId);
    void UpdateActions();

    void RegisterView(const std::string &viewClassName, ViewFactory factory);
    const ViewFactory *FindView(const std::string &viewClassName) const;

    // Saves document as "Save" does (asking for a name when it has none);
    // false when that failed or the user cancelled. The application sets the
    // way; without one only a project with a file is saved.
    bool SaveProject(ProjectDocument &document);
    void SetProjectSaver(std::function<bool(ProjectDocument &)> saver) { saver_ = std::move(saver); }

    // The maker's web site (a setting outside "Config").
    QString WebSiteAddress() const;

signals:
    void originalsChanged();
    // A load is about to destroy this original: windows showing it close.
    void originalDiscarding(quarnel::CFlashObj *original);
    void activeProjectChanged();
    // The enabled states were computed again; texts that follow the state
    // (the name of the edit Undo would undo) follow now.
    void actionsUpdated();

private:
    struct Command {
        std::function<void()> run;
        std::function<bool()> enabled;
    };

    std::unique_ptr<SettingsStore> settings_;
    quarnel::Config config_;
    quarnel::LastFolders lastFolders_;
    COriginalFiles originals_;
    quarnel::MainWindow *window_ = nullptr;
    std::map<QString, Command> commands_;
    std::map<std::string, ViewFactory> views_;
    std::function<bool(ProjectDocument &)> saver_;
};

} // namespace quarnel

#define QUARNEL_INSTALL_COMMANDS(name)                                                                                 \
    static void name(quarnel::AppContext &ctx);                                                                        \
    [[maybe_unused]] static const bool name##Added = quarnel::AppContext::AddInstaller(&name);                         \
    static void name([[maybe_unused]] quarnel::AppContext &ctx)
