#pragma once
// What list windows and client file viewers share: a report list and a
// thumbnail list side by side under a row of buttons, the "Text" and "Image"
// boxes that show or hide them, and the cell size buttons.

#include "base/entry_filter.h"
#include "ui/controls/object_list.h"

#include <QWidget>

#include <cstdint>

class QCheckBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QTreeView;

namespace quarnel::ui {

class StatusInfo;

class ListFormBase : public QWidget {
    Q_OBJECT
public:
    explicit ListFormBase(QWidget *parent = nullptr);

    QTreeView *reportList() const { return report_; }
    CVorpObjListCtrl *thumbnailList() const { return thumbnails_; }

    // "Text" and "Image": which lists are shown.
    void SetShowText(bool on);
    void SetShowImage(bool on);

    QSize sizeHint() const override { return {640, 480}; }

    // The filter field: a number, a range or a name narrows both lists.
    QLineEdit *filterField() const { return filter_; }
    const EntryFilter &currentFilter() const { return currentFilter_; }
    // Opens "Go to number" (Ctrl+G).
    void ShowGoToNumber();
    // Selects and shows the entry of number in both lists; a filter that
    // hides it is cleared. False when the window has no such entry.
    bool GoToNumber(std::int64_t number);
    // Selects row in both lists and scrolls both to it.
    void SelectRow(int row);
    // The entry under the pointer and the count, for the status bar.
    StatusInfo *status() const { return status_; }

protected:
    // Buttons of the row: appended, or inserted at position (0 is the first).
    QHBoxLayout *buttonRow() const { return buttons_; }
    QPushButton *AddButton(const QString &text, const char *id, int position = -1);
    // "def": the first element's thumbnail size, nothing for an empty list.
    virtual void DefaultCellSize() = 0;
    // The report list's rows (the first when several are selected) were
    // double-clicked.
    virtual void ReportDoubleClicked() = 0;
    virtual void ThumbnailDoubleClicked() = 0;
    // Selected rows of the report list, in row order.
    std::vector<int> SelectedRows() const;

    // Narrows both lists to the entries filter keeps (every entry for an
    // empty one).
    virtual void ApplyFilter(const EntryFilter &filter) = 0;
    // The row of the shown entry of number; -1 for none.
    virtual int RowOfNumber(std::int64_t number) const = 0;
    virtual int ShownCount() const = 0;
    virtual int TotalCount() const = 0;
    // The status bar's text for the entry of a row.
    virtual QString EntryStatus(int row) const = 0;
    // Tells the status bar the count of entries shown; call after the lists
    // were filled or narrowed.
    void ShowCount();
    // Call once the report list has its model: the two lists then select
    // the same entry.
    void ConnectLists();

    void LayOut();
    void resizeEvent(QResizeEvent *event) override;

private:
    QHBoxLayout *buttons_;
    QWidget *buttonBar_;
    QTreeView *report_;
    CVorpObjListCtrl *thumbnails_;
    QCheckBox *text_;
    QCheckBox *image_;
    QLineEdit *filter_;
    EntryFilter currentFilter_;
    StatusInfo *status_;
    // Set while one list follows the other's selection.
    bool following_ = false;
};

} // namespace quarnel::ui
