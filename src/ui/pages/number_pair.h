#pragma once
// A decimal field and its hexadecimal partner kept in step by the core's
// NumberPairGuard: typing 1A in the hexadecimal field shows 26 in the decimal
// one, and the field typed in is never rewritten while the user types.

#include <QObject>
#include <QString>

#include <utility>

class QGridLayout;
class QLineEdit;
class QWidget;

namespace quarnel {
class NumberPairGuard;
}

namespace quarnel::ui {

// A decimal field at column of row and its hexadecimal partner beside it,
// each with a small "dec" or "hex" label tied to it.
void PlaceTwinFields(QGridLayout *grid, int row, int column, QLineEdit *decimal, QLineEdit *hex);

class NumberPair : public QObject {
    Q_OBJECT
public:
    // guard is the page's own, shared by all its pairs (it outlives the pair).
    // The two edits get the object names decimalId and hexId.
    NumberPair(QWidget *parent, NumberPairGuard &guard, const char *decimalId, const char *hexId);

    QLineEdit *decimal() const { return decimal_; }
    QLineEdit *hex() const { return hex_; }
    QString decimalText() const;
    // The decimal field at column of row, the hexadecimal one beside it.
    void PlaceIn(QGridLayout *grid, int row, int column) const;
    // Writes the decimal field; the hexadecimal one follows. The partner is
    // rewritten even when the text is unchanged, so a reload always shows a
    // matching pair.
    void SetDecimal(const QString &text);

signals:
    // The decimal value changed, typed in either field or set; emitted after
    // the partner was updated.
    void decimalChanged(const QString &text);

private:
    void DecimalEdited(const QString &text);
    void HexEdited(const QString &text);

    NumberPairGuard &guard_;
    QLineEdit *decimal_;
    QLineEdit *hex_;
};

// The top rows of the land tile and multi pages: "Name:" with the edit
// "1052" across two columns, and below it numberLabel with the pair
// "1051"/"1053". Returns the name edit and the pair.
std::pair<QLineEdit *, NumberPair *> AddNameAndNumberRows(QWidget *page, QGridLayout *grid, NumberPairGuard &guard,
                                                          const QString &numberLabel);

} // namespace quarnel::ui
