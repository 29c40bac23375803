/*
 * Covers the tile data record, the section that groups 32 of them, and the two byte layouts both
 * can have. Raw bytes are decoded into members by Lock and rebuilt by Commit; a section does the
 * same for its header and its entries, so an edit reaches the group only when the section is
 * committed. The sample builders give the fields distinct values and the entries distinct names,
 * weights and flags, which makes a wrong offset or a swapped entry visible. Classic entries have
 * 32-bit flags and take 37 bytes, wide ones have 64-bit flags and take 41. Later tests cover
 * conversion between the two and storage in an archive.
 */
#include "blocks/block_tiledata.h"

#include "blocks/register.h"
#include "model/archive.h"
#include "support/fakes.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace quarnel {
namespace {

using test::FakeReportList;
using test::FakeTabs;
using test::FakeTree;
using namespace TileDataLayout;

// One entry with a distinct value in every field, so a field read from the
// wrong offset shows.
Bytes SampleEntry(std::uint32_t flags, const char *name, std::size_t nameBytes = 0)
{
    // The fields add up to 17 bytes and the name to 20, which gives the 37 bytes of a classic
    // entry.
    Bytes e;
    ByteWriter w(e);
    w.U32(flags);
    w.U8(11);      // weight
    w.U8(12);      // quality
    w.U16(0x1314); // unknown1
    w.U8(15);      // unknown2
    w.U8(16);      // quantity
    w.U16(0x1718); // animation
    w.U8(19);      // unknown3
    w.U8(20);      // hue
    w.U8(21);      // unknown4
    w.U8(22);      // value
    w.U8(23);      // height
    Bytes field(kNameSize, 0);
    // An explicit nameBytes lets the name field contain zero bytes, which strlen would stop at.
    // Either way the length must not exceed kNameSize, or the copy would run past the field.
    std::memcpy(field.data(), name, nameBytes ? nameBytes : std::strlen(name));
    w.Append(field);
    return e;
}

// The same entry in the newer clients' layout: 64-bit flags, then the same
// fields.
Bytes SampleWideEntry(std::uint64_t flags, const char *name)
{
    // The cast keeps the low 32 flags, but those four bytes are skipped again when the rest is
    // appended after the 64-bit word. The result is 8 + 33 = 41 bytes.
    Bytes classic = SampleEntry(static_cast<std::uint32_t>(flags), name);
    Bytes e;
    ByteWriter w(e);
    w.U64(flags);
    e.insert(e.end(), classic.begin() + 4, classic.end());
    return e;
}

// A whole group: a header and 32 entries that differ from each other (entry
// k has weight k and flag k; in the newer layout also flag 32 + k).
Bytes SampleGroup(TileDataFormat format = TileDataFormat::Classic)
{
    // A classic group is 4 + 32 * 37 = 1188 bytes and a wide one 4 + 32 * 41 = 1316. The headers
    // and name prefixes also differ, so a group decoded in the wrong layout stands out.
    const bool wide = format == TileDataFormat::Wide;
    Bytes g;
    ByteWriter w(g);
    w.U32(wide ? 0x0BADF00D : 0xCAFEBABE);
    for (int k = 0; k < kEntriesPerGroup; ++k) {
        std::string name = (wide ? "wide " : "item ") + std::to_string(k);
        // Wide entry 3 has bits 3 and 35, so a reader that loses the upper half of the word, or
        // swaps the halves, fails on every entry or on the order of the bits.
        Bytes e = wide ? SampleWideEntry((std::uint64_t{1} << k) | (std::uint64_t{1} << (32 + k)), name.c_str())
                       : SampleEntry(std::uint32_t{1} << k, name.c_str());
        // The weight comes right after the flags, at offset 4 in a classic entry and 8 in a wide
        // one; this replaces the constant 11 from SampleEntry with the entry's number.
        e[wide ? 8 : 4] = static_cast<std::uint8_t>(k);
        w.Append(e);
    }
    return g;
}

Bytes SampleWideGroup() { return SampleGroup(TileDataFormat::Wide); }

TEST(BlockTileData, DecodesEveryFieldFromItsOffset)
{
    CBlockTileData tile;
    tile.SetData(SampleEntry(0x00805050, "window"));
    ASSERT_TRUE(tile.Lock());
    EXPECT_EQ(tile.flags, 0x00805050u);
    EXPECT_EQ(tile.weight, 11);
    EXPECT_EQ(tile.quality, 12);
    EXPECT_EQ(tile.unknown1, 0x1314);
    EXPECT_EQ(tile.unknown2, 15);
    EXPECT_EQ(tile.quantity, 16);
    EXPECT_EQ(tile.animation, 0x1718);
    EXPECT_EQ(tile.unknown3, 19);
    EXPECT_EQ(tile.hue, 20);
    EXPECT_EQ(tile.unknown4, 21);
    EXPECT_EQ(tile.value, 22);
    EXPECT_EQ(tile.height, 23);
    EXPECT_EQ(tile.name, "window");
    // Each box must mirror its bit: 0x00805050 sets bits 4, 6, 12, 14 and 23 and leaves the other
    // 27 clear.
    for (int n = 0; n < TileFlag::Count; ++n) EXPECT_EQ(tile.flagSet[n], ((0x00805050u >> n) & 1) != 0) << n;

    // Nothing was edited, so encoding must return the same 37 bytes, the unknown fields included.
    ASSERT_TRUE(tile.Commit());
    EXPECT_EQ(tile.Data(), SampleEntry(0x00805050, "window"));
    EXPECT_EQ(tile.size, 37);
}

// The flags word is rebuilt from the boxes alone: the word's old value does
// not survive a cleared box, and a set box always sets its bit.
TEST(BlockTileData, FlagsAreRebuiltFromTheBoxes)
{
    // An empty boxes list stands for all 32 boxes and {-1} for none. The word set beforehand
    // differs from the expected result, so a Commit that merged old bits into the new word would
    // fail.
    struct Case {
        const char *what;
        std::uint32_t wordBefore;
        std::vector<int> boxes;
        std::uint32_t committed;
    };
    const Case cases[] = {
        {"all 32 boxes", 0, {}, 0xFFFFFFFFu},   {"no box clears every bit", 0xFFFFFFFFu, {-1}, 0},
        {"bit 31 alone", 0, {31}, 0x80000000u}, {"bit 0 alone", 0x10, {0}, 1},
        {"Wall box", 0, {TileFlag::Wall}, 16},
    };
    for (const auto &c : cases) {
        CBlockTileData tile;
        tile.flags = c.wordBefore;
        if (c.boxes.empty()) tile.flagSet.fill(true);
        for (int n : c.boxes)
            if (n >= 0) tile.flagSet[n] = true;
        ASSERT_TRUE(tile.Commit());
        EXPECT_EQ(tile.flags, c.committed) << c.what;
        // The stored bytes are checked as well as the member, because Commit has to update both.
        ByteReader r(tile.Data());
        EXPECT_EQ(r.U32(), c.committed) << c.what;
    }
}

// SetName cuts at 20 bytes, so "a name of twenty-five ch" is stored as "a name of twenty-fiv". A
// full name leaves no room for a zero byte, and the reader must stop at the end of the field.
TEST(BlockTileData, NamesAreTwentyBytesWithoutTerminatorWhenFull)
{
    struct Case {
        std::string typed;
        std::string stored;
    };
    const Case cases[] = {
        {"", ""},
        {"short", "short"},
        {"exactly twenty chars", "exactly twenty chars"},
        {"a name of twenty-five ch", "a name of twenty-fiv"},
    };
    for (const auto &c : cases) {
        CBlockTileData tile;
        tile.SetName(c.typed);
        EXPECT_EQ(tile.name, c.stored);
        ASSERT_TRUE(tile.Commit());
        // The name is the last field of a classic entry, so everything from kNameOffset on belongs
        // to it and must be zero after the text.
        Bytes field(tile.Data().begin() + kNameOffset, tile.Data().end());
        Bytes expected(c.stored.begin(), c.stored.end());
        expected.resize(kNameSize, 0);
        EXPECT_EQ(field, expected) << c.typed;

        CBlockTileData back;
        back.SetData(tile.Data());
        ASSERT_TRUE(back.Lock());
        EXPECT_EQ(back.name, c.stored);
    }
}

// The client's table has bytes after many names' terminators: an unchanged
// name keeps them, a changed one is written zero-padded.
TEST(BlockTileData, OldBytesAfterTheNameSurviveOnlyAnUnchangedName)
{
    // Four letters, a zero and 14 more characters make 19; the literal's own terminator is the
    // 20th byte, so kNameSize reads exactly this array.
    const char field[] = "ankh\0ld bytes here!";
    Bytes raw = SampleEntry(0, field, kNameSize);

    CBlockTileData tile;
    tile.SetData(raw);
    ASSERT_TRUE(tile.Lock());
    EXPECT_EQ(tile.name, "ankh");
    ASSERT_TRUE(tile.Commit());
    EXPECT_EQ(tile.Data(), raw);
    // The second Commit starts from bytes the first one wrote, so the tail must have been carried
    // over and not used up.
    ASSERT_TRUE(tile.Commit()); // and again
    EXPECT_EQ(tile.Data(), raw);

    // The new name is longer than the old one and overwrites the first zero; without the padding,
    // the rest of the old tail would be read as part of the name.
    tile.SetName("ankhs");
    ASSERT_TRUE(tile.Commit());
    EXPECT_EQ(tile.Data(), SampleEntry(0, "ankhs"));
}

TEST(BlockTileData, ShortRawDataReadsMissingBytesAsZero)
{
    CBlockTileData tile;
    // Five bytes hold the flags and the weight only. Lock treats the other fields as zero, and
    // Commit then writes a whole 37-byte entry, so a short record grows when it is saved.
    tile.SetData({0x10, 0, 0, 0, 7});
    ASSERT_TRUE(tile.Lock());
    EXPECT_EQ(tile.flags, 16u);
    EXPECT_EQ(tile.weight, 7);
    EXPECT_EQ(tile.height, 0);
    EXPECT_EQ(tile.name, "");
    ASSERT_TRUE(tile.Commit());
    EXPECT_EQ(tile.size, 37);
}

TEST(BlockTileData, ConstantsTreeTabsAndList)
{
    CBlockTileData tile;
    EXPECT_EQ(tile.GetImageIndex(), 6);
    EXPECT_STREQ(tile.GetDialogClass(), "CDialogBlockTileData");
    EXPECT_STREQ(tile.GetViewClass(), "CTabFormView");
    EXPECT_EQ(tile.GetThumbnailSize(), (Size{32, 32}));

    FakeTabs tabs;
    tile.AddTabs(tabs);
    ASSERT_EQ(tabs.tabs.size(), 1u);
    EXPECT_EQ(tabs.tabs[0].label, "TileData");
    EXPECT_EQ(tabs.tabs[0].object, &tile);

    // The tree locks the block and shows its name; an empty name still
    // gives a visible label.
    FakeTree tree;
    // InsertTreeItem is called without a Lock before it, so the name can only appear if the insert
    // decodes the new data itself.
    tile.SetData(SampleEntry(0, "wooden wall"));
    tile.InsertTreeItem(tree, kTreeRoot);
    EXPECT_EQ(tree.NodeAt(1).label, "wooden wall");
    EXPECT_EQ(tree.NodeAt(1).data, &tile);
    // The data is replaced behind an existing node; the update must decode it again and not reuse
    // the name read before.
    tile.SetData(SampleEntry(0, ""));
    tile.UpdateTreeItem(tree, 1);
    EXPECT_EQ(tree.NodeAt(1).label, "(no name)");

    // The name goes into the last column of the last row; the block is left
    // unlocked.
    FakeReportList list;
    // With no rows there is no cell to write, and the call must return without adding one.
    tile.FillListView(list); // no row yet: nothing to write into
    EXPECT_EQ(list.RowCount(), 0);
    list.InsertColumn("Number", 50, ColumnAlign::Left);
    list.InsertColumn("Name", 50, ColumnAlign::Left);
    list.InsertRow("1", 0, nullptr);
    list.InsertRow("2", 0, nullptr);
    tile.SetData(SampleEntry(0, "ankh"));
    // The caller inserts the row and the block fills in its name, so the second of the two rows
    // gets the text and the first stays blank.
    tile.FillListView(list);
    EXPECT_EQ(list.Cell(1, 1), "ankh");
    EXPECT_EQ(list.Cell(0, 1), "");
    EXPECT_FALSE(tile.IsLocked());
}

TEST(BlockTileData, PresetsSetExactlyTheirFlags)
{
    const std::pair<const char *, std::vector<int>> expected[] = {
        {"Wall", {4, 6, 13, 14, 26}},
        {"Floor", {0, 9, 13, 14}},
        {"Tree or Pilar", {0, 6}},
        {"StainGlass", {0, 4, 6, 13}},
    };
    // Presets are compared by index below, so their order counts as well as their number.
    ASSERT_EQ(std::size(expected), kTileDataPresets.size());
    for (std::size_t i = 0; i < kTileDataPresets.size(); ++i) {
        EXPECT_STREQ(kTileDataPresets[i].name, expected[i].first);
        CBlockTileData tile;
        // Starting with all boxes set shows that a preset also clears the flags it does not name.
        tile.flagSet.fill(true);
        tile.SetFlags(kTileDataPresets[i].flags);
        for (int n = 0; n < TileFlag::Count; ++n) {
            bool want = std::find(expected[i].second.begin(), expected[i].second.end(), n) != expected[i].second.end();
            EXPECT_EQ(tile.flagSet[n], want) << expected[i].first << " bit " << n;
        }
    }
}

TEST(BlockTileDataSection, GroupRoundTripsUnchanged)
{
    const Bytes group = SampleGroup();
    ASSERT_EQ(group.size(), kGroupSize);
    CBlockTileDataSection section;
    ASSERT_TRUE(section.SetGroup(group).ok());
    ASSERT_TRUE(section.IsLocked());
    EXPECT_EQ(section.header, 0xCAFEBABEu);
    ASSERT_EQ(section.tiles.size(), 32u);
    for (int k = 0; k < 32; ++k) {
        const CBlockTileData *tile = section.Tile(k);
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(tile->name, "item " + std::to_string(k));
        EXPECT_EQ(tile->weight, k);
        EXPECT_EQ(tile->flags, std::uint32_t{1} << k);
        // Entries follow a 4-byte header at 37-byte steps, so entry 31 starts at 4 + 37 * 31 =
        // 1151 and ends at 1188, the end of the group.
        EXPECT_EQ(tile->position, 4 + 37 * k);
        EXPECT_EQ(tile->size, 37);
        EXPECT_TRUE(tile->IsLocked());
    }
    // Tile returns null for an index past the last entry, so callers have to check the result
    // before using it.
    EXPECT_EQ(section.Tile(32), nullptr);
    ASSERT_TRUE(section.Commit());
    EXPECT_EQ(section.Data(), group);
    EXPECT_EQ(section.size, 1188);
}

TEST(BlockTileDataSection, WindowsNameTheSectionAndEachItemByNumberAndName)
{
    CBlockTileDataSection section;
    // The block is the number of the first entry and the section covers 32 from there, up to
    // 0x1F1F. Entry 3 is therefore 0x1F03.
    section.PlaceAtBlock(0x1F00);
    ASSERT_TRUE(section.SetGroup(SampleGroup()).ok());
    EXPECT_EQ(section.GetWindowTitle(), "Tiledata 1F00-1F1F");
    CBlockTileData *tile = section.Tile(3);
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->GetWindowTitle(), "Tiledata 0x1F03, item 3");
    tile->SetName("robe");
    EXPECT_EQ(tile->GetWindowTitle(), "Tiledata 0x1F03, robe") << "the caption follows a rename";
    tile->SetName("");
    EXPECT_EQ(tile->GetWindowTitle(), "Tiledata 0x1F03");
    // A record outside a section has no number to show, so its caption is the bare word.
    EXPECT_EQ(CBlockTileData().GetWindowTitle(), "Tiledata");
}

