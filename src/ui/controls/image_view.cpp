#include "ui/controls/image_view.h"

#include "ui/controls/control_drawing.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QUrl>
#include <QWheelEvent>

#include <algorithm>

namespace quarnel::ui {

CxImageCtrl::CxImageCtrl(QWidget *parent) : BackdropWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    // A click gives it the keys to zoom with; the tab order stays the page's.
    setFocusPolicy(Qt::ClickFocus);
}

void CxImageCtrl::SetZoom(int zoom)
{
    zoom = std::clamp(zoom, 1, kMaxZoom);
    if (zoom == zoom_) return;
    zoom_ = zoom;
    update();
    emit zoomChanged(zoom_);
}

void CxImageCtrl::wheelEvent(QWheelEvent *event)
{
    if (!event->modifiers().testFlag(Qt::ControlModifier)) {
        event->ignore();
        return;
    }
    const int steps = event->angleDelta().y();
    if (steps != 0) SetZoom(zoom_ + (steps > 0 ? 1 : -1));
    event->accept();
}

void CxImageCtrl::keyPressEvent(QKeyEvent *event)
{
    if (event->modifiers().testFlag(Qt::ControlModifier)) {
        switch (event->key()) {
        case Qt::Key_Plus:
        case Qt::Key_Equal: // plus without Shift on most keyboards
            SetZoom(zoom_ + 1);
            return;
        case Qt::Key_Minus:
            SetZoom(zoom_ - 1);
            return;
        case Qt::Key_0:
            SetZoom(1);
            return;
        default:
            break;
        }
    }
    BackdropWidget::keyPressEvent(event);
}

void CxImageCtrl::SetPicture(const Picture *picture)
{
    if (picture) {
        picture_ = *picture;
        image_ = ToQImage(*picture_);
        // The transparent colour is set on a copy, leaving picture_ as it was handed in.
        Picture see = *picture_;
        see.SetTransparentColour(Rgb{0, 0, 0});
        transparentImage_ = ToQImage(see);
    } else {
        picture_.reset();
        image_ = PlaceholderPicture();
        transparentImage_ = image_;
    }
    // Set for the placeholder too, so this flag means that SetPicture has been called, even with
    // null.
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
        const QSize zoomed = size * zoom_;
        const QRect placed(QPoint((width() - zoomed.width()) / 2, (height() - zoomed.height()) / 2), zoomed);
        return {QRect(), placed.intersected(rect()), false};
    }
    // A paper-doll gump is drawn from the body's top-left corner, as the
    // client lays them one over the other; the body is always shown whole.
    const QSize stage = backgroundImage().size().expandedTo(size);
    double scale = 1.0;
    if (stage.width() > width() || stage.height() > height())
        scale = std::min(static_cast<double>(width()) / stage.width(), static_cast<double>(height()) / stage.height());
    scale *= zoom_;
    auto scaled = [scale](QSize s) {
        return QSize(static_cast<int>(s.width() * scale), static_cast<int>(s.height() * scale));
    };
    const QSize shown = scaled(stage);
    const QPoint corner((width() - shown.width()) / 2, (height() - shown.height()) / 2);
    return {QRect(corner, scaled(backgroundImage().size())), QRect(corner, scaled(size)), scale != 1.0};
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
            // Reduced to fit, smoothly; zoomed, as squares.
            painter.setRenderHint(QPainter::SmoothPixmapTransform, placed.scaled && zoom_ == 1);
            painter.drawImage(placed.background, backgroundImage());
        }
    }
    if (!hasPicture_ || target.isEmpty()) return;
    DrawPicture(painter, placed);
    if (zoom_ > 1) DrawZoomBadge(painter);
}

void CxImageCtrl::DrawZoomBadge(QPainter &painter) const
{
    // The zoom in the bottom right corner, so that a picture drawn large is
    // not taken for a large picture.
    const QString text = QStringLiteral("%1x").arg(zoom_);
    const QFontMetrics metrics(font());
    const QRect box(width() - metrics.horizontalAdvance(text) - 10, height() - metrics.height() - 6,
                    metrics.horizontalAdvance(text) + 8, metrics.height() + 4);
    painter.fillRect(box, QColor(0, 0, 0, 150));
    painter.setPen(Qt::white);
    painter.drawText(box, Qt::AlignCenter, text);
}

void CxImageCtrl::DrawPicture(QPainter &painter, const Placement &placed) const
{
    const QRect target = placed.picture;
    const QImage &image = drawMode_ == Transparent ? transparentImage_ : image_;
    if (placed.scaled) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform, zoom_ == 1);
        painter.drawImage(target, image);
        return;
    }
    if (zoom_ > 1) {
        // Nearest pixel: each pixel of the picture becomes a square; what
        // falls outside the client is clipped.
        const QSize zoomed = image.size() * zoom_;
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.drawImage(QRect(QPoint((width() - zoomed.width()) / 2, (height() - zoomed.height()) / 2), zoomed),
                          image);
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
