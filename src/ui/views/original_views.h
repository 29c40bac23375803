#pragma once
// The windows of two loaded client tables: the hues (CFormViewOriginalHue,
// every hue in a hue list) and the item animations (CFormViewOriginalArtAnim,
// one line of figures per animation).

#include "base/entry_filter.h"

#include <QWidget>

#include <cstdint>
#include <optional>
#include <vector>

class QLineEdit;
class QTreeView;

namespace quarnel {
class COriginalArtAnim;
class COriginalHue;
} // namespace quarnel

namespace quarnel::ui {

class CHueListCtrl;
class ReportListModel;
class StatusInfo;

class CFormViewOriginalHue : public QWidget {
    Q_OBJECT
public:
    explicit CFormViewOriginalHue(COriginalHue &original, QWidget *parent = nullptr);

    CHueListCtrl *hueList() const { return hues_; }
    QLineEdit *filterField() const { return filter_; }
    StatusInfo *status() const { return status_; }
    QSize sizeHint() const override { return {420, 480}; }

    // Selects and shows the hue of number (its place in the table); a
    // filter that hides it is cleared. False when there is none.
    bool GoToNumber(std::int64_t number);

private:
    // Lists the hues filter keeps.
    void ShowHues(const EntryFilter &filter);
    QString HueStatus(int cell) const;

    COriginalHue &original_;
    QLineEdit *filter_;
    CHueListCtrl *hues_;
    StatusInfo *status_;
    // The number of the hue in each cell.
    std::vector<int> shown_;
};

class CFormViewOriginalArtAnim : public QWidget {
    Q_OBJECT
public:
    explicit CFormViewOriginalArtAnim(COriginalArtAnim &original, QWidget *parent = nullptr);

    QTreeView *list() const { return list_; }
    ReportListModel *model() const { return model_; }
    QLineEdit *filterField() const { return filter_; }
    StatusInfo *status() const { return status_; }
    QSize sizeHint() const override { return {520, 480}; }

    // Selects and shows the animation of entry number; a filter that hides it
    // is cleared. False when there is none.
    bool GoToNumber(std::int64_t number);

private:
    // Hides the rows filter does not keep.
    void ShowRows(const EntryFilter &filter);
    std::optional<std::int64_t> RowNumber(int row) const;
    int ShownRowOfNumber(std::int64_t number) const;

    QLineEdit *filter_;
    QTreeView *list_;
    ReportListModel *model_;
    StatusInfo *status_;
};

} // namespace quarnel::ui
