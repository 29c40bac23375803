#pragma once
// The tiledata page (CDialogBlockTileData): every field of one tiledata
// record, its 32 flag boxes and the 32 of the newer clients' flags, the four
// presets and the layer menu; and the
// tiledata section page (CDialogBlockTileDataSection): the 32 records of one
// group in a list.

#include "ui/pages/block_page.h"

#include <array>

class QCheckBox;
class QFrame;
class QTabWidget;
class QLineEdit;
class QTreeView;

namespace quarnel {
class CBlockTileData;
class CBlockTileDataSection;
} // namespace quarnel

namespace quarnel::ui {

class ReportListModel;

class CDialogBlockTileData : public PageOf<CDialogBlock, CBlockTileData, 135> {
    Q_OBJECT
public:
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
    void BuildLayerMenu();
    void ApplyPreset(int preset);
    void ShowHighFlagCount();

    // The record's text fields, in the order of the rows.
    std::array<QLineEdit *, 11> fields_{};
    QWidget *layerButton_ = nullptr;
    std::array<QCheckBox *, 32> flags_{};
    // The flag tabs: the classic flags, and bits 32 to 63 (boxes "2032" to
    // "2063", greyed out for a record of a classic table; the tab's text
    // counts those set).
    QTabWidget *flagTabs_ = nullptr;
    QWidget *highFlagPage_ = nullptr;
    // False while the record could not be read: the fields show nothing of
    // it and are not stored.
    bool loaded_ = false;
    std::array<QCheckBox *, 32> highFlags_{};
    QFrame *layerMenu_ = nullptr;
};

class CDialogBlockTileDataSection : public PageOf<CDialogBlock, CBlockTileDataSection, 145> {
    Q_OBJECT
public:
    void LoadFromObject() override;

protected:
    void CreateControls() override;

private:
    QLineEdit *header_ = nullptr;
    ReportListModel *model_ = nullptr;
    QTreeView *list_ = nullptr;
};

} // namespace quarnel::ui
