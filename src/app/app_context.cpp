/*
 * Keeps the state the application's parts share: configuration, originals, commands, views and the
 * main window. Installers are collected first and run once SetMainWindow gets a window. Commands
 * are looked up by id, both to run them and to enable the window's actions, which are refreshed
 * after a command is registered or run and after the originals change.
 */
#include "app/app_context.h"

#include "ui/shell/main_window.h"
#include "ui/shell/project_document.h"

#include <QAction>
#include <QSettings>
#include <QThread>

namespace quarnel {

namespace {

AppContext *g_context = nullptr;

std::vector<AppContext::Installer> &Installers()
{
    // A function-local static is built on first use, so AddInstaller works even during static
    // initialisation, in whatever order source files are initialised.
    static std::vector<AppContext::Installer> installers;
    return installers;
}

} // namespace

bool AppContext::AddInstaller(Installer installer)
{
    Installers().push_back(installer);
    return true;
}

AppContext::AppContext(std::unique_ptr<SettingsStore> settings) : settings_(std::move(settings))
{
    g_context = this;
    config_ = ReadConfig(*settings_);
    lastFolders_.ResetFrom(config_);
    // Loads run on a worker: the windows must have let go before the worker
    // goes on to destroy the original, so the worker waits for them.
    originals_.beforeDiscard = [this](CFlashObj &old) {
        // On the context's own thread the signal is emitted directly, since a blocking queued call
        // to the same thread would deadlock. From a worker, the wait also keeps the captured
        // reference valid until the slots have run.
        if (QThread::currentThread() == thread())
            emit originalDiscarding(&old);
        else
            QMetaObject::invokeMethod(
                this, [this, &old] { emit originalDiscarding(&old); }, Qt::BlockingQueuedConnection);
    };
}

AppContext::~AppContext()
{
    // The callback captures this, so it is dropped before the members are destroyed.
    originals_.beforeDiscard = nullptr;
    if (g_context == this) g_context = nullptr;
}

// Needs a live context; without one this dereferences null, so check Exists first where that is in
// doubt.
AppContext &AppContext::Get() { return *g_context; }
bool AppContext::Exists() { return g_context != nullptr; }

void AppContext::SaveConfig(const quarnel::Config &config)
{
    config_ = config;
    WriteConfig(config_, *settings_);
    lastFolders_.ResetFrom(config_);
}

void AppContext::NotifyOriginalsChanged()
{
    emit originalsChanged();
    UpdateActions();
}

ProjectDocument *AppContext::ActiveProject() const { return window_ ? window_->ActiveProject() : nullptr; }

QWidget *AppContext::MainWindow() const { return window_; }

void AppContext::SetMainWindow(quarnel::MainWindow *window)
{
    window_ = window;
    if (!window_) return;
    // The window is stored before this loop so that installers can already reach it and its
    // actions. They run again for each non-null window set.
    for (Installer installer : Installers()) installer(*this);
    UpdateActions();
}

QAction *AppContext::Action(const QString &commandId) const
{
    return window_ ? window_->CommandAction(commandId) : nullptr;
}

void AppContext::RegisterCommand(const QString &commandId, std::function<void()> run, std::function<bool()> enabled)
{
    commands_[commandId] = Command{std::move(run), std::move(enabled)};
    UpdateActions();
}

void AppContext::Run(const QString &commandId)
{
    auto it = commands_.find(commandId);
    if (it == commands_.end() || !it->second.run) return;
    // Asked again here because an action's enabled state dates from the last UpdateActions.
    if (it->second.enabled && !it->second.enabled()) return;
    // Copied: a handler may register commands again while it runs.
    std::function<void()> run = it->second.run;
    run();
    UpdateActions();
}

void AppContext::UpdateActions()
{
    if (!window_) return;
    for (QAction *action : window_->CommandActions()) {
        auto it = commands_.find(action->objectName());
        // An action's object name is its command id. Without a registered command it is disabled;
        // a command without an enabled test is always available.
        bool enabled = it != commands_.end() && it->second.run && (!it->second.enabled || it->second.enabled());
        action->setEnabled(enabled);
    }
    emit actionsUpdated();
}

void AppContext::RegisterView(const std::string &viewClassName, ViewFactory factory)
{
    views_[viewClassName] = std::move(factory);
}

const ViewFactory *AppContext::FindView(const std::string &viewClassName) const
{
    auto it = views_.find(viewClassName);
    return it == views_.end() ? nullptr : &it->second;
}

bool AppContext::SaveProject(ProjectDocument &document)
{
    // An installed saver decides alone. Otherwise a document without a path gives false.
    if (saver_) return saver_(document);
    return document.HasPath() && document.Save().ok();
}

QString AppContext::WebSiteAddress() const
{
    QSettings settings(QStringLiteral("Brenholt"), QStringLiteral("Quarnel"));
    return settings.value(QStringLiteral("Links/WebSite"), QStringLiteral("https://quarnel.example.org")).toString();
}

} // namespace quarnel
