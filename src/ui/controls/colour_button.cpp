/*
 * Implements the colour button and the pop-up it opens. A click builds a new pop-up, whose choices
 * go back through the owner's Choose, which sets the state first and then emits colourChanged. The
 * plain setters repaint without emitting, so code that presets a colour does not trigger the
 * listeners of a user's choice. The pop-up deletes itself once closed, and the button's guarded
 * pointer then becomes null.
 */
#include "ui/controls/colour_button.h"

#include "ui/controls/colour_swatch.h"

#include <QGridLayout>
#include <QPainter>
#include <QStyleOptionButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace quarnel::ui {

// "Pale green " keeps its trailing space: it is the colour's name as shown.
const std::array<NamedColour, 40> kColourPalette = {{
    {"Black", 0, 0, 0},
    {"Brown", 165, 42, 0},
    {"Dark Olive Green", 0, 64, 64},
    {"Dark Green", 0, 85, 0},
    {"Dark Teal", 0, 0, 94},
    {"Dark blue", 0, 0, 139},
    {"Indigo", 75, 0, 130},
    {"Dark grey", 40, 40, 40},
    {"Dark red", 139, 0, 0},
    {"Orange", 255, 104, 32},
    {"Dark yellow", 139, 139, 0},
    {"Green", 0, 147, 0},
    {"Teal", 56, 142, 142},
    {"Blue", 0, 0, 255},
    {"Blue-grey", 123, 123, 192},
    {"Grey - 40", 102, 102, 102},
    {"Red", 255, 0, 0},
    {"Light orange", 255, 173, 91},
    {"Lime", 50, 205, 50},
    {"Sea green", 60, 179, 113},
    {"Aqua", 127, 255, 212},
    {"Light blue", 125, 158, 192},
    {"Violet", 128, 0, 128},
    {"Grey - 50", 127, 127, 127},
    {"Pink", 255, 192, 203},
    {"Gold", 255, 215, 0},
    {"Yellow", 255, 255, 0},
    {"Bright green", 0, 255, 0},
    {"Turquoise", 64, 224, 208},
    {"Skyblue", 192, 255, 255},
    {"Plum", 72, 0, 72},
    {"Light grey", 192, 192, 192},
    {"Rose", 255, 228, 225},
    {"Tan", 210, 180, 140},
    {"Light yellow", 255, 255, 224},
    {"Pale green ", 152, 251, 152},
    {"Pale turquoise", 175, 238, 238},
    {"Pale blue", 104, 131, 139},
    {"Lavender", 230, 230, 250},
    {"White", 255, 255, 255},
}};

namespace {

// Divides a palette index into grid row and column: index 11, "Green", lands in row 1, column 3,
// and the forty entries fill five rows.
constexpr int kPerRow = 8;

QIcon SwatchIcon(const QColor &colour)
{
    QPixmap pixmap(14, 14);
    pixmap.fill(colour);
    QPainter painter(&pixmap);
    painter.setPen(QColor(128, 128, 128));
    // A one-pixel outline reaches one pixel past the given width and height, so 13 puts it on the
    // outermost pixels of the 14 by 14 icon.
    painter.drawRect(0, 0, 13, 13);
    return QIcon(pixmap);
}

} // namespace

ColourPopup::ColourPopup(CColorButton *owner) : QFrame(owner, Qt::Popup), owner_(owner)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameShape(QFrame::StyledPanel);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);

    auto *automatic = new QPushButton(QStringLiteral("Automatic"), this);
    automatic->setObjectName(QStringLiteral("automatic"));
    automatic->setIcon(SwatchIcon(owner->automaticColour()));
    connect(automatic, &QPushButton::clicked, this, [this] {
        // The automatic colour is read at the click, while the icon above keeps the one from when
        // the pop-up was built. With true, Choose ignores the colour passed and only switches the
        // mode.
        owner_->Choose(owner_->automaticColour(), true);
        close();
    });
    layout->addWidget(automatic);

    auto *grid = new QGridLayout;
    grid->setSpacing(2);
    for (int i = 0; i < static_cast<int>(kColourPalette.size()); ++i) {
        const NamedColour &named = kColourPalette[static_cast<std::size_t>(i)];
        const QColor colour(named.red, named.green, named.blue);
        auto *swatch = new QToolButton(this);
        swatch->setObjectName(QStringLiteral("colour%1").arg(i));
        swatch->setToolTip(QString::fromLatin1(named.name));
        swatch->setIcon(SwatchIcon(colour));
        swatch->setAutoRaise(true);
        connect(swatch, &QToolButton::clicked, this, [this, colour] {
            owner_->Choose(colour, false);
            close();
        });
        grid->addWidget(swatch, i / kPerRow, i % kPerRow);
    }
    layout->addLayout(grid);

    auto *more = new QPushButton(QStringLiteral("More Colors..."), this);
    more->setObjectName(QStringLiteral("moreColors"));
    connect(more, &QPushButton::clicked, this, [this] {
        // The pop-up closes first, so the dialog is not covered by it.
        CColorButton *button = owner_;
        // Owner and colour are copied before close(), which hands the pop-up over for deletion, so
        // nothing after it reads a member. A cancelled dialog gives no colour: the button keeps
        // its state and emits nothing.
        const QColor initial = button->colour();
        close();
        if (auto chosen = ChooseColour(initial, button)) button->Choose(*chosen, false);
    });
    layout->addWidget(more);
}

CColorButton::CColorButton(QWidget *parent) : QPushButton(parent)
{
    connect(this, &QPushButton::clicked, this, [this] { ShowPopup(); });
}

void CColorButton::setAutomaticColour(const QColor &colour)
{
    automatic_ = colour;
    update();
}

void CColorButton::setColour(const QColor &colour)
{
    colour_ = colour;
    isAutomatic_ = false;
    update();
}

// The last explicit colour stays stored, but colour() returns the automatic one until setColour is
// called again.
void CColorButton::setAutomatic()
{
    isAutomatic_ = true;
    update();
}

ColourPopup *CColorButton::ShowPopup()
{
    if (popup_) popup_->close();
    popup_ = new ColourPopup(this);
    popup_->adjustSize();
    // The point just below the button's bottom left corner, in screen coordinates because a pop-up
    // is a window of its own.
    popup_->move(mapToGlobal(QPoint(0, height())));
    popup_->show();
    return popup_;
}

void CColorButton::Choose(const QColor &colour, bool automatic)
{
    if (automatic)
        setAutomatic();
    else
        setColour(colour);
    // Emits the effective colour, not the argument, which may differ in automatic mode. There is
    // no comparison with the old colour, so choosing the same one again emits too.
    emit colourChanged(this->colour());
}

void CColorButton::paintEvent(QPaintEvent *event)
{
    QPushButton::paintEvent(event);
    QPainter painter(this);
    // With a text the swatch sits in front of it, a square as high as the text.
    QRect swatch = rect().adjusted(6, 5, -6, -5);
    // A 100 by 24 button leaves 88 by 14 after the margins; with a text the swatch shrinks to 14
    // by 14.
    if (!text().isEmpty()) swatch.setWidth(swatch.height());
    painter.fillRect(swatch, colour());
    painter.setPen(palette().color(QPalette::Shadow));
    painter.drawRect(swatch.adjusted(0, 0, -1, -1));
}

} // namespace quarnel::ui
