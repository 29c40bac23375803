/*
 * Checks how COriginalArtAnim turns an AnimData image into a list of animation blocks and shows
 * them in a report list and a tree. Most tests build a zero-filled byte image, set a few entries
 * in it, read it from memory or from a temporary file and compare the kept blocks. An entry is
 * kept when its frame count is not zero, so a block's index in anims usually differs from its
 * number, which is its place in the table. Images that end inside a group or run past the largest
 * table still load. The last test reads a real client table when that fixture is present.
 */
#include "gamefiles/original_artanim.h"

#include "support/fakes.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace quarnel {
namespace {

using test::FakeReportList;
using test::FakeTree;

// A group is a 4-byte header and eight 68-byte entries: 4 + 8 * 68 = 548.
constexpr std::size_t kGroup = 548;

// Sets entry n of an AnimData image: frame count, interval, start, unknown
// and the first frame offsets.
void PutEntry(Bytes &file, std::size_t n, std::uint8_t count, std::uint8_t interval = 0, std::uint8_t start = 0,
              std::uint8_t unknown = 0, std::vector<std::int8_t> frames = {})
{
    // Entry 9 is the second of group 1, so it starts at 548 + 4 + 68 = 620. An entry is 64 signed
    // frame bytes, then unknown, count, interval and start at offsets 64 to 67; more than 64
    // frames would run into those fields.
    std::size_t at = (n / 8) * kGroup + 4 + (n % 8) * 68;
    for (std::size_t i = 0; i < frames.size(); ++i) file.at(at + i) = static_cast<std::uint8_t>(frames[i]);
    file.at(at + 64) = unknown;
    file.at(at + 65) = count;
    file.at(at + 66) = interval;
    file.at(at + 67) = start;
}

TEST(OriginalArtAnim, KeepsEntriesWithFramesNumberedByPlace)
{
    Bytes file(kGroup, 0);
    file[0] = 0x78; // group header
    PutEntry(file, 2, 4, 3, 1, 0, {0, -1, 2});
    COriginalArtAnim original;
    ASSERT_TRUE(original.ReadFromBytes(file));
    EXPECT_EQ(original.groupHeader, 0x78u);
    ASSERT_EQ(original.anims.size(), 1u);
    const CBlockArtAnim &anim = *original.anims[0];
    EXPECT_EQ(anim.number, 2);
    // The position is the offset in the whole table, group header included: 140 here.
    EXPECT_EQ(anim.position, 4 + 2 * 68);
    EXPECT_EQ(anim.size, 68);
    // The fields below can be read with no call to Lock, because reading the table already leaves
    // its blocks locked.
    EXPECT_TRUE(anim.IsLocked());
    EXPECT_EQ(anim.frameCount, 4);
    EXPECT_EQ(anim.interval, 3);
    EXPECT_EQ(anim.start, 1);
    EXPECT_EQ(anim.frames[1], -1);
}

// A group cut short still gives eight entries; what is missing reads as 0,
// so an entry whose count byte is cut off is dropped.
TEST(OriginalArtAnim, CutFileCompletesTheLastGroupWithZeros)
{
    // Entry 9 starts at byte 620 and its count is byte 685, so a length of 685 loses the count and
    // 686 just keeps it.
    struct Case {
        std::size_t length;
        std::vector<int> kept;
    } cases[] = {
        {kGroup, {1, 3}},
        {kGroup + 2, {1, 3}},              // a header cut in two
        {kGroup + 4 + 68 + 65, {1, 3}},    // entry 9 ends just before its count
        {kGroup + 4 + 68 + 66, {1, 3, 9}}, // entry 9's count is there, the rest is not
        {2 * kGroup, {1, 3, 9, 15}},
    };
    Bytes full(2 * kGroup, 0);
    PutEntry(full, 1, 1);
    PutEntry(full, 3, 2);
    PutEntry(full, 9, 5, 6, 7);
    PutEntry(full, 15, 1);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.length);
        COriginalArtAnim original;
        ASSERT_TRUE(original.ReadFromBytes({full.data(), c.length}));
        std::vector<int> numbers;
        for (const auto &a : original.anims) numbers.push_back(a->number);
        EXPECT_EQ(numbers, c.kept);
        // A cut entry is also filled up to its whole 68 bytes.
        for (const auto &a : original.anims) EXPECT_EQ(a->Data().size(), 68u);
    }
    // The full image has interval 6 and start 7 for entry 9; both lie past this cut, so they must
    // come back as 0 while the count of 5 survives.
    COriginalArtAnim cut;
    ASSERT_TRUE(cut.ReadFromBytes({full.data(), kGroup + 4 + 68 + 66}));
    EXPECT_EQ(cut.anims.back()->frameCount, 5);
    EXPECT_EQ(cut.anims.back()->interval, 0);
    EXPECT_EQ(cut.anims.back()->start, 0);
}

