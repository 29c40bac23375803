// What the block edit pages show and write back.
#include "items/block_pages.h"

#include "blocks/block_artanim.h"
#include "blocks/block_multi.h"
#include "blocks/block_static_item.h"
#include "blocks/block_tiledata.h"
#include "support/fakes.h"

#include <gtest/gtest.h>

#include <array>

namespace quarnel {
namespace {

// Uses at(0), so a row stored without cells throws and fails the calling test instead of reading
// past the end of an empty vector.
std::vector<std::string> FirstCells(const test::FakeReportList &list)
{
    std::vector<std::string> out;
    for (const auto &row : list.rows) out.push_back(row.cells.at(0));
    return out;
}

// Rows are compared as whole lists, so an extra, missing or reordered row fails as surely as a
// wrong text.
TEST(BlockPages, ListPagesShowTheirRows)
{
    CBlockArtAnim anim;
    // A frame entry of -1 inside the count is still listed, with its sign; the count decides what
    // is shown, not the value.
    anim.frames[0] = -1;
    anim.frames[1] = 2;
    anim.frames[2] = 9; // beyond the count: not shown
    anim.frameCount = 2;
    anim.unknown = 7;
    anim.interval = 3;
    anim.start = 1;
    test::FakeReportList animRows;
    FillArtAnimRows(anim, animRows);
    // ASSERT rather than EXPECT: the next lines index columns[0], so a wrong count has to end the
    // test here.
    ASSERT_EQ(animRows.columns.size(), 1u);
    EXPECT_EQ(animRows.columns[0].title, "Info");
    EXPECT_EQ(animRows.columns[0].width, 300);
    EXPECT_EQ(FirstCells(animRows), (std::vector<std::string>{"-Frame 0: -1", "-Frame 1: 2", "Unknown: 7", "Count: 2",
                                                              "Interval: 3", "Start: 1"}));

    CBlockStaticItem statics;
    // One item becomes a single cell of five numbers joined by " - ", so the field of -3 reads "-
    // -3" in the joined text.
    statics.items = {{100, 1, 2, -3, 4}};
    test::FakeReportList staticRows;
    FillStaticItemRows(statics, staticRows);
    EXPECT_EQ(FirstCells(staticRows), (std::vector<std::string>{"100 - 1 - 2 - -3 - 4"}));

    CBlockMulti multi;
    multi.components = {{1234, -3, 5, 10, 1}};
    test::FakeReportList multiRows;
    FillMultiComponentRows(multi, multiRows);
    ASSERT_EQ(multiRows.columns.size(), 5u);
    EXPECT_EQ(multiRows.columns[0].width, 60);
    EXPECT_EQ(multiRows.columns[4].title, "Flg");
    EXPECT_EQ(multiRows.columns[4].width, 40);
    EXPECT_EQ(multiRows.rows.at(0).cells, (std::vector<std::string>{"1234", "-3", "5", "10", "1"}));
}

TEST(BlockPages, TileDataFieldsGoBackIntoTheRecord)
{
    CBlockTileData tile;
    ASSERT_TRUE(tile.Lock());
    TileDataPageFields fields = TileDataPageFieldsOf(tile);
    EXPECT_EQ(fields.weight, "0");
    // The record keeps the first 20 characters, so the stored name ends at T and the last five
    // letters, U to Y, are dropped without an error.
    fields.name = "ABCDEFGHIJKLMNOPQRSTUVWXY"; // 25 characters
    fields.weight = "12";
    fields.quality = "6";
    fields.hue = "abc";         // not a number
    // Numbers wrap instead of being refused: 70000 - 65536 stores 4464 as the animation, and the
    // height below, 300 - 256, stores 44.
    fields.animation = "70000"; // keeps its low 16 bits
    fields.height = "300";      // keeps its low 8 bits
    fields.value = "1";
    fields.unknown1 = "2";
    fields.unknown2 = "3";
    fields.unknown3 = "4";
    fields.unknown4 = "5";
    // Preset 0 ticks boxes 4, 6, 13, 14 and 26, which gives the flags value 0x04006050.
    fields.flags = TileDataPresetFlags(0);
    ASSERT_TRUE(StoreTileDataPage(fields, tile).ok());

    EXPECT_EQ(tile.name, "ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(tile.weight, 12);
    EXPECT_EQ(tile.quality, 6);
    EXPECT_EQ(tile.hue, 0);
    EXPECT_EQ(tile.animation, 70000 - 65536);
    EXPECT_EQ(tile.height, 300 - 256);
    EXPECT_EQ(tile.value, 1);
    EXPECT_EQ(tile.unknown4, 5);
    EXPECT_EQ(tile.flags, kTileDataPresets[0].flags);

    // The committed record reads back as stored.
    CBlockTileData again;
    // A second block starts from the encoded bytes alone, so the checks below prove that the
    // page's values reached the data and not just the fields of tile.
    again.SetData(tile.Data());
    ASSERT_TRUE(again.Lock());
    const TileDataPageFields shown = TileDataPageFieldsOf(again);
    EXPECT_EQ(shown.name, "ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(shown.unknown1, "2");
    EXPECT_EQ(shown.flags, TileDataPresetFlags(0));
}

// The boxes of the newer clients' flags: a record of no table takes them
// (and the newer layout), a record of a classic table cannot.
TEST(BlockPages, HighFlagsGoBackWhereTheRecordCanHoldThem)
{
    CBlockTileData tile;
    ASSERT_TRUE(tile.Lock());
    TileDataPageFields fields = TileDataPageFieldsOf(tile);
    EXPECT_TRUE(fields.highFlagsEditable);
    EXPECT_EQ(fields.highFlags, (std::array<bool, 32>{}));
    fields.flags[TileFlag::Wall] = true;
    // Index i of highFlags stands for bit 32 + i of the record, so index 8 is bit 40. Together
    // with Wall, worth 16, that gives the sum expected below.
    fields.highFlags[8] = true; // MultiMovable, bit 40
    ASSERT_TRUE(StoreTileDataPage(fields, tile).ok());
    EXPECT_EQ(tile.flags, (std::uint64_t{1} << 40) | 16u);
    EXPECT_EQ(tile.DataFormat(), TileDataFormat::Wide);
    // Four bytes more than the 37 of the classic record further down.
    EXPECT_EQ(tile.size, 41);
    CBlockTileData again;
    again.SetData(tile.Data());
    ASSERT_TRUE(again.Lock());
    EXPECT_EQ(TileDataPageFieldsOf(again).highFlags, fields.highFlags);

    CBlockTileData inClassicTable;
    // The table format is set before Lock, so the block already counts as part of a classic table
    // when the page fields are read from it.
    inClassicTable.SetTableFormat(TileDataFormat::Classic);
    ASSERT_TRUE(inClassicTable.Lock());
    TileDataPageFields classic = TileDataPageFieldsOf(inClassicTable);
    EXPECT_FALSE(classic.highFlagsEditable);
    classic.highFlags[8] = true;
    // The store succeeds although a high box is ticked: the flag is dropped, and the record keeps
    // its classic size.
    ASSERT_TRUE(StoreTileDataPage(classic, inClassicTable).ok());
    EXPECT_EQ(inClassicTable.flags, 0u);
    EXPECT_EQ(inClassicTable.size, 37);
}

TEST(BlockPages, PresetsSetExactlyTheirFlags)
{
    // Each inner list holds the bit numbers of one preset in ascending order, because the loop
    // below collects the set bits from 0 to 31.
    const std::array<std::vector<int>, 4> expected = {{{4, 6, 13, 14, 26}, {0, 9, 13, 14}, {0, 6}, {0, 4, 6, 13}}};
    for (int preset = 0; preset < 4; ++preset) {
        const auto flags = TileDataPresetFlags(preset);
        std::vector<int> set;
        for (int bit = 0; bit < 32; ++bit)
            if (flags[static_cast<std::size_t>(bit)]) set.push_back(bit);
        EXPECT_EQ(set, expected[static_cast<std::size_t>(preset)])
            << kTileDataPresets[static_cast<std::size_t>(preset)].name;
    }
}

TEST(BlockPages, FrameStepsStopAtTheEnds)
{
    struct Case {
        int current, delta, count, expected;
    };
    // The first and third cases push against an end of a three frame animation and stay at 0 and
    // 2. The last has no frames at all and must give 0, not -1.
    for (const Case &c : {Case{0, -1, 3, 0}, Case{0, 1, 3, 1}, Case{2, 1, 3, 2}, Case{2, -1, 3, 1}, Case{0, 1, 0, 0}})
        EXPECT_EQ(StepAnimFrame(c.current, c.delta, c.count), c.expected) << c.current << " " << c.delta;
}

} // namespace
} // namespace quarnel
