/*
 * Asks for a colour through one replaceable function and provides a button that shows its colour
 * and opens that chooser on a click. A choice goes through setColour, which repaints, and only
 * then is announced.
 */
#include "ui/controls/colour_swatch.h"

#include "ui/controls/control_drawing.h"

#include <QColorDialog>
#include <QPainter>

namespace quarnel::ui {

namespace {

ColourChooser &Chooser()
{
    // Created on first use, so a chooser can be set however early the call comes.
    static ColourChooser chooser;
    return chooser;
}

} // namespace

std::optional<QColor> ChooseColour(const QColor &initial, QWidget *parent)
{
    if (Chooser()) return Chooser()(initial, parent);
    const QColor chosen = QColorDialog::getColor(initial, parent);
    // The dialog returns an invalid colour when cancelled.
    if (!chosen.isValid()) return std::nullopt;
    return chosen;
}

void SetColourChooser(ColourChooser chooser) { Chooser() = std::move(chooser); }

ColourSwatchButton::ColourSwatchButton(QWidget *parent) : QAbstractButton(parent)
{
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (auto chosen = ChooseColour(colour_, this)) {
            setColour(*chosen);
            // Only a user's choice is announced; setColour called from code stays silent.
            emit colourChanged(colour_);
        }
    });
}

void ColourSwatchButton::setColour(const QColor &colour)
{
    colour_ = colour;
    update();
}

void ColourSwatchButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QPalette &pal = palette();
    const QColor light = pal.color(QPalette::Light);
    const QColor dark = pal.color(QPalette::Dark);
    // A disabled button hides its colour behind a plain raised face.
    if (!isEnabled()) {
        painter.fillRect(rect(), ButtonFaceColour(this));
        DrawFrame3d(painter, rect(), light, dark);
        return;
    }
    painter.fillRect(rect(), colour_);
    if (isDown())
        DrawFrame3d(painter, rect(), dark, light);
    else
        DrawFrame3d(painter, rect(), light, dark);
}

} // namespace quarnel::ui
