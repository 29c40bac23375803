/*
 * These tests build small index and data files in a temporary folder and check how multi and sound
 * entries are listed, read on demand and reported when they cannot be read. The index is a run of
 * 12-byte records that point into the data file. LoadIndex comes first and reads no blocks;
 * GetBlock then reads one entry and keeps it, while ReadBlock gives a separate fresh result.
 * Callers address entries by position among those present, which can differ from the number the
 * entry has in the index. One test needs real client files and skips itself without them, and the
 * last looks the classes up by name.
 */
#include "gamefiles/original_multi.h"

#include "blocks/block_multi.h"
#include "gamefiles/original_sound.h"
#include "gamefiles/register.h"
#include "support/fakes.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace quarnel {
namespace {

using test::FakeReportList;
using test::FakeTree;

// One index entry as it lies in the file: three 32-bit words, 12 bytes. The tests use an offset of
// -1 for an entry that is absent.
struct Record {
    std::int32_t offset, length, extra;
};

Bytes IndexBytes(const std::vector<Record> &records)
{
    Bytes out;
    ByteWriter w(out);
    for (const auto &r : records) {
        w.I32(r.offset);
        w.I32(r.length);
        w.I32(r.extra);
    }
    return out;
}

// A component record of recordSize bytes; a wide record ends in a word the
// program does not use.
void PutComponent(Bytes &out, const MultiComponent &c, std::size_t recordSize)
{
    ByteWriter w(out);
    w.U16(c.id);
    w.I16(c.x);
    w.I16(c.y);
    w.I16(c.z);
    w.U32(c.flags);
    // The fields above take 2+2+2+2+4 = 12 bytes, so a size of 12 adds nothing and a size of 16
    // adds four bytes. The filler is not zero, so a reader that took it for component data would
    // give visibly wrong values.
    for (std::size_t i = 12; i < recordSize; ++i) w.U8(0xEE);
}

// Reads the entry at a position, not at an index number. A failed read is recorded with EXPECT,
// because ASSERT cannot be used in a function that returns a value; the caller then gets null. The
// cast is unchecked, so this is for multi files alone.
CBlockMulti *MultiAt(COriginalMulti &original, int pos)
{
    CBlock *block = original.GetBlock(pos);
    EXPECT_TRUE(block) << original.LastError();
    return static_cast<CBlockMulti *>(block);
}

TEST(OriginalMulti, ReadsEachMultiWhenAskedFor)
{
    test::TempDir dir;
    Bytes data;
    const std::vector<MultiComponent> first = {{1, 0, 0, 0, 1}, {2, -1, 1, 0, 0}, {3, 4, -4, 20, 1}};
    for (const auto &c : first) PutComponent(data, c, 12);
    PutComponent(data, {7, 0, 0, 0, 0}, 12);
    PutComponent(data, {8, 1, 1, 1, 1}, 12);
    test::WriteFileBytes(dir / "Multi.mul", data);
    // The first multi has 3 components, 36 bytes at offset 0; the other has 2, 24 bytes at offset
    // 36. The absent entry between them makes position and entry number differ: position 1 is
    // entry 2.
    test::WriteFileBytes(dir / "Multi.idx", IndexBytes({{0, 36, 0}, {-1, 0, 0}, {36, 24, 0}}));

    COriginalMulti original;
    ASSERT_TRUE(original.LoadIndex(dir / "Multi.idx", dir / "Multi.mul"));
    EXPECT_EQ(original.recordSize, 12u);
    ASSERT_EQ(original.EntryCount(), 2);
    EXPECT_EQ(original.EntryNumber(0), 0);
    EXPECT_EQ(original.EntryNumber(1), 2);
    // Loading the index makes no blocks, so both are null until the tree or GetBlock asks for
    // them.
    EXPECT_TRUE(!original.CachedBlock(0) && !original.CachedBlock(1));

    // The tree's nodes exist before the multis are read; reading fills the
    // very blocks the nodes carry.
    FakeTree tree;
    original.InsertTreeItem(tree, kTreeRoot);
    EXPECT_EQ(tree.Lines(), (std::vector<std::string>{"Multi.mul", "  Multi", "  Multi"}));
    const auto &root = tree.NodeAt(tree.Roots()[0]);
    EXPECT_EQ(root.image, 5);
    EXPECT_EQ(root.data, &original);
    const CFlashObj *node1 = tree.NodeAt(root.children[1]).data;
    // The tree has made a block for the node, but its data is still unread.
    ASSERT_TRUE(node1 && !original.CachedBlock(1)->HasData());
    EXPECT_EQ(original.PositionOf(original.CachedBlock(1)), 1);
    EXPECT_EQ(tree.NodeAt(root.children[1]).image, 16);

    CBlockMulti *multi = MultiAt(original, 0);
    // A second call must return the same pointer, as tree nodes and other holders keep the address
    // of the block.
    EXPECT_EQ(original.GetBlock(0), multi);
    ASSERT_TRUE(multi->Lock());
    EXPECT_EQ(multi->components, first);
    EXPECT_EQ(multi->position, 0);
    // The read fills the block the node already points to. A new block here would leave the node
    // with an empty one.
    EXPECT_EQ(MultiAt(original, 1), node1);
    EXPECT_EQ(MultiAt(original, 1)->size, 24);
    // The block's position is its byte offset in the data file, not its place in the list: 36,
    // right after the first multi.
    EXPECT_EQ(MultiAt(original, 1)->position, 36);
    EXPECT_EQ(original.GetImageIndex(), 11);
    EXPECT_EQ(original.GetViewClass(), nullptr);
}

TEST(OriginalMulti, RecordSizeFromEntryLengths)
{
    // The expected sizes fit one rule: 16 when the positive lengths are all multiples of 16 but
    // not all multiples of 12, otherwise 12. For {32, 16, 608}, 32 is no multiple of 12, so the
    // answer is 16. {48, 96} suits both sizes and gives 12, and so does {16, 32, 30}, where 30
    // suits neither.
    struct Case {
        std::vector<std::int32_t> lengths;
        std::size_t recordSize;
    } cases[] = {
        {{36, 24}, 12},    {{32, 16, 608}, 16}, {{48, 96}, 12}, {{32, 12}, 12},     {{30, 24}, 12},
        {{0, 16, 32}, 16}, {{0, -5, 36}, 12},   {{}, 12},       {{16, 32, 30}, 12},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DetectMultiRecordSize(c.lengths), c.recordSize) << testing::PrintToString(c.lengths);
}

// A newer client's Multi.mul holds 16-byte records; its multis are read into
// this program's 12-byte records rather than misread.
TEST(OriginalMulti, WideRecordsAreConverted)
{
    test::TempDir dir;
    const std::vector<MultiComponent> a = {{0x3EDD, 0, 0, 0, 0}, {0x3E4E, 1, 4, 0, 0}};
    const std::vector<MultiComponent> b = {{0x10, -2, 3, 7, 1}};
    Bytes data;
    for (const auto &c : a) PutComponent(data, c, 16);
    for (const auto &c : b) PutComponent(data, c, 16);
    test::WriteFileBytes(dir / "multi.mul", data);
    // Lengths 32 and 16 are multiples of 16 and not of 12, which is what makes the loader choose
    // wide records.
    test::WriteFileBytes(dir / "multi.idx", IndexBytes({{0, 32, 0}, {32, 16, 0}}));

    COriginalMulti original;
    ASSERT_TRUE(original.LoadIndex(dir / "multi.idx", dir / "multi.mul"));
    EXPECT_EQ(original.recordSize, 16u);
    ASSERT_EQ(original.EntryCount(), 2);
    CBlockMulti *first = MultiAt(original, 0);
    // The block's size counts converted bytes, not bytes in the file: 32 / 16 = 2 records, 2 * 12
    // = 24.
    EXPECT_EQ(first->size, 24);
    ASSERT_TRUE(first->Lock());
    EXPECT_EQ(first->components, a);

    // A fresh read of an entry is converted the same way.
    auto fresh = original.ReadBlock(1);
    ASSERT_TRUE(fresh) << fresh.error();
    EXPECT_EQ((*fresh)->size, 12);
    // The data is decoded as 12-byte records, so the four filler bytes must already be gone from
    // it.
    EXPECT_EQ(DecodeMultiComponents((*fresh)->Data()), b);
}

TEST(OriginalMulti, NewerClientFixture)
{
    auto idx = test::FixturePath("real-client-hs/multi.idx");
    auto mul = test::FixturePath("real-client-hs/multi.mul");
    for (const auto &path : {idx, mul})
        if (!std::filesystem::exists(path)) GTEST_SKIP() << test::MissingFixture(path);

    COriginalMulti original;
    ASSERT_TRUE(original.LoadIndex(idx, mul));
    EXPECT_EQ(original.recordSize, 16u);
    ASSERT_EQ(original.EntryCount(), 800);
    // Reads the whole file, so an entry that fails or has the wrong converted size is named by its
    // index number.
    for (int i = 0; i < original.EntryCount(); ++i) {
        const IndexRecord &entry = original.EntryRecord(i);
        ASSERT_EQ(MultiAt(original, i)->size, entry.length / 16 * 12) << "entry " << original.EntryNumber(i);
    }
    CBlockMulti *first = MultiAt(original, 0);
    ASSERT_TRUE(first->Lock());
    ASSERT_EQ(first->components.size(), 38u);
    // 16093 and 15950 are 0x3EDD and 0x3E4E, the same two components that the made-up wide file
    // above begins with.
    EXPECT_EQ(first->components[0], (MultiComponent{16093, 0, 0, 0, 0}));
    EXPECT_EQ(first->components[1], (MultiComponent{15950, 1, 4, 0, 0}));
    EXPECT_EQ(first->components[5], (MultiComponent{16044, 0, -2, 0, 1}));
}

// Records that overlap or leave the data file: loading reads none of them,
// whatever sizes they claim, and an entry outside the file is an error that
// names it, never a block padded with zeros.
TEST(OriginalMulti, EntriesAreCheckedAgainstTheDataFile)
{
    test::TempDir dir;
    Bytes data;
    PutComponent(data, {5, 0, 0, 0, 1}, 12);
    test::WriteFileBytes(dir / "Multi.mul", data);
    // A thousand entries share the same 12 bytes. Overlap is no error, and the entries still count
    // one by one.
    std::vector<Record> records(1000, {0, 12, 0});
    records[3] = {0, 1200, 0};
    records[4] = {5000, 12, 0};
    // A negative offset other than -1. The entry stays in the list, as the count of 1000 below
    // shows, but reading it must fail.
    records[5] = {-7, 12, 0};
    records[6] = {0, -12, 0};
    // 4 + 0x7FFFFFFF does not fit a signed 32-bit integer. A bounds check that added the two in 32
    // bits could wrap to a negative end and let the entry through.
    records[7] = {4, 0x7FFFFFFF, 0};
    test::WriteFileBytes(dir / "Multi.idx", IndexBytes(records));
    COriginalMulti original;
    ASSERT_TRUE(original.LoadIndex(dir / "Multi.idx", dir / "Multi.mul"));
    ASSERT_EQ(original.EntryCount(), 1000);
    EXPECT_EQ(original.CachedBlockCount(), 0u);

    EXPECT_EQ(MultiAt(original, 0)->size, 12);
    for (int pos : {3, 4, 5, 6, 7}) {
        EXPECT_EQ(original.GetBlock(pos), nullptr) << pos;
        // No entry is absent in this index, so position and entry number are equal and the message
        // can be searched for pos.
        EXPECT_NE(original.LastError().find("Multi.mul: entry " + std::to_string(pos)), std::string::npos)
            << original.LastError();
        EXPECT_FALSE(original.ReadBlock(pos));
    }
    // A node made before the failed read stays an empty block.
    CBlock *unread = original.UnreadBlock(4);
    ASSERT_TRUE(unread);
    // Reading into a block that already exists must fail just like a first read, and must leave
    // that block without data or size.
    EXPECT_EQ(original.GetBlock(4), nullptr);
    EXPECT_FALSE(unread->HasData());
    EXPECT_EQ(unread->size, 0);
}

TEST(OriginalSound, KeepsOnlyThePresentIndexEntries)
{
    test::TempDir dir;
    std::vector<Record> records;
    for (int i = 0; i < 10; ++i) records.push_back({(i == 1 || i == 4 || i == 9) ? -1 : i * 100, 100, 0});
    test::WriteFileBytes(dir / "SoundIdx.mul", IndexBytes(records));
    // The data file is empty, so the index must load without looking at the sounds; reading one
    // then fails, as GetBlock(0) shows below.
    test::WriteFileBytes(dir / "Sound.mul", {});

    COriginalSound original;
    ASSERT_TRUE(original.LoadIndex(dir / "SoundIdx.mul", dir / "Sound.mul"));
    ASSERT_EQ(original.EntryCount(), 7);
    std::vector<int> numbers;
    for (int pos = 0; pos < original.EntryCount(); ++pos) numbers.push_back(original.EntryNumber(pos));
    // Entries 1, 4 and 9 are absent, so from position 1 on the position and the number differ.
    EXPECT_EQ(numbers, (std::vector<int>{0, 2, 3, 5, 6, 7, 8}));
    EXPECT_EQ(original.CachedBlockCount(), 0u);
    EXPECT_EQ(original.GetBlock(0), nullptr);

    FakeReportList list;
    // The bounds are entry numbers and the upper one is included: 0, 2, 3, 5 and 6 lie within 0 to
    // 6, which makes five rows. The last row shows number 6 but carries value 4, its position.
    original.FillEntryList(list, 0, 6, 1);
    ASSERT_EQ(list.RowCount(), 5);
    EXPECT_EQ(list.Cell(4, 0), "    6");
    EXPECT_EQ(list.rows[4].value, 4);

    FakeTree tree;
    original.InsertTreeItem(tree, kTreeRoot);
    // Unlike the multis, sounds get no child nodes; the file has one node, and its entries go into
    // a list view.
    EXPECT_EQ(tree.Lines(), (std::vector<std::string>{"Sound.mul"}));
    EXPECT_EQ(tree.NodeAt(tree.Roots()[0]).image, 5);
    EXPECT_EQ(tree.NodeAt(tree.Roots()[0]).data, &original);
    EXPECT_STREQ(original.GetViewClass(), "CListFormView");
    EXPECT_EQ(original.GetImageIndex(), 11);
}

TEST(OriginalMultiSound, RegisteredByClassName)
{
    // Must run before the lookups, which find a class by its name in the registry.
    RegisterGameFileClasses();
    for (const char *name : {"COriginalMulti", "COriginalSound", "COriginalArtAnim"}) {
        const RuntimeClass *cls = ClassRegistry::Instance().Find(name);
        ASSERT_NE(cls, nullptr) << name;
        EXPECT_EQ(cls->schema, 0);
        EXPECT_EQ(cls->base, &CFlashObj::kClass);
        auto object = cls->Create();
        ASSERT_TRUE(object);
        EXPECT_STREQ(object->GetRuntimeClass()->name, name);
    }
}

} // namespace
} // namespace quarnel