// A section read from a file (a patch file's group) is decoded at once.
TEST(BlockTileDataSection, LoadDataReadsAndLocks)
{
    test::TempDir dir;
    // Ten filler bytes in front of the group make the load depend on position; reading from the
    // start of the file would give a wrong header and shifted entries.
    Bytes file(10, 0xFF);
    const Bytes group = SampleGroup();
    file.insert(file.end(), group.begin(), group.end());
    test::WriteFileBytes(dir / "verdata.mul", file);
    RandomAccessFile open;
    ASSERT_TRUE(open.Open(dir / "verdata.mul"));

    CBlockTileDataSection section;
    // Position and size must be set before LoadData, which uses them to find the group in the
    // file.
    section.position = 10;
    section.size = static_cast<std::int32_t>(kGroupSize);
    ASSERT_TRUE(section.LoadData(open));
    EXPECT_TRUE(section.IsLocked());
    EXPECT_EQ(section.Data(), group);
    ASSERT_EQ(section.tiles.size(), 32u);
    EXPECT_EQ(section.Tile(31)->name, "item 31");
}

TEST(BlockTileDataSection, EditsReachTheGroupOnlyThroughCommit)
{
    CBlockTileDataSection section;
    ASSERT_TRUE(section.SetGroup(SampleGroup()).ok());
    // These edits change only the decoded entry. The Lock that follows decodes the raw group
    // again, which is why the name goes back to "item 3".
    section.Tile(3)->flagSet[TileFlag::Wall] = true;
    section.Tile(3)->SetName("changed");

    // Locking again drops the uncommitted edit.
    ASSERT_TRUE(section.Lock());
    EXPECT_EQ(section.Tile(3)->name, "item 3");

    section.Tile(3)->flagSet[TileFlag::Wall] = true;
    section.Tile(3)->SetName("changed");
    ASSERT_TRUE(section.Commit());
    // Locking once more proves that the edit is in the group's bytes. Tile(3) is fetched again
    // after each Lock and no pointer is held across it. Its flags end as 8 | 16 = 24.
    ASSERT_TRUE(section.Lock());
    EXPECT_EQ(section.Tile(3)->name, "changed");
    EXPECT_EQ(section.Tile(3)->flags, (1u << 3) | 16u);
    EXPECT_EQ(section.Tile(4)->name, "item 4");
}

