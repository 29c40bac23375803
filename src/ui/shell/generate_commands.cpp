// The "Generate" menu: "All" compiles the active project on a worker behind
// the modal progress window; "Remplacement ID", "RunUO Deeds" and "Hue" write
// their files into a chosen folder or file.

#include "app/app_context.h"
#include "compile/body_table.h"
#include "compile/compile.h"
#include "compile/runuo.h"
#include "gamefiles/original_radarcol.h"
#include "gamefiles/original_tiledata.h"
#include "gamefiles/original_verdata.h"
#include "items/complete_lists.h"
#include "items/generators.h"
#include "ui/shell/command_ids.h"
#include "ui/shell/folder_dialog.h"
#include "ui/shell/job.h"
#include "ui/shell/project_document.h"
#include "ui/shell/prompts.h"
#include "ui/shell/text_convert.h"

#include <QFileInfo>

#include <algorithm>
#include <memory>

namespace quarnel {

namespace {

// Builds the text GenerateAll shows when the worker is done. A failed compile gives just its
// error; a finished one gives the notes, the folder, the bare file names, the phrases of
// DescribeCompile and the first warnings, in that order.
QString CompileOutcome(const Result<CompileSummary> &summary, const QString &folder)
{
    if (!summary) return QString::fromStdString(summary.error());
    QString text;
    for (const std::string &note : summary->notes) text += QStringLiteral("%1\n\n").arg(QString::fromStdString(note));
    text += QStringLiteral("Files written in %1:\n").arg(folder);
    for (const auto &file : summary->files) text += QStringLiteral("    %1\n").arg(PathToQString(file.filename()));
    for (const std::string &phrase : DescribeCompile(*summary))
        text += QStringLiteral("\n%1.").arg(QString::fromStdString(phrase));
    // A message box cannot show thousands of lines.
    constexpr std::size_t kShownWarnings = 20;
    const auto &warnings = summary->warnings;
    if (!warnings.empty()) text += QStringLiteral("\n\nWarnings:");
    for (std::size_t i = 0; i < std::min(warnings.size(), kShownWarnings); ++i)
        text += QStringLiteral("\n%1").arg(ToQString(warnings[i]));
    // With 23 warnings the loop lists 20 and this line adds "... and 3 more."; with exactly 20 it
    // adds nothing.
    if (warnings.size() > kShownWarnings)
        text += QStringLiteral("\n... and %1 more.").arg(warnings.size() - kShownWarnings);
    return text;
}

// "All". The window is modal and the commands that change the project or the
// originals are disabled until the worker ends: the compile works on both
// without locks.
void GenerateAll(AppContext &ctx)
{
    ProjectDocument *document = ctx.ActiveProject();
    COriginalFiles &originals = ctx.Originals();
    // The worker dereferences these three pointers without a check of its own, so a missing
    // original ends the command here, before the folder dialog opens.
    if (!document || !originals.verdata || !originals.tileData || !originals.radarCol) return;
    const auto folder = AskFolder(ctx.MainWindow(), FolderToQString(ctx.LastFolders().compile));
    if (!folder) return;
    // Shared by the worker, which writes it, and by the closing callback, which reads it after
    // GenerateAll has returned. It starts as a failure, so a run that never stores a result is
    // reported as an error.
    auto summary = std::make_shared<Result<CompileSummary>>(Fail("the compile did not run"));
    // The path and the options are held by value because this function returns while the worker
    // still runs. The project and the originals are held by reference and must stay alive and
    // unchanged until it ends. The false leaves out the "Cancel" button, which is why the callback
    // ignores its argument.
    RunWithProgress(
        ctx.MainWindow(), QStringLiteral("Creating files...."), false,
        [summary, &project = document->Project(), &originals, path = QStringToPath(*folder),
         options = CompileOptions{ctx.Config().originalFolder}](JobControl &control) {
            *summary = Compile(
                project, *originals.verdata, *originals.tileData, *originals.radarCol, path,
                [&control](int step) { control.Step(step); }, options);
        },
        [&ctx, summary, folder = *folder](bool) {
            // Failure has to be tested first: the warnings can be read only from a result that
            // holds a summary.
            ShowMessage(ctx.MainWindow(), CompileOutcome(*summary, folder),
                        !*summary                      ? QMessageBox::Critical
                        : (*summary)->warnings.empty() ? QMessageBox::Information
                                                       : QMessageBox::Warning);
            // The enable rules looked at NoJobRunning while the compile ran, so they are evaluated
            // again now that it is over.
            ctx.UpdateActions();
        });
}

using FolderWriter = Status (*)(CLibraryDoc &project, const std::filesystem::path &folder);

// "Remplacement ID" and "RunUO Deeds": a folder, then the core's writer.
void WriteIntoFolder(AppContext &ctx, FolderWriter write)
{
    ProjectDocument *document = ctx.ActiveProject();
    if (!document) return;
    const auto folder = AskFolder(ctx.MainWindow(), FolderToQString(ctx.LastFolders().compile));
    if (!folder) return;
    // The writer runs on the window's thread, without a progress window. Success shows nothing; a
    // failure shows its error.
    if (Status status = write(document->Project(), QStringToPath(*folder)); !status)
        ShowMessage(ctx.MainWindow(), QString::fromStdString(status.error()), QMessageBox::Critical);
}

void GenerateHue(AppContext &ctx)
{
    ProjectDocument *document = ctx.ActiveProject();
    if (!document) return;
    // The proposed name starts in the configured compile folder, whereas the folder commands above
    // start in the last one used.
    const QString start = FolderToQString(ctx.Config().compileFolder) + QStringLiteral("hues.mul");
    const QString chosen = AskSaveFile(ctx.MainWindow(), QStringLiteral("Save As"), start,
                                       QStringLiteral("Hue Files (Hue.mul) (Hue.mul hue.mul hues.mul)"));
    if (chosen.isEmpty()) return;
    // The generator is dereferenced unchecked: the enable rule for kGenerateHue keeps the command
    // off while the project has none.
    if (Status status = document->Project().hueGenerator->WriteFile(QStringToPath(chosen)); !status)
        ShowMessage(ctx.MainWindow(), QString::fromStdString(status.error()), QMessageBox::Critical);
}

} // namespace

// Each command is registered as an action with an enable rule. The lambdas keep a reference to
// ctx, so it must outlive the registered commands.
QUARNEL_INSTALL_COMMANDS(InstallGenerateCommands)
{
    auto projectIdle = [&ctx] { return NoJobRunning() && ctx.ActiveProject() != nullptr; };
    ctx.RegisterCommand(
        cmd::kGenerateAll, [&ctx] { GenerateAll(ctx); },
        [&ctx, projectIdle] {
            const COriginalFiles &originals = ctx.Originals();
            return projectIdle() && originals.verdata && originals.tileData && originals.radarCol;
        });
    // These lambdas capture nothing, which lets them convert to the plain function pointer
    // FolderWriter.
    const std::pair<const char *, FolderWriter> folderCommands[] = {
        {cmd::kReplacementId,
         [](CLibraryDoc &project, const std::filesystem::path &folder) {
             return WriteBodyTable(folder, *project.gearAnims);
         }},
        {cmd::kRunUODeeds,
         [](CLibraryDoc &project, const std::filesystem::path &folder) {
             return WriteRunUOScripts(folder, *project.multis);
         }},
    };
    // The table is local to this function, so each handler copies its writer into the capture.
    for (const auto &[id, write] : folderCommands)
        ctx.RegisterCommand(
            id, [&ctx, write = write] { WriteIntoFolder(ctx, write); }, projectIdle);
    ctx.RegisterCommand(
        cmd::kGenerateHue, [&ctx] { GenerateHue(ctx); },
        [&ctx, projectIdle] {
            // Must come first: the next line dereferences the active project, which projectIdle
            // has found to be there.
            if (!projectIdle()) return false;
            const auto &generator = ctx.ActiveProject()->Project().hueGenerator;
            return generator && !generator->hues.empty();
        });
}

} // namespace quarnel
