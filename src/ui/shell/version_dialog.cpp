#include "ui/shell/version_dialog.h"

#include "project/import_project.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace quarnel {

namespace {

std::string FieldText(const QLineEdit *field) { return field->text().toStdString(); }

} // namespace

CVersionDlg::CVersionDlg(CLibraryDoc &project, QWidget *parent) : QDialog(parent), project_(project)
{
    setWindowTitle(QStringLiteral("Version control"));
    auto field = [this](const char *name) {
        auto *f = new QLineEdit(this);
        f->setObjectName(QString::fromLatin1(name));
        return f;
    };
    auto button = [this](const QString &text, const char *name) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        return b;
    };
    maxVersion_ = field("maxVersion");
    maxVersion_->setText(QString::number(project.maxVersion));
    assign_ = field("assignVersion");
    changeFrom_ = field("changeFrom");
    changeTo_ = field("changeTo");
    QPushButton *set = button(QStringLiteral("Set"), "setMax");
    QPushButton *assignGo = button(QStringLiteral("Go"), "assignGo");
    QPushButton *changeGo = button(QStringLiteral("Go"), "changeGo");
    QPushButton *close = button(QStringLiteral("Close"), "close");

    // Each of the three may change the project, outside its history.
    connect(set, &QPushButton::clicked, this, [this] {
        VersionSetMax(project_, FieldText(maxVersion_));
        changed_ = true;
    });
    connect(assignGo, &QPushButton::clicked, this, [this] {
        VersionAddToUnassigned(project_, FieldText(assign_));
        changed_ = true;
    });
    connect(changeGo, &QPushButton::clicked, this, [this] {
        VersionChange(project_, FieldText(changeFrom_), FieldText(changeTo_));
        changed_ = true;
    });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Max version is:"), this), 0, 0);
    grid->addWidget(maxVersion_, 0, 1, 1, 3);
    grid->addWidget(set, 0, 4);
    grid->addWidget(new QLabel(QStringLiteral("Add version to unasigned items:"), this), 1, 0);
    grid->addWidget(assign_, 1, 1, 1, 3);
    grid->addWidget(assignGo, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("Change version:"), this), 2, 0);
    grid->addWidget(changeFrom_, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("to"), this), 2, 2);
    grid->addWidget(changeTo_, 2, 3);
    grid->addWidget(changeGo, 2, 4);
    grid->addWidget(close, 3, 4);
}

} // namespace quarnel
