// "Configuration" and "&About Quarnel...".

#include "app/app_context.h"
#include "ui/shell/about_box.h"
#include "ui/shell/command_ids.h"
#include "ui/shell/config_dialog.h"

namespace quarnel {

// The handlers keep ctx by reference, so it must outlive the registered commands.
QUARNEL_INSTALL_COMMANDS(InstallAppCommands)
{
    ctx.RegisterCommand(cmd::kConfiguration, [&ctx] {
        // The callback runs on OK, while exec() is still active; Cancel leaves the configuration
        // unsaved.
        CConfigGlobalDialog dialog(
            ctx.Config(), [&ctx](const Config &edited) { ctx.SaveConfig(edited); }, ctx.MainWindow());
        dialog.exec();
    });
    ctx.RegisterCommand(cmd::kAbout, [&ctx] {
        CAboutDlg dialog(ctx.WebSiteAddress(), ctx.MainWindow());
        dialog.exec();
    });
}

} // namespace quarnel