TEST(BlockTileDataSection, OddSizedGroupsDecodeSafelyAndCommitWhole)
{
    const Bytes group = SampleGroup();
    // The sizes cut the group before the header, inside it, inside an entry and one byte short of
    // the end, and one is 50 bytes too long. In each case there must be 32 entries, and Commit
    // must write a full classic group.
    for (std::size_t n : {std::size_t{0}, std::size_t{3}, std::size_t{100}, kGroupSize - 1, kGroupSize + 50}) {
        Bytes raw(group.begin(), group.begin() + static_cast<std::ptrdiff_t>(std::min(n, kGroupSize)));
        raw.resize(n, 0xEE); // longer than a group: the excess is dropped
        CBlockTileDataSection section;
        ASSERT_TRUE(section.SetGroup(raw).ok());
        ASSERT_EQ(section.tiles.size(), 32u) << n;
        ASSERT_TRUE(section.Commit());
        ASSERT_EQ(section.Data().size(), kGroupSize) << n;
        // Bytes that were present come back unchanged and the missing ones as zero. For n = 100
        // that means 100 original bytes followed by 1088 zeros.
        const std::size_t kept = std::min(n, kGroupSize);
        EXPECT_TRUE(
            std::equal(group.begin(), group.begin() + static_cast<std::ptrdiff_t>(kept), section.Data().begin()))
            << n;
        EXPECT_TRUE(std::all_of(section.Data().begin() + static_cast<std::ptrdiff_t>(kept), section.Data().end(),
                                [](std::uint8_t b) { return b == 0; }))
            << n;
    }
}

