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

    // Whether one of its commands ran (and may have changed the project).
    bool Changed() const { return changed_; }

private:
    CLibraryDoc &project_;
    bool changed_ = false;
    QLineEdit *maxVersion_ = nullptr;
    QLineEdit *assign_ = nullptr;
    QLineEdit *changeFrom_ = nullptr;
    QLineEdit *changeTo_ = nullptr;
};

} // namespace quarnel
