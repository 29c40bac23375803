#pragma once
// CDialogCompleteLandTile: the "Land Tile" tab of a land tile's editor.

#include "items/item_pages.h"
#include "ui/editors/tab_dialog.h"

class QLineEdit;
class QPlainTextEdit;

namespace quarnel {
class CCompleteLandTile;
}

namespace quarnel::ui {

class CColorButton;
class CxImageCtrl;
class NumberPair;

class CDialogCompleteLandTile : public PageOf<CTabDialog, CCompleteLandTile, 143> {
    Q_OBJECT
public:
    void LoadFromObject() override;
    void StoreToObject() override;

    // "Load" and "Save" of the picture (the buttons ask for the file).
    void LoadPicture(const std::filesystem::path &path);
    void SavePicture(const std::filesystem::path &path);

protected:
    void CreateControls() override;

private:
    void NameEdited(const QString &name);

    NumberPairGuard guard_;
    QLineEdit *name_ = nullptr;
    NumberPair *itemId_ = nullptr;
    QPlainTextEdit *script_ = nullptr;
    CColorButton *colour_ = nullptr;
    CxImageCtrl *picture_ = nullptr;
    bool loading_ = false;
};

} // namespace quarnel::ui
