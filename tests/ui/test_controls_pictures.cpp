// The image view, the animation control and the hue list.
#include "blocks/block_hue.h"
#include "ui/controls/anim_ctrl.h"
#include "ui/controls/control_drawing.h"
#include "ui/controls/hue_list.h"
#include "ui/controls/image_view.h"
#include "ui_test_support.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <set>

namespace quarnel::ui {
namespace {

Picture Filled(int w, int h, Rgb colour)
{
    Picture p(w, h);
    p.Fill(colour);
    return p;
}

// Collects the distinct colours inside the area, which must lie within the image. QRect's bottom()
// and right() are the last rows and columns inside it, hence the inclusive loops. Alpha is forced
// to opaque so that the values compare equal to QColor::rgb().
std::set<QRgb> Colours(const QImage &image, const QRect &area)
{
    std::set<QRgb> colours;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) colours.insert(image.pixel(x, y) | 0xFF000000u);
    return colours;
}

TEST(ImageView, WithoutAPictureOnlyTheBackgroundIsShown)
{
    CxImageCtrl view;
    view.resize(100, 80);
    const QColor ground = WorkspaceColour(&view);
    EXPECT_EQ(Colours(test::Render(view), view.rect()), std::set<QRgb>{ground.rgb()});

    // Checkered: 80 / 16 + 1 = 6 cells per column, an even count, so the
    // painted cells fall on the same rows in every column.
    view.SetBackgroundMode(1);
    QImage checkered = test::Render(view);
    // The colours fit cells numbered down each column and on into the next, with even numbers blue
    // and odd ones red. With 6 per column, point 3, 20 is cell 1, red, and point 20, 3 is cell 6,
    // blue like cell 0.
    EXPECT_EQ(QColor(checkered.pixel(3, 3)), QColor(200, 200, 255));
    EXPECT_EQ(QColor(checkered.pixel(3, 20)), QColor(255, 200, 200));
    EXPECT_EQ(QColor(checkered.pixel(20, 3)), QColor(200, 200, 255));
    view.resize(100, 64); // 5 per column: the rows alternate from column to column
    checkered = test::Render(view);
    // With 64 / 16 + 1 = 5 cells per column, the second column starts at cell 5, which is odd and
    // red, and point 20, 20 is cell 6, blue.
    EXPECT_EQ(QColor(checkered.pixel(20, 3)), QColor(255, 200, 200));
    EXPECT_EQ(QColor(checkered.pixel(20, 20)), QColor(200, 200, 255));
}

TEST(ImageView, PicturesAreCentredAndBlackIsSeeThroughInTransparentMode)
{
    CxImageCtrl view;
    view.resize(100, 80);
    Picture picture = Filled(20, 10, Rgb{250, 10, 10});
    // The one black pixel sits in the picture's corner, so it appears at 40, 35 in the view: (100
    // - 20) / 2 across and (80 - 10) / 2 down. It is painted black in the normal mode and lets the
    // ground through in the transparent one.
    picture.SetPixel(0, 0, Rgb{0, 0, 0});
    view.SetPicture(&picture);
    EXPECT_EQ(view.pictureRect(), QRect(40, 35, 20, 10));
    QImage shown = test::Render(view);
    EXPECT_EQ(QColor(shown.pixel(45, 38)), QColor(250, 10, 10));
    EXPECT_EQ(QColor(shown.pixel(40, 35)), QColor(Qt::black));
    view.SetDrawMode(CxImageCtrl::Transparent);
    shown = test::Render(view);
    EXPECT_EQ(shown.pixel(40, 35), WorkspaceColour(&view).rgb());

    // A null picture does not empty the view; a 64 by 64 placeholder takes its place, which is why
    // hasPicture() remains true.
    view.SetPicture(nullptr);
    EXPECT_TRUE(view.hasPicture());
    EXPECT_EQ(view.pictureRect().size(), QSize(64, 64)) << "the placeholder picture";

    view.resize(30, 30);
    EXPECT_EQ(view.pictureRect(), QRect(0, 0, 30, 30)) << "clipped to the client area";
}

TEST(ImageView, AGumpIsJudgedOnTheMaleOrFemalePaperDoll)
{
    const QImage &male = PaperDollBody(false);
    const QImage &female = PaperDollBody(true);
    ASSERT_EQ(male.size(), QSize(180, 260));
    ASSERT_EQ(female.size(), QSize(180, 260));
    EXPECT_NE(male, female);

    // A black gump drawn see-through over the body: the body shows.
    CxImageCtrl view;
    // Ten pixels larger than the body on every side, so body coordinates turn into view
    // coordinates by adding 10.
    view.resize(200, 280);
    const Picture gump = Filled(180, 260, Rgb{0, 0, 0});
    view.SetPicture(&gump);
    view.SetDrawMode(CxImageCtrl::Transparent);
    view.SetBackgroundMode(static_cast<int>(BackgroundMode::Picture));
    for (const QImage *body : {&male, &female}) {
        view.SetBackgroundImage(*body);
        const QImage shown = test::Render(view);
        EXPECT_EQ(QColor(shown.pixel(10 + 90, 10 + 100)), QColor(222, 184, 150)); // the chest
        // The body image does not cover its whole rectangle: in its corner neither the gump nor
        // the body hides the workspace colour.
        EXPECT_EQ(shown.pixel(10 + 2, 10 + 2), WorkspaceColour(&view).rgb());     // beside the head
    }

    // A gump smaller than the body: the body is shown whole and the gump
    // drawn from its top-left corner, as the paper doll lays them.
    const Picture collar = Filled(40, 30, Rgb{250, 10, 10});
    view.SetPicture(&collar);
    view.SetDrawMode(CxImageCtrl::Normal);
    view.SetBackgroundImage(male);
    EXPECT_EQ(view.backgroundRect(), QRect(10, 10, 180, 260));
    EXPECT_EQ(view.pictureRect(), QRect(10, 10, 40, 30));
    QImage shown = test::Render(view);
    EXPECT_EQ(QColor(shown.pixel(10 + 90, 10 + 100)), QColor(222, 184, 150)) << "the chest";
    EXPECT_EQ(QColor(shown.pixel(10 + 5, 10 + 5)), QColor(250, 10, 10)) << "the gump";

    // A view smaller than the body shows both reduced alike, the body whole.
    view.resize(90, 100);
    // The height is the tighter limit, 100 / 260 against 90 / 180, so it sets the scale for both
    // pictures. The body becomes 180 * 100 / 260 = 69 wide and the gump 40 * 100 / 260 = 15; the
    // tolerance of 1 leaves room for rounding.
    const QRect body = view.backgroundRect();
    EXPECT_TRUE(view.rect().contains(body));
    EXPECT_EQ(body.height(), 100);
    EXPECT_NEAR(body.width(), 180 * 100 / 260, 1);
    EXPECT_EQ(view.pictureRect().topLeft(), body.topLeft());
    EXPECT_NEAR(view.pictureRect().width(), 40 * 100 / 260, 1);

    // Other backgrounds keep the picture centred at its natural size.
    view.SetBackgroundMode(static_cast<int>(BackgroundMode::Checkered));
    EXPECT_TRUE(view.backgroundRect().isEmpty());
    // The view is still 90 by 100, so centring gives (90 - 40) / 2 = 25 and (100 - 30) / 2 = 35.
    EXPECT_EQ(view.pictureRect(), QRect(25, 35, 40, 30));
}

TEST(AnimCtrl, PlaysThreeFramesOverFourTicksAsOneTwoZeroOne)
{
    CXAnimCtrl anim;
    anim.resize(80, 80);
    const Rgb colours[] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    for (Rgb c : colours) anim.AddFrame(Filled(64, 64, c));
    // A tick counts only after Play(), so the first frame shown by playing is 1 and not 0.
    anim.Tick();
    EXPECT_EQ(anim.currentFrame(), 0) << "not playing";
    anim.Play();
    std::vector<int> shown;
    for (int i = 0; i < 4; ++i) {
        anim.Tick();
        shown.push_back(anim.currentFrame());
    }
    // Each tick moves to the next frame and wraps after the last of three. Four ticks therefore
    // end on frame 1, the green one sampled below.
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 0, 1}));
    EXPECT_EQ(QColor(test::Render(anim).pixel(40, 40)), QColor(0, 255, 0));
    EXPECT_EQ(anim.frameRect(), QRect(8, 8, 64, 64));
}

