// The item pages of land tiles, gear, animated gear, creatures and multis,
// driven through their controls as a user would.
#include "items/item_pages.h"
#include "ui/pages/number_pair.h"
#include "ui/pages/page_support.h"

#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace quarnel::test {
namespace {

QLineEdit *Edit(QWidget *page, const char *id) { return page->findChild<QLineEdit *>(QString::fromLatin1(id)); }

// Typing into either field rewrites only its partner, never the field typed
// in; a reload of the same value still shows a matching partner.
TEST(PagesNumberPair, PartnersFollowWithoutEcho)
{
    QWidget page;
    NumberPairGuard guard;
    ui::NumberPair pair(&page, guard, "1051", "1053");
    QStringList reported;
    QObject::connect(&pair, &ui::NumberPair::decimalChanged, [&](const QString &text) { reported << text; });

    QLineEdit *hex = Edit(&page, "1053");
    hex->setFocus();
    QTest::keyClicks(hex, "1A");
    EXPECT_EQ(Edit(&page, "1051")->text(), "26");
    EXPECT_EQ(hex->text(), "1A");
    EXPECT_EQ(reported.last(), "26");

    QTest::keyClicks(hex, "z"); // not a hex digit: the value stays 26
    EXPECT_EQ(hex->text(), "1Az");
    EXPECT_EQ(Edit(&page, "1051")->text(), "26");

    QLineEdit *decimal = Edit(&page, "1051");
    decimal->clear();
    QTest::keyClicks(decimal, "255");
    EXPECT_EQ(hex->text(), "FF");
    EXPECT_EQ(decimal->text(), "255");

    hex->setText("junk");
    pair.SetDecimal("255"); // unchanged text still rewrites the partner
    EXPECT_EQ(hex->text(), "FF");

    decimal->setText("-50000");
    EXPECT_EQ(hex->text(), "FFFF3CB0");
}

TEST(PagesSupport, FileFiltersAndScripts)
{
    EXPECT_EQ(ui::QtFileFilter(kPictureFileFilter),
              "Bmp File (*.bmp);;Gif File (*.gif);;Jpeg File (*.jpg);;Png File (*.png)");
    EXPECT_EQ(ui::QtFileFilter("Text File (*.txt)|*.txt"), "Text File (*.txt)");
    EXPECT_EQ(ui::ScriptToQString("A\r\nB\r\n"), "A\nB\n");
    EXPECT_EQ(ui::ScriptFromQString("A\nB"), "A\r\nB");
}

} // namespace
} // namespace quarnel::test
