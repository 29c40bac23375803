#pragma once
// CxImageCtrl: one picture centred on a plain, checkered or picture
// background; the picture area of the art, gump, item and creature pages.
// Ctrl + wheel and Ctrl + plus / minus zoom it from 1x to 8x (Ctrl+0: 1x),
// every pixel drawn as a square.

#include "imaging/picture.h"
#include "ui/controls/backdrop.h"

#include <QImage>

#include <functional>
class QPainter;

#include <optional>

namespace quarnel::ui {

class CxImageCtrl : public BackdropWidget {
    Q_OBJECT
public:
    enum DrawMode { Normal = 0, Transparent = 1 };
    static constexpr int kMaxZoom = 8;

    explicit CxImageCtrl(QWidget *parent = nullptr);

    // A copy of the picture; none shows the placeholder picture.
    void SetPicture(const Picture *picture);
    void SetDrawMode(int mode);

    // Whole steps from 1 to kMaxZoom; others are brought into that range.
    void SetZoom(int zoom);
    int zoom() const { return zoom_; }

    bool hasPicture() const { return hasPicture_; }
    int drawMode() const { return drawMode_; }
    // The rectangle the picture is drawn into: its natural size (times the
    // zoom) centred in the client area, clipped to it. Over a background picture (a paper-doll
    // body) the picture shares the body's top-left corner, the two together
    // centred and, where they do not fit, reduced alike to fit.
    QRect pictureRect() const;
    // Where the background picture is drawn; empty unless it is shown.
    QRect backgroundRect() const;

    QSize sizeHint() const override { return {160, 160}; }

    // A single file dropped on the view goes to dropped, which loads it as
    // the page's "Load" button does; without one, drops are refused.
    void AcceptDroppedFile(std::function<void(const QString &path)> dropped);

protected:
    void paintEvent(QPaintEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

signals:
    void zoomChanged(int zoom);

private:
    struct Placement {
        QRect background;
        QRect picture;
        bool scaled = false;
    };
    Placement Place() const;
    void DrawPicture(QPainter &painter, const Placement &placed) const;
    void DrawZoomBadge(QPainter &painter) const;

    std::optional<Picture> picture_;
    QImage image_;            // the picture as drawn in normal mode
    QImage transparentImage_; // the same with black see-through
    bool hasPicture_ = false;
    int drawMode_ = Normal;
    std::function<void(const QString &)> dropped_;
    int zoom_ = 1;
};

} // namespace quarnel::ui