TEST(AnimCtrl, WithoutFramesOnlyTheBackgroundAndTheTimerRunsWhileShown)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *placeholder = new QLineEdit(QStringLiteral("anim"), &window);
    placeholder->setObjectName(QStringLiteral("1171"));
    layout->addWidget(placeholder);
    auto *anim = new CXAnimCtrl;
    // The control takes over the placeholder's parent, object name and place in the layout. It was
    // created without a parent, so from here on the window owns it and nothing in the test deletes
    // it.
    anim->AttachToPlaceholder(placeholder);
    EXPECT_EQ(anim->parentWidget(), &window);
    EXPECT_EQ(window.findChild<CXAnimCtrl *>(QStringLiteral("1171")), anim);
    EXPECT_EQ(layout->indexOf(anim), 0);

    // The timer depends on visibility and not on Play(): it runs from show() until hide(), before
    // anything has been played.
    EXPECT_FALSE(anim->timerRunning());
    window.show();
    EXPECT_TRUE(anim->timerRunning());
    anim->resize(60, 60);
    anim->Play();
    // Playing and ticking with no frames must leave the control drawable. The area checked leaves
    // out the outermost pixel on each side of the 60 by 60 control.
    anim->Tick();
    const QImage image = test::Render(*anim);
    EXPECT_EQ(Colours(image, QRect(1, 1, 58, 58)), std::set<QRgb>{WorkspaceColour(anim).rgb()});
    window.hide();
    EXPECT_FALSE(anim->timerRunning());
}

