#pragma once
// BackdropWidget: the base of the controls that draw over a plain, checkered
// or picture background (the image view and the animation control).

#include "imaging/picture.h"

#include <QImage>
#include <QWidget>

namespace quarnel::ui {

enum class BackgroundMode { Plain = 0, Checkered = 1, Picture = 2 };

class BackdropWidget : public QWidget {
    Q_OBJECT
public:
    void SetBackgroundMode(int mode);
    void SetBackgroundPicture(const Picture &picture);
    void SetBackgroundImage(const QImage &image);

    int backgroundMode() const { return backgroundMode_; }

protected:
    explicit BackdropWidget(QWidget *parent) : QWidget(parent) {}

    const QImage &backgroundImage() const { return background_; }
    // The mode is Picture and there is a picture to draw.
    bool ShowsBackgroundPicture() const;

private:
    int backgroundMode_ = static_cast<int>(BackgroundMode::Plain);
    QImage background_;
};

} // namespace quarnel::ui
