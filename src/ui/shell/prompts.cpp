/*
 * Asks the user through Qt's message box and file dialogs, unless a hook is installed to answer
 * instead. Each function first looks at one shared set of hooks and opens a real dialog only when
 * the matching hook is empty. The hooks have no lock, so they belong to the interface thread.
 */
#include "ui/shell/prompts.h"

#include <QFileDialog>

namespace quarnel {

namespace {

PromptHooks &Hooks()
{
    // Built on first use, so hooks can be set even while other static objects are being
    // constructed.
    static PromptHooks hooks;
    return hooks;
}

} // namespace

// Replaces both hooks together: a set with only message filled in also removes an earlier file
// hook.
void SetPromptHooks(PromptHooks hooks) { Hooks() = std::move(hooks); }

QMessageBox::StandardButton ShowMessage(QWidget *parent, const QString &text, QMessageBox::Icon icon,
                                        QMessageBox::StandardButtons buttons)
{
    if (Hooks().message) return Hooks().message(text, icon, buttons);
    QMessageBox box(icon, QStringLiteral("Quarnel"), text, buttons, parent);
    // With standard buttons, exec() returns the pressed button's value as an int, so the cast
    // gives the button back.
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

QString AskOpenFile(QWidget *parent, const QString &caption, const QString &startPath, const QString &filter)
{
    if (Hooks().file) {
        QStringList files = Hooks().file(FileDialogKind::Open, caption, startPath, filter);
        // A null string stands for Cancel, as it does from QFileDialog; files after the first are
        // ignored.
        return files.isEmpty() ? QString() : files.front();
    }
    return QFileDialog::getOpenFileName(parent, caption, startPath, filter);
}

QStringList AskOpenFiles(QWidget *parent, const QString &caption, const QString &startPath, const QString &filter)
{
    if (Hooks().file) return Hooks().file(FileDialogKind::OpenMany, caption, startPath, filter);
    return QFileDialog::getOpenFileNames(parent, caption, startPath, filter);
}

QString AskSaveFile(QWidget *parent, const QString &caption, const QString &startPath, const QString &filter)
{
    if (Hooks().file) {
        QStringList files = Hooks().file(FileDialogKind::Save, caption, startPath, filter);
        return files.isEmpty() ? QString() : files.front();
    }
    return QFileDialog::getSaveFileName(parent, caption, startPath, filter);
}

} // namespace quarnel
