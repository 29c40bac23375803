/*
 * Plays pictures in turn inside a one-pixel sunken frame. The timer runs only while the widget is
 * shown; each timeout reaches Tick, which advances the index and asks for a repaint if playing is
 * on. Stopping therefore freezes the current frame while the timer keeps running.
 */
#include "ui/controls/anim_ctrl.h"

#include "ui/controls/control_drawing.h"
#include "ui/controls/image_view.h"

#include <QLayout>
#include <QPainter>
#include <QTimerEvent>

namespace quarnel::ui {

// Qt no longer clears the background first, so paintEvent must cover every pixel: the inner area
// plus the frame around it.
CXAnimCtrl::CXAnimCtrl(QWidget *parent) : BackdropWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

void CXAnimCtrl::AttachToPlaceholder(QWidget *placeholder)
{
    if (!placeholder) return;
    // Changing the parent hides a widget, which is why show() is called at the end when the new
    // parent is visible.
    setParent(placeholder->parentWidget());
    setGeometry(placeholder->geometry());
    setSizePolicy(placeholder->sizePolicy());
    setMinimumSize(placeholder->minimumSize());
    setObjectName(placeholder->objectName());
    const QVariant text = placeholder->property("text");
    if (text.isValid()) setToolTip(text.toString());
    // Take the placeholder's place in its layout, if it has one.
    if (QWidget *parent = placeholder->parentWidget(); parent && parent->layout()) {
        // replaceWidget hands the old layout item to the caller, who must delete it.
        if (QLayoutItem *item = parent->layout()->replaceWidget(placeholder, this)) delete item;
    }
    placeholder->hide();
    placeholder->deleteLater();
    // The placeholder lives on until the event loop runs; without its name, a lookup finds this
    // control instead.
    placeholder->setObjectName(QString());
    if (parentWidget() && parentWidget()->isVisible()) show();
}

void CXAnimCtrl::RemoveFrames()
{
    frames_.clear();
    current_ = 0;
    update();
}

// An invalid picture becomes a null image but still counts as a frame.
void CXAnimCtrl::AddFrame(const Picture &picture) { frames_.push_back(ToQImage(picture)); }

void CXAnimCtrl::SetFrameSize(int width, int height)
{
    frameSize_ = {width, height};
    update();
}

void CXAnimCtrl::SetInterval(int milliseconds)
{
    interval_ = milliseconds > 0 ? milliseconds : 1;
    // A running timer keeps its old interval until it is started again.
    if (timer_.isActive()) timer_.start(interval_, this);
}

QRect CXAnimCtrl::frameRect() const
{
    // In a 102 by 102 widget the inner area is 100 by 100 from (1, 1), so a 64 by 64 frame starts
    // at 1 + 18 = 19. A larger frame is cut to the inner area, and pictures are then scaled into
    // what is left.
    const QRect inner = rect().adjusted(1, 1, -1, -1);
    const QRect placed(QPoint(inner.left() + (inner.width() - frameSize_.width()) / 2,
                              inner.top() + (inner.height() - frameSize_.height()) / 2),
                       frameSize_);
    return placed.intersected(inner);
}

void CXAnimCtrl::Tick()
{
    if (!playing_) return;
    if (!frames_.empty()) current_ = (current_ + 1) % static_cast<int>(frames_.size());
    update();
}

void CXAnimCtrl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect inner = rect().adjusted(1, 1, -1, -1);
    const QRect target = frameRect();
    switch (backgroundMode()) {
    case static_cast<int>(BackgroundMode::Checkered):
        DrawCheckered(painter, inner);
        break;
    case static_cast<int>(BackgroundMode::Picture):
        painter.fillRect(inner, WorkspaceColour(this));
        if (!backgroundImage().isNull()) painter.drawImage(target, backgroundImage());
        break;
    default:
        painter.fillRect(inner, WorkspaceColour(this));
        break;
    }
    // Sunken frame.
    DrawFrame3d(painter, rect(), palette().color(QPalette::Shadow), palette().color(QPalette::Light));
    // Also false for an empty list, where current_ is 0.
    if (current_ < static_cast<int>(frames_.size()))
        painter.drawImage(target, frames_[static_cast<std::size_t>(current_)]);
}

void CXAnimCtrl::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    timer_.start(interval_, this);
}

void CXAnimCtrl::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    timer_.stop();
}

void CXAnimCtrl::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == timer_.timerId())
        Tick();
    else
        QWidget::timerEvent(event);
}

} // namespace quarnel::ui
