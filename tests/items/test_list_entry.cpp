// What a list window's filter finds its elements by.
#include "gamefiles/verdata.h"
#include "items/complete_gear.h"
#include "items/complete_multi.h"
#include "items/list_entry.h"

#include <gtest/gtest.h>

namespace quarnel {
namespace {

TEST(ListEntry, NumbersAndNamesOfElementsAndOfPlainRows)
{
    CCompleteMulti multi;
    multi.multiId = 0x1F;
    multi.name = "Tower";
    CCompleteGear gear;
    gear.itemId = 0x1F03;
    gear.name = "Robe";
    CVerdata entry;
    entry.blockId = 77;
    // The element's number, not what its row shows first.
    EXPECT_EQ(ListEntryNumber(&multi, "1f"), 0x1F);
    EXPECT_EQ(ListEntryName(&multi), "Tower");
    EXPECT_EQ(ListEntryNumber(&gear, "Robe"), 0x1F03);
    EXPECT_EQ(ListEntryNumber(&entry, "000000077"), 77);
    // Rows without an element count in decimal, when their first cell is a
    // number at all.
    EXPECT_EQ(ListEntryNumber(nullptr, "0042"), 42);
    for (const char *cell : {"", "1f", "0x10", "Count: 3"}) EXPECT_FALSE(ListEntryNumber(nullptr, cell)) << cell;
    EXPECT_EQ(ListEntryName(nullptr), "");
}

} // namespace
} // namespace quarnel