// An unlocked section (a fresh copy) has no entries; committing it must not
// throw its raw data away.
TEST(BlockTileDataSection, CopyIsUnlockedAndCommitKeepsItsData)
{
    CBlockTileDataSection source;
    source.firstId = 0x20;
    source.lastId = 0x3F;
    source.position = 5000;
    ASSERT_TRUE(source.SetGroup(SampleGroup()).ok());

    CBlockTileDataSection copy;
    // The target is locked with 32 blank entries first, so CopyFrom has to drop them; if they
    // stayed, the Commit below would encode them over the copied bytes.
    ASSERT_TRUE(copy.SetGroup(Bytes(kGroupSize, 0)).ok());
    copy.CopyFrom(source);
    EXPECT_FALSE(copy.IsLocked());
    EXPECT_TRUE(copy.tiles.empty());
    EXPECT_EQ(copy.firstId, 0x20);
    EXPECT_EQ(copy.lastId, 0x3F);
    EXPECT_EQ(copy.position, 5000);
    // With no entries to encode, Commit must keep the raw group and not write an empty one.
    ASSERT_TRUE(copy.Commit());
    EXPECT_EQ(copy.Data(), SampleGroup());
    EXPECT_EQ(copy.GroupBytes(), SampleGroup());
}

TEST(BlockTileDataSection, ListShowsEveryEntryWithItsColumns)
{
    CBlockTileDataSection section;
    ASSERT_TRUE(section.SetGroup(SampleGroup()).ok());
    FakeReportList list;
    section.FillListView(list);
    EXPECT_TRUE(list.fullRowSelect);
    EXPECT_TRUE(list.gridLines);

    // 15 fixed columns and one for each of the 32 classic flags make 47.
    ASSERT_EQ(list.columns.size(), 47u);
    const char *titles[] = {"Name", "Hgt", "Hue", "Qlt", "Qte", "Wgt", "Anm", "", "U1", "U2", "U3", "U4", "U5", "", ""};
    const int widths[] = {100, 30, 30, 30, 30, 30, 30, 4, 25, 25, 25, 25, 25, 4, 4};
    for (int i = 0; i < 15; ++i) {
        EXPECT_EQ(list.columns[i].title, titles[i]) << i;
        EXPECT_EQ(list.columns[i].width, widths[i]) << i;
    }
    for (int n = 1; n <= 32; ++n) {
        EXPECT_EQ(list.columns[14 + n].title, std::to_string(n));
        EXPECT_EQ(list.columns[14 + n].width, 25);
    }

    ASSERT_EQ(list.RowCount(), 32);
    // Entry 4 has flags 16 (bit 4): an "X" under column "5" and nowhere else.
    const int row = 4;
    EXPECT_EQ(list.Cell(row, 0), "item 4");
    EXPECT_EQ(list.rows[row].image, 6);
    EXPECT_EQ(list.rows[row].data, section.Tile(4));
    // The sample's hexadecimal values show up in decimal: 0x1718 is 5912 and 0x1314 is 4884. The
    // blank cell belongs to the narrow separator column, and the value field, 22, appears under
    // "U5".
    const char *numbers[] = {"23", "20", "12", "16", "4", "5912", "", "4884", "15", "19", "21", "22"};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(list.Cell(row, 1 + i), numbers[i]) << i;
    // Flag columns count from 1, so bit n has the title n + 1 and bit 4 is marked under "5".
    for (int c = 15; c < 47; ++c) EXPECT_EQ(list.Cell(row, c), list.columns[c].title == "5" ? "X" : "") << c;
}

