/*
 * These tests check a table of item records that is read from bytes, looked up, edited, reported
 * on, stored in a project archive and written back. A table is a land part followed by item
 * groups, each a 4-byte header and 32 entries, in a classic layout or a wide one with 64-bit
 * flags. Reading picks the layout from the size and leaves the sections undecoded. A section must
 * be locked before its tiles can be used, and Commit puts changed tiles back into its bytes.
 * Made-up tables cover the rules; tests on real client tables skip themselves when the files are
 * absent.
 */
#include "gamefiles/original_tiledata.h"

#include "blocks/register.h"
#include "gamefiles/register.h"
#include "model/archive.h"
#include "support/fakes.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace quarnel {
namespace {

using test::FakeReportList;
using test::FakeTree;
using namespace TileDataLayout;

// An empty path stands for a missing file, which the callers turn into a skipped test.
std::filesystem::path RealTileData()
{
    auto path = test::FixturePath("real-client/tiledata.mul");
    return std::filesystem::exists(path) ? path : std::filesystem::path();
}

// A classic table with the given number of item groups; entry k of the
// table is named "i<k>" and has flags k.
Bytes SmallTable(int groups)
{
    Bytes out(kLandPartSize);
    // The land part is filled with a pattern, not zeros, so that a lost or shifted byte shows up
    // when tables are compared.
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<std::uint8_t>(i * 7);
    ByteWriter w(out);
    for (int g = 0; g < groups; ++g) {
        // The header differs from group to group, so a test can tell which group a section was
        // read from: the second has 0x101.
        w.U32(0x100u + static_cast<std::uint32_t>(g));
        for (int k = 0; k < kEntriesPerGroup; ++k) {
            const int id = g * kEntriesPerGroup + k;
            w.U32(static_cast<std::uint32_t>(id));
            w.Zeros(13);
            w.FixedString("i" + std::to_string(id), kNameSize);
        }
    }
    return out;
}

// Reads an item's flags straight from the table's bytes, without the class under test. Item 40 is
// in group 40 / 32 = 1 at entry 40 % 32 = 8, so the offset skips the land part, one group, the
// 4-byte header and eight entries. The item must be inside the table.
std::uint32_t FlagsAt(const Bytes &table, int item)
{
    ByteReader r(table);
    r.Seek(kLandPartSize + static_cast<std::size_t>(item / 32) * kGroupSize + 4 +
           static_cast<std::size_t>(item % 32) * kEntrySize);
    return r.U32();
}

TEST(OriginalTileData, SizesOfTheClassicLayoutAndOthers)
{
    struct Case {
        std::size_t size;
        int sections;            // -1: refused
        const char *messagePart; // in the refusal
    };
    const Case cases[] = {
        {kLandPartSize, 0, nullptr},
        {kLandPartSize + 2 * kGroupSize, 2, nullptr},
        {0, -1, "too short"},
        {kLandPartSize - 1, -1, "too short"},
        {kLandPartSize + kGroupSize - 1, -1, "ends inside an item group"},
        {kLandPartSize + 2 * kGroupSize + 37, -1, "ends inside an item group"},
        // The newer clients' layout has exactly 3188736 bytes.
        {kWideTableSize, 2048, nullptr},
        {kWideLandPartSize + kWideGroupSize, -1, "cut short"},
        {kWideTableSize - kWideGroupSize, -1, "cut short"},
        {kWideTableSize + kWideGroupSize, -1, "2049 of them"},
        {kWideTableSize - 1, -1, "ends inside an item group"},
        {kWideTableSize + 7, -1, "ends inside an item group"},
    };
    for (const auto &c : cases) {
        // Sizes in the wide range are filled with zeros. For a smaller size a classic table is
        // built with one group more than fits, then cut, so the bytes up to the cut are real: one
        // byte short of a single group gives one group without its last byte.
        Bytes bytes =
            c.size >= kWideLandPartSize
                ? Bytes(c.size, 0)
                : SmallTable(static_cast<int>((std::max(c.size, kLandPartSize) - kLandPartSize) / kGroupSize) + 1);
        bytes.resize(c.size, 0);
        COriginalTileData tiledata;
        tiledata.sections.push_back(std::make_unique<CBlockTileDataSection>()); // what a failed read must keep
        Status status = tiledata.ReadFromBytes(bytes, "Tiledata.mul");
        if (c.sections < 0) {
            ASSERT_FALSE(status) << c.size;
            EXPECT_NE(status.error().find(c.messagePart), std::string::npos) << status.error();
            EXPECT_NE(status.error().find("Tiledata.mul"), std::string::npos) << status.error();
            // A refused read must leave the table as it was, here with the one section added
            // above.
            EXPECT_EQ(tiledata.sections.size(), 1u);
        } else {
            ASSERT_TRUE(status) << status.error();
            EXPECT_EQ(static_cast<int>(tiledata.sections.size()), c.sections);
            // The layout is chosen by size, since these tables hold no mark that names it.
            EXPECT_EQ(tiledata.format, c.size == kWideTableSize ? TileDataFormat::Wide : TileDataFormat::Classic);
            EXPECT_EQ(tiledata.ToBytes(), bytes) << c.size;
        }
    }
}

TEST(OriginalTileData, SectionsCoverThirtyTwoItemsEach)
{
    const Bytes table = SmallTable(2);
    COriginalTileData tiledata;
    ASSERT_TRUE(tiledata.ReadFromBytes(table));
    ASSERT_EQ(tiledata.sections.size(), 2u);
    EXPECT_EQ(tiledata.ItemCount(), 64);
    // Labels give the first and last item in hexadecimal: 0020-003F is items 32 to 63.
    EXPECT_EQ(tiledata.sections[0]->Label(), "0000-001F");
    EXPECT_EQ(tiledata.sections[1]->Label(), "0020-003F");
    // A section's position is the offset in the file where its group starts, header included.
    EXPECT_EQ(tiledata.sections[1]->position, static_cast<std::int32_t>(kLandPartSize + kGroupSize));
    // A group is decoded when it is first locked.
    EXPECT_FALSE(tiledata.sections[1]->IsLocked());
    // Before locking there are no decoded tiles, so even a valid index gives null.
    EXPECT_EQ(tiledata.sections[1]->Tile(31), nullptr);
    ASSERT_TRUE(tiledata.sections[1]->EnsureLocked());
    EXPECT_EQ(tiledata.sections[1]->header, 0x101u);
    // Tile takes an index within the section, not an item number: 31 in the section that starts at
    // 32 is item 63.
    EXPECT_EQ(tiledata.sections[1]->Tile(31)->name, "i63");

    struct Lookup {
        std::int32_t id;
        int section; // -1: none
    };
    // 31, 32, 63 and 64 lie on the section borders. -1 needs its own check, because -1 / 32 is 0
    // in C++ and would lead to section 0.
    for (auto [id, section] :
         {Lookup{0, 0}, Lookup{31, 0}, Lookup{32, 1}, Lookup{63, 1}, Lookup{64, -1}, Lookup{-1, -1}}) {
        CBlockTileDataSection *found = tiledata.GetSection(id);
        if (section < 0) {
            EXPECT_EQ(found, nullptr) << id;
        } else {
            ASSERT_EQ(found, tiledata.sections[static_cast<std::size_t>(section)].get()) << id;
            // GetSection also locks the section it returns, so callers can use its tiles at once.
            EXPECT_TRUE(found->IsLocked());
        }
    }
}

// The compile works on a copy: its sections are not locked, and changing the
// copy leaves the original alone.
TEST(OriginalTileData, CopyIsIndependent)
{
    COriginalTileData tiledata;
    ASSERT_TRUE(tiledata.ReadFromBytes(SmallTable(3)));
    COriginalTileData copy;
    copy.CopyFrom(tiledata);
    ASSERT_EQ(copy.sections.size(), 3u);
    EXPECT_FALSE(copy.sections[2]->IsLocked());
    // firstId and lastId are copied or worked out without decoding: the third section has 2 * 32 =
    // 64 to 95.
    EXPECT_EQ(copy.sections[2]->firstId, 64);
    EXPECT_EQ(copy.sections[2]->lastId, 95);
    EXPECT_EQ(copy.ToBytes(), tiledata.ToBytes());

    CBlockTileDataSection *section = copy.GetSection(70);
    ASSERT_NE(section, nullptr);
    // Item 70 is tile 6 of the section that starts at 64. The new name is set on the decoded tile,
    // and Commit then encodes it into the section's bytes, before the two tables are compared.
    section->Tile(6)->SetName("patched");
    ASSERT_TRUE(section->Commit());
    EXPECT_NE(copy.ToBytes(), tiledata.ToBytes());
    EXPECT_EQ(tiledata.ToBytes(), SmallTable(3));
    // Taking a section directly from the vector does not lock it as GetSection does, so it is
    // locked here before Tile is used.
    ASSERT_TRUE(tiledata.sections[2]->EnsureLocked());
    EXPECT_EQ(tiledata.sections[2]->Tile(6)->name, "i70");
}

// A section of another size (say from a patch file) must not shift the
// items after it when the table is written.
TEST(OriginalTileData, WrittenGroupsAreAlwaysWhole)
{
    COriginalTileData tiledata;
    ASSERT_TRUE(tiledata.ReadFromBytes(SmallTable(3)));
    CBlockTileDataSection odd;
    odd.SetData(Bytes(500, 0xAB));
    // Section 0 now holds 500 bytes, less than a whole group.
    tiledata.sections[0]->CopyFrom(odd);
    const Bytes written = tiledata.ToBytes();
    ASSERT_EQ(written.size(), kLandPartSize + 3 * kGroupSize);
    EXPECT_EQ(written[kLandPartSize + 499], 0xAB);
    // The rest of the group is filled with zeros up to kGroupSize.
    EXPECT_EQ(written[kLandPartSize + 500], 0);
    // Item 40 is in the next group. Its flags are still found at the usual offset, so the short
    // section before it has shifted nothing.
    EXPECT_EQ(FlagsAt(written, 40), 40u);
}

TEST(OriginalTileData, TreeAndList)
{
    COriginalTileData tiledata;
    ASSERT_TRUE(tiledata.ReadFromBytes(SmallTable(2)));
    EXPECT_EQ(tiledata.GetImageIndex(), 11);

    FakeTree tree;
    tiledata.InsertTreeItem(tree, kTreeRoot);
    const auto lines = tree.Lines();
    ASSERT_EQ(lines.size(), 1u + 2u * 33u);
    EXPECT_EQ(lines[0], "TileData.mul");
    EXPECT_EQ(tree.NodeAt(1).image, 6);
    EXPECT_EQ(tree.NodeAt(1).data, &tiledata);
    EXPECT_EQ(lines[1], "  0000-001F");
    EXPECT_EQ(lines[2], "    i0");
    EXPECT_EQ(lines[34], "  0020-003F");

    FakeReportList list;
    tiledata.FillListView(list);
    // 15 columns for the fields and 32 for the flag bits; the wide table further down has 64 flag
    // columns instead.
    EXPECT_EQ(list.ColumnCount(), 47);
    ASSERT_EQ(list.RowCount(), 64);
    EXPECT_EQ(list.Cell(40, 0), "i40");
    // Rows run on through the sections: row 40 is tile 40 - 32 = 8 of the second one. The row
    // points to the tile itself, so the table must outlive the list's use of it.
    EXPECT_EQ(list.rows[40].data, tiledata.sections[1]->Tile(8));
}

// A table as a project stores it, read back.
std::unique_ptr<COriginalTileData> StoredAndReadBack(COriginalTileData &tiledata)
{
    Archive out;
    out.WriteObject(&tiledata);
    Archive in(out.Buffer());
    auto back = in.ReadObjectOf<COriginalTileData>();
    // The reader must use up exactly what was written. Bytes left over would mean that the two
    // directions of Serialize disagree, and the next object in a project would be read from the
    // wrong place.
    EXPECT_EQ(in.Remaining(), 0u);
    return back;
}

TEST(OriginalTileData, SerializeRoundTrip)
{
    // Registration comes first, as reading back has to create the table and its sections from what
    // the archive holds.
    RegisterBlockClasses();
    RegisterGameFileClasses();
    COriginalTileData tiledata;
    ASSERT_TRUE(tiledata.ReadFromBytes(SmallTable(2)));
    auto back = StoredAndReadBack(tiledata);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->sections.size(), 2u);
    // Sections from an archive arrive already locked, unlike those from ReadFromBytes.
    EXPECT_TRUE(back->sections[1]->IsLocked());
    EXPECT_EQ(back->sections[1]->Tile(0)->name, "i32");
    EXPECT_EQ(back->ToBytes(), SmallTable(2));

