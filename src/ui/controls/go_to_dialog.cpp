/*
 * Asks for a number and passes it to a callback that tries to select the entry. Each edit goes
 * through Check, which marks bad text, switches the Go button and drops the old answer. accept
 * then parses the text again and closes the dialog only when the callback returns true.
 */
#include "ui/controls/go_to_dialog.h"

#include "base/entry_filter.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quarnel::ui {

// The reason is compared as well as the mark, so a new problem on a field already marked still
// updates the tool tip. A field never marked lacks the property, which reads as false.
void ShowFieldProblem(QLineEdit *field, const QString &problem)
{
    // Called on every key: a style sheet is set only when the look changes.
    if (field->property("invalid").toBool() == !problem.isEmpty() && field->toolTip() == problem) return;
    field->setProperty("invalid", !problem.isEmpty());
    field->setToolTip(problem);
    field->setStyleSheet(problem.isEmpty() ? QString() : QStringLiteral("QLineEdit { background: #ffd6d6; }"));
}

GoToNumberDialog::GoToNumberDialog(QWidget *parent, std::function<bool(std::int64_t)> go)
    : QDialog(parent), go_(std::move(go))
{
    setObjectName(QStringLiteral("GoToNumber"));
    setWindowTitle(QStringLiteral("Go to number"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    field_ = new QLineEdit(this);
    field_->setObjectName(QStringLiteral("Number"));
    field_->setPlaceholderText(QStringLiteral("7939 or 0x1F03"));
    auto *label = new QLabel(QStringLiteral("&Number:"), this);
    label->setBuddy(field_);
    form->addRow(label, field_);
    layout->addLayout(form);
    answer_ = new QLabel(this);
    answer_->setObjectName(QStringLiteral("Answer"));
    layout->addWidget(answer_);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    ok_->setText(QStringLiteral("Go"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &GoToNumberDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(field_, &QLineEdit::textChanged, this, &GoToNumberDialog::Check);
    // Nothing has been typed yet, so this first call is what disables Go on the empty field.
    Check();
}

void GoToNumberDialog::Check()
{
    const QString text = field_->text().trimmed();
    const bool number = EntryFilter::ParseNumber(text.toStdString()).has_value();
    ShowFieldProblem(field_, number || text.isEmpty() ? QString() : QStringLiteral("Not a number"));
    ok_->setEnabled(number);
    answer_->clear();
}

void GoToNumberDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Showing the dialog again does not change the text, so no textChanged would clear the old
    // answer.
    answer_->clear();
    field_->selectAll();
    field_->setFocus();
}

void GoToNumberDialog::accept()
{
    const auto number = EntryFilter::ParseNumber(field_->text().toStdString());
    if (!number) return;
    // go_ runs while the dialog is still open; on false the text stays, ready to be corrected.
    if (go_(*number)) {
        QDialog::accept();
        return;
    }
    answer_->setText(
        QStringLiteral("There is no entry %1 (0x%2).").arg(*number).arg(QString::number(*number, 16).toUpper()));
}

} // namespace quarnel::ui
