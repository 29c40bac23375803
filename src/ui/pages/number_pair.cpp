#include "ui/pages/number_pair.h"

#include "items/item_pages.h"
#include "ui/pages/item_controls.h"

#include <QLineEdit>

namespace quarnel::ui {

NumberPair::NumberPair(QWidget *parent, NumberPairGuard &guard, const char *decimalId, const char *hexId)
    : QObject(parent), guard_(guard), decimal_(NewEdit(parent, decimalId)), hex_(NewEdit(parent, hexId))
{
    connect(decimal_, &QLineEdit::textChanged, this, &NumberPair::DecimalEdited);
    connect(hex_, &QLineEdit::textChanged, this, &NumberPair::HexEdited);
}

QString NumberPair::decimalText() const { return decimal_->text(); }

void NumberPair::SetDecimal(const QString &text)
{
    if (decimal_->text() == text)
        DecimalEdited(text);
    else
        decimal_->setText(text);
}

void NumberPair::DecimalEdited(const QString &text)
{
    guard_.DecimalChanged(text.toStdString(),
                          [this](const std::string &hex) { hex_->setText(QString::fromStdString(hex)); });
    emit decimalChanged(text);
}

void NumberPair::HexEdited(const QString &text)
{
    guard_.HexChanged(text.toStdString(),
                      [this](const std::string &decimal) { decimal_->setText(QString::fromStdString(decimal)); });
}

} // namespace quarnel::ui
