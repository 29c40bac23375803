// What viewers find among a client file's entries and what the status bar
// says of one: numbers that part from positions, labels, a picture's size,
// and entries that do not decode.
#include "blocks/block_art.h"
#include "blocks/block_tiledata.h"
#include "gamefiles/entry_facts.h"
#include "gamefiles/original_art.h"
#include "gamefiles/original_tiledata.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace quarnel {
namespace {

// Item records 0..39 of which every third is absent; record 19 points at
// bytes that are not art.
struct SparseArt {
    test::TempDir dir;
    COriginalArt art;

    SparseArt()
    {
        Picture picture(12, 7);
        picture.Fill(Rgb{10, 200, 30});
        const Bytes entry = *EncodeItemArt(picture);
        Bytes data = entry;
        data.insert(data.end(), {1, 2, 3});
        Bytes index;
        ByteWriter w(index);
        for (std::uint32_t i = 0; i < COriginalArt::kFirstItemRecord; ++i) PutIndexRecord(w, {});
        for (int n = 0; n < 40; ++n) {
            if (n % 3 == 2)
                PutIndexRecord(w, {});
            else if (n == 19)
                PutIndexRecord(w, {static_cast<std::int32_t>(entry.size()), 3, 0});
            else
                PutIndexRecord(w, {0, static_cast<std::int32_t>(entry.size()), 0});
        }
        test::WriteFileBytes(dir / "Art.mul", data);
        EXPECT_TRUE(art.LoadIndexFromBytes(index, dir / "Art.mul"));
    }
    std::vector<std::int32_t> Numbers(const EntryPositionList &positions) const
    {
        std::vector<std::int32_t> numbers;
        for (int i = 0; i < positions.size(); ++i) numbers.push_back(art.EntryNumber(positions[i]));
        return numbers;
    }
};

TEST(EntryFacts, FiltersByNumberOrLabelAndFindsRows)
{
    SparseArt folder;
    const EntryPositionList all = folder.art.EntryPositions(0, 999999, 1);
    ASSERT_EQ(all.size(), 27);
    const std::pair<const char *, std::vector<std::int32_t>> cases[] = {
        {"4-0x0A", {4, 6, 7, 9, 10}},
        {"5", {}},
        {"0x21", {33}},
        {"1E", {30}}, // the label "0x001E"
        {"nothing", {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(folder.Numbers(FilterEntries(folder.art, all, EntryFilter::Parse(c.first))), c.second) << c.first;
    EXPECT_EQ(FilterEntries(folder.art, all, EntryFilter::Parse("")).size(), all.size());

    const EntryPositionList some = FilterEntries(folder.art, all, EntryFilter::Parse("30-39"));
    EXPECT_EQ(RowOfEntryNumber(folder.art, some, 31), 1);
    EXPECT_EQ(RowOfEntryNumber(folder.art, some, 32), -1) << "absent";
    EXPECT_EQ(RowOfEntryNumber(folder.art, some, 4), -1) << "filtered out";
}

TEST(EntryFacts, DescribesAnEntryAndWhatItsPictureMeasures)
{
    SparseArt folder;
    const auto position = [&folder](std::int32_t number) {
        const EntryPositionList all = folder.art.EntryPositions(0, 999999, 1);
        return all[RowOfEntryNumber(folder.art, all, number)];
    };
    const auto facts = DescribeEntry(folder.art, position(31), true);
    ASSERT_TRUE(facts);
    EXPECT_EQ(facts->number, 31);
    ASSERT_TRUE(facts->picture);
    EXPECT_EQ(*facts->picture, (Size{12, 7}));
    EXPECT_EQ(EntryFactsText(*facts),
              Format("Entry 31 (0x1F), %lld bytes, 12 x 7 pixels", static_cast<long long>(facts->bytes)));
    // Without reading, or for bytes that are no picture: no size.
    EXPECT_FALSE(DescribeEntry(folder.art, position(31), false)->picture);
    const auto broken = DescribeEntry(folder.art, position(19), true);
    ASSERT_TRUE(broken);
    EXPECT_FALSE(broken->picture);
    EXPECT_EQ(EntryFactsText(*broken), "Entry 19 (0x13), 3 bytes");
    EXPECT_FALSE(DescribeEntry(folder.art, -1, true));
    EXPECT_FALSE(DescribeEntry(folder.art, folder.art.EntryCount(), true));
}

// A classic tiledata table of two item groups; item k of group g is named
// as given.
Bytes TileDataWithNames(const std::vector<std::pair<int, std::string>> &names)
{
    Bytes table(TileDataLayout::kLandPartSize + 2 * TileDataLayout::kGroupSize, 0);
    for (const auto &[id, name] : names) {
        const std::size_t at =
            TileDataLayout::kLandPartSize + static_cast<std::size_t>(id / 32) * TileDataLayout::kGroupSize +
            TileDataLayout::kGroupHeaderSize + static_cast<std::size_t>(id % 32) * TileDataLayout::kEntrySize +
            TileDataLayout::kNameOffset;
        std::copy(name.begin(), name.end(), table.begin() + static_cast<std::ptrdiff_t>(at));
    }
    return table;
}

TEST(EntryFacts, ArtIsFoundByItsItemsNamesAndTheTableStaysAsItWas)
{
    SparseArt folder;
    COriginalTileData table;
    ASSERT_TRUE(table.ReadFromBytes(TileDataWithNames({{4, "Long Sword"}, {33, "short sword"}, {36, "Shield"}})));
    // A section not held is decoded for the call only; one held (by an
    // open page) stays held.
    ASSERT_TRUE(table.sections[1]->Lock());
    const std::vector<std::string> names = ItemNames(table);
    ASSERT_EQ(names.size(), 37u);
    EXPECT_EQ(names[4], "Long Sword");
    EXPECT_EQ(names[33], "short sword");
    EXPECT_EQ(names[5], "");
    EXPECT_FALSE(table.sections[0]->IsLocked());
    EXPECT_TRUE(table.sections[1]->IsLocked());

    const EntryPositionList all = folder.art.EntryPositions(0, 999999, 1);
    EXPECT_EQ(folder.Numbers(FilterEntries(folder.art, all, EntryFilter::Parse("SWORD"), names)),
              (std::vector<std::int32_t>{4, 33}));
    // A name is not a number: the range keeps its own.
    EXPECT_EQ(folder.Numbers(FilterEntries(folder.art, all, EntryFilter::Parse("36-37"), names)),
              (std::vector<std::int32_t>{36, 37}));
}

} // namespace
} // namespace quarnel