TEST(BlockTileDataSection, TreeLabelsTheRangeAndEveryEntry)
{
    CBlockTileDataSection section;
    section.firstId = 32;
    section.lastId = 63;
    ASSERT_TRUE(section.SetGroup(SampleGroup()).ok());
    // The label gives the range as four-digit hexadecimal numbers: 32 to 63 becomes 0020-003F.
    EXPECT_STREQ(section.TreeLabel(), "0020-003F");
    EXPECT_EQ(section.GetImageIndex(), 6);
    EXPECT_STREQ(section.GetViewClass(), "CListFormView");
    EXPECT_STREQ(section.GetDialogClass(), "CDialogBlockTileDataSection");
    FakeTabs tabs;
    section.AddTabs(tabs);
    EXPECT_EQ(tabs.Labels(), std::vector<std::string>{"TileData Section"});

    FakeTree tree;
    section.InsertTreeItem(tree, kTreeRoot);
    auto lines = tree.Lines();
    ASSERT_EQ(lines.size(), 33u);
    EXPECT_EQ(lines[0], "0020-003F");
    EXPECT_EQ(lines[1], "  item 0");
    EXPECT_EQ(lines[32], "  item 31");
    // Node 1 is the section and its entries follow in order, so entry k is node k + 2.
    EXPECT_EQ(tree.NodeAt(1).data, &section);
    EXPECT_EQ(tree.NodeAt(2).data, section.Tile(0));

    section.firstId = 64;
    section.lastId = 95;
    section.Tile(0)->SetName("renamed");
    // Committing first puts the new name into the raw group, so it survives even if the update
    // locks the section again.
    ASSERT_TRUE(section.Commit());
    section.UpdateTreeItem(tree, 1);
    EXPECT_EQ(tree.NodeAt(1).label, "0040-005F");
    EXPECT_EQ(tree.NodeAt(2).label, "renamed");
}

// A record and a section as a project stores them, read back.
std::pair<std::unique_ptr<CBlockTileData>, std::unique_ptr<CBlockTileDataSection>>
StoredAndReadBack(CBlockTileData &tile, CBlockTileDataSection &section)
{
    // Both objects go through one archive, in the same order both ways. The caller must have
    // registered the block classes, which both users of this helper do first.
    Archive out;
    out.WriteObject(&tile);
    out.WriteObject(&section);
    Archive in(out.Buffer());
    auto tile2 = in.ReadObjectOf<CBlockTileData>();
    auto section2 = in.ReadObjectOf<CBlockTileDataSection>();
    EXPECT_EQ(in.Remaining(), 0u);
    return {std::move(tile2), std::move(section2)};
}

