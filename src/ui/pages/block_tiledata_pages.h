#pragma once
// The tiledata page (CDialogBlockTileData): every field of one tiledata
// record, its 32 flag boxes, the four presets and the layer menu; and the
// tiledata section page (CDialogBlockTileDataSection): the 32 records of one
// group in a list.

#include "ui/pages/block_page.h"

#include <array>

class QCheckBox;
class QFrame;
class QLineEdit;
class QTreeView;

namespace quarnel::ui {

class ReportListModel;

class CDialogBlockTileData : public CDialogBlock {
    Q_OBJECT
public:
    static constexpr int kTemplate = 135;
    int GetTemplateId() const override { return kTemplate; }
    void LoadFromObject() override;
    void StoreToObject() override;

    // The layer menu of the "..." button: two columns, "ByNumber" and
    // "ByDrawPriority", of tool buttons whose object names are the menu's
    // command numbers.
    QFrame *layerMenu() const { return layerMenu_; }
    void ShowLayerMenu();

protected:
    void CreateControls() override;

private:
    QLineEdit *AddField(const char *id);
    void BuildLayerMenu();
    void ApplyPreset(int preset);

    QLineEdit *name_ = nullptr, *weight_ = nullptr, *quality_ = nullptr, *hue_ = nullptr, *animation_ = nullptr,
              *height_ = nullptr, *value_ = nullptr, *unknown1_ = nullptr, *unknown2_ = nullptr, *unknown3_ = nullptr,
              *unknown4_ = nullptr;
    QWidget *layerButton_ = nullptr;
    std::array<QCheckBox *, 32> flags_{};
    QFrame *layerMenu_ = nullptr;
};

class CDialogBlockTileDataSection : public CDialogBlock {
    Q_OBJECT
public:
    static constexpr int kTemplate = 145;
    int GetTemplateId() const override { return kTemplate; }
    void LoadFromObject() override;

protected:
    void CreateControls() override;

private:
    QLineEdit *header_ = nullptr;
    ReportListModel *model_ = nullptr;
    QTreeView *list_ = nullptr;
};

} // namespace quarnel::ui
