#pragma once
// Message boxes and file dialogs go through these functions, so that widget
// tests can answer them instead of a person.

#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace quarnel {

enum class FileDialogKind { Open, OpenMany, Save };

struct PromptHooks {
    // Returns the button the "user" pressed.
    std::function<QMessageBox::StandardButton(const QString &text, QMessageBox::Icon icon,
                                              QMessageBox::StandardButtons buttons)>
        message;
    // Returns the chosen files; empty for Cancel.
    std::function<QStringList(FileDialogKind kind, const QString &caption, const QString &startPath,
                              const QString &filter)>
        file;
};

// A message box titled "Quarnel".
QMessageBox::StandardButton ShowMessage(QWidget *parent, const QString &text,
                                        QMessageBox::Icon icon = QMessageBox::Warning,
                                        QMessageBox::StandardButtons buttons = QMessageBox::Ok);

// startPath is a folder or a proposed file name; filter is in Qt's form
// ("QuarnelProject (*.qnl)"). An empty result means Cancel.
QString AskOpenFile(QWidget *parent, const QString &caption, const QString &startPath, const QString &filter);
QStringList AskOpenFiles(QWidget *parent, const QString &caption, const QString &startPath, const QString &filter);
QString AskSaveFile(QWidget *parent, const QString &caption, const QString &startPath, const QString &filter);

// Tests install hooks and remove them again with {}.
void SetPromptHooks(PromptHooks hooks);

} // namespace quarnel