TEST(TileDataBlocks, SerializeRoundTrip)
{
    RegisterBlockClasses();
    CBlockTileData tile;
    tile.SetName("stored");
    tile.flagSet[TileFlag::Door] = true;
    ASSERT_TRUE(tile.Commit());
    // The version is set after Commit and still comes back, so it is stored beside the raw entry
    // and not encoded in it.
    tile.version = 3;
    CBlockTileDataSection section;
    section.firstId = 0x1000;
    section.lastId = 0x101F;
    ASSERT_TRUE(section.SetGroup(SampleGroup()).ok());

    auto [tile2, section2] = StoredAndReadBack(tile, section);
    ASSERT_TRUE(tile2 && section2);

    // Only the raw entry is stored: members follow at the next Lock.
    EXPECT_FALSE(tile2->IsLocked());
    EXPECT_EQ(tile2->Data(), tile.Data());
    EXPECT_EQ(tile2->version, 3);
    ASSERT_TRUE(tile2->Lock());
    EXPECT_EQ(tile2->name, "stored");
    EXPECT_TRUE(tile2->flagSet[TileFlag::Door]);

    // A section is locked as soon as it is read.
    EXPECT_TRUE(section2->IsLocked());
    EXPECT_EQ(section2->firstId, 0x1000);
    EXPECT_EQ(section2->lastId, 0x101F);
    ASSERT_EQ(section2->tiles.size(), 32u);
    EXPECT_EQ(section2->Tile(31)->name, "item 31");
    EXPECT_EQ(section2->Data(), SampleGroup());
}

TEST(TileDataBlocks, TruncatedArchiveIsRefused)
{
    RegisterBlockClasses();
    CBlockTileDataSection section;
    ASSERT_TRUE(section.SetGroup(SampleGroup()).ok());
    Archive out;
    out.WriteObject(&section);
    // The raw group is complete and only the number range after it is damaged. Reading must throw
    // and not hand back a section with half of its range filled in.
    Bytes bytes = out.Buffer();
    bytes.resize(bytes.size() - 4); // cut inside lastId
    Archive in(bytes);
    EXPECT_THROW(in.ReadObjectOf<CBlockTileDataSection>(), ArchiveError);
}

// ------------------------------------------------ the newer clients' layout

TEST(BlockTileData, WideEntryDecodesEveryFieldAndWritesBackUnchanged)
{
    // Flags: No Shoot, Article A, Wall, Impassable and NoShadow (bit 36).
    const std::uint64_t flags = 0x0000001000006050ull;
    const Bytes entry = SampleWideEntry(flags, "wood post");
    ASSERT_EQ(entry.size(), kWideEntrySize);
    CBlockTileData tile;
    tile.SetData(entry);
    ASSERT_TRUE(tile.Lock());
    EXPECT_EQ(tile.DataFormat(), TileDataFormat::Wide);
    EXPECT_EQ(tile.flags, flags);
    EXPECT_EQ(tile.weight, 11);
    EXPECT_EQ(tile.unknown1, 0x1314);
    EXPECT_EQ(tile.animation, 0x1718);
    EXPECT_EQ(tile.height, 23);
    EXPECT_EQ(tile.name, "wood post");
    EXPECT_TRUE(tile.flagSet[TileFlag::Wall]);
    // highFlagSet counts from bit 32, so bit 36 is box 4. The count below makes sure that no other
    // high box was set along with it.
    EXPECT_TRUE(tile.highFlagSet[4]);
    EXPECT_EQ(std::count(tile.highFlagSet.begin(), tile.highFlagSet.end(), true), 1);
    EXPECT_TRUE(tile.HighFlagsInData());
    EXPECT_TRUE(tile.CanHoldHighFlags());
    ASSERT_TRUE(tile.Commit());
    EXPECT_EQ(tile.Data(), entry);
    EXPECT_EQ(tile.size, 41);

    // Old bytes after a name's terminator survive here too.
    Bytes withTail = SampleWideEntry(0, "ab");
    // The name "ab" ends with the zero at offset 2, so a byte at offset 5 lies outside the text
    // but inside the field.
    withTail[kWideNameOffset + 5] = 'Z';
    tile.SetData(withTail);
    ASSERT_TRUE(tile.Lock());
    ASSERT_TRUE(tile.Commit());
    EXPECT_EQ(tile.Data(), withTail);
}

TEST(BlockTileData, HighFlagsNameTheirBits)
{
    // The names are compared letter by letter, so the spelling in the table is part of what is
    // fixed here. Bits 41 and 63 give Unused10 and Unused32, their number less 31, while bit 39
    // shows its own number. Numbers outside 0 to 63 give an empty string and not null, so a caller
    // can print the result directly.
    EXPECT_STREQ(TileDataFlagName(0), "Backgound");
    EXPECT_STREQ(TileDataFlagName(31), "Stair Right");
    EXPECT_STREQ(TileDataFlagName(32), "AlphaBlend");
    EXPECT_STREQ(TileDataFlagName(36), "NoShadow");
    EXPECT_STREQ(TileDataFlagName(37), "PixelBleed");
    EXPECT_STREQ(TileDataFlagName(39), "Bit 39");
    EXPECT_STREQ(TileDataFlagName(40), "MultiMovable");
    EXPECT_STREQ(TileDataFlagName(41), "Unused10");
    EXPECT_STREQ(TileDataFlagName(63), "Unused32");
    EXPECT_STREQ(TileDataFlagName(64), "");
    EXPECT_STREQ(TileDataFlagName(-1), "");
}

