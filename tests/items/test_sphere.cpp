/*
 * Checks the exact text that land tiles, gear and gear animations add to a script export. Small
 * helpers format the header and dupe lines, AppendSphereText adds one item to the end of a string,
 * and AppendSphereTexts does so for a whole list. The comparisons are byte for byte, line breaks
 * included.
 */
#include "items/sphere.h"

#include "items/complete_gear.h"
#include "items/complete_landtile.h"
#include "items/complete_lists.h"

#include <gtest/gtest.h>

namespace quarnel {
namespace {

// Built from its parts so that the number of hyphens can be read off; the first test holds the
// constant in use against it.
const std::string kSeparator = "\r\n\r\n//" + std::string(33, '-') + "\r\n";

TEST(SphereTexts, SeparatorIsTwoBreaksSlashesHyphensAndABreak) { EXPECT_EQ(std::string(kSphereSeparator), kSeparator); }

TEST(SphereTexts, HeadersAndDupeLines)
{
    // Numbers are hexadecimal, padded to five digits but not cut to five: 99 becomes 00063 and
    // 0x123456 keeps its six.
    EXPECT_EQ(SphereItemDefHeader(0x1234), "[ITEMDEF 01234]");
    EXPECT_EQ(SphereItemDefHeader(99), "[ITEMDEF 00063]");
    EXPECT_EQ(SphereItemDefHeader(0x123456), "[ITEMDEF 123456]");
    EXPECT_EQ(SphereDupeItemLine(0x100), "DUPEITEM=00100");
    // The count includes the first item, which is not listed, so a count of 3 gives two numbers
    // and a count of 1 or 0 gives none.
    EXPECT_EQ(SphereDupeListLine(0x100, 3), "DUPELIST=00101,00102");
    EXPECT_EQ(SphereDupeListLine(0x100, 1), "DUPELIST=");
    EXPECT_EQ(SphereDupeListLine(0x100, 0), "DUPELIST=");
    // The number after 0xFFFF is 10000; it does not wrap to 16 bits.
    EXPECT_EQ(SphereDupeListLine(0xFFFF, 2), "DUPELIST=10000");
}

TEST(SphereTexts, WhatEachItemContributes)
{
    CCompleteLandTile tile;
    tile.script = "[ITEMDEF 01234]";
    std::string out;
    AppendSphereText(out, tile);
    // A land tile puts two line breaks before its script, which gear and gear animations do not.
    EXPECT_EQ(out, "\r\n\r\n[ITEMDEF 01234]\r\n\r\n//---------------------------------\r\n");

    CCompleteGear gear;
    gear.script = "[ITEMDEF 01F03]\r\nNAME=Robe\r\n";
    out.clear();
    AppendSphereText(out, gear);
    EXPECT_EQ(out, gear.script + kSeparator);

    // Written unchanged, brackets and all; an empty text adds only the
    // fixed parts.
    CCompleteGearAnim anim;
    anim.script = "[weird\r\n[ITEMDEF x]";
    out.clear();
    AppendSphereText(out, anim);
    EXPECT_EQ(out, anim.script + kSeparator);
    CCompleteLandTile empty;
    empty.script.clear();
    out.clear();
    AppendSphereText(out, empty);
    EXPECT_EQ(out, "\r\n\r\n" + kSeparator);
}

TEST(SphereTexts, ListsWriteTheirItemsInOrder)
{
    CArrayCompleteGear gears;
    static_cast<CCompleteGear *>(gears.AddNew())->script = "A";
    static_cast<CCompleteGear *>(gears.AddNew())->script = "B";
    std::string out;
    AppendSphereTexts(out, gears);
    EXPECT_EQ(out, "A" + kSeparator + "B" + kSeparator);

    CArrayCompleteLandTile tiles;
    static_cast<CCompleteLandTile *>(tiles.AddNew())->script = "T";
    out.clear();
    AppendSphereTexts(out, tiles);
    EXPECT_EQ(out, "\r\n\r\nT" + kSeparator);

    CArrayCompleteGearAnim anims;
    out.clear();
    AppendSphereTexts(out, anims);
    // An empty list adds nothing, not even a separator.
    EXPECT_EQ(out, "");
}

} // namespace
} // namespace quarnel
