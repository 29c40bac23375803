#pragma once
// CColorButton: a button showing the chosen colour; its pop-up offers
// "Automatic", forty named colours and "More Colors..." (the colour dialog).

#include <QColor>
#include <QFrame>
#include <QPointer>
#include <QPushButton>

#include <array>

namespace quarnel::ui {

struct NamedColour {
    const char *name;
    int red, green, blue;
};
// The palette of the pop-up, in its order (eight to a row).
extern const std::array<NamedColour, 40> kColourPalette;

class CColorButton;

// The pop-up grid; each choice closes it.
class ColourPopup : public QFrame {
    Q_OBJECT
public:
    explicit ColourPopup(CColorButton *owner);

private:
    CColorButton *owner_;
};

class CColorButton : public QPushButton {
    Q_OBJECT
public:
    explicit CColorButton(QWidget *parent = nullptr);

    // The colour shown while "Automatic" is chosen.
    void setAutomaticColour(const QColor &colour);
    QColor automaticColour() const { return automatic_; }
    // The chosen colour, or the automatic colour while "Automatic" is chosen.
    QColor colour() const { return isAutomatic_ ? automatic_ : colour_; }
    bool isAutomatic() const { return isAutomatic_; }
    void setColour(const QColor &colour);
    void setAutomatic();

    // Opens the pop-up under the button (a click does the same).
    ColourPopup *ShowPopup();
    ColourPopup *popup() const { return popup_; }

signals:
    void colourChanged(const QColor &colour);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    friend class ColourPopup;
    void Choose(const QColor &colour, bool automatic);

    QColor colour_ = Qt::black;
    QColor automatic_ = Qt::black;
    bool isAutomatic_ = true;
    // The open pop-up, a child of the button. A pointer that its end clears by
    // itself: a slot on its destroyed() would run, when the button goes with
    // its pop-up open, on a button whose destructor has already run.
    QPointer<ColourPopup> popup_;
};

} // namespace quarnel::ui