// A record of no table takes the newer layout once it has a high flag, and
// keeps it; the classic record without one stays as it always was.
TEST(BlockTileData, AHighFlagMakesARecordOfNoTableWide)
{
    CBlockTileData tile;
    tile.SetData(SampleEntry(0x00805050, "window"));
    ASSERT_TRUE(tile.Lock());
    EXPECT_EQ(tile.DataFormat(), TileDataFormat::Classic);
    EXPECT_FALSE(tile.HighFlagsInData());
    // A commit without high flags must not change the layout, or plain classic records would grow
    // by four bytes each time they are saved.
    ASSERT_TRUE(tile.Commit());
    EXPECT_EQ(tile.Data(), SampleEntry(0x00805050, "window"));

    // Box 5 is bit 37, which adds 0x2000000000 to the flags. The classic layout has no place for
    // it, so Commit switches to 41 bytes.
    tile.highFlagSet[5] = true; // PixelBleed
    ASSERT_TRUE(tile.Commit());
    EXPECT_EQ(tile.DataFormat(), TileDataFormat::Wide);
    EXPECT_EQ(tile.Data(), SampleWideEntry(0x0000002000805050ull, "window"));
    // Clearing the box does not bring the classic layout back; the entry stays wide with zero high
    // bits.
    tile.highFlagSet[5] = false;
    ASSERT_TRUE(tile.Commit());
    EXPECT_EQ(tile.Data(), SampleWideEntry(0x00805050, "window"));

    // SetFlags sets all 64.
    tile.SetFlags(0x8000000100000001ull);
    EXPECT_TRUE(tile.flagSet[0] && tile.highFlagSet[0] && tile.highFlagSet[31]);
    EXPECT_EQ(tile.FlagsFromSet(), 0x8000000100000001ull);
}

// A record of a table is encoded in the table's layout: a classic table
// drops the high flags, a wide one widens a classic record's flags with zero
// high bits and keeps every other byte.
TEST(BlockTileData, ARecordOfATableTakesTheTablesLayout)
{
    CBlockTileData classic;
    // The table's format governs encoding and not decoding: Lock still recognises the wide entry
    // and reads bit 36, and the loss happens at Commit.
    classic.SetTableFormat(TileDataFormat::Classic);
    classic.SetData(SampleWideEntry(0x0000001000006050ull, "wood post"));
    ASSERT_TRUE(classic.Lock());
    EXPECT_EQ(classic.flags, 0x0000001000006050ull); // read as it is
    EXPECT_FALSE(classic.CanHoldHighFlags());
    ASSERT_TRUE(classic.Commit());
    EXPECT_EQ(classic.Data(), SampleEntry(0x6050, "wood post"));
    // Members are brought into line with what was written, so a view does not go on showing a high
    // flag that is no longer in the data.
    EXPECT_EQ(classic.flags, 0x6050u);
    EXPECT_FALSE(classic.highFlagSet[4]);

    CBlockTileData wide;
    wide.SetTableFormat(TileDataFormat::Wide);
    wide.SetData(SampleEntry(0x00805050, "window"));
    ASSERT_TRUE(wide.Lock());
    EXPECT_TRUE(wide.CanHoldHighFlags());
    ASSERT_TRUE(wide.Commit());
    EXPECT_EQ(wide.Data(), SampleWideEntry(0x00805050, "window"));
}

TEST(BlockTileDataSection, WideGroupRoundTripsUnchanged)
{
    const Bytes group = SampleWideGroup();
    // The section is told nothing about the format; it recognises the wide layout from the 1316
    // bytes it is given.
    ASSERT_EQ(group.size(), kWideGroupSize);
    CBlockTileDataSection section;
    ASSERT_TRUE(section.SetGroup(group).ok());
    EXPECT_EQ(section.DataFormat(), TileDataFormat::Wide);
    EXPECT_EQ(section.header, 0x0BADF00Du);
    ASSERT_EQ(section.tiles.size(), 32u);
    for (int k = 0; k < 32; ++k) {
        const CBlockTileData *tile = section.Tile(k);
        EXPECT_EQ(tile->name, "wide " + std::to_string(k));
        EXPECT_EQ(tile->weight, k);
        EXPECT_EQ(tile->flags, (std::uint64_t{1} << k) | (std::uint64_t{1} << (32 + k))) << k;
        // A wide entry takes 41 bytes, so entry 1 starts at 45 where a classic one would start at
        // 41.
        EXPECT_EQ(tile->position, 4 + 41 * k);
        EXPECT_EQ(tile->DataFormat(), TileDataFormat::Wide);
    }
    ASSERT_TRUE(section.Commit());
    EXPECT_EQ(section.Data(), group);
    EXPECT_EQ(section.size, 1316);

    // The list has a column per flag of the layout, the high ones marked.
    FakeReportList list;
    section.FillListView(list);
    ASSERT_EQ(list.columns.size(), 15u + 64u);
    EXPECT_EQ(list.columns.back().title, "64");
    // Entry 3 has bits 3 and 35. Their marks are in columns 15 + 3 = 18 and 15 + 32 + 3 = 50, and
    // the neighbouring high column must be empty.
    EXPECT_EQ(list.Cell(3, 15 + 3), "X");
    EXPECT_EQ(list.Cell(3, 15 + 32 + 3), "X");
    EXPECT_EQ(list.Cell(3, 15 + 32 + 4), "");
}

