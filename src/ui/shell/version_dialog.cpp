/*
 * Offers three independent changes to a project's versions. A click reads the fields of its row,
 * builds an Edit from their text and passes it to Apply, which hands it to the project document
 * and shows the error if it is refused. The dialog keeps no pending state: closing it has nothing
 * to save, and it stays open after each change or failure.
 */
#include "ui/shell/version_dialog.h"

#include "edit/version_edits.h"
#include "ui/shell/project_document.h"
#include "ui/shell/prompts.h"
#include "ui/shell/text_convert.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace quarnel {

namespace {

// Gives the text as UTF-8 and unchecked; whatever was typed goes to the edit functions as it is.
std::string FieldText(const QLineEdit *field) { return field->text().toStdString(); }

} // namespace

CVersionDlg::CVersionDlg(ProjectDocument &project, QWidget *parent) : QDialog(parent), project_(project)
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
        // Push buttons in a QDialog are auto-default unless told otherwise, so Enter in a text
        // field could press one of them and change the project.
        b->setAutoDefault(false);
        return b;
    };
    maxVersion_ = field("maxVersion");
    maxVersion_->setText(QString::number(project.Project().maxVersion));
    assign_ = field("assignVersion");
    changeFrom_ = field("changeFrom");
    changeTo_ = field("changeTo");
    QPushButton *set = button(QStringLiteral("Set"), "setMax");
    QPushButton *assignGo = button(QStringLiteral("Go"), "assignGo");
    QPushButton *changeGo = button(QStringLiteral("Go"), "changeGo");
    QPushButton *close = button(QStringLiteral("Close"), "close");

    // Each of the three is one step of the project's history.
    connect(set, &QPushButton::clicked, this,
            [this] { Apply(SetMaxVersionEdit(project_.Project(), FieldText(maxVersion_))); });
    // The field is read inside the lambda, at the click, so the edit uses the text and the project
    // as they are then.
    connect(assignGo, &QPushButton::clicked, this,
            [this] { Apply(AddVersionToUnassignedEdit(project_.Project(), FieldText(assign_))); });
    connect(changeGo, &QPushButton::clicked, this,
            [this] { Apply(ChangeVersionEdit(project_.Project(), FieldText(changeFrom_), FieldText(changeTo_))); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto *grid = new QGridLayout(this);
    auto label = [this](const QString &text, QWidget *buddy) {
        auto *l = new QLabel(text, this);
        l->setBuddy(buddy);
        return l;
    };
    grid->addWidget(label(QStringLiteral("Max version is:"), maxVersion_), 0, 0);
    // Spans columns 1 to 3, so that the field ends level with the third row, where those columns
    // hold the old version, "to" and the new version.
    grid->addWidget(maxVersion_, 0, 1, 1, 3);
    grid->addWidget(set, 0, 4);
    grid->addWidget(label(QStringLiteral("Add version to unasigned items:"), assign_), 1, 0);
    grid->addWidget(assign_, 1, 1, 1, 3);
    grid->addWidget(assignGo, 1, 4);
    grid->addWidget(label(QStringLiteral("Change version:"), changeFrom_), 2, 0);
    grid->addWidget(changeFrom_, 2, 1);
    grid->addWidget(label(QStringLiteral("to"), changeTo_), 2, 2);
    grid->addWidget(changeTo_, 2, 3);
    grid->addWidget(changeGo, 2, 4);
    grid->addWidget(close, 3, 4);
}

void CVersionDlg::Apply(std::unique_ptr<Edit> edit)
{
    // The edit is handed over for good, so nothing remains here to retry; another click builds a
    // new one.
    if (Status status = project_.Apply(std::move(edit)); !status) ShowMessage(this, ToQString(status.error()));
}

} // namespace quarnel
