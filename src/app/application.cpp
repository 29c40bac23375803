/*
 * Brings the program up, answers the menu commands that belong to no single project window, and
 * takes the program down again. Start builds the main window on the context, gives the context its
 * commands and opens the command line's project. The commands lead back here: New, Open and the
 * recent entries hand a ProjectDocument to the window, while Save and Save As work on the active
 * one. A successful open or Save As moves the path up the recent list, which is then shown again
 * in the window.
 */
#include "app/application.h"

#include "app/qt_settings_store.h"
#include "ui/shell/command_ids.h"
#include "ui/shell/main_window.h"
#include "ui/shell/originals_bar.h"
#include "ui/shell/project_document.h"
#include "ui/shell/project_window.h"
#include "ui/shell/prompts.h"
#include "ui/shell/text_convert.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QMdiArea>
#include <QUrl>

#include <filesystem>

namespace quarnel {

namespace {
const QString kProjectFilter = QStringLiteral("QuarnelProject (*.qnl)");
}

Application::Application(std::unique_ptr<SettingsStore> store)
{
    // Settings: the seven values with their defaults, and the last-used
    // folders from them.
    context_ = std::make_unique<AppContext>(store ? std::move(store) : std::make_unique<QtSettingsStore>());
}

Application::~Application()
{
    // The bar and the windows go before the originals they show.
    if (context_) context_->SetMainWindow(nullptr);
    // MainWindow was built with a reference to the context, so it must be destroyed while the
    // context still exists.
    window_.reset();
    context_.reset();
}

// The window exists before any command is registered, because the handlers use window_ without
// checking it.
bool Application::Start(const QString &projectFile)
{
    recent_.Load();
    window_ = std::make_unique<MainWindow>(*context_);
    window_->RestorePlace();
    InstallCommands();
    context_->SetMainWindow(window_.get());
    ShowRecentFiles();
    connect(window_.get(), &MainWindow::filesDropped, this, [this](const QStringList &files) {
        for (const QString &file : files) OpenProject(file);
    });
    // Opening comes before show(), so a failure ends start-up with the message alone and no main
    // window appearing.
    if (!projectFile.isEmpty() && !OpenProject(projectFile)) return false;
    window_->show();
    window_->CreateOriginalsBar();
    // Runs after the bar is created, since the "View files" rule depends on it.
    context_->UpdateActions();
    return true;
}

void Application::InstallCommands()
{
    AppContext &ctx = *context_;
    // The Save handlers dereference ActiveProject() unchecked and rely on this rule to keep them
    // from running without a project.
    auto hasProject = [&ctx] { return ctx.ActiveProject() != nullptr; };
    ctx.RegisterCommand(cmd::kNew, [this] { NewProject(); });
    ctx.RegisterCommand(cmd::kOpen, [this] { OpenWithDialog(); });
    ctx.RegisterCommand(
        cmd::kSave, [this, &ctx] { SaveProject(*ctx.ActiveProject()); }, hasProject);
    ctx.RegisterCommand(
        cmd::kSaveAs, [this, &ctx] { SaveProjectAs(*ctx.ActiveProject()); }, hasProject);
    // Command names count from 1 and list positions from 0: the name ending in "1" opens entry 0,
    // the one ending in "4" entry 3.
    for (int i = 0; i < RecentFiles::kMax; ++i)
        ctx.RegisterCommand(QString::fromLatin1(cmd::kRecentFile) + QString::number(i + 1),
                            [this, i] { OpenRecent(i); });
    ctx.RegisterCommand(cmd::kExit, [this] { window_->close(); });
    auto hasWindow = [this] { return window_->HasChildWindows(); };
    ctx.RegisterCommand(
        cmd::kCloseAll, [this] { window_->CloseAll(); }, hasWindow);
    ctx.RegisterCommand(
        cmd::kCascade, [this] { window_->CascadeChildren(); }, hasWindow);
    ctx.RegisterCommand(
        cmd::kTile, [this] { window_->MdiArea()->tileSubWindows(); }, hasWindow);
    // Code that saves through AppContext::SaveProject gets the same questions and messages as the
    // Save command.
    ctx.SetProjectSaver([this](ProjectDocument &document) { return SaveProject(document); });
    ctx.RegisterCommand(
        cmd::kViewFiles,
        [this] {
            if (OriginalsBar *bar = window_->Originals()) bar->show();
        },
        [this] { return window_->Originals() && window_->Originals()->isHidden(); });
    // The address is read when the command runs, not when it is registered.
    ctx.RegisterCommand(cmd::kWebSite, [&ctx] { QDesktopServices::openUrl(QUrl(ctx.WebSiteAddress())); });
    ctx.RegisterCommand(cmd::kForum,
                        [&ctx] { QDesktopServices::openUrl(QUrl(ctx.WebSiteAddress() + QStringLiteral("/forum"))); });
}

ProjectWindow *Application::NewProject() { return window_->AddProject(ProjectDocument::CreateNew()); }

ProjectWindow *Application::OpenProject(const QString &path, bool *inUse)
{
    // A project open already comes to the front instead of a second copy.
    for (ProjectWindow *open : window_->ProjectWindows()) {
        // With an error code, equivalent() returns false instead of throwing when a file is
        // missing, and the open below then reports the problem. It compares the files themselves,
        // so two spellings of one path match.
        std::error_code ec;
        if (open->Document().HasPath() &&
            std::filesystem::equivalent(open->Document().Path(), QStringToPath(path), ec)) {
            window_->ActivateProject(open);
            return open;
        }
    }
    auto document = ProjectDocument::Open(QStringToPath(path), inUse);
    if (!document) {
        const std::string &error = document.error();
        ShowMessage(window_.get(), error.empty() ? QStringLiteral("Failed to open document.") : ToQString(error));
        return nullptr;
    }
    recent_.Add(path);
    ShowRecentFiles();
    return window_->AddProject(std::move(*document));
}

void Application::OpenWithDialog()
{
    QString path = AskOpenFile(window_.get(), QStringLiteral("Open"), FolderToQString(context_->LastFolders().project),
                               kProjectFilter);
    if (!path.isEmpty()) OpenProject(path);
}

void Application::OpenRecent(int index)
{
    if (index >= recent_.Files().size()) return;
    // A copy, because Remove changes the list that Files() refers to.
    QString path = recent_.Files()[index];
    bool inUse = false;
    // A file in use elsewhere may open later, so its entry stays; after another failure the entry
    // is dropped.
    if (!OpenProject(path, &inUse) && !inUse) {
        recent_.Remove(path);
        ShowRecentFiles();
    }
}

bool Application::SaveProject(ProjectDocument &document)
{
    if (!document.HasPath()) return SaveProjectAs(document);
    // Asked only when the file changed on disk. Closing the box counts as No, and the false
    // returned tells the caller that nothing was saved.
    if (document.ChangedOnDisk() &&
        ShowMessage(window_.get(),
                    PathToQString(document.Path()) +
                        QStringLiteral("\n\nThis file was changed by another program since it was opened or saved "
                                       "here.\n\nReplace it with this project?"),
                    QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return false;
    Status status = document.Save();
    if (!status) ShowMessage(window_.get(), ToQString(status.error()));
    return status.ok();
}

bool Application::SaveProjectAs(ProjectDocument &document)
{
    QString proposed =
        document.HasPath()
            ? PathToQString(document.Path())
            : QFileInfo(FolderToQString(context_->LastFolders().project) + document.Title() + QStringLiteral(".qnl"))
                  .filePath();
    QString path = AskSaveFile(window_.get(), QStringLiteral("Save As"), proposed, kProjectFilter);
    if (path.isEmpty()) return false;
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".qnl");
    Status status = document.SaveAs(QStringToPath(path));
    if (!status) {
        ShowMessage(window_.get(), ToQString(status.error()));
        return false;
    }
    // Reached only after a successful save, so a cancelled or failed one leaves the list as it
    // was.
    recent_.Add(path);
    ShowRecentFiles();
    return true;
}

void Application::ShowRecentFiles() { window_->SetRecentFiles(recent_.Files()); }

} // namespace quarnel
