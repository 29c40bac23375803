#pragma once
// The windows of two loaded client tables: the hues (CFormViewOriginalHue,
// every hue in a hue list) and the item animations (CFormViewOriginalArtAnim,
// one line of figures per animation).

#include <QWidget>

class QTreeView;

namespace quarnel {
class COriginalArtAnim;
class COriginalHue;
} // namespace quarnel

namespace quarnel::ui {

class CHueListCtrl;
class ReportListModel;

class CFormViewOriginalHue : public QWidget {
    Q_OBJECT
public:
    explicit CFormViewOriginalHue(COriginalHue &original, QWidget *parent = nullptr);

    CHueListCtrl *hueList() const { return hues_; }
    QSize sizeHint() const override { return {420, 480}; }

private:
    CHueListCtrl *hues_;
};

class CFormViewOriginalArtAnim : public QWidget {
    Q_OBJECT
public:
    explicit CFormViewOriginalArtAnim(COriginalArtAnim &original, QWidget *parent = nullptr);

    QTreeView *list() const { return list_; }
    ReportListModel *model() const { return model_; }
    QSize sizeHint() const override { return {520, 480}; }

private:
    QTreeView *list_;
    ReportListModel *model_;
};

} // namespace quarnel::ui
