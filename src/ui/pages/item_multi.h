#pragma once
// CDialogCompleteMulti: the only tab of a multi. Two record lists (the
// records the server places, "Components:", and those compiled into the
// multi file, "Blocks:"), the buttons that move records between them, and
// the three generated server texts.

#include "items/item_pages.h"
#include "ui/editors/tab_dialog.h"

#include <filesystem>

class QLineEdit;
class QPlainTextEdit;
class QTreeView;

namespace quarnel {
class CCompleteMulti;
}

namespace quarnel::ui {

class NumberPair;
class ReportListModel;

class CDialogCompleteMulti : public PageOf<CTabDialog, CCompleteMulti, 240> {
    Q_OBJECT
public:
    void LoadFromObject() override;
    void StoreToObject() override;

    // "LOAD A TXT" once the file is chosen.
    void LoadText(const std::filesystem::path &path);

protected:
    void CreateControls() override;

private:
    static int MarkedRow(const QTreeView *list);

    NumberPairGuard guard_;
    QLineEdit *name_ = nullptr;
    NumberPair *multiId_ = nullptr;
    QPlainTextEdit *script_ = nullptr;
    QPlainTextEdit *componentScript_ = nullptr;
    QPlainTextEdit *deedScript_ = nullptr;
    QTreeView *components_ = nullptr;
    QTreeView *blocks_ = nullptr;
    ReportListModel *componentRows_ = nullptr;
    ReportListModel *blockRows_ = nullptr;
};

} // namespace quarnel::ui
