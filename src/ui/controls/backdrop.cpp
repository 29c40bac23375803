/*
 * Keeps the background mode and picture for controls that draw over a backdrop and asks for a
 * repaint when either is set; the drawing is left to derived classes.
 */
#include "ui/controls/backdrop.h"

#include "ui/controls/control_drawing.h"

namespace quarnel::ui {

void BackdropWidget::SetBackgroundMode(int mode)
{
    backgroundMode_ = mode;
    update();
}

void BackdropWidget::SetBackgroundPicture(const Picture &picture) { SetBackgroundImage(ToQImage(picture)); }

void BackdropWidget::SetBackgroundImage(const QImage &image)
{
    background_ = image;
    update();
}

bool BackdropWidget::ShowsBackgroundPicture() const
{
    return backgroundMode_ == static_cast<int>(BackgroundMode::Picture) && !background_.isNull();
}

} // namespace quarnel::ui