TEST(HueList, CompactRowsHoldFiveHuesIn170PixelsAndClicksSelectHues)
{
    std::vector<CBlockHue> hues(12);
    for (std::size_t i = 0; i < hues.size(); ++i) {
        hues[i].name = "hue" + std::to_string(i);
        // Every entry of a hue gets the same value, and each hue a different one. The largest,
        // 0x1F * 12 = 372, fits into 16 bits.
        for (auto &c : hues[i].colours) c = Color16::FromWord(static_cast<std::uint16_t>(0x1F * (i + 1)));
    }
    CHueListCtrl list;
    test::SizeViewport(list, 170, 60);
    for (auto &h : hues) list.Add(&h);
    EXPECT_EQ(list.columns(), 5);
    EXPECT_EQ(list.rows(), 3);
    QSignalSpy codes(&list, &GridControl::notify);
    // A compact cell is 34 by 18 pixels, 170 / 5 across. The point lies in column 1 of row 1,
    // which is index 1 * 5 + 1 = 6. Twelve hues make rows of 5, 5 and 2.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(34 + 5, 18 + 5));
    EXPECT_EQ(list.SelectedHue(), &hues[6]);
    ASSERT_EQ(codes.count(), 1);
    EXPECT_EQ(codes.last().at(0).toInt(), kNotifySelectionChanged);

    // Full mode: one hue per row, its colours in the rightmost 128 pixels.
    list.SetCompact(false);
    EXPECT_EQ(list.columns(), 1);
    EXPECT_EQ(list.rows(), 12);
    EXPECT_EQ(list.hitTest({5, 18 * 2 + 3}), 2);
    // With nothing selected, no highlight can change the colours sampled below.
    list.setSelectedIndex(-1);
    const QImage image = test::Render(list).copy(list.viewport()->geometry());
    // The colours begin at 170 - 128 = 42, so x = 160 lies among them and x = 39 just before them,
    // on the name's side. Comparing with entry 0 is enough because all entries of the hue are
    // equal.
    EXPECT_EQ(QColor(image.pixel(170 - 10, 9)), ToQColor(hues[0].colours[0].ToRgb()));
    EXPECT_EQ(QColor(image.pixel(39, 9)), QColor(Qt::white)) << "the name's ground";
    list.RemoveAll();
    EXPECT_EQ(list.SelectedHue(), nullptr);
}

} // namespace
} // namespace quarnel::ui
