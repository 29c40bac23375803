#pragma once
// CDialogVerdata: the edit page of a patch entry shown as a tab: its name and
// block number can be changed; the other numbers are shown in decimal and
// hexadecimal.

#include "ui/editors/tab_dialog.h"
#include "ui/editors/verdata_fields.h"

namespace quarnel {
class CVerdata;
}

namespace quarnel::ui {

class CDialogVerdata : public PageOf<CTabDialog, CVerdata, 142> {
    Q_OBJECT
public:
    void LoadFromObject() override;
    // The name and the decimal block number.
    void StoreToObject() override;

protected:
    void CreateControls() override;

private:
    VerdataFieldGrid fields_;
};

} // namespace quarnel::ui
