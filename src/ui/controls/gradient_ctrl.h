#pragma once
// MFCGradientCtrl: the gradient of the hue page drawn as a bar from position
// 0 at the top to N at the bottom, the start and end colour squares on the
// right and a marker for every peg. The mouse selects and drags, the Delete
// key removes a peg, the arrow keys move it; what the control does is the
// core's GradientControl, the parent hears of it through the signals.

#include "items/gradient.h"

#include <QWidget>

namespace quarnel::ui {

class MFCGradientCtrl : public QWidget {
    Q_OBJECT
public:
    explicit MFCGradientCtrl(QWidget *parent = nullptr);

    // The gradient and the selection; after changing them, call Changed().
    GradientControl &control() { return control_; }
    CGradient &gradient() { return control_.gradient; }
    int selection() const { return control_.selection; }
    // Redraws after the gradient was changed from outside.
    void Changed();
    // The page's "Del": removes the selected peg as the Delete key does.
    void RemoveSelected();

    QSize sizeHint() const override { return {90, 330}; }
    QSize minimumSizeHint() const override { return {60, 120}; }

signals:
    void selectionChanged(int index);
    void pegMoving(int position, int index);
    void pegMoved(int position, int index);
    void pegRemoved(int position, int index);
    void changed();
    // A double-click on a peg or a colour square, and on anything else.
    void editPeg(int position, int index);
    void createPeg(int position);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    void Send(const GradientNotices &notices);

    GradientControl control_;
};

} // namespace quarnel::ui
