#include "ui/pages/block_page.h"

#include "ui/shell/icons.h"
#include "ui/shell/prompts.h"
#include "ui/views/report_list_model.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTreeView>

namespace quarnel::ui {

void CDialogBlock::ShowFailure(const Status &status)
{
    if (!status) ShowMessage(this, QString::fromStdString(status.error()));
}

QPushButton *MakeButton(QWidget *parent, const QString &text, const char *id)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(id));
    return button;
}

QTreeView *MakeReportList(QWidget *parent, ReportListModel *model, const char *id)
{
    auto *view = new QTreeView(parent);
    view->setObjectName(QString::fromLatin1(id));
    view->setRootIsDecorated(false);
    view->setUniformRowHeights(true);
    view->setItemsExpandable(false);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->header()->setStretchLastSection(false);
    model->SetIconProvider([](int image) { return QIcon(IconPixmap(image)); });
    view->setModel(model);
    return view;
}

void ApplyColumns(QTreeView *view, const ReportListModel &model) { model.ApplyTo(*view); }

} // namespace quarnel::ui
