#pragma once
// The colour swatch button: shows one colour; a click opens the colour
// dialog preset with it. Also the one place the controls ask for a colour,
// so that tests can answer in place of the dialog.

#include <QAbstractButton>
#include <QColor>

#include <functional>
#include <optional>

namespace quarnel::ui {

// Asks the user for a colour starting from initial; none when cancelled.
using ColourChooser = std::function<std::optional<QColor>(const QColor &initial, QWidget *parent)>;
std::optional<QColor> ChooseColour(const QColor &initial, QWidget *parent);
// Replaces the colour dialog (tests); an empty function restores it.
void SetColourChooser(ColourChooser chooser);

class ColourSwatchButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit ColourSwatchButton(QWidget *parent = nullptr);

    QColor colour() const { return colour_; }
    void setColour(const QColor &colour);

    QSize sizeHint() const override { return {40, 22}; }

signals:
    void colourChanged(const QColor &colour);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor colour_ = Qt::black;
};

} // namespace quarnel::ui
