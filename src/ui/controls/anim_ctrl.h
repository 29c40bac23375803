#pragma once
// CXAnimCtrl: plays a sequence of pictures on a plain, checkered or picture
// background. Editors lay out a placeholder where the animation goes and
// attach the control to it.

#include "imaging/picture.h"
#include "ui/controls/backdrop.h"

#include <QBasicTimer>
#include <QImage>

#include <vector>

namespace quarnel::ui {

class CXAnimCtrl : public BackdropWidget {
    Q_OBJECT
public:
    explicit CXAnimCtrl(QWidget *parent = nullptr);

    // Takes the placeholder's place: its parent, geometry, size policy, text
    // (as tool tip) and object name; the placeholder is destroyed.
    void AttachToPlaceholder(QWidget *placeholder);

    void RemoveFrames();
    void AddFrame(const Picture &picture);
    void SetFrameSize(int width, int height);
    void Play() { playing_ = true; }
    void Stop() { playing_ = false; }
    void SetInterval(int milliseconds);

    int frameCount() const { return static_cast<int>(frames_.size()); }
    int currentFrame() const { return current_; }
    bool isPlaying() const { return playing_; }
    bool timerRunning() const { return timer_.isActive(); }
    int interval() const { return interval_; }
    // The frame size centred in the client area less one pixel on each side,
    // clipped to it.
    QRect frameRect() const;

    // One timer tick: the next frame (wrapping to the first) while playing.
    void Tick();

    QSize sizeHint() const override { return {frameSize_.width() + 2, frameSize_.height() + 2}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    std::vector<QImage> frames_;
    int current_ = 0;
    bool playing_ = false;
    int interval_ = 100;
    QSize frameSize_{64, 64};
    QBasicTimer timer_;
};

} // namespace quarnel::ui
