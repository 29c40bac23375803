/*
 * Fills two read-only windows from loaded client tables, one with a hue control and one with a
 * report list. All the work happens in the constructors, so a window shows the table as it was
 * when it opened.
 */
#include "ui/views/original_views.h"

#include "base/text.h"
#include "gamefiles/original_artanim.h"
#include "gamefiles/original_hue.h"
#include "ui/controls/hue_list.h"
#include "ui/views/report_list_model.h"

#include <QFontDatabase>
#include <QHeaderView>
#include <QTreeView>
#include <QVBoxLayout>

namespace quarnel::ui {

CFormViewOriginalHue::CFormViewOriginalHue(COriginalHue &original, QWidget *parent) : QWidget(parent)
{
    setWindowTitle(QString::fromStdString(Cp1252ToUtf8(original.GetWindowTitle())));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    hues_ = new CHueListCtrl(this);
    hues_->setObjectName(QStringLiteral("HueListCtrl"));
    // The control is handed bare pointers while the table keeps ownership of the hues.
    for (const auto &hue : original.hues) hues_->Add(hue.get());
    layout->addWidget(hues_);
}

CFormViewOriginalArtAnim::CFormViewOriginalArtAnim(COriginalArtAnim &original, QWidget *parent) : QWidget(parent)
{
    setWindowTitle(QString::fromStdString(Cp1252ToUtf8(original.GetWindowTitle())));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // A view does not own its model, so the window is made the parent and deletes it.
    model_ = new ReportListModel(this);
    model_->BeginFill();
    original.FillInfoList(*model_);
    model_->EndFill();
    list_ = NewReportView(this, QStringLiteral("1058"), model_);
    // The lines line up in columns of figures.
    list_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Widths are set last, once the view has the model and the fill has ended; before that the
    // header has no columns to resize.
    model_->ApplyTo(*list_);
    layout->addWidget(list_);
}

} // namespace quarnel::ui
