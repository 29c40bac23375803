/*
 * Runs one picture dialog for both opening and saving; the two public functions differ only in the
 * flag they pass to AskPictureFile. It builds a start path from the remembered folder and a
 * default name, asks, and stores the folder of the answer in AppContext for the next call.
 */
#include "ui/pages/picture_file_dialog.h"

#include "app/app_context.h"
#include "items/item_pages.h"
#include "model/folder_choice.h"
#include "ui/shell/prompts.h"
#include "ui/shell/text_convert.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace quarnel::ui {

QString QtFileFilter(const char *pipeFilter)
{
    // Dropping empty parts removes the one after the trailing "|". Each pair must therefore have
    // both text and patterns, or the later pairs would shift by one.
    const QStringList parts = QString::fromLatin1(pipeFilter).split(QLatin1Char('|'), Qt::SkipEmptyParts);
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString &text = parts[i];
        QString patterns = parts[i + 1];
        // Qt separates patterns by spaces: "*.bmp;*.dib" becomes "*.bmp *.dib".
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        // Qt takes the patterns from the text's last parentheses.
        filters << (text.endsWith(QStringLiteral("(") + patterns + QStringLiteral(")"))
                        ? text
                        : text + QStringLiteral(" (") + patterns + QStringLiteral(")"));
    }
    return filters.join(QStringLiteral(";;"));
}

namespace {

QString AskPictureFile(QWidget *parent, bool save)
{
    QString folder;
    if (AppContext::Exists()) folder = FolderToQString(AppContext::Get().LastFolders().images);
    // Falls back to the current directory when no folder is remembered or no AppContext exists.
    const QString start =
        QDir(folder.isEmpty() ? QDir::currentPath() : folder).filePath(QString::fromLatin1(kPictureFilePattern));
    const QString filter = QtFileFilter(kPictureFileFilter);
    const QString chosen = save ? AskSaveFile(parent, QStringLiteral("Save As"), start, filter)
                                : AskOpenFile(parent, QStringLiteral("Open"), start, filter);
    // Cancel returns an empty string and leaves the remembered folder as it was.
    if (!chosen.isEmpty() && AppContext::Exists())
        AppContext::Get().LastFolders().images = AsChosenFolder(QStringToFolder(QFileInfo(chosen).absolutePath()));
    return chosen;
}

} // namespace

QString AskPictureFileToOpen(QWidget *parent) { return AskPictureFile(parent, false); }
QString AskPictureFileToSave(QWidget *parent) { return AskPictureFile(parent, true); }

} // namespace quarnel::ui