    // A section reference that is null is refused.
    Archive bad;
    // A hand-made record: schema 1, a count of one section, then a null reference where the
    // section should be.
    bad.WriteInt(1);
    bad.WriteInt(1);
    bad.WriteObject(nullptr);
    Archive badIn(bad.Buffer());
    COriginalTileData target;
    EXPECT_THROW(target.Serialize(badIn), ArchiveError);
}

TEST(OriginalTileData, ReportClearsLightSourceOnWindowsOnly)
{
    // Item 1: Window and Light Source; item 2: Light Source alone; item 3:
    // Window alone.
    Bytes table = SmallTable(1);
    // Writes the flags low byte first at the start of an entry, after the land part and the
    // group's 4-byte header. It adds no offset for later groups, so it serves items 0 to 31.
    auto setFlags = [&](int item, std::uint32_t flags) {
        const std::size_t at = kLandPartSize + 4 + static_cast<std::size_t>(item) * kEntrySize;
        for (int i = 0; i < 4; ++i)
            table[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(flags >> (8 * i));
    };
    const std::uint32_t window = 1u << 12, light = 1u << 23;
    // Bit 0 is set as well, to show that the report clears one bit and does not rewrite the flags.
    setFlags(1, window | light | 1);
    setFlags(2, light);
    setFlags(3, window);

    COriginalTileData tiledata;
    ASSERT_TRUE(tiledata.ReadFromBytes(table));
    test::TempDir dir;
    auto result = tiledata.Report(dir / "Report.txt");
    ASSERT_TRUE(result) << result.error();
    // The result is the number of items changed. The other items have their number as flags, at
    // most 31, so neither of the two bits is set on them.
    EXPECT_EQ(*result, 1);
    const Bytes written = tiledata.ToBytes();
    EXPECT_EQ(FlagsAt(written, 1), window | 1);
    EXPECT_EQ(FlagsAt(written, 2), light);
    EXPECT_EQ(FlagsAt(written, 3), window);
    // The whole text is compared, line ends included: the item as five decimal digits, as four
    // hexadecimal digits, and its name.
    EXPECT_EQ(
        test::ReadFileText(dir / "Report.txt"),
        "Tiledata Report\r\n\r\n\"Light Source\" cleared on 1 item(s) flagged \"Window\":\r\n00001  0x0001  i1\r\n");

    // A report that cannot be written changes nothing.
    setFlags(4, window | light);
    COriginalTileData other;
    ASSERT_TRUE(other.ReadFromBytes(table));
    // Two items would now be changed, but the folder does not exist. The comparison below shows
    // that a failed write leaves the flags alone.
    auto failed = other.Report(dir / "no such folder" / "Report.txt");
    EXPECT_FALSE(failed);
    EXPECT_EQ(other.ToBytes(), table);
}

// Written back, committed without a change (names with old bytes after
// their terminator included) and copied as the compile does: the same table.
void ExpectWrittenBackUnchanged(COriginalTileData &tiledata, const Bytes &original)
{
    test::TempDir dir;
    ASSERT_TRUE(tiledata.WriteFile(dir / "Tiledata.mul"));
    EXPECT_EQ(test::ReadFileBytes(dir / "Tiledata.mul"), original);
    // Commit encodes the sections again, so this checks that decoding and encoding lose nothing,
    // where the first comparison checked the bytes as written after reading.
    for (auto &section : tiledata.sections) ASSERT_TRUE(section->Commit());
    EXPECT_EQ(tiledata.ToBytes(), original);
    COriginalTileData copy;
    copy.CopyFrom(tiledata);
    EXPECT_EQ(copy.format, tiledata.format);
    EXPECT_EQ(copy.ToBytes(), original);
}

TEST(OriginalTileData, RealTableReadsAndWritesBackUnchanged)
{
    const auto path = RealTileData();
    if (path.empty()) GTEST_SKIP() << test::MissingFixture(test::FixturePath("real-client/tiledata.mul"));
    const Bytes original = test::ReadFileBytes(path);

    COriginalTileData tiledata;
    ASSERT_TRUE(tiledata.ReadFile(path));
    // 512 groups of 32 entries make the 16384 items.
    ASSERT_EQ(tiledata.sections.size(), 512u);
    EXPECT_EQ(tiledata.ItemCount(), 16384);

    FakeReportList list;
    tiledata.FillListView(list);
    ASSERT_EQ(list.RowCount(), 16384);
    EXPECT_EQ(list.Cell(2, 0), "ankh");
    EXPECT_EQ(list.Cell(6, 0), "wooden wall");
    EXPECT_EQ(list.Cell(14, 0), "window");
    ExpectWrittenBackUnchanged(tiledata, original);
}

// A real table before and after its Tiledata Report, with the report's text.
struct ReportedTable {
    Bytes original;
    COriginalTileData tiledata;
    int changed = 0;
    std::string report;
};

// Fills the caller's struct instead of returning one, because ASSERT needs a function that returns
// void. Such a failure ends only this function, so the callers wrap the call in
// ASSERT_NO_FATAL_FAILURE to stop as well.
void RunReport(const std::filesystem::path &path, ReportedTable &table)
{
    // The bytes are taken from the file on their own, since the report changes the table that is
    // read from it.
    table.original = test::ReadFileBytes(path);
    ASSERT_TRUE(table.tiledata.ReadFile(path));
    test::TempDir dir;
    auto changed = table.tiledata.Report(dir / "Report.txt");
    ASSERT_TRUE(changed) << changed.error();
    table.changed = *changed;
    // The text is read here, while the temporary folder is still in scope.
    table.report = test::ReadFileText(dir / "Report.txt");
}

TEST(OriginalTileData, ReportOnTheRealTable)
{
    const auto path = RealTileData();
    if (path.empty()) GTEST_SKIP() << test::MissingFixture(test::FixturePath("real-client/tiledata.mul"));
    ReportedTable table;
    ASSERT_NO_FATAL_FAILURE(RunReport(path, table));
    const Bytes &original = table.original;
    COriginalTileData &tiledata = table.tiledata;
    EXPECT_EQ(table.changed, 54);

    // Items 14 and 15 ("window") lose Light Source and keep Window; nothing
    // else in the table changes.
    const Bytes after = tiledata.ToBytes();
    // Bit 23 is 0x00800000 and bit 12 is 0x1000. Clearing bit 23 of 0x00805050 leaves 0x00005050,
    // which still has bit 12.
    EXPECT_EQ(FlagsAt(original, 14), 0x00805050u);
    EXPECT_EQ(FlagsAt(after, 14), 0x00005050u);
    EXPECT_EQ(FlagsAt(after, 15), 0x00005050u);
    EXPECT_EQ(tiledata.sections[0]->Tile(14)->name, "window");
    EXPECT_TRUE(tiledata.sections[0]->Tile(14)->flagSet[TileFlag::Window]);
    EXPECT_FALSE(tiledata.sections[0]->Tile(14)->flagSet[TileFlag::LightSource]);
    int differing = 0;
    for (int item = 0; item < 16384; ++item) {
        const std::uint32_t before = FlagsAt(original, item), now = FlagsAt(after, item);
        if (before != now) {
            ++differing;
            // A changed item must differ in bit 23 alone, and the next check demands that it had
            // the Window bit before.
            EXPECT_EQ(now, before & ~(1u << 23)) << item;
            EXPECT_TRUE(before & (1u << 12)) << item;
        }
    }
    // Counted from the bytes, this must equal the number that Report returned.
    EXPECT_EQ(differing, 54);
    // The flags from before the report are put back into a copy of the new table. If that copy
    // then equals the old table, nothing outside the flags has changed.
    Bytes masked = after;
    for (int item = 0; item < 16384; ++item) {
        const std::size_t at = kLandPartSize + static_cast<std::size_t>(item / 32) * kGroupSize + 4 +
                               static_cast<std::size_t>(item % 32) * kEntrySize;
        std::copy(original.begin() + static_cast<std::ptrdiff_t>(at),
                  original.begin() + static_cast<std::ptrdiff_t>(at + 4),
                  masked.begin() + static_cast<std::ptrdiff_t>(at));
    }
    EXPECT_EQ(masked, original);

    EXPECT_NE(table.report.find("00014  0x000E  window\r\n00015  0x000F  window\r\n"), std::string::npos);
}

std::filesystem::path RealWideTileData()
{
    auto path = test::FixturePath("real-client-hs/tiledata.mul");
    return std::filesystem::exists(path) ? path : std::filesystem::path();
}

// Offset of an item's entry in a wide table. Item 70 is entry 6 of group 2: the land part, two
// wide groups, the 4-byte header and six entries come before it.
std::size_t WideEntryAt(int item)
{
    return kWideLandPartSize + static_cast<std::size_t>(item / 32) * kWideGroupSize + 4 +
           static_cast<std::size_t>(item % 32) * kWideEntrySize;
}

// Wide entries begin with 64-bit flags, so bits 32 and up are read here too, which FlagsAt cannot
// do.
std::uint64_t WideFlagsAt(const Bytes &table, int item)
{
    ByteReader r(table);
    r.Seek(WideEntryAt(item));
    return r.U64();
}

// A newer client's table: land records of 30 bytes, whose first comes
// before the first group header (kept as read), 2048 item groups of 41-byte
// entries.
TEST(OriginalTileData, RealWideTableReadsListsAndWritesBackUnchanged)
{
    const auto path = RealWideTileData();
    if (path.empty()) GTEST_SKIP() << test::MissingFixture(test::FixturePath("real-client-hs/tiledata.mul"));
    const Bytes original = test::ReadFileBytes(path);
    ASSERT_EQ(original.size(), kWideTableSize);

    COriginalTileData tiledata;
    ASSERT_TRUE(tiledata.ReadFile(path));
    EXPECT_EQ(tiledata.format, TileDataFormat::Wide);
    ASSERT_EQ(tiledata.sections.size(), 2048u);
    EXPECT_EQ(tiledata.ItemCount(), 65536);
    ASSERT_EQ(tiledata.landPart.size(), kWideLandPartSize);
    // Bytes 10 to 15 hold the start of the first land record's name, counted from the very start
    // of the land part because no group header stands before it.
    EXPECT_EQ(std::string(tiledata.landPart.begin() + 10, tiledata.landPart.begin() + 16), "UNUSED");

    struct Known {
        int item;
        const char *name;
        std::uint64_t flags;
    };
    const Known known[] = {
        {2, "ankh", 0x000000000400A040ull},
        {6, "wooden wall", 0x6050},
        {14, "window", 0x00805050},
        {411, "wood post", 0x0000001000006050ull},              // NoShadow
        {15962, "mast", 0x0000010000024040ull},                 // MultiMovable
        {40770, "Platinum_Dragon_Stat", 0x0000008001000040ull}, // bit 39
    };
    for (const Known &k : known) {
        SCOPED_TRACE(k.item);
        CBlockTileDataSection *section = tiledata.GetSection(k.item);
        ASSERT_NE(section, nullptr);
        EXPECT_EQ(section->DataFormat(), TileDataFormat::Wide);
        // Tile wants an index within the section: item 411 is in the section that starts at 384,
        // so it is tile 27.
        const CBlockTileData *tile = section->Tile(k.item - section->firstId);
        EXPECT_EQ(tile->name, k.name);
        EXPECT_EQ(tile->flags, k.flags);
        EXPECT_EQ(WideFlagsAt(original, k.item), k.flags);
    }
    const CBlockTileData *post = tiledata.GetSection(411)->Tile(411 % 32);
    // The upper 32 flags have a set of their own, numbered from 0, so flag 36 is its bit 4.
    EXPECT_TRUE(post->highFlagSet[36 - 32]);
    EXPECT_EQ(post->height, 16);
    EXPECT_EQ(post->weight, 255);

    FakeReportList list;
    tiledata.FillListView(list);
    EXPECT_EQ(list.ColumnCount(), 15 + 64);
    ASSERT_EQ(list.RowCount(), 65536);
    EXPECT_EQ(list.Cell(411, 0), "wood post");
    // The flag columns follow the 15 field columns in bit order, so flag 36 is column 51.
    EXPECT_EQ(list.Cell(411, 15 + 36), "X");
    ExpectWrittenBackUnchanged(tiledata, original);
}

TEST(OriginalTileData, ReportOnTheRealWideTable)
{
    const auto path = RealWideTileData();
    if (path.empty()) GTEST_SKIP() << test::MissingFixture(test::FixturePath("real-client-hs/tiledata.mul"));
    ReportedTable table;
    ASSERT_NO_FATAL_FAILURE(RunReport(path, table));
    const Bytes &original = table.original;
    COriginalTileData &tiledata = table.tiledata;
    const Bytes after = tiledata.ToBytes();
    ASSERT_EQ(after.size(), original.size());
    EXPECT_EQ(WideFlagsAt(after, 14), 0x00005050u);
    // Only Light Source of items flagged Window changes, high flags stay.
    int differing = 0;
    Bytes masked = after;
    for (int item = 0; item < 65536; ++item) {
        const std::uint64_t before = WideFlagsAt(original, item), now = WideFlagsAt(after, item);
        if (before != now) {
            ++differing;
            // The mask has to be 64 bits wide. ~(1u << 23) would be a 32-bit value, widened with
            // zeros, and would clear flags 32 to 63 as well.
            EXPECT_EQ(now, before & ~(std::uint64_t{1} << 23)) << item;
            EXPECT_TRUE(before & (1u << 12)) << item;
        }
        // Puts back the 8 bytes of flags, so that the comparison after the loop covers the
        // remaining bytes of the table.
        std::copy_n(original.begin() + static_cast<std::ptrdiff_t>(WideEntryAt(item)), 8,
                    masked.begin() + static_cast<std::ptrdiff_t>(WideEntryAt(item)));
    }
    EXPECT_EQ(differing, table.changed);
    EXPECT_GE(differing, 2);
    EXPECT_EQ(masked, original);
    EXPECT_NE(table.report.find("00014  0x000E  window\r\n"), std::string::npos);
}

// A wide table is stored behind schema 2 with its layout; a classic one as
// it always was (schema 1).
TEST(OriginalTileData, WideTableSerializeRoundTrip)
{
    RegisterBlockClasses();
    RegisterGameFileClasses();
    // The size alone makes this a wide table; the contents may be zeros.
    Bytes wide(kWideTableSize, 0);
    for (std::size_t i = 0; i < kWideLandPartSize; ++i) wide[i] = static_cast<std::uint8_t>(i * 13);
    // Flags are stored low byte first, so byte 4 holds bits 32 to 39, and 0x20 is its bit 5: 32 +
    // 5 = 37. A bit this high would be lost if the archive kept just 32 bits of flags.
    wide[WideEntryAt(70) + 4] = 0x20; // flag 37 of item 70
    COriginalTileData tiledata;
    ASSERT_TRUE(tiledata.ReadFromBytes(wide));
    auto back = StoredAndReadBack(tiledata);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->format, TileDataFormat::Wide);
    EXPECT_EQ(back->ToBytes(), wide);
    EXPECT_EQ(back->GetSection(70)->Tile(70 - 64)->flags, std::uint64_t{1} << 37);

    COriginalTileData classic;
    ASSERT_TRUE(classic.ReadFromBytes(SmallTable(1)));
    Archive classicOut;
    // Serialize is called directly and not through WriteObject, so the buffer begins with the
    // schema number.
    classic.Serialize(classicOut);
    EXPECT_EQ(ByteReader(classicOut.Buffer()).I32(), 1);
    // Its land part ends the record, with no layout word before it.
    const Bytes &stored = classicOut.Buffer();
    // Stops the test if the buffer is too short, as stepping back kLandPartSize bytes from its end
    // would then leave the buffer.
    ASSERT_GT(stored.size(), kLandPartSize);
    // The first range has exactly kLandPartSize bytes, so only the land part of the table made on
    // the right is compared, not its item group.
    EXPECT_TRUE(
        std::equal(stored.end() - static_cast<std::ptrdiff_t>(kLandPartSize), stored.end(), SmallTable(1).begin()));
}

TEST(OriginalTileData, FileErrors)
{
    test::TempDir dir;
    COriginalTileData tiledata;
    Status missing = tiledata.ReadFile(dir / "TileData.mul");
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.error().find("TileData.mul"), std::string::npos);

    // Also shows that the object can still be loaded after a failed read. With a full table in
    // place, the failure below comes from the missing folder.
    ASSERT_TRUE(tiledata.ReadFromBytes(SmallTable(1)));
    EXPECT_FALSE(tiledata.WriteFile(dir / "missing" / "Tiledata.mul"));
    // Writing over an existing file replaces it whole.
    test::WriteFileBytes(dir / "Tiledata.mul", Bytes(10, 1));
    ASSERT_TRUE(tiledata.WriteFile(dir / "Tiledata.mul"));
    EXPECT_EQ(test::ReadFileBytes(dir / "Tiledata.mul"), SmallTable(1));
}

} // namespace
} // namespace quarnel
