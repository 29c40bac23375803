// The project commands that open a dialog over the active project:
// "Import" > "Quarnel (*.qnl)" and "Version Control".

#include "app/app_context.h"
#include "edit/change_taken_back.h"
#include "ui/shell/command_ids.h"
#include "ui/shell/job.h"
#include "ui/shell/merge_dialog.h"
#include "ui/shell/project_document.h"
#include "ui/shell/prompts.h"
#include "ui/shell/text_convert.h"
#include "ui/shell/version_dialog.h"

namespace quarnel {

QUARNEL_INSTALL_COMMANDS(InstallProjectCommands)
{
    auto projectIdle = [&ctx] { return NoJobRunning() && ctx.ActiveProject() != nullptr; };
    ctx.RegisterCommand(
        cmd::kImportQnl,
        [&ctx] {
            ProjectDocument *document = ctx.ActiveProject();
            if (!document) return;
            // The dialog appends copies to the project's lists; they come out
            // again and go back in as one step of the history.
            ListsBefore before(document->Project().Lists());
            {
                CImportQNUDlg dialog(document->Project(), ctx.LastFolders(), ctx.MainWindow());
                dialog.exec();
            }
            if (Status status = document->ApplyTakenBack(before.TakeBack("Import from QNL")); !status)
                ShowMessage(ctx.MainWindow(), ToQString(status.error()));
        },
        projectIdle);
    ctx.RegisterCommand(
        cmd::kVersionControl,
        [&ctx] {
            ProjectDocument *document = ctx.ActiveProject();
            if (!document) return;
            CVersionDlg dialog(*document, ctx.MainWindow());
            dialog.exec();
        },
        projectIdle);
}

} // namespace quarnel
