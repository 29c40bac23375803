/*
 * Keeps a list of file paths, newest first, and writes it to the settings after each change. Load
 * fills the list from there; a change made before Load saves over the stored entries.
 */
#include "app/recent_files.h"

#include <QFileInfo>
#include <QSettings>

namespace quarnel {

namespace {

// Stored names count from 1, so index 0 gives File1.
QString Key(int i) { return QStringLiteral("Recent File List/File%1").arg(i + 1); }

bool SameFile(const QString &a, const QString &b)
{
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

} // namespace

void RecentFiles::Load()
{
    QSettings settings(QStringLiteral("Brenholt"), QStringLiteral("Quarnel"));
    files_.clear();
    for (int i = 0; i < kMax; ++i) {
        QString file = settings.value(Key(i)).toString();
        if (!file.isEmpty()) files_.append(file);
    }
}

void RecentFiles::Add(const QString &path)
{
    QString absolute = QFileInfo(path).absoluteFilePath();
    // An older entry goes first, so that a file added again is listed once.
    files_.removeIf([&](const QString &f) { return SameFile(f, absolute); });
    files_.prepend(absolute);
    while (files_.size() > kMax) files_.removeLast();
    Save();
}

void RecentFiles::Remove(const QString &path)
{
    files_.removeIf([&](const QString &f) { return SameFile(f, path); });
    Save();
}

void RecentFiles::Save() const
{
    QSettings settings(QStringLiteral("Brenholt"), QStringLiteral("Quarnel"));
    // Slots past the end are removed, or a dropped file would return at the next Load.
    for (int i = 0; i < kMax; ++i) {
        if (i < files_.size())
            settings.setValue(Key(i), files_[i]);
        else
            settings.remove(Key(i));
    }
}

} // namespace quarnel
