#pragma once
// CDialogBlock: the base of the block edit pages, and what they share:
// buttons and report lists made by id, and failures shown to the author.

#include "base/result.h"
#include "ui/editors/tab_dialog.h"

#include <QString>

class QPushButton;
class QTreeView;

namespace quarnel::ui {

class ReportListModel;

class CDialogBlock : public CTabDialog {
    Q_OBJECT
protected:
    // A message box with the failure's text; nothing for success.
    void ShowFailure(const Status &status);
};

QPushButton *MakeButton(QWidget *parent, const QString &text, const char *id);
// A read-only report list over model with the shared icons; the model's
// ApplyTo gives it the columns' widths once filled.
QTreeView *MakeReportList(QWidget *parent, ReportListModel *model, const char *id);

} // namespace quarnel::ui
