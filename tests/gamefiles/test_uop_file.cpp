/*
 * Builds small UOP patch files in memory and checks what the reader and COriginalAnim make of
 * them. BuildUop lays out the bytes; ReadUopAnimationBytes returns the records with file number 6
 * and steps over the rest, and COriginalAnim turns such records into numbered blocks. Damaged
 * input has to fail as a whole and leave an already filled COriginalAnim as it was. The last test
 * takes the same path through a file on disk.
 */
#include "gamefiles/uop_file.h"

#include "blocks/anim_test_data.h"
#include "gamefiles/original_anim.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace quarnel {
namespace {

struct Record {
    std::uint8_t fileId;
    std::uint32_t entry;
    Bytes data;
};

// Header (3 + 1 ignored bytes, count, 4 ignored bytes), then the records.
Bytes BuildUop(const std::vector<Record> &records, std::optional<std::uint32_t> count = std::nullopt)
{
    Bytes out;
    ByteWriter w(out);
    // The file header takes 12 bytes, and 13 more (1 + 4 + 4 + 4) stand before each record's data.
    // The cut points in DamagedFilesAddNothing are counted from these sizes.
    w.Append(Bytes{'U', 'O', 'P', 1});
    // A given count replaces the true one, so that a header can promise more records than follow.
    w.U32(count ? *count : static_cast<std::uint32_t>(records.size()));
    w.U32(0xDEADBEEF);
    for (const auto &r : records) {
        w.U8(r.fileId);
        w.U32(r.entry);
        w.U32(static_cast<std::uint32_t>(r.data.size()));
        w.U32(0x12345678);
        w.Append(r.data);
    }
    return out;
}

TEST(UopFile, KeepsAnimationRecordsInOrder)
{
    const Bytes walk = test::BuildAnimEntry({test::SolidFrame(2, 3, 4)});
    const Bytes art = {1, 2, 3, 4, 5};
    const Bytes stand = test::BuildAnimEntry({});
    // Only file number 6 is animation data, so the record of file 4 is dropped and three of the
    // four remain. The last one has no data but still counts as a record.
    Bytes file = BuildUop({{6, 35000, walk}, {4, 12, art}, {6, 110, stand}, {6, 7, {}}});
    file.push_back(0xAA); // bytes after the last record are not read

    auto records = ReadUopAnimationBytes(file);
    ASSERT_TRUE(records) << records.error();
    ASSERT_EQ(records->size(), 3u);
    EXPECT_EQ((*records)[0].entry, 35000u);
    EXPECT_EQ((*records)[0].data, walk);
    EXPECT_EQ((*records)[1].entry, 110u);
    EXPECT_EQ((*records)[1].data, stand);
    EXPECT_TRUE((*records)[2].data.empty());

    COriginalAnim original;
    ASSERT_TRUE(original.LoadFromUopBytes(file));
    ASSERT_EQ(original.EntryCount(), 3);
    EXPECT_EQ(original.EntryNumber(0), 35000);
    EXPECT_EQ(original.EntryNumber(1), 110);
    CBlockAnim *block = original.GetBlock(0);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->Data(), walk);
    EXPECT_EQ(block->size, static_cast<std::int32_t>(walk.size()));
    EXPECT_EQ(block->position, 0);
    EXPECT_EQ(block->extra, 0);
    ASSERT_TRUE(block->Lock());
    EXPECT_EQ(block->FrameCount(), 1);

    // A second file appends after the first.
    ASSERT_TRUE(original.LoadFromUopBytes(BuildUop({{6, 1, stand}})));
    EXPECT_EQ(original.EntryCount(), 4);
    EXPECT_EQ(original.EntryNumber(3), 1);
}

TEST(UopFile, DamagedFilesAddNothing)
{
    // 43 bytes: 12 of header, 13 + 3 for the first record and 13 + 2 for the second, which the
    // reader skips.
    const Bytes good = BuildUop({{6, 1, {1, 2, 3}}, {4, 2, {4, 5}}});
    struct Case {
        const char *name;
        Bytes file;
    };
    const std::vector<Case> cases = {
        {"empty", {}},
        {"header cut short", Bytes(good.begin(), good.begin() + 11)},
        {"more records than the file holds", BuildUop({{6, 1, {1, 2, 3}}}, 2)},
        {"record header cut short", Bytes(good.begin(), good.end() - 2 - 13 + 5)},
        {"animation data cut short",
         [] {
             Bytes b = BuildUop({{6, 1, {1, 2, 3}}});
             b.pop_back();
             return b;
         }()},
        {"skipped record cut short", Bytes(good.begin(), good.end() - 1)},
        {"huge count", BuildUop({}, 0xFFFFFFFF)},
        {"huge length",
         [] {
             Bytes b = BuildUop({{6, 1, {1}}});
             // Bytes 17 to 20 hold the first record's length, after the 12-byte header, the file
             // number and the entry number. The length becomes 0xFFFFFFFF, which would wrap if
             // added to an offset in 32 bits.
             for (int i = 5; i < 9; ++i) b[static_cast<std::size_t>(12 + i)] = 0xFF;
             return b;
         }()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto records = ReadUopAnimationBytes(c.file, "x.uop");
        ASSERT_FALSE(records);
        EXPECT_EQ(records.error().rfind("x.uop: ", 0), 0u) << records.error();
        COriginalAnim original;
        // One good entry goes in first, so the counts below show that a failed load neither adds
        // to nor clears what was there.
        ASSERT_TRUE(original.LoadFromUopBytes(BuildUop({{6, 9, {}}})));
        EXPECT_FALSE(original.LoadFromUopBytes(c.file));
        EXPECT_EQ(original.EntryCount(), 1);
        EXPECT_EQ(original.CachedBlockCount(), 1u);
    }

    auto none = ReadUopAnimationBytes(BuildUop({}));
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());
}

TEST(UopFile, ReadsFromDisk)
{
    test::TempDir dir;
    const Bytes entry = test::BuildAnimEntry({test::SolidFrame(1, 1, 1)});
    test::WriteFileBytes(dir / "patch.uop", BuildUop({{4, 3, Bytes(1000, 7)}, {6, 22000, entry}}));
    COriginalAnim original;
    ASSERT_TRUE(original.LoadFromUop(dir / "patch.uop"));
    ASSERT_EQ(original.EntryCount(), 1);
    EXPECT_EQ(original.EntryNumber(0), 22000);
    EXPECT_EQ(original.GetBlock(0)->Data(), entry);

    const auto missing = original.LoadFromUop(dir / "missing.uop");
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.error().find("missing.uop"), std::string::npos);
    EXPECT_EQ(original.EntryCount(), 1);
}

} // namespace
} // namespace quarnel
