/*
 * Checks how records move between the two lists of a multi, its blocks and its components, and how
 * they are imported from text, turned into scripts and shown as list rows. Most tests build a
 * multi with MultiWith, run MultiPage operations on it and read the records back through Ids or
 * RecordsOf. Where a size is checked it must agree with the records at 12 bytes each, so an
 * operation has to update the raw data as well as the vector.
 */
#include "items/multi_page.h"

#include "support/fakes.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace quarnel {
namespace {

using test::FakeReportList;
using test::TempDir;

using Records = std::vector<MultiComponent>;

MultiComponent R(std::uint16_t id, std::int16_t x = 0, std::int16_t y = 0, std::int16_t z = 0, std::uint32_t flags = 0)
{
    return {id, x, y, z, flags};
}

// A multi whose blocks hold the given records, committed and unlocked.
std::unique_ptr<CCompleteMulti> MultiWith(Records blocks, Records components = {})
{
    auto m = std::make_unique<CCompleteMulti>();
    m->blocks->components = std::move(blocks);
    // EXPECT is used because an ASSERT macro returns without a value and would not compile in a
    // function that returns one.
    EXPECT_TRUE(m->blocks->Commit().ok());
    m->blocks->Unlock();
    m->components->components = std::move(components);
    EXPECT_TRUE(m->components->Commit().ok());
    m->components->Unlock();
    return m;
}

std::vector<std::uint16_t> Ids(const CBlockMulti *block)
{
    std::vector<std::uint16_t> ids;
    for (const auto &c : RecordsOf(block)) ids.push_back(c.id);
    return ids;
}

TEST(MultiPage, AutoComponentIdsHold272Numbers)
{
    int count = 0;
    // The counter is an int because a 16-bit one would wrap from 0xFFFF to 0 and the loop would
    // never end.
    for (int id = 0; id <= 0xFFFF; ++id) count += IsAutoComponentId(static_cast<std::uint16_t>(id)) ? 1 : 0;
    EXPECT_EQ(count, 272);
    // The probes sit on the edges: 0x675 and 0x6F6 match while their outer neighbours 0x674 and
    // 0x6F7 do not. 0x1070 and 0x1074 match but 0x1071 does not, so that stretch has gaps.
    for (int id : {0x675, 0x6F6, 0x1070, 0x1074, 0x1EC0, 0x1EC3, 0x3BE3}) EXPECT_TRUE(IsAutoComponentId(id)) << id;
    for (int id : {0x674, 0x6F7, 0x1071, 0x1EC1, 0x3BE4, 0}) EXPECT_FALSE(IsAutoComponentId(id)) << id;
}

TEST(MultiPage, AutoMovesMatchingRecordsInReverseOrder)
{
    auto m = MultiWith({R(0x675, 1), R(0x100, 2), R(0x6F6, 3)}, {R(0x999)});
    MultiPage::AutoComponents(*m);
    EXPECT_EQ(Ids(m->blocks.get()), (std::vector<std::uint16_t>{0x100}));
    // Matches are appended behind the record already there, the last one first, so 0x6F6 with its
    // x of 3 lands at index 1.
    EXPECT_EQ(Ids(m->components.get()), (std::vector<std::uint16_t>{0x999, 0x6F6, 0x675}));
    // Raw data and sizes follow the records.
    EXPECT_EQ(m->blocks->size, 12);
    EXPECT_EQ(m->components->size, 36);
    EXPECT_EQ(RecordsOf(m->components.get())[1].x, 3);
}

TEST(MultiPage, MoveMarkedRows)
{
    auto m = MultiWith({R(1), R(2), R(3)}, {R(9)});
    // No row marked, or a row past the end: nothing changes.
    EXPECT_FALSE(MultiPage::MoveToComponents(*m, -1));
    // Rows count from zero, so with three blocks 3 is the first invalid row, and with one
    // component 1 is.
    EXPECT_FALSE(MultiPage::MoveToComponents(*m, 3));
    EXPECT_FALSE(MultiPage::MoveToBlocks(*m, 1));
    EXPECT_EQ(Ids(m->blocks.get()), (std::vector<std::uint16_t>{1, 2, 3}));
    EXPECT_EQ(Ids(m->components.get()), (std::vector<std::uint16_t>{9}));

    EXPECT_TRUE(MultiPage::MoveToComponents(*m, 1));
    EXPECT_EQ(Ids(m->blocks.get()), (std::vector<std::uint16_t>{1, 3}));
    EXPECT_EQ(Ids(m->components.get()), (std::vector<std::uint16_t>{9, 2}));

    // A moved record goes to the end of the other list, not to a sorted place or a former one.
    EXPECT_TRUE(MultiPage::MoveToBlocks(*m, 0));
    EXPECT_EQ(Ids(m->blocks.get()), (std::vector<std::uint16_t>{1, 3, 9}));
    EXPECT_EQ(Ids(m->components.get()), (std::vector<std::uint16_t>{2}));
}

TEST(MultiPage, AddFirstInsertsAtTheFront)
{
    auto m = MultiWith({R(5, 1, 1, 1, 1)});
    MultiPage::AddFirst(*m);
    EXPECT_EQ(RecordsOf(m->blocks.get()), (Records{R(1, 0, 0, 0, 0), R(5, 1, 1, 1, 1)}));
    EXPECT_EQ(m->blocks->size, 24);
}

TEST(MultiPage, LoadTextAppendsRecordsAndNamesTheMulti)
{
    TempDir dir;
    // Three lines are skipped, the fourth gives the number of records, and each record line holds
    // id, x, y, z and a last column. That column is 0 and 9 here, yet both records are expected
    // with flags 1.
    test::WriteFileText(dir / "Tower.txt", "header\r\nline 2\r\nline 3\r\n2\r\n1234 -3 5 10 0\r\n70000 1 2 3 9\r\n");
    auto m = MultiWith({R(7)});
    ASSERT_TRUE(MultiPage::LoadText(*m, dir / "Tower.txt"));
    // The name is the file name without its four-character extension.
    EXPECT_EQ(m->name, "Tower");
    // 70000 keeps its low 16 bits.
    EXPECT_EQ(RecordsOf(m->blocks.get()), (Records{R(7), R(1234, -3, 5, 10, 1), R(70000 & 0xFFFF, 1, 2, 3, 1)}));
    EXPECT_EQ(m->blocks->size, 36);
}

TEST(MultiPage, LoadTextStopsAtTheEndOfTheFile)
{
    auto m = MultiWith({});
    // The count line promises five records but one follows. The reader keeps that one and adds no
    // blank records for the rest.
    MultiPage::LoadTextFromString(*m, "a\nb\nc\n5\n1 2 3 4 5\n", "abc");
    EXPECT_EQ(RecordsOf(m->blocks.get()), (Records{R(1, 2, 3, 4, 1)}));
    // Names shorter than the extension become empty.
    EXPECT_EQ(m->name, "");
}

TEST(MultiPage, LoadTextOfMissingFileChangesNothing)
{
    TempDir dir;
    auto m = MultiWith({R(7)});
    // A failed load must carry a message and leave both the name and the records as they were.
    const Status status = MultiPage::LoadText(*m, dir / "missing.txt");
    EXPECT_FALSE(status);
    EXPECT_FALSE(status.error().empty());
    EXPECT_EQ(m->name, "New Multi");
    EXPECT_EQ(Ids(m->blocks.get()), (std::vector<std::uint16_t>{7}));
}

TEST(MultiPage, GeneratedScripts)
{
    // The region covers the blocks only: x runs from -3 to 4 and y from -1 to 2. The component at
    // y -2 would lower the top edge to -2 if it were counted.
    auto m = MultiWith({R(0x100, 0, 0), R(0x101, -3, 2), R(0x102, 4, -1)}, {R(0x675, 1, -2, 0, 1)});
    m->name = "Tower";
    m->multiId = 0x12;

    MultiPage::GenerateComponents(*m);
    EXPECT_EQ(m->componentScript, "COMPONENT=0675,1,-2,0,1\r\n");
    MultiPage::GenerateMulti(*m);
    EXPECT_EQ(m->script.substr(0, 17), "[ITEMDEF 04012]\r\n");
    // The breaks on both sides make the match cover a whole line.
    EXPECT_NE(m->script.find("\r\nMULTIREGION=-3,-1,4,2\r\n"), std::string::npos);
    MultiPage::GenerateDeed(*m);
    EXPECT_EQ(m->deedScript.substr(0, 24), "[ITEMDEF i_deed_Tower]\r\n");

    // No components: an empty component script.
    auto empty = MultiWith({R(1, 5, 7)});
    // The old text shows that generating replaces the script even when there is nothing to list.
    empty->componentScript = "old";
    MultiPage::GenerateComponents(*empty);
    EXPECT_EQ(empty->componentScript, "");
    MultiPage::GenerateMulti(*empty);
    // The origin always belongs to the region, so a single record at 5,7 gives 0,0,5,7 and not
    // 5,7,5,7.
    EXPECT_NE(empty->script.find("\r\nMULTIREGION=0,0,5,7\r\n"), std::string::npos);
}

TEST(MultiPage, RecordListRows)
{
    auto m = MultiWith({R(0x6AB, -1, 2, -3, 1), R(0x10)});
    FakeReportList list;
    MultiPage::SetUpRecordColumns(list);
    MultiPage::FillRecordList(list, m->blocks.get());
    ASSERT_EQ(list.columns.size(), 2u);
    EXPECT_EQ(list.columns[0].title, "ID");
    EXPECT_EQ(list.columns[0].width, 40);
    EXPECT_EQ(list.columns[1].title, "xyx|f");
    EXPECT_EQ(list.columns[1].width, 60);
    ASSERT_EQ(list.rows.size(), 2u);
    // Ids appear in lowercase hexadecimal without padding, the other fields in decimal.
    EXPECT_EQ(list.Cell(0, 0), "6ab");
    EXPECT_EQ(list.Cell(0, 1), "-1,2,-3|1");
    EXPECT_EQ(list.Cell(1, 0), "10");
    EXPECT_EQ(list.Cell(1, 1), "0,0,0|0");
}

TEST(MultiPage, MissingBlocksAreSkipped)
{
    CCompleteMulti m;
    // With the blocks gone the operations must do nothing. Loading even leaves the name alone,
    // though "x.txt" would otherwise give "x", and the region falls back to zeros.
    m.blocks.reset();
    MultiPage::AutoComponents(m);
    MultiPage::AddFirst(m);
    EXPECT_FALSE(MultiPage::MoveToComponents(m, 0));
    MultiPage::LoadTextFromString(m, "a\nb\nc\n1\n1 2 3 4 5\n", "x.txt");
    EXPECT_EQ(m.name, "New Multi");
    MultiPage::GenerateMulti(m);
    EXPECT_NE(m.script.find("MULTIREGION=0,0,0,0"), std::string::npos);
    m.components.reset();
    MultiPage::GenerateComponents(m);
    EXPECT_EQ(m.componentScript, "");
}

} // namespace
} // namespace quarnel
