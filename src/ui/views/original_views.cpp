/*
 * Shows hues in a grid and animation entries as rows of fixed-width text, each in its own widget
 * under a filter field. The two narrow differently: the hue widget refills its grid and records in
 * shown_ which hue each cell holds, while the other hides rows in place, so its row indexes never
 * shift. Both refresh the count after filtering. Going to a number searches only the entries now
 * shown, with the search handed to FindUnfiltered, and then selects the result.
 */
#include "ui/views/original_views.h"

#include "base/text.h"
#include "blocks/block_hue.h"
#include "gamefiles/original_artanim.h"
#include "gamefiles/original_hue.h"
#include "items/list_entry.h"
#include "ui/controls/find_controls.h"
#include "ui/controls/hue_list.h"
#include "ui/controls/status_info.h"
#include "ui/views/report_list_model.h"

#include <QFontDatabase>
#include <QHeaderView>
#include <QLineEdit>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace quarnel::ui {

CFormViewOriginalHue::CFormViewOriginalHue(COriginalHue &original, QWidget *parent)
    : QWidget(parent), original_(original)
{
    setWindowTitle(QString::fromStdString(Cp1252ToUtf8(original.GetWindowTitle())));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    filter_ = NewFilterField(this, [this](const EntryFilter &filter) { ShowHues(filter); });
    layout->addWidget(filter_);
    hues_ = new CHueListCtrl(this);
    hues_->setObjectName(QStringLiteral("HueListCtrl"));
    layout->addWidget(hues_);
    status_ = new StatusInfo(this);
    InstallGoToNumber(this, [this](std::int64_t number) { return GoToNumber(number); });
    connect(hues_, &GridControl::hovered, this, [this](int cell) { status_->SetEntry(HueStatus(cell)); });
    connect(hues_, &GridControl::selectionChanged, this, [this](int cell) { status_->SetEntry(HueStatus(cell)); });
    // The first fill comes last because ShowHues uses both the grid and status_.
    ShowHues(EntryFilter());
}

// The grid and shown_ are emptied and filled together, so that shown_[cell] is the number of the
// hue in that cell. If a filter keeps only hues 2 and 4, shown_ is {2, 4} and cell 1 holds hue 4.
void CFormViewOriginalHue::ShowHues(const EntryFilter &filter)
{
    hues_->RemoveAll();
    shown_.clear();
    for (std::size_t i = 0; i < original_.hues.size(); ++i) {
        CBlockHue *hue = original_.hues[i].get();
        if (!filter.Matches(static_cast<std::int64_t>(i), hue->name)) continue;
        hues_->Add(hue);
        shown_.push_back(static_cast<int>(i));
    }
    status_->SetCount(EntryCountText(static_cast<int>(shown_.size()), static_cast<int>(original_.hues.size())));
}

QString CFormViewOriginalHue::HueStatus(int cell) const
{
    if (cell < 0 || cell >= static_cast<int>(shown_.size())) return {};
    const int number = shown_[static_cast<std::size_t>(cell)];
    return EntryNumberText(
        number, QString::fromStdString(Cp1252ToUtf8(original_.hues[static_cast<std::size_t>(number)]->name)));
}

bool CFormViewOriginalHue::GoToNumber(std::int64_t number)
{
    // Turns a hue number into a cell, reading shown_ afresh on each call because a filter change
    // rebuilds it. With shown_ {2, 4}, number 4 gives cell 1 and number 3 gives -1.
    const int cell = FindUnfiltered(filter_, [this, number] {
        const auto found = std::find(shown_.begin(), shown_.end(), number);
        return found == shown_.end() ? -1 : static_cast<int>(found - shown_.begin());
    });
    if (cell < 0) return false;
    hues_->moveSelection(cell);
    hues_->setFocus();
    return true;
}

CFormViewOriginalArtAnim::CFormViewOriginalArtAnim(COriginalArtAnim &original, QWidget *parent) : QWidget(parent)
{
    setWindowTitle(QString::fromStdString(Cp1252ToUtf8(original.GetWindowTitle())));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    filter_ = NewFilterField(this, [this](const EntryFilter &filter) { ShowRows(filter); });
    layout->addWidget(filter_);
    model_ = new ReportListModel(this);
    model_->BeginFill();
    original.FillInfoList(*model_);
    model_->EndFill();
    // The model goes in here, before the selection model is connected below: setting a model later
    // would replace that selection model.
    list_ = NewReportView(this, QStringLiteral("1058"), model_);
    // The lines line up in columns of figures.
    list_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    model_->ApplyTo(*list_);
    layout->addWidget(list_);
    status_ = new StatusInfo(this);
    InstallGoToNumber(this, [this](std::int64_t number) { return GoToNumber(number); });
    list_->setMouseTracking(true);
    // Serves both hovering and a change of the current row. An invalid index has row -1, for which
    // RowNumber returns nothing, so the status entry is cleared.
    auto entry = [this](const QModelIndex &index) {
        const auto number = RowNumber(index.row());
        status_->SetEntry(number ? EntryNumberText(*number) : QString());
    };
    connect(list_, &QTreeView::entered, this, entry);
    connect(list_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, entry);
    ShowRows(EntryFilter());
}

std::optional<std::int64_t> CFormViewOriginalArtAnim::RowNumber(int row) const
{
    if (row < 0 || row >= model_->RowCount()) return std::nullopt;
    return ListEntryNumber(model_->ObjectAt(row), model_->TextAt(row, 0));
}

// Rows are hidden, not removed, so each call judges the full model again and a looser filter
// brings rows back without a refill. Only the first column's text is offered as the name.
void CFormViewOriginalArtAnim::ShowRows(const EntryFilter &filter)
{
    int shown = 0;
    for (int row = 0; row < model_->RowCount(); ++row) {
        const bool keep = filter.Matches(RowNumber(row), model_->TextAt(row, 0));
        list_->setRowHidden(row, {}, !keep);
        shown += keep;
    }
    status_->SetCount(EntryCountText(shown, model_->RowCount()));
}

int CFormViewOriginalArtAnim::ShownRowOfNumber(std::int64_t number) const
{
    // A hidden row counts as not found, even if its number matches. A row without a number never
    // equals the one sought, and the first match wins when several rows share a number.
    for (int row = 0; row < model_->RowCount(); ++row)
        if (!list_->isRowHidden(row, {}) && RowNumber(row) == number) return row;
    return -1;
}

bool CFormViewOriginalArtAnim::GoToNumber(std::int64_t number)
{
    const int row = FindUnfiltered(filter_, [this, number] { return ShownRowOfNumber(number); });
    if (row < 0) return false;
    const QModelIndex index = model_->index(row, 0);
    list_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    list_->scrollTo(index);
    list_->setFocus();
    return true;
}

} // namespace quarnel::ui
