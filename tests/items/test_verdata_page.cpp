/*
 * Checks both directions of a verdata entry's form: VerdataFieldsOf turns the entry into display
 * texts, and StoreVerdataFields writes edited texts back into it.
 */
#include "items/verdata_page.h"

#include "gamefiles/verdata.h"

#include <gtest/gtest.h>

namespace quarnel {
namespace {

TEST(VerdataPage, FieldsShowEveryNumberInDecimalAndCapitalHexadecimal)
{
    CVerdata entry(VerdataFile::Art);
    entry.name = "Door";
    entry.blockId = 255;
    entry.position = 4096;
    entry.size = 0;
    entry.extra = -1;
    const VerdataFields f = VerdataFieldsOf(entry);
    EXPECT_EQ(f.name, "Door");
    EXPECT_EQ(f.blockDecimal + "/" + f.blockHex, "255/FF");
    EXPECT_EQ(f.fileIdDecimal + "/" + f.fileIdHex, "4/4");
    EXPECT_EQ(f.positionDecimal + "/" + f.positionHex, "4096/1000");
    EXPECT_EQ(f.sizeDecimal + "/" + f.sizeHex, "0/0");
    // The hexadecimal text shows the 32-bit pattern, so -1 becomes FFFFFFFF.
    EXPECT_EQ(f.extraDecimal + "/" + f.extraHex, "-1/FFFFFFFF") << "negative numbers as 32-bit words";
}

TEST(VerdataPage, StoreWritesOnlyTheNameAndTheBlockNumber)
{
    CVerdata entry(VerdataFile::Art);
    entry.position = 12;
    entry.size = 34;
    // The number is read as decimal up to the first other character, so "300abc" gives 300.
    StoreVerdataFields(entry, "Chair", "300abc");
    EXPECT_EQ(entry.name, "Chair");
    EXPECT_EQ(entry.blockId, 300) << "leading digits";
    EXPECT_EQ(entry.position, 12);
    EXPECT_EQ(entry.size, 34);
    // Text without a leading digit stores 0 in place of the earlier 300.
    StoreVerdataFields(entry, "", "x");
    EXPECT_EQ(entry.blockId, 0);
}

} // namespace
} // namespace quarnel
