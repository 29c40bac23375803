#include "ui/shell/original_file_prompt.h"

#include "base/file_io.h"
#include "model/folder_choice.h"
#include "ui/shell/prompts.h"
#include "ui/shell/text_convert.h"

#include <QFileInfo>

namespace quarnel {

QString AskOriginalFile(LastFolders &folders, QWidget *parent, const char *defaultName, const char *filter,
                        bool remember)
{
    // The file as the folder spells it (anim.idx, ANIM.IDX), when it is
    // there; the usual name otherwise.
    QString start = FolderToQString(folders.originals) + QString::fromLatin1(defaultName);
    if (!folders.originals.empty()) start = PathToQString(FindFileNoCase(folders.originals, defaultName));
    const QString chosen = AskOpenFile(parent, QStringLiteral("Open"), start, QString::fromLatin1(filter));
    if (!chosen.isEmpty() && remember)
        folders.originals = AsChosenFolder(QStringToFolder(QFileInfo(chosen).absolutePath()));
    return chosen;
}

} // namespace quarnel
