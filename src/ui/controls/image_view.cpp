#include "ui/controls/image_view.h"

#include "ui/controls/control_drawing.h"

#include <QPainter>

namespace quarnel::ui {

CxImageCtrl::CxImageCtrl(QWidget *parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

void CxImageCtrl::SetPicture(const Picture *picture)
{
    if (picture) {
        picture_ = *picture;
        image_ = ToQImage(*picture_);
        Picture see = *picture_;
        see.SetTransparentColour(Rgb{0, 0, 0});
        transparentImage_ = ToQImage(see);
    } else {
        picture_.reset();
        image_ = PlaceholderPicture();
        transparentImage_ = image_;
    }
    hasPicture_ = true;
    update();
}

void CxImageCtrl::SetDrawMode(int mode)
{
    drawMode_ = mode;
    update();
}

void CxImageCtrl::SetBackgroundMode(int mode)
{
    backgroundMode_ = mode;
    update();
}

void CxImageCtrl::SetBackgroundPicture(const Picture &picture)
{
    background_ = ToQImage(picture);
    update();
}

void CxImageCtrl::SetBackgroundImage(const QImage &image)
{
    background_ = image;
    update();
}

QRect CxImageCtrl::pictureRect() const
{
    const QSize size = hasPicture_ ? image_.size() : QSize();
    const QRect placed(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
    return placed.intersected(rect());
}

void CxImageCtrl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect target = pictureRect();
    switch (backgroundMode_) {
    case static_cast<int>(BackgroundMode::Checkered):
        DrawCheckered(painter, rect());
        break;
    case static_cast<int>(BackgroundMode::Picture):
        painter.fillRect(rect(), WorkspaceColour(this));
        if (!background_.isNull() && !target.isEmpty()) painter.drawImage(target, background_);
        break;
    default:
        painter.fillRect(rect(), WorkspaceColour(this));
        break;
    }
    if (!hasPicture_ || target.isEmpty()) return;
    // The picture keeps its natural size; a client smaller than the picture
    // shows its centre.
    const QRect source((image_.width() - target.width()) / 2, (image_.height() - target.height()) / 2, target.width(),
                       target.height());
    painter.drawImage(target, drawMode_ == Transparent ? transparentImage_ : image_, source);
}

} // namespace quarnel::ui
