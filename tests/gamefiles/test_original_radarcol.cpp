/*
 * These tests check a table of 16-bit colours that is read from bytes or a file, changed one item
 * at a time, shown in a list and written back. Words are stored low byte first, and item colours
 * start at word 16384, after the land tiles. Reading sets the length of the table, and
 * SetItemColour never extends it. Reading can succeed and still carry warnings, so the tests check
 * the status and its warnings separately.
 */
#include "gamefiles/original_radarcol.h"

#include "support/fakes.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace quarnel {
namespace {

using test::FakeReportList;
using test::FakeTree;

TEST(OriginalRadarCol, WordsFromAnyLength)
{
    struct Case {
        Bytes file;
        std::vector<std::uint16_t> words;
        Bytes written;
    };
    const Case cases[] = {
        {{}, {}, {}},
        {{0x34, 0x12}, {0x1234}, {0x34, 0x12}},
        // An odd last byte is the low byte of a last word.
        {{0x34, 0x12, 0x56}, {0x1234, 0x0056}, {0x34, 0x12, 0x56, 0x00}},
        {{0xFF}, {0x00FF}, {0xFF, 0x00}},
    };
    for (const auto &c : cases) {
        COriginalRadarCol radar;
        const LoadStatus read = radar.ReadFromBytes(c.file);
        ASSERT_TRUE(read);
        EXPECT_TRUE(read.warnings.empty());
        ASSERT_EQ(radar.colours.size(), c.words.size());
        for (std::size_t i = 0; i < c.words.size(); ++i) EXPECT_EQ(radar.colours[i].word(), c.words[i]);
        // Writing gives whole words, so a file with an odd length comes back one byte longer: the
        // single byte 0xFF becomes 0xFF 0x00.
        EXPECT_EQ(radar.ToBytes(), c.written);
    }
}

TEST(OriginalRadarCol, SetItemColourChangesOneWordInsideTheTable)
{
    // 65536 bytes are 32768 words: 16384 for land and 16384 for items, so the last item is 16383.
    // The byte pattern lets the comparison below notice a change in the wrong place.
    Bytes file(65536);
    for (std::size_t i = 0; i < file.size(); ++i) file[i] = static_cast<std::uint8_t>(i * 13);
    COriginalRadarCol radar;
    ASSERT_TRUE(radar.ReadFromBytes(file));
    ASSERT_EQ(radar.colours.size(), 32768u);

    EXPECT_TRUE(radar.SetItemColour(0, 0xFFFFFF));
    // Item 0 is word 16384. White has 31 in each of its three 5-bit parts, which gives 0x7FFF and
    // leaves bit 15 clear.
    EXPECT_EQ(radar.colours[16384].word(), 0x7FFF);
    // Red 0x40, green 0x80, blue 0xFF (red in the low byte).
    EXPECT_TRUE(radar.SetItemColour(16383, 0xFF8040));
    // Each part loses its low three bits: red 0x40 gives 8, green 0x80 gives 16, blue 0xFF gives
    // 31. Then 8 << 10 | 16 << 5 | 31 = 0x221F, with blue in the low bits, the reverse of the
    // argument's order.
    EXPECT_EQ(radar.colours[32767].word(), 0x221F);

    // Beyond the table (or before the items): skipped, the table keeps its
    // length.
    EXPECT_FALSE(radar.SetItemColour(16384, 0xFFFFFF));
    // Adding 16384 to this id would overflow a 32-bit int, so the range has to be checked in a way
    // that cannot wrap.
    EXPECT_FALSE(radar.SetItemColour(0x7FFFFFFF, 0xFFFFFF));
    // With a plain addition, -1 would land on word 16383, the last land colour, and -16384 below
    // on word 0. Both words exist, so a check against the table's length alone would not stop
    // them.
    EXPECT_FALSE(radar.SetItemColour(-1, 0xFFFFFF));
    EXPECT_FALSE(radar.SetItemColour(-16384, 0xFFFFFF));
    EXPECT_EQ(radar.colours.size(), 32768u);

    test::TempDir dir;
    ASSERT_TRUE(radar.WriteFile(dir / "RadarCol.Mul"));
    const Bytes written = test::ReadFileBytes(dir / "RadarCol.Mul");
    ASSERT_EQ(written.size(), 65536u);
    for (std::size_t i = 0; i < written.size(); ++i) {
        // Word n takes bytes 2n and 2n+1, so the two changed words are bytes 32768 and 32769, and
        // 65534 and 65535. The other bytes must be as they were read.
        if (i == 32768 || i == 32769 || i == 65534 || i == 65535) continue;
        ASSERT_EQ(written[i], file[i]) << i;
    }
    EXPECT_EQ(written[32768], 0xFF);
    EXPECT_EQ(written[32769], 0x7F);

    COriginalRadarCol shortTable;
    ASSERT_TRUE(shortTable.ReadFromBytes(Bytes(100, 0)));
    // The table has 50 words, so even item 0, at word 16384, is outside it.
    EXPECT_FALSE(shortTable.SetItemColour(0, 0xFFFFFF));
    EXPECT_EQ(shortTable.colours.size(), 50u);
}

// A table longer than any client's (16384 land tiles and 65536 items) is
// read to that length; a warning names the file and the bytes ignored.
TEST(OriginalRadarCol, LongerTableIsReadToTheLargestClientTable)
{
    constexpr std::size_t kMax = COriginalRadarCol::kMaxBytes;
    // (16384 + 65536) words of 2 bytes = 163840 bytes.
    static_assert(kMax == 163840);
    auto warning = [](const std::string &name, std::size_t size) {
        return name + " is " + std::to_string(size) +
               " bytes, longer than the largest radar colour table of any client (163840 bytes: 16384 land tiles "
               "and 65536 items). It was read to that length; the " +
               std::to_string(size - kMax) + " bytes after it were ignored.";
    };
    test::TempDir dir;
    const auto path = dir / "RadarCol.mul";
    // The sizes lie on both sides of the limit. kMax - 1 is odd, so its last byte is completed to
    // a word and the table still has kMax / 2 colours; kMax + 3 leaves three bytes ignored.
    for (std::size_t size : {kMax - 1, kMax, kMax + 1, kMax + 3}) {
        SCOPED_TRACE(size);
        Bytes file(size);
        for (std::size_t i = 0; i < file.size(); ++i) file[i] = static_cast<std::uint8_t>(i * 7);
        test::WriteFileBytes(path, file);
        COriginalRadarCol fromBytes, fromFile;
        const LoadStatus bytesRead = fromBytes.ReadFromBytes(file);
        const LoadStatus fileRead = fromFile.ReadFile(path);
        ASSERT_TRUE(bytesRead);
        ASSERT_TRUE(fileRead);
        EXPECT_EQ(fromBytes.colours.size(), kMax / 2);
        Bytes expected(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(std::min(size, kMax)));
        // Needed for kMax - 1 alone; the other sizes are cut to kMax, which is even.
        if (expected.size() % 2) expected.push_back(0);
        EXPECT_EQ(fromBytes.ToBytes(), expected);
        EXPECT_EQ(fromFile.ToBytes(), expected);
        if (size <= kMax) {
            EXPECT_TRUE(bytesRead.warnings.empty());
            EXPECT_TRUE(fileRead.warnings.empty());
        } else {
            // Bytes read without a name are reported under the default one, while ReadFile reports
            // the full path it was given.
            EXPECT_EQ(bytesRead.warnings, std::vector<std::string>{warning("RadarCol.mul", size)});
            EXPECT_EQ(fileRead.warnings, std::vector<std::string>{warning(path.string(), size)});
        }
    }
}

TEST(OriginalRadarCol, ListAndTree)
{
    COriginalRadarCol radar;
    // The three words are 0x7FFF, 0x8000 and 0x0421. The last has 1 in each colour part, which is
    // shown as 8, while 31 is shown as 255; a plain shift by three would give 248.
    ASSERT_TRUE(radar.ReadFromBytes(Bytes{0xFF, 0x7F, 0x00, 0x80, 0x21, 0x04}));
    FakeReportList list;
    radar.FillListView(list);
    ASSERT_EQ(list.columns.size(), 2u);
    EXPECT_EQ(list.columns[0].title, "No");
    EXPECT_EQ(list.columns[0].width, 150);
    EXPECT_EQ(list.columns[1].title, "RGB");
    EXPECT_EQ(list.columns[1].width, 150);
    ASSERT_EQ(list.RowCount(), 3);
    EXPECT_EQ(list.Cell(0, 0), "0");
    EXPECT_EQ(list.Cell(0, 1), "255/255/255");
    EXPECT_EQ(list.Cell(1, 1), "0/0/0"); // bit 15 has no colour
    EXPECT_EQ(list.Cell(2, 0), "2");
    EXPECT_EQ(list.Cell(2, 1), "8/8/8");

    FakeTree tree;
    radar.InsertTreeItem(tree, kTreeRoot);
    EXPECT_EQ(tree.NodeAt(1).label, "RadarCol");
    EXPECT_EQ(tree.NodeAt(1).image, 18);
    EXPECT_EQ(tree.NodeAt(1).data, &radar);
    EXPECT_EQ(radar.GetImageIndex(), 18);
    EXPECT_EQ(radar.GetViewClass(), nullptr);
}

TEST(OriginalRadarCol, RealTableWritesBackUnchanged)
{
    const auto path = test::FixturePath("real-client/radarcol.mul");
    if (!std::filesystem::exists(path)) GTEST_SKIP() << test::MissingFixture(path);
    COriginalRadarCol radar;
    ASSERT_TRUE(radar.ReadFile(path));
    // 81884 words are 163768 bytes, 72 fewer than the limit. The table keeps that length and is
    // not filled up to the largest size.
    EXPECT_EQ(radar.colours.size(), 81884u);
    EXPECT_EQ(radar.colours[0].word(), 2114);
    test::TempDir dir;
    ASSERT_TRUE(radar.WriteFile(dir / "RadarCol.Mul"));
    EXPECT_EQ(test::ReadFileBytes(dir / "RadarCol.Mul"), test::ReadFileBytes(path));

    FakeReportList list;
    radar.FillListView(list);
    EXPECT_EQ(list.RowCount(), 81884);
}

TEST(OriginalRadarCol, FileErrors)
{
    test::TempDir dir;
    COriginalRadarCol radar;
    Status status = radar.ReadFile(dir / "RadarCol.mul");
    ASSERT_FALSE(status);
    EXPECT_NE(status.error().find("RadarCol.mul"), std::string::npos);
    // Writing does not create the folder, so the call fails and leaves nothing behind.
    EXPECT_FALSE(radar.WriteFile(dir / "missing" / "RadarCol.Mul"));
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
}

} // namespace
} // namespace quarnel
