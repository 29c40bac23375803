/*
 * Converts script text and file filters between the project's form and Qt's, and runs the picture
 * dialogs. Opening, saving and dropping a picture all pass through Chosen, which records the
 * file's folder before the path goes on, so the next dialog starts there.
 */
#include "ui/pages/page_support.h"

#include "app/app_context.h"
#include "base/text.h"
#include "items/item_pages.h"
#include "model/folder_choice.h"
#include "ui/controls/image_view.h"
#include "ui/shell/prompts.h"
#include "ui/shell/text_convert.h"

#include <QFileInfo>
#include <QPlainTextEdit>
#include <QStringList>

namespace quarnel::ui {

QString QtFileFilter(std::string_view pairs)
{
    // "Bmp (*.bmp)|*.bmp|Png|*.png;*.apng|" splits into five parts, the last one empty. The loop
    // takes the pairs at 0 and 2 and gives "Bmp (*.bmp);;Png (*.png *.apng)".
    const QStringList parts = QString::fromLatin1(pairs.data(), static_cast<qsizetype>(pairs.size())).split('|');
    QStringList filters;
    // Text shown, then its patterns; a trailing "|" leaves an empty part.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty()) continue;
        QString shown = parts[i];
        const QString patterns = QString(parts[i + 1]).replace(';', ' ');
        // A text that already holds a "(" is taken to name its patterns itself, and the pattern
        // part is then dropped.
        if (!shown.contains('(')) shown += QStringLiteral(" (") + patterns + ')';
        filters << shown;
    }
    return filters.join(QStringLiteral(";;"));
}

QString ScriptToQString(std::string_view script)
{
    QString text = ToQString(script);
    // Pairs go first: replacing the lone CR first would turn one CR LF into two line feeds.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace('\r', '\n');
    return text;
}

std::string ScriptFromQString(const QString &text) { return ProjectScriptText(text.toStdString()); }

void SetScript(QPlainTextEdit *edit, std::string_view script)
{
    const QString text = ScriptToQString(script);
    // setPlainText clears the undo history and moves the cursor, so an unchanged script leaves the
    // edit alone.
    if (edit->toPlainText() != text) edit->setPlainText(text);
}

std::string ScriptOf(const QPlainTextEdit *edit) { return ScriptFromQString(edit->toPlainText()); }

QString LastImageFolder()
{
    if (!AppContext::Exists()) return {};
    return FolderToQString(AppContext::Get().LastFolders().images);
}

void RememberImageFolder(const QString &file)
{
    if (!AppContext::Exists() || file.isEmpty()) return;
    AppContext::Get().LastFolders().images = AsChosenFolder(QStringToFolder(QFileInfo(file).absolutePath()));
}

namespace {

std::optional<std::filesystem::path> Chosen(const QString &file)
{
    if (file.isEmpty()) return std::nullopt;
    // The folder is kept as soon as a file is chosen, even if loading or saving it fails later.
    RememberImageFolder(file);
    return QStringToPath(file);
}

} // namespace

std::optional<std::filesystem::path> AskPictureToLoad(QWidget *parent)
{
    return Chosen(AskOpenFile(parent, QStringLiteral("Open"), LastImageFolder(), QtFileFilter(kPictureFileFilter)));
}

void LoadDroppedPictures(CxImageCtrl *view, std::function<void(const std::filesystem::path &)> load)
{
    // The handler runs after this function has returned, so it owns load. Whatever load refers to
    // must live as long as view can call it.
    view->AcceptDroppedFile([load = std::move(load)](const QString &file) {
        if (auto path = Chosen(file)) load(*path);
    });
}

std::optional<std::filesystem::path> AskPictureToSave(QWidget *parent)
{
    return Chosen(AskSaveFile(parent, QStringLiteral("Save As"), LastImageFolder(), QtFileFilter(kPictureFileFilter)));
}

bool Report(QWidget *parent, const Status &status)
{
    if (status) return true;
    ShowMessage(parent, QString::fromStdString(status.error()));
    return false;
}

} // namespace quarnel::ui
