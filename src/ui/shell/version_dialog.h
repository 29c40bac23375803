#pragma once
// The "Version control" dialog: the project's maximum version, giving
// unassigned objects a version, and changing one version into another. Each
// button changes the project at once.

#include <QDialog>

class QLineEdit;

namespace quarnel {
class CLibraryDoc;
}

namespace quarnel {

class CVersionDlg : public QDialog {
    Q_OBJECT
public:
    explicit CVersionDlg(CLibraryDoc &project, QWidget *parent = nullptr);

private:
    CLibraryDoc &project_;
    QLineEdit *maxVersion_ = nullptr;
    QLineEdit *assign_ = nullptr;
    QLineEdit *changeFrom_ = nullptr;
    QLineEdit *changeTo_ = nullptr;
};

} // namespace quarnel
