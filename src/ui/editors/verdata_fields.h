#pragma once
// The numbers of a patch entry as the patch entry form and its page show
// them: the name, then each number in decimal and in hexadecimal.

class QGridLayout;
class QLineEdit;
class QWidget;

namespace quarnel {
struct VerdataFields;
}

namespace quarnel::ui {

struct VerdataFieldGrid {
    QLineEdit *name = nullptr;
    QLineEdit *blockDecimal = nullptr, *blockHex = nullptr;
    QLineEdit *fileIdDecimal = nullptr, *fileIdHex = nullptr;
    QLineEdit *positionDecimal = nullptr, *positionHex = nullptr;
    QLineEdit *extraDecimal = nullptr, *extraHex = nullptr;
    QLineEdit *sizeDecimal = nullptr, *sizeHex = nullptr;

    // Adds the labelled rows to grid from its first row and returns the row
    // after them. The name and the decimal block number can be typed in,
    // the hexadecimal block number only where blockHexEditable.
    int Build(QWidget *owner, QGridLayout *grid, bool blockHexEditable);
    // Shows fields without signalling the edits.
    void Show(const VerdataFields &fields);
};

} // namespace quarnel::ui
