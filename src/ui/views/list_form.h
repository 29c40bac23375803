#pragma once
// What list windows and client file viewers share: a report list and a
// thumbnail list side by side under a row of buttons, the "Text" and "Image"
// boxes that show or hide them, and the cell size buttons.

#include "ui/controls/object_list.h"

#include <QWidget>

class QCheckBox;
class QHBoxLayout;
class QPushButton;
class QTreeView;

namespace quarnel::ui {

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

    void LayOut();
    void resizeEvent(QResizeEvent *event) override;

private:
    QHBoxLayout *buttons_;
    QWidget *buttonBar_;
    QTreeView *report_;
    CVorpObjListCtrl *thumbnails_;
    QCheckBox *text_;
    QCheckBox *image_;
};

} // namespace quarnel::ui
