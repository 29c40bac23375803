// The "Extract (Tests)" commands: the pictures of a loaded original written
// as image files under a chosen folder, on a worker behind a progress window
// with "Cancel", and a summary at the end.

#include "app/app_context.h"
#include "gamefiles/original_files.h"
#include "ui/shell/command_ids.h"
#include "ui/shell/folder_dialog.h"
#include "ui/shell/job.h"
#include "ui/shell/prompts.h"
#include "ui/shell/text_convert.h"

#include <memory>

namespace quarnel {

namespace {

QString Summary(const Result<ExtractReport> &report, bool cancelled)
{
    if (!report) return QString::fromStdString(report.error());
    QString text = cancelled ? QStringLiteral("Extraction cancelled.\n\n") : QStringLiteral("Extraction done.\n\n");
    text += QStringLiteral("%1 files written in %2\n%3 entries skipped (not readable or not written)")
                .arg(report->written)
                .arg(PathToQString(report->folder))
                .arg(report->skipped);
    return text;
}

// Asks for the folder, then runs the extraction of kind behind the progress
// window. Files are written whole or not at all, so stopping leaves no broken
// file.
void RunExtraction(AppContext &ctx, const QString &start, OriginalKind kind)
{
    const auto folder = AskFolder(ctx.MainWindow(), start);
    if (!folder) return;
    auto report = std::make_shared<Result<ExtractReport>>(Fail("nothing was extracted"));
    RunWithProgress(
        ctx.MainWindow(), QStringLiteral("Extracting files...."), true,
        [report, &originals = ctx.Originals(), kind, path = QStringToPath(*folder)](JobControl &control) {
            *report =
                originals.Extract(kind, path, [&control](int done, int total) { return control.Report(done, total); });
        },
        [&ctx, report](bool cancelled) {
            ShowMessage(ctx.MainWindow(), Summary(*report, cancelled),
                        *report ? QMessageBox::Information : QMessageBox::Critical);
            ctx.UpdateActions();
        });
}

// The art and gump extractions ask first, for they write thousands of files.
bool ConfirmBulk(AppContext &ctx, const QString &question, const QString &refusal)
{
    if (ShowMessage(ctx.MainWindow(), question, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No) ==
        QMessageBox::Yes)
        return true;
    ShowMessage(ctx.MainWindow(), refusal, QMessageBox::Information);
    return false;
}

} // namespace

QUARNEL_INSTALL_COMMANDS(InstallExtractCommands)
{
    auto loaded = [&ctx](OriginalKind kind) {
        return [&ctx, kind] { return NoJobRunning() && ctx.Originals().IsLoaded(kind); };
    };
    ctx.RegisterCommand(
        cmd::kExtractArt,
        [&ctx] {
            if (!ConfirmBulk(ctx,
                             QStringLiteral("This will create something like 16000 images files on your computer "
                                            "taking 250MB on hard drive.\n\nContinue?"),
                             QStringLiteral("Hehehe")))
                return;
            RunExtraction(ctx, FolderToQString(ctx.LastFolders().compile), OriginalKind::Art);
        },
        loaded(OriginalKind::Art));
    ctx.RegisterCommand(
        cmd::kExtractGump,
        [&ctx] {
            if (!ConfirmBulk(ctx,
                             QStringLiteral("This will create something like 2000 images files on your computer "
                                            "taking 30 on hard drive.\n\nContinue?"),
                             QStringLiteral("As you wish...")))
                return;
            RunExtraction(ctx, FolderToQString(ctx.LastFolders().compile), OriginalKind::GumpArt);
        },
        loaded(OriginalKind::GumpArt));
    ctx.RegisterCommand(
        cmd::kExtractAnimation,
        [&ctx] { RunExtraction(ctx, FolderToQString(ctx.Config().compileFolder), OriginalKind::Anim); },
        loaded(OriginalKind::Anim));
    ctx.RegisterCommand(
        cmd::kExtractVerdata,
        [&ctx] { RunExtraction(ctx, FolderToQString(ctx.LastFolders().compile), OriginalKind::Verdata); },
        loaded(OriginalKind::Verdata));
}

} // namespace quarnel