TEST(BlockTileDataSection, GroupsConvertBetweenTheLayouts)
{
    // Classic to wide and back gives the same bytes; the wide group has zero
    // high flags and the same fields.
    const Bytes classic = SampleGroup();
    const Bytes widened = ConvertTileDataGroup(classic, TileDataFormat::Classic, TileDataFormat::Wide);
    ASSERT_EQ(widened.size(), kWideGroupSize);
    CBlockTileDataSection section;
    ASSERT_TRUE(section.SetGroup(widened).ok());
    for (int k = 0; k < 32; ++k) {
        EXPECT_EQ(section.Tile(k)->flags, std::uint64_t{1} << k);
        EXPECT_EQ(section.Tile(k)->name, "item " + std::to_string(k));
    }
    // Only groups without high flags survive the way back unchanged, since narrowing drops the
    // upper 32 bits.
    EXPECT_EQ(ConvertTileDataGroup(widened, TileDataFormat::Wide, TileDataFormat::Classic), classic);
    EXPECT_EQ(ConvertTileDataGroup(classic, TileDataFormat::Classic, TileDataFormat::Classic), classic);

    // A section gives its group in either layout.
    CBlockTileDataSection wide;
    ASSERT_TRUE(wide.SetGroup(SampleWideGroup()).ok());
    EXPECT_EQ(wide.GroupBytesAs(TileDataFormat::Wide), SampleWideGroup());
    const Bytes narrowed = wide.GroupBytesAs(TileDataFormat::Classic);
    ASSERT_EQ(narrowed.size(), kGroupSize);
    CBlockTileDataSection back;
    ASSERT_TRUE(back.SetGroup(narrowed).ok());
    // Wide entry 7 had bits 7 and 39; the classic layout keeps only bit 7, while the name comes
    // through whole.
    EXPECT_EQ(back.Tile(7)->flags, 1u << 7);
    EXPECT_EQ(back.Tile(7)->name, "wide 7");

    // A classic record merged into a wide section is widened by the
    // section's commit.
    CBlockTileData record;
    record.SetData(SampleEntry(0x1234, "merged"));
    // CopyFrom brings in the classic bytes and Lock decodes them, so that the section's Commit can
    // encode the entry again in the wide layout. Writing its 37 bytes as they are would shift all
    // later entries by four.
    wide.Tile(2)->CopyFrom(record);
    ASSERT_TRUE(wide.Tile(2)->Lock());
    ASSERT_TRUE(wide.Commit());
    ASSERT_EQ(wide.Data().size(), kWideGroupSize);
    // Entry 2 fills bytes 86 to 126 of the group, from 4 + 2 * 41 up to the start of entry 3.
    const Bytes merged(wide.Data().begin() + 4 + 2 * 41, wide.Data().begin() + 4 + 3 * 41);
    EXPECT_EQ(merged, SampleWideEntry(0x1234, "merged"));
    // The entries after the merged one must be unchanged and in their old places.
    EXPECT_TRUE(
        std::equal(wide.Data().begin() + 4 + 3 * 41, wide.Data().end(), SampleWideGroup().begin() + 4 + 3 * 41));
}

// A wide record or section keeps its layout in a project: its raw bytes are
// stored, and their size tells the layout when they are read back.
TEST(TileDataBlocks, WideBlocksSerializeRoundTrip)
{
    RegisterBlockClasses();
    CBlockTileData tile;
    tile.SetName("stored");
    // This record belongs to no table, so the high flag alone makes its Commit choose the wide
    // layout. Box 8 is bit 40, which is the flag expected after reading back.
    tile.highFlagSet[8] = true; // MultiMovable
    ASSERT_TRUE(tile.Commit());
    CBlockTileDataSection section;
    ASSERT_TRUE(section.SetGroup(SampleWideGroup()).ok());

    auto [tile2, section2] = StoredAndReadBack(tile, section);
    ASSERT_TRUE(tile2 && section2);
    // The record is decoded only here, while the section is used below without a Lock because
    // reading it has already decoded its entries.
    ASSERT_TRUE(tile2->Lock());
    EXPECT_EQ(tile2->DataFormat(), TileDataFormat::Wide);
    EXPECT_EQ(tile2->flags, std::uint64_t{1} << 40);
    EXPECT_EQ(tile2->name, "stored");
    EXPECT_EQ(section2->DataFormat(), TileDataFormat::Wide);
    EXPECT_EQ(section2->Tile(31)->name, "wide 31");
    EXPECT_EQ(section2->Data(), SampleWideGroup());
}

} // namespace
} // namespace quarnel
