#include "ui/controls/image_view.h"

#include "ui/controls/control_drawing.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>
#include <QUrl>

#include <algorithm>

namespace quarnel::ui {

CxImageCtrl::CxImageCtrl(QWidget *parent) : BackdropWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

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

CxImageCtrl::Placement CxImageCtrl::Place() const
{
    const QSize size = hasPicture_ ? image_.size() : QSize(0, 0);
    if (!ShowsBackgroundPicture()) {
        const QRect placed(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
        return {QRect(), placed.intersected(rect()), false};
    }
    // A paper-doll gump is drawn from the body's top-left corner, as the
    // client lays them one over the other; the body is always shown whole.
    const QSize stage = backgroundImage().size().expandedTo(size);
    double scale = 1.0;
    if (stage.width() > width() || stage.height() > height())
        scale = std::min(static_cast<double>(width()) / stage.width(), static_cast<double>(height()) / stage.height());
    auto scaled = [scale](QSize s) {
        return QSize(static_cast<int>(s.width() * scale), static_cast<int>(s.height() * scale));
    };
    const QSize shown = scaled(stage);
    const QPoint corner((width() - shown.width()) / 2, (height() - shown.height()) / 2);
    return {QRect(corner, scaled(backgroundImage().size())), QRect(corner, scaled(size)), scale < 1.0};
}

QRect CxImageCtrl::pictureRect() const { return Place().picture; }

QRect CxImageCtrl::backgroundRect() const { return Place().background; }

void CxImageCtrl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const Placement placed = Place();
    const QRect target = placed.picture;
    if (backgroundMode() == static_cast<int>(BackgroundMode::Checkered)) {
        DrawCheckered(painter, rect());
    } else {
        painter.fillRect(rect(), WorkspaceColour(this));
        if (ShowsBackgroundPicture() && !placed.background.isEmpty()) {
            painter.setRenderHint(QPainter::SmoothPixmapTransform, placed.scaled);
            painter.drawImage(placed.background, backgroundImage());
        }
    }
    if (!hasPicture_ || target.isEmpty()) return;
    const QImage &image = drawMode_ == Transparent ? transparentImage_ : image_;
    if (placed.scaled) {
        painter.drawImage(target, image);
        return;
    }
    // The picture keeps its natural size; a client smaller than the picture
    // shows its centre.
    const QRect source((image_.width() - target.width()) / 2, (image_.height() - target.height()) / 2, target.width(),
                       target.height());
    painter.drawImage(target, image, source);
}

} // namespace quarnel::ui

namespace quarnel::ui {

namespace {

// The one local file a drag carries; empty for none or several.
QString DraggedFile(const QMimeData *data)
{
    if (!data || !data->hasUrls()) return {};
    const QList<QUrl> urls = data->urls();
    if (urls.size() != 1 || !urls.front().isLocalFile()) return {};
    return urls.front().toLocalFile();
}

} // namespace

void CxImageCtrl::AcceptDroppedFile(std::function<void(const QString &path)> dropped)
{
    dropped_ = std::move(dropped);
    setAcceptDrops(dropped_ != nullptr);
}

void CxImageCtrl::dragEnterEvent(QDragEnterEvent *event)
{
    if (dropped_ && !DraggedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void CxImageCtrl::dropEvent(QDropEvent *event)
{
    const QString file = DraggedFile(event->mimeData());
    if (!dropped_ || file.isEmpty()) return;
    event->acceptProposedAction();
    // Copied: loading may rebuild the page and with it this view.
    std::function<void(const QString &)> dropped = dropped_;
    dropped(file);
}

} // namespace quarnel::ui
