/*
 * Checks that a static item block decodes 7-byte records and writes them back without losing bytes
 * that form no whole record. Lock fills the items from the raw data, a test edits them, and Commit
 * encodes them again. Commit needs a locked block: without one it fails and the data stays.
 */
#include "blocks/block_static_item.h"

#include <gtest/gtest.h>

namespace quarnel {
namespace {

// Two records, (0x1234, 1, 2, -5, 0x0456) and (7, 255, 0, 127, 0), and three
// stray bytes.
const Bytes kRecords = {0x34, 0x12, 1, 2, 0xFB, 0x56, 0x04, 7, 0, 255, 0, 127, 0, 0, 0xAA, 0xBB, 0xCC};

TEST(BlockStaticItem, LockReadsSevenByteRecords)
{
    CBlockStaticItem block;
    block.SetData(Bytes(kRecords.begin(), kRecords.begin() + 14));
    ASSERT_TRUE(block.Lock().ok());
    // A second Lock must replace the items; appending would give four.
    ASSERT_TRUE(block.Lock().ok());
    ASSERT_EQ(block.items.size(), 2u);
    EXPECT_EQ(block.items[0], (StaticItem{0x1234, 1, 2, -5, 0x0456}));
    EXPECT_EQ(block.items[1], (StaticItem{7, 255, 0, 127, 0}));
    // The label is in decimal: 0x1234 is 4660 and 0x0456 is 1110.
    EXPECT_EQ(block.items[0].Label(), "4660 - 1 - 2 - -5 - 1110");

    block.Unlock();
    EXPECT_TRUE(block.items.empty());
    EXPECT_FALSE(block.IsLocked());
}

TEST(BlockStaticItem, CommitWritesRecordsBackWithoutLosingBytes)
{
    CBlockStaticItem block;
    block.SetData(kRecords);
    // Not locked: nothing to write, the data stays.
    EXPECT_FALSE(block.Commit().ok());
    EXPECT_EQ(block.Data(), kRecords);

    ASSERT_TRUE(block.Lock().ok());
    EXPECT_EQ(block.items.size(), 2u); // the 3 stray bytes are no record
    ASSERT_TRUE(block.Commit().ok());
    EXPECT_EQ(block.Data(), kRecords);
    EXPECT_EQ(block.size, 17);

    // Dropping one record and adding another keeps the size at 2 * 7 + 3 = 17. The three stray
    // bytes must stay behind the last record, whatever happens to the records before them.
    block.items.erase(block.items.begin());
    block.items.push_back({1, 2, 3, -1, 4});
    ASSERT_TRUE(block.Commit().ok());
    const Bytes expected = {7, 0, 255, 0, 127, 0, 0, 1, 0, 2, 3, 0xFF, 4, 0, 0xAA, 0xBB, 0xCC};
    EXPECT_EQ(block.Data(), expected);
    EXPECT_EQ(block.size, 17);
}

} // namespace
} // namespace quarnel
