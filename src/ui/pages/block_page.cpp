/*
 * Builds the buttons and report lists that the block pages share, and passes failures on to
 * Report. The id becomes the widget's object name, by which it can be found.
 */
#include "ui/pages/block_page.h"

#include "ui/pages/page_support.h"
#include "ui/shell/icons.h"
#include "ui/views/report_list_model.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTreeView>

namespace quarnel::ui {

void CDialogBlock::ShowFailure(const Status &status) { Report(this, status); }

QPushButton *MakeButton(QWidget *parent, const QString &text, const char *id)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(id));
    return button;
}

QTreeView *MakeReportList(QWidget *parent, ReportListModel *model, const char *id)
{
    // Rows carry icon numbers; this turns a number into its picture when the model asks.
    model->SetIconProvider([](int image) { return QIcon(IconPixmap(image)); });
    QTreeView *view = NewReportView(parent, QString::fromLatin1(id), model);
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Otherwise the last column would stretch over the width set by ApplyTo.
    view->header()->setStretchLastSection(false);
    return view;
}

} // namespace quarnel::ui
