// The colour swatch button and CColorButton with its palette.
#include "ui/controls/colour_button.h"
#include "ui/controls/colour_swatch.h"

#include <QCoreApplication>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>

namespace quarnel::ui {
namespace {

// Answers the colour dialog in place of the user; restores it afterwards.
class FakeChooser {
public:
    // An answer of std::nullopt stands for a cancelled dialog. The chooser is set globally and
    // holds this object's address, so the object must stay where it is for as long as the chooser
    // is installed.
    explicit FakeChooser(std::optional<QColor> answer)
    {
        SetColourChooser([this, answer](const QColor &initial, QWidget *) {
            asked.push_back(initial);
            return answer;
        });
    }
    ~FakeChooser() { SetColourChooser({}); }
    // The colour each request started from, in order; its size is the number of times the dialog
    // was asked for.
    std::vector<QColor> asked;
};

TEST(ColourButton, PopupChoosesANamedColourAutomaticOrMoreColors)
{
    CColorButton button;
    button.setAutomaticColour(QColor(10, 20, 30));
    button.show();
    QSignalSpy changed(&button, &CColorButton::colourChanged);
    // A new button starts out on its automatic colour, without a choice having been made.
    EXPECT_TRUE(button.isAutomatic());

    QTest::mouseClick(&button, Qt::LeftButton);
    ColourPopup *popup = button.popup();
    ASSERT_NE(popup, nullptr);
    auto *teal = popup->findChild<QToolButton *>(QStringLiteral("colour12"));
    ASSERT_NE(teal, nullptr);
    EXPECT_EQ(teal->toolTip(), QStringLiteral("Teal"));
    teal->click();
    EXPECT_EQ(button.colour(), QColor(56, 142, 142));
    EXPECT_FALSE(button.isAutomatic());
    ASSERT_EQ(changed.count(), 1);

    // The pop-up is opened again for each choice and looked up afresh through popup(), because a
    // closed pop-up is deleted and an old pointer to it must not be used.
    button.ShowPopup();
    auto *automatic = button.popup()->findChild<QPushButton *>(QStringLiteral("automatic"));
    ASSERT_NE(automatic, nullptr);
    EXPECT_EQ(automatic->text(), QStringLiteral("Automatic"));
    automatic->click();
    EXPECT_TRUE(button.isAutomatic());
    EXPECT_EQ(button.colour(), QColor(10, 20, 30));

    FakeChooser chooser(QColor(1, 2, 3));
    button.ShowPopup();
    auto *more = button.popup()->findChild<QPushButton *>(QStringLiteral("moreColors"));
    ASSERT_NE(more, nullptr);
    EXPECT_EQ(more->text(), QStringLiteral("More Colors..."));
    more->click();
    ASSERT_EQ(chooser.asked.size(), 1u);
    EXPECT_EQ(chooser.asked[0], QColor(10, 20, 30)) << "the dialog starts from the current colour";
    EXPECT_EQ(button.colour(), QColor(1, 2, 3));
    // One signal for each of the three choices: teal, automatic and the colour from the dialog.
    EXPECT_EQ(changed.count(), 3);
}

TEST(ColourButton, KnowsWhenItsPopupIsGone)
{
    CColorButton button;
    button.show();
    ColourPopup *popup = button.ShowPopup();
    ASSERT_EQ(button.popup(), popup);
    popup->close(); // deleted on close, when the events are next handled
    // No event loop runs in this test, so the pending deletion has to be delivered by hand before
    // popup() can be expected to be null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(button.popup(), nullptr);
}

// The pop-up is the button's child and goes with it. It used to tell the
// button so from its destroyed() signal, when the button's own destructor
// had run already: undefined behaviour, which the sanitizer stage reported.
TEST(ColourButton, GoesWithItsPopupOpenOrClosing)
{
    for (const bool closing : {false, true}) {
        auto button = std::make_unique<CColorButton>();
        button->show();
        // A QPointer turns null when its object is destroyed, so it can still be asked after the
        // button is gone.
        QPointer<ColourPopup> popup = button->ShowPopup();
        ASSERT_FALSE(popup.isNull());
        // In the second round the pop-up is closed but its deletion is still pending, so the
        // button is destroyed in between the two.
        if (closing) popup->close();
        button.reset();
        EXPECT_TRUE(popup.isNull()) << closing;
    }
}

TEST(ColourSwatch, ClickAsksForAColourAndKeepsItsOwnOnCancel)
{
    ColourSwatchButton swatch;
    swatch.setColour(QColor(200, 100, 0));
    swatch.show();
    {
        // The block ends this chooser before the next one is installed; its destructor would
        // otherwise remove the chooser that is current at that time.
        FakeChooser cancel(std::nullopt);
        QTest::mouseClick(&swatch, Qt::LeftButton);
        ASSERT_EQ(cancel.asked.size(), 1u);
        EXPECT_EQ(cancel.asked[0], QColor(200, 100, 0));
        EXPECT_EQ(swatch.colour(), QColor(200, 100, 0));
    }
    FakeChooser ok(QColor(0, 0, 90));
    // The spy starts after the cancelled click, so the one signal counted belongs to the accepted
    // colour.
    QSignalSpy changed(&swatch, &ColourSwatchButton::colourChanged);
    QTest::mouseClick(&swatch, Qt::LeftButton);
    EXPECT_EQ(swatch.colour(), QColor(0, 0, 90));
    EXPECT_EQ(changed.count(), 1);
}

} // namespace
} // namespace quarnel::ui
