#pragma once
// CDialogVerdata: the edit page of a patch entry shown as a tab: its name and
// block number can be changed; the other numbers are shown in decimal and
// hexadecimal.

#include "ui/editors/tab_dialog.h"

class QLineEdit;

namespace quarnel::ui {

class CDialogVerdata : public CTabDialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 142;
    int GetTemplateId() const override { return kTemplate; }
    void LoadFromObject() override;
    // The name and the decimal block number.
    void StoreToObject() override;

protected:
    void CreateControls() override;

private:
    QLineEdit *name_ = nullptr;
    QLineEdit *blockDecimal_ = nullptr, *blockHex_ = nullptr;
    QLineEdit *fileIdDecimal_ = nullptr, *fileIdHex_ = nullptr;
    QLineEdit *positionDecimal_ = nullptr, *positionHex_ = nullptr;
    QLineEdit *extraDecimal_ = nullptr, *extraHex_ = nullptr;
    QLineEdit *sizeDecimal_ = nullptr, *sizeHex_ = nullptr;
};

} // namespace quarnel::ui
