#pragma once
// The File menu's list of the last four project files, kept in the settings
// ("Recent File List", "File1" to "File4").

#include <QStringList>

namespace quarnel {

class RecentFiles {
public:
    static constexpr int kMax = 4;

    void Load();
    // Moves or adds path to the front and saves the list.
    void Add(const QString &path);
    void Remove(const QString &path);
    const QStringList &Files() const { return files_; }

private:
    void Save() const;
    QStringList files_;
};

} // namespace quarnel
