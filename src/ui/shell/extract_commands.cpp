// The "Extract (Tests)" commands: the pictures of a loaded original written
// as image files under a chosen folder, on a worker behind a progress window
// with "Cancel", and a summary at the end.

#include "app/app_context.h"
#include "gamefiles/original_anim.h"
#include "gamefiles/original_art.h"
#include "gamefiles/original_verdata.h"
#include "ui/shell/command_ids.h"
#include "ui/shell/folder_dialog.h"
#include "ui/shell/job.h"
#include "ui/shell/prompts.h"
#include "ui/shell/text_convert.h"

#include <memory>

namespace quarnel {

namespace {

using Extraction = std::function<Result<ExtractReport>(const std::filesystem::path &, const ExtractProgress &)>;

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

// Asks for the folder, then runs the extraction behind the progress window.
// Files are written whole or not at all, so stopping leaves no broken file.
void RunExtraction(AppContext &ctx, const QString &start, Extraction extract)
{
    const auto folder = AskFolder(ctx.MainWindow(), start);
    if (!folder) return;
    auto report = std::make_shared<Result<ExtractReport>>(Fail("nothing was extracted"));
    RunWithProgress(
        ctx.MainWindow(), QStringLiteral("Extracting files...."), true,
        [report, extract = std::move(extract), path = QStringToPath(*folder)](JobControl &control) {
            *report = extract(path, [&control](int done, int total) { return control.Report(done, total); });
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
            const COriginalArt *art = ctx.Originals().art.get();
            RunExtraction(ctx, FolderToQString(ctx.LastFolders().compile),
                          [art](const std::filesystem::path &folder, const ExtractProgress &progress) {
                              return art->Extract(folder, progress);
                          });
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
            const COriginalGumpArt *gumps = ctx.Originals().gumpArt.get();
            RunExtraction(ctx, FolderToQString(ctx.LastFolders().compile),
                          [gumps](const std::filesystem::path &folder, const ExtractProgress &progress) {
                              return gumps->Extract(folder, progress);
                          });
        },
        loaded(OriginalKind::GumpArt));
    ctx.RegisterCommand(
        cmd::kExtractAnimation,
        [&ctx] {
            const COriginalAnim *anim = ctx.Originals().anim.get();
            RunExtraction(ctx, FolderToQString(ctx.Config().compileFolder),
                          [anim](const std::filesystem::path &folder, const ExtractProgress &progress) {
                              return anim->Extract(folder, progress);
                          });
        },
        loaded(OriginalKind::Anim));
    ctx.RegisterCommand(
        cmd::kExtractVerdata,
        [&ctx] {
            COriginalVerdata *verdata = ctx.Originals().verdata.get();
            RunExtraction(ctx, FolderToQString(ctx.LastFolders().compile),
                          [verdata](const std::filesystem::path &folder, const ExtractProgress &progress) {
                              return verdata->ExtractImages(folder, progress);
                          });
        },
        loaded(OriginalKind::Verdata));
}

} // namespace quarnel