// Newer clients find an item's entry by its place and their item numbers
// are 16-bit: a table longer than 8192 groups (65536 items) is read to that
// length, and a warning names the file and the bytes ignored.
TEST(OriginalArtAnim, LongerTableIsReadToTheLargestClientTable)
{
    constexpr std::size_t kMax = COriginalArtAnim::kMaxFileSize;
    static_assert(kMax == 8192 * kGroup);
    // Call it only with a size above kMax: the subtraction is unsigned and would wrap below it.
    auto warning = [](const std::string &name, std::size_t size) {
        return name + " is " + std::to_string(size) +
               " bytes, longer than the largest AnimData table of any client (4489216 bytes: 8192 groups of 8 "
               "items). It was read to that length; the " +
               std::to_string(size - kMax) + " bytes after it were ignored.";
    };
    test::TempDir dir;
    const auto path = dir / "AnimData.mul";
    // One byte short of the limit loses only the last item's start byte, since its count lies
    // three bytes before the end. The longest size adds a whole group and 3 bytes, enough for item
    // 65536 to have a complete entry that must still be ignored.
    for (std::size_t size : {kMax - 1, kMax, kMax + 1, kMax + 3 + kGroup}) {
        SCOPED_TRACE(size);
        Bytes file(size, 0);
        PutEntry(file, 0, 1);
        file[kMax - 68 + 65] = 2; // the frame count of item 65535, the last of the largest table
        if (size > kMax + kGroup) file[kMax + 4 + 65] = 3; // item 65536, past it
        test::WriteFileBytes(path, file);
        COriginalArtAnim fromBytes, fromFile;
        const LoadStatus bytesRead = fromBytes.ReadFromBytes(file);
        const LoadStatus fileRead = fromFile.ReadFile(path);
        ASSERT_TRUE(bytesRead);
        ASSERT_TRUE(fileRead);
        for (const COriginalArtAnim *original : {&fromBytes, &fromFile}) {
            // Items 0 and 65535; a third block would mean that the read went past the limit.
            ASSERT_EQ(original->anims.size(), 2u);
            EXPECT_EQ(original->anims.back()->number, 65535);
            EXPECT_EQ(original->anims.back()->frameCount, 2);
        }
        if (size <= kMax) {
            EXPECT_TRUE(bytesRead.warnings.empty());
            EXPECT_TRUE(fileRead.warnings.empty());
        } else {
            // Bytes in memory have no path, so their warning uses the plain table name, while a
            // file's warning gives its full path. Both reads still succeed.
            EXPECT_EQ(bytesRead.warnings, std::vector<std::string>{warning("AnimData.mul", size)});
            EXPECT_EQ(fileRead.warnings, std::vector<std::string>{warning(path.string(), size)});
        }
    }
}

