#pragma once
// What the controls share for drawing: the core's DrawSurface over a
// QPainter, pictures as QImages, the checkered background, 3-D frames and the
// system colours the controls are painted in.

#include "model/controls.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRect>

class QWidget;

namespace quarnel::ui {

// Notification codes the controls report to their parents.
inline constexpr int kNotifySelectionChanged = -101;
inline constexpr int kNotifyDoubleClick = -192;

inline QColor ToQColor(Rgb c) { return QColor(c.r, c.g, c.b); }
inline Rgb ToRgb(const QColor &c)
{
    return Rgb{static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
               static_cast<std::uint8_t>(c.blue())};
}
// Colours packed as 0x00BBGGRR, as the core keeps them.
inline QColor PackedToQColor(std::uint32_t rgb) { return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF); }
inline std::uint32_t ToPackedRgb(const QColor &c)
{
    return static_cast<std::uint32_t>(c.red()) | static_cast<std::uint32_t>(c.green()) << 8 |
           static_cast<std::uint32_t>(c.blue()) << 16;
}
inline QRect ToQRect(const Rect &r) { return QRect(r.left, r.top, r.width(), r.height()); }
inline Rect ToRect(const QRect &r) { return Rect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }

// The picture with its alpha plane; pixels of its transparent colour (if set)
// become see-through.
QImage ToQImage(const Picture &picture);

// DrawSurface over a painter, so that objects draw their own thumbnails and
// previews into widgets and off-screen images alike.
class PainterSurface : public DrawSurface {
public:
    explicit PainterSurface(QPainter &painter) : painter_(painter) {}
    void FillRect(const Rect &rect, Rgb colour) override;
    void DrawText(const Rect &rect, std::string_view text, Rgb colour, const Font &font) override;
    void DrawPicture(const Picture &picture, const Rect &dest) override;
    void DrawLine(int x1, int y1, int x2, int y2, Rgb colour) override;

private:
    QPainter &painter_;
};

// Pink ground with blue 16 x 16 cells: the cells are visited column by
// column, top down, and every second visited cell is painted, the count
// running on from one column to the next.
void DrawCheckered(QPainter &painter, const QRect &area);

// A one-pixel frame just inside rect, topLeft on the top and left edges.
void DrawFrame3d(QPainter &painter, const QRect &rect, const QColor &topLeft, const QColor &bottomRight);

// The system colours the controls use.
QColor ButtonShadowColour(const QWidget *widget);
QColor ButtonFaceColour(const QWidget *widget);
QColor WorkspaceColour(const QWidget *widget);

// Overlays and the placeholder picture, from the controls' resource file.
const QImage &SelectionOverlay();
const QImage &CheckOverlay();
const QImage &PlaceholderPicture();
// The male or female body the gump page shows behind a gump, so that it can
// be judged on the paper doll (scripts/draw_paperdoll.py draws them).
const QImage &PaperDollBody(bool female);

} // namespace quarnel::ui
