#pragma once
// The "Version control" dialog: the project's maximum version, giving
// unassigned objects a version, and changing one version into another. Each
// button changes the project at once, as one step of its history.

#include <QDialog>

#include <memory>

class QLineEdit;

namespace quarnel {
class Edit;
class ProjectDocument;
} // namespace quarnel

namespace quarnel {

class CVersionDlg : public QDialog {
    Q_OBJECT
public:
    explicit CVersionDlg(ProjectDocument &project, QWidget *parent = nullptr);

private:
    void Apply(std::unique_ptr<Edit> edit);

    ProjectDocument &project_;
    QLineEdit *maxVersion_ = nullptr;
    QLineEdit *assign_ = nullptr;
    QLineEdit *changeFrom_ = nullptr;
    QLineEdit *changeTo_ = nullptr;
};

} // namespace quarnel