TEST(OriginalArtAnim, FileAndBytesReadAlike)
{
    test::TempDir dir;
    Bytes file(kGroup + 100, 0);
    PutEntry(file, 0, 3, 1, 1, 2, {5, 6});
    // The count of entry 8, the first of the second group. The 100 bytes there hold the header,
    // all of entry 8 and 28 bytes of entry 9, which stays empty.
    file[kGroup + 4 + 65] = 1;
    test::WriteFileBytes(dir / "AnimData.mul", file);
    COriginalArtAnim fromFile;
    ASSERT_TRUE(fromFile.ReadFile(dir / "AnimData.mul"));
    COriginalArtAnim fromBytes;
    ASSERT_TRUE(fromBytes.ReadFromBytes(file));
    ASSERT_EQ(fromFile.anims.size(), 2u);
    ASSERT_EQ(fromBytes.anims.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(fromFile.anims[i]->InfoLine(), fromBytes.anims[i]->InfoLine());
        EXPECT_EQ(fromFile.anims[i]->Data(), fromBytes.anims[i]->Data());
        EXPECT_EQ(fromFile.anims[i]->position, fromBytes.anims[i]->position);
    }
    // Index 1 but number 8: the empty entries 1 to 7 still count as places.
    EXPECT_EQ(fromFile.anims[1]->number, 8);

    auto missing = fromFile.ReadFile(dir / "none.mul");
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.error().find("none.mul"), std::string::npos);
}

TEST(OriginalArtAnim, ViewListTreeAndConstants)
{
    Bytes file(kGroup, 0);
    PutEntry(file, 5, 2, 3, 0, 0, {0, 1});
    PutEntry(file, 6, 1, 10, 2, 7, {-3});
    COriginalArtAnim original;
    ASSERT_TRUE(original.ReadFromBytes(file));

    FakeReportList list;
    original.FillInfoList(list);
    ASSERT_EQ(list.columns.size(), 1u);
    EXPECT_EQ(list.columns[0].title, "Info");
    EXPECT_EQ(list.columns[0].width, 300);
    ASSERT_EQ(list.RowCount(), 2);
    EXPECT_EQ(list.Cell(0, 0), "#000005   Count: 002   Interval:003   Start:000   Frm:0/0/1/0/0/0/0");
    // Frm starts with the unknown byte, here 7, followed by the first six frame offsets, signed.
    EXPECT_EQ(list.Cell(1, 0), "#000006   Count: 001   Interval:010   Start:002   Frm:7/-3/0/0/0/0/0");
    // Each row carries a pointer to its block, which ties the row back to the entry it shows.
    EXPECT_EQ(list.rows[1].data, original.anims[1].get());

    FakeTree tree;
    original.InsertTreeItem(tree, kTreeRoot);
    EXPECT_EQ(tree.Lines(), (std::vector<std::string>{"ArtAnim stuff"}));
    EXPECT_EQ(tree.NodeAt(tree.Roots()[0]).image, 5);
    EXPECT_EQ(tree.NodeAt(tree.Roots()[0]).data, &original);
    // This image index is separate from the tree node's image, 5 above.
    EXPECT_EQ(original.GetImageIndex(), 11);
    EXPECT_STREQ(original.GetViewClass(), "CFormViewOriginalArtAnim");
    EXPECT_EQ(original.GetWindowTitle(), "ArtAnims");
}

TEST(OriginalArtAnim, RealClientFile)
{
    auto path = test::FixturePath("real-client/animdata.mul");
    // Without the fixture the test is skipped, not failed. The numbers below belong to that one
    // file.
    if (!std::filesystem::exists(path)) GTEST_SKIP() << test::MissingFixture(path);
    COriginalArtAnim original;
    ASSERT_TRUE(original.ReadFile(path));
    ASSERT_EQ(original.anims.size(), 682u);
    EXPECT_EQ(original.anims.front()->InfoLine(),
              "#000060   Count: 002   Interval:008   Start:001   Frm:1/0/1/0/0/0/0");
    // Far above the 682 blocks kept, as numbers follow places: 16352 is the first entry of group
    // 2044.
    EXPECT_EQ(original.anims.back()->number, 16352);
    EXPECT_EQ(original.anims.back()->InfoLine(),
              "#016352   Count: 002   Interval:005   Start:000   Frm:0/0/-25/2/3/0/0");
}

} // namespace
} // namespace quarnel
