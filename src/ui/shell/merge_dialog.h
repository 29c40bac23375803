#pragma once
// CImportQNUDlg, "Import from QNL": the items and patch entries of other
// project files, of which the chosen ones are copied into this project.

#include "model/config.h"
#include "project/import_project.h"

#include <QDialog>

class QTreeWidget;

namespace quarnel {

class CImportQNUDlg : public QDialog {
    Q_OBJECT
public:
    CImportQNUDlg(CLibraryDoc &project, LastFolders &lastFolders, QWidget *parent = nullptr);

    // Reads one more source project and appends its rows; a file that cannot
    // be read shows the error and adds nothing.
    bool LoadSource(const QString &path);
    int added() const { return added_; }

public slots:
    void accept() override; // "OK": copies the selected rows
    void ImportAll();       // "All"

private:
    void AskForSource(); // "Load a .QNU"

    CLibraryDoc &project_;
    LastFolders &lastFolders_;
    ImportSession session_;
    QTreeWidget *list_ = nullptr;
    int added_ = 0;
};

} // namespace quarnel
