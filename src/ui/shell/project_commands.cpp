// The project commands that open a dialog over the active project:
// "Import" > "Quarnel (*.qnl)" and "Version Control".

#include "app/app_context.h"
#include "ui/shell/command_ids.h"
#include "ui/shell/job.h"
#include "ui/shell/merge_dialog.h"
#include "ui/shell/project_document.h"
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
            {
                CImportQNUDlg dialog(document->Project(), ctx.LastFolders(), ctx.MainWindow());
                dialog.exec();
            }
            // Whatever the outcome, every window of the project refreshes.
            document->SendUpdate(nullptr);
        },
        projectIdle);
    ctx.RegisterCommand(
        cmd::kVersionControl,
        [&ctx] {
            ProjectDocument *document = ctx.ActiveProject();
            if (!document) return;
            CVersionDlg dialog(document->Project(), ctx.MainWindow());
            dialog.exec();
            if (dialog.Changed()) document->SendUpdate(nullptr);
        },
        projectIdle);
}

} // namespace quarnel
