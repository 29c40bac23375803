#pragma once
// Helpers the widget tests share.

#include <QAbstractScrollArea>
#include <QApplication>
#include <QImage>
#include <QWidget>

namespace quarnel::test {

// Shows the control and sizes it so that its viewport (client area) is
// exactly width x height.
inline void SizeViewport(QAbstractScrollArea &area, int width, int height)
{
    area.show();
    area.resize(width + 40, height + 40);
    QApplication::processEvents();
    const int extraW = area.width() - area.viewport()->width();
    const int extraH = area.height() - area.viewport()->height();
    area.resize(width + extraW, height + extraH);
    QApplication::processEvents();
}

// What the widget shows, as an image of its own size.
inline QImage Render(QWidget &widget)
{
    QImage image(widget.size(), QImage::Format_ARGB32);
    widget.render(&image);
    return image;
}

} // namespace quarnel::test
