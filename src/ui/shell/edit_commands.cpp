// "Undo" and "Redo" of the "Edit" menu: they walk the active project's
// history, and their texts name the edit they would undo or redo.

#include "app/app_context.h"
#include "ui/shell/command_ids.h"
#include "ui/shell/job.h"
#include "ui/shell/project_document.h"
#include "ui/shell/prompts.h"
#include "ui/shell/text_convert.h"

#include <QAction>

namespace quarnel {

namespace {

// One body serves both directions: step is the ProjectDocument method to call, Undo or Redo. The
// project is looked up when the command runs, and without one nothing happens.
void Step(AppContext &ctx, Status (ProjectDocument::*step)())
{
    ProjectDocument *document = ctx.ActiveProject();
    if (!document) return;
    if (Status status = (document->*step)(); !status) ShowMessage(ctx.MainWindow(), ToQString(status.error()));
}

void Name(QAction *action, const QString &command, const QString &edit)
{
    if (!action) return;
    QString shown = edit;
    // Qt reads a single "&" in an action's text as a shortcut mark. An edit named "Cut & paste"
    // gives "&Undo Cut && paste", which shows the "&" and keeps U as the shortcut.
    shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
    action->setText(edit.isEmpty() ? command : command + QLatin1Char(' ') + shown);
}

} // namespace

QUARNEL_INSTALL_COMMANDS(InstallEditCommands)
{
    ctx.RegisterCommand(
        cmd::kUndo, [&ctx] { Step(ctx, &ProjectDocument::Undo); },
        [&ctx] { return NoJobRunning() && ctx.ActiveProject() && ctx.ActiveProject()->CanUndo(); });
    ctx.RegisterCommand(
        cmd::kRedo, [&ctx] { Step(ctx, &ProjectDocument::Redo); },
        [&ctx] { return NoJobRunning() && ctx.ActiveProject() && ctx.ActiveProject()->CanRedo(); });
    // The names are read afresh at each actionsUpdated. With no active project the edit name is
    // empty, and the entry falls back to the bare command.
    QObject::connect(&ctx, &AppContext::actionsUpdated, &ctx, [&ctx] {
        ProjectDocument *document = ctx.ActiveProject();
        Name(ctx.Action(QString::fromLatin1(cmd::kUndo)), QStringLiteral("&Undo"),
             document ? document->UndoName() : QString());
        Name(ctx.Action(QString::fromLatin1(cmd::kRedo)), QStringLiteral("&Redo"),
             document ? document->RedoName() : QString());
    });
}

} // namespace quarnel
