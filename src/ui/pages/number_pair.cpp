/*
 * Ties two line edits together so that a change in either rewrites the other. Both textChanged
 * signals go through a guard shared by the page, which hands back the converted text for the
 * partner. Writing the partner fires its own textChanged, so the guard is entered again before the
 * first call returns. The signal decimalChanged leaves from the decimal side only, and typing in
 * the hexadecimal field reaches it through that echo.
 */
#include "ui/pages/number_pair.h"

#include "items/item_pages.h"
#include "ui/pages/item_controls.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace quarnel::ui {

NumberPair::NumberPair(QWidget *parent, NumberPairGuard &guard, const char *decimalId, const char *hexId)
    : QObject(parent), guard_(guard), decimal_(NewEdit(parent, decimalId)), hex_(NewEdit(parent, hexId))
{
    connect(decimal_, &QLineEdit::textChanged, this, &NumberPair::DecimalEdited);
    connect(hex_, &QLineEdit::textChanged, this, &NumberPair::HexEdited);
}

QString NumberPair::decimalText() const { return decimal_->text(); }

std::pair<QLineEdit *, NumberPair *> AddNameAndNumberRows(QWidget *page, QGridLayout *grid, NumberPairGuard &guard,
                                                          const QString &numberLabel)
{
    QLineEdit *name = NewEdit(page, "1052");
    grid->addWidget(NewLabel(page, QStringLiteral("Name:"), name), 0, 0);
    grid->addWidget(name, 0, 1, 1, 2);
    grid->addWidget(NewLabel(page, numberLabel), 1, 0);
    auto *number = new NumberPair(page, guard, "1051", "1053");
    // Decimal lands in column 1 and hexadecimal in column 2, the two columns the name edit spans
    // above.
    number->PlaceIn(grid, 1, 1);
    return {name, number};
}

namespace {

// A field with a short label before it that says its base; the label is the
// field's buddy, which also gives the field its accessible name.
QHBoxLayout *WithBaseLabel(QLineEdit *field, const QString &base)
{
    QLabel *label = NewLabel(field->parentWidget(), base);
    // Field "1051" gets the label "1051Label", so the label's object name follows from the
    // field's.
    label->setObjectName(field->objectName() + QStringLiteral("Label"));
    label->setBuddy(field);
    QHBoxLayout *row = NewRow({label, field});
    row->setSpacing(3);
    return row;
}

} // namespace

void NumberPair::PlaceIn(QGridLayout *grid, int row, int column) const
{
    grid->addLayout(WithBaseLabel(decimal_, QStringLiteral("dec")), row, column);
    grid->addLayout(WithBaseLabel(hex_, QStringLiteral("hex")), row, column + 1);
}

void NumberPair::SetDecimal(const QString &text)
{
    // QLineEdit emits no textChanged for equal text, so the handler is called by hand. Listeners
    // therefore get decimalChanged even when the value stayed the same.
    if (decimal_->text() == text)
        DecimalEdited(text);
    else
        decimal_->setText(text);
}

void NumberPair::DecimalEdited(const QString &text)
{
    guard_.DecimalChanged(text.toStdString(),
                          [this](const std::string &hex) { hex_->setText(QString::fromStdString(hex)); });
    // Comes after the guard call, so a listener that reads both fields finds the partner already
    // rewritten.
    emit decimalChanged(text);
}

void NumberPair::HexEdited(const QString &text)
{
    guard_.HexChanged(text.toStdString(),
                      [this](const std::string &decimal) { decimal_->setText(QString::fromStdString(decimal)); });
}

} // namespace quarnel::ui
