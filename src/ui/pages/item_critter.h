#pragma once
// CDialogCompleteCritterHigh and CDialogCompleteCritterLow: the own tabs of
// creatures. The core's CritterPage holds the texts and their reactions (the
// number pairs, the block range, the regenerated shrink script); the page
// moves texts between it and the controls.

#include "items/item_pages.h"
#include "ui/editors/tab_dialog.h"

#include <filesystem>
#include <memory>

class QWidget;

namespace quarnel {
class CCompleteCritterHigh;
class CCompleteCritterLow;
} // namespace quarnel

namespace quarnel::ui {

class CxImageCtrl;

class CritterPageBase : public CTabDialog {
    Q_OBJECT
public:
    void SetObject(CFlashObj *object) override;
    void LoadFromObject() override;
    void StoreToObject() override;

    void LoadPicture(const std::filesystem::path &path);
    void SavePicture(const std::filesystem::path &path);

protected:
    void CreateControls() override;

private:
    void Edited(CritterField field);
    void Apply(const CritterPageChange &change);
    QWidget *Control(CritterField field) const { return controls_[static_cast<int>(field)]; }

    std::unique_ptr<CritterPage> page_;
    QWidget *controls_[kCritterFieldCount] = {};
    CxImageCtrl *picture_ = nullptr;
    bool applying_ = false;
};

class CDialogCompleteCritterHigh : public PageOf<CritterPageBase, CCompleteCritterHigh, 168> {
    Q_OBJECT
};

class CDialogCompleteCritterLow : public PageOf<CritterPageBase, CCompleteCritterLow, 246> {
    Q_OBJECT
};

} // namespace quarnel::ui
