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
bool ConfirmBulk(AppContext &ctx, const char *question, const char *refusal)
{
    if (!question) return true;
    if (ShowMessage(ctx.MainWindow(), QString::fromUtf8(question), QMessageBox::Question,
                    QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
        return true;
    ShowMessage(ctx.MainWindow(), QString::fromUtf8(refusal), QMessageBox::Information);
    return false;
}

struct ExtractCommand {
    const char *id;
    OriginalKind kind;
    bool startInCompileFolder; // the configured folder, else the last-used one
    const char *question;      // null: no question
    const char *refusal;
};

const ExtractCommand kExtractCommands[] = {
    {cmd::kExtractArt, OriginalKind::Art, false,
     "This will create something like 16000 images files on your computer taking 250MB on hard drive.\n\nContinue?",
     "Hehehe"},
    {cmd::kExtractGump, OriginalKind::GumpArt, false,
     "This will create something like 2000 images files on your computer taking 30 on hard drive.\n\nContinue?",
     "As you wish..."},
    {cmd::kExtractAnimation, OriginalKind::Anim, true, nullptr, nullptr},
    {cmd::kExtractVerdata, OriginalKind::Verdata, false, nullptr, nullptr},
};

} // namespace

QUARNEL_INSTALL_COMMANDS(InstallExtractCommands)
{
    for (const ExtractCommand &command : kExtractCommands) {
        ctx.RegisterCommand(
            command.id,
            [&ctx, &command] {
                if (!ConfirmBulk(ctx, command.question, command.refusal)) return;
                const QString start = FolderToQString(command.startInCompileFolder ? ctx.Config().compileFolder
                                                                                   : ctx.LastFolders().compile);
                RunExtraction(ctx, start, command.kind);
            },
            [&ctx, kind = command.kind] { return NoJobRunning() && ctx.Originals().IsLoaded(kind); });
    }
}

} // namespace quarnel
