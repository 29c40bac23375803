/*
 * Carries the program's pictures, text and shapes over to Qt painting and holds the drawing
 * helpers the controls share. PainterSurface draws through a painter it is given and restores the
 * pen and font it changes, so calls do not affect one another. Pictures are converted anew at each
 * draw, whereas the built-in images come from a cache filled on first use. The colour helpers read
 * the widget's palette at each call and so follow a changed palette.
 */
#include "ui/controls/control_drawing.h"

#include <QFont>
#include <QFontMetrics>
#include <QPalette>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <map>
#include <string>

// Resources of a static library must be registered by name, outside any
// namespace, before the first use.
static void InitControlResources() { Q_INIT_RESOURCE(controls); }

namespace quarnel::ui {

namespace {

const QImage &Resource(const char *path)
{
    // A static initialiser runs once, on the first call, which puts the registration ahead of the
    // first image load.
    static const bool registered = [] {
        InitControlResources();
        return true;
    }();
    (void)registered;
    // Each resource is loaded once and kept; the controls draw them often.
    static std::map<std::string, QImage> images;
    auto it = images.find(path);
    // Map entries do not move when others are added, so the references handed out stay valid. An
    // image that fails to load is kept as a null image and not tried again.
    if (it == images.end()) it = images.emplace(path, QImage(QString::fromLatin1(path))).first;
    return it->second;
}

} // namespace

QImage ToQImage(const Picture &picture)
{
    if (!picture.isValid()) return {};
    QImage image(picture.width(), picture.height(), QImage::Format_ARGB32);
    const auto &transparent = picture.transparentColour();
    for (int y = 0; y < picture.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            const Rgb c = picture.GetPixel(x, y);
            int alpha = picture.GetAlpha(x, y);
            // The transparent colour overrides the pixel's own alpha: an exact match with alpha
            // 255 still becomes 0, while a colour one step off keeps its alpha.
            if (transparent && c == *transparent) alpha = 0;
            line[x] = qRgba(c.r, c.g, c.b, alpha);
        }
    }
    return image;
}

void PainterSurface::FillRect(const Rect &rect, Rgb colour) { painter_.fillRect(ToQRect(rect), ToQColor(colour)); }

void PainterSurface::DrawText(const Rect &rect, std::string_view text, Rgb colour, const Font &font)
{
    QFont qfont(QString::fromStdString(font.family));
    qfont.setPointSize(font.pointSize);
    qfont.setBold(font.bold);
    const QRect box = ToQRect(rect);
    QStringList lines = QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())).split(QLatin1Char('\n'));
    // A caption wider than its cell is drawn smaller, down to a size still
    // readable, and only then shortened with an ellipsis: never cut off.
    auto widest = [&lines](const QFont &f) {
        const QFontMetrics metrics(f);
        int width = 0;
        for (const QString &line : lines) width = std::max(width, metrics.horizontalAdvance(line));
        return width;
    };
    constexpr int kSmallestPoints = 6;
    // All lines share one size, set by the widest. A 10-point font may step through 9, 8 and 7 to
    // 6; one that starts at 6 or less is not shrunk and goes straight to the ellipsis.
    while (widest(qfont) > box.width() && qfont.pointSize() > kSmallestPoints)
        qfont.setPointSize(qfont.pointSize() - 1);
    const QFontMetrics metrics(qfont);
    // Shortened line by line before joining, so a long line loses its end while the shorter ones
    // stay whole.
    for (QString &line : lines) line = metrics.elidedText(line, Qt::ElideRight, box.width());
    painter_.save();
    painter_.setFont(qfont);
    painter_.setPen(ToQColor(colour));
    painter_.drawText(box, Qt::AlignHCenter | Qt::AlignTop, lines.join(QLatin1Char('\n')));
    painter_.restore();
}

void PainterSurface::DrawPicture(const Picture &picture, const Rect &dest)
{
    if (!picture.isValid() || dest.isEmpty()) return;
    painter_.drawImage(ToQRect(dest), ToQImage(picture));
}

void PainterSurface::DrawLine(int x1, int y1, int x2, int y2, Rgb colour)
{
    painter_.save();
    painter_.setPen(ToQColor(colour));
    painter_.drawLine(x1, y1, x2, y2);
    painter_.restore();
}

void DrawCheckered(QPainter &painter, const QRect &area)
{
    painter.fillRect(area, QColor(255, 200, 200));
    const QColor blue(200, 200, 255);
    // The extra cell covers the remainder of the division: a height of 40 gives 3 cells, 48
    // pixels, and the clip cuts off the last 8. Intersecting keeps a clip the caller has already
    // set.
    const int perColumn = area.height() / 16 + 1;
    const int columns = area.width() / 16 + 1;
    painter.save();
    painter.setClipRect(area, Qt::IntersectClip);
    int visited = 0;
    for (int c = 0; c < columns; ++c)
        for (int r = 0; r < perColumn; ++r, ++visited)
            if (visited % 2 == 0) painter.fillRect(area.left() + c * 16, area.top() + r * 16, 16, 16, blue);
    painter.restore();
}

void DrawFrame3d(QPainter &painter, const QRect &rect, const QColor &topLeft, const QColor &bottomRight)
{
    if (rect.width() <= 0 || rect.height() <= 0) return;
    const int l = rect.left(), t = rect.top(), r = rect.right(), b = rect.bottom();
    // The top and left lines stop one pixel short, leaving the top right and bottom left corners
    // to the second colour. In a rectangle 10 wide the top line covers 9 pixels and the right line
    // the tenth; a single pixel gets only bottomRight.
    painter.fillRect(l, t, rect.width() - 1, 1, topLeft);
    painter.fillRect(l, t, 1, rect.height() - 1, topLeft);
    painter.fillRect(r, t, 1, rect.height(), bottomRight);
    painter.fillRect(l, b, rect.width(), 1, bottomRight);
}

QColor ButtonShadowColour(const QWidget *widget) { return widget->palette().color(QPalette::Dark); }
QColor ButtonFaceColour(const QWidget *widget) { return widget->palette().color(QPalette::Button); }
QColor WorkspaceColour(const QWidget *widget) { return widget->palette().color(QPalette::Mid); }

const QImage &SelectionOverlay() { return Resource(":/controls/selection.png"); }
const QImage &CheckOverlay() { return Resource(":/controls/check.png"); }
const QImage &PlaceholderPicture() { return Resource(":/controls/placeholder.png"); }
const QImage &PaperDollBody(bool female)
{
    return female ? Resource(":/controls/female.png") : Resource(":/controls/male.png");
}

} // namespace quarnel::ui
