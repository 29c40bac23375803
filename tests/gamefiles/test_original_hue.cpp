/*
 * Checks how COriginalHue reads a hue table, limits its length, encodes hues back to bytes and
 * shows them in a list and a tree. A group is 708 bytes: a 4-byte header and eight hues of 88
 * bytes, each with 32 colours, a start, an end and a 20-byte name. Generated tables cover partial
 * groups and the upper limit, while the real table is read, committed hue by hue and compared with
 * the file. A short table is padded with zeros without a warning, and a table over the limit is
 * cut with one.
 */
#include "gamefiles/original_hue.h"

#include "support/fakes.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace quarnel {
namespace {

using test::FakeReportList;
using test::FakeTree;

// Groups whose every byte is distinct enough to show a misplaced field.
Bytes HueFile(std::size_t size)
{
    // Values run from 1 to 251, so a zero in the result can only come from padding. 708 is not a
    // multiple of 251, so neighbouring groups differ.
    Bytes out(size);
    for (std::size_t i = 0; i < size; ++i) out[i] = static_cast<std::uint8_t>(1 + i % 251);
    return out;
}

// A partial group counts as a whole one: 709 bytes give two groups and sixteen hues. An empty
// table reads successfully with none.
TEST(OriginalHue, GroupsAndShortFiles)
{
    struct Case {
        std::size_t size;
        std::size_t groups;
    };
    for (auto [size, groups] : {Case{0, 0}, Case{708, 1}, Case{708 * 3, 3}, Case{708 + 1, 2}, Case{708 + 10, 2}}) {
        const Bytes file = HueFile(size);
        COriginalHue hues;
        const LoadStatus read = hues.ReadFromBytes(file);
        ASSERT_TRUE(read);
        EXPECT_TRUE(read.warnings.empty());
        ASSERT_EQ(hues.groupHeaders.size(), groups) << size;
        ASSERT_EQ(hues.hues.size(), groups * 8) << size;
        // Reading fills the fields but leaves the block's own data unset; the real-table test
        // calls Commit before it compares Data.
        for (const auto &hue : hues.hues) EXPECT_FALSE(hue->HasData());

        // Every hue encodes back to the bytes it came from, missing bytes as 0.
        Bytes padded = file;
        // Rounds the input up to whole groups, for example 718 bytes to 1416, so the encoded hues
        // can be compared over their full 88 bytes.
        padded.resize(groups * 708, 0);
        for (std::size_t g = 0; g < groups; ++g) {
            ByteReader r(padded);
            r.Seek(g * 708);
            EXPECT_EQ(hues.groupHeaders[g], r.U32());
            for (std::size_t k = 0; k < 8; ++k) {
                // Skips the earlier groups, this group's header and the hues before this one:
                // group 1, hue 2 starts at 708 + 4 + 176 = 888.
                const std::size_t at = g * 708 + 4 + k * 88;
                EXPECT_EQ(hues.hues[g * 8 + k]->EncodeEntry(),
                          Bytes(padded.begin() + static_cast<std::ptrdiff_t>(at),
                                padded.begin() + static_cast<std::ptrdiff_t>(at + 88)))
                    << size << " hue " << g * 8 + k;
            }
        }
    }
    // 10 bytes into the second group: its header and the first 3 colours.
    COriginalHue hues;
    ASSERT_TRUE(hues.ReadFromBytes(HueFile(708 + 10)));
    // The second group's header fills bytes 708 to 711, so its third colour lies at 716 and 717,
    // low byte first. Those bytes are 0xD7 and 0xD8, which give 0xD8D7. The next colour would
    // start at 718, past the end, and reads as 0.
    EXPECT_EQ(hues.hues[8]->colours[2].word(), 0x0000 | HueFile(718)[716] | (HueFile(718)[717] << 8));
    EXPECT_EQ(hues.hues[8]->colours[3].word(), 0);
    EXPECT_EQ(hues.hues[15]->name, "");
}

// No client names more than 65536 hues: a longer table is read to 8192
// groups, and a warning names the file and the bytes ignored.
TEST(OriginalHue, LongerTableIsReadToTheLargestClientTable)
{
    constexpr std::size_t kMax = HueLayout::kMaxFileSize;
    // Ties the limit to the group count and group size quoted in the expected warning text.
    static_assert(kMax == 8192 * 708);
    // Used only for sizes above the limit, since the unsigned subtraction would wrap for a smaller
    // one.
    auto warning = [](const std::string &name, std::size_t size) {
        return name + " is " + std::to_string(size) +
               " bytes, longer than the largest hue table of any client (5799936 bytes: 8192 groups of 8 hues). "
               "It was read to that length; the " +
               std::to_string(size - kMax) + " bytes after it were ignored.";
    };
    test::TempDir dir;
    const auto path = dir / "hues.mul";
    // One byte short still rounds up to 8192 groups, and the exact size is the longest that gives
    // no warning.
    for (std::size_t size : {kMax - 1, kMax, kMax + 1, kMax + 3}) {
        SCOPED_TRACE(size);
        const Bytes file = HueFile(size);
        test::WriteFileBytes(path, file);
        COriginalHue fromBytes, fromFile;
        const LoadStatus bytesRead = fromBytes.ReadFromBytes(file);
        const LoadStatus fileRead = fromFile.ReadFile(path);
        ASSERT_TRUE(bytesRead);
        ASSERT_TRUE(fileRead);
        // The last hue read is the table's last, a missing byte read as 0.
        Bytes last(file.begin() + static_cast<std::ptrdiff_t>(kMax - 88),
                   file.begin() + static_cast<std::ptrdiff_t>(std::min(size, kMax)));
        // When the table is one byte short only 87 bytes were copied, and this adds the missing
        // zero. For longer tables the copy already stopped at the limit.
        last.resize(88, 0);
        for (const COriginalHue *hues : {&fromBytes, &fromFile}) {
            ASSERT_EQ(hues->groupHeaders.size(), 8192u);
            ASSERT_EQ(hues->hues.size(), 65536u);
            EXPECT_EQ(hues->hues.back()->EncodeEntry(), last);
        }
        if (size <= kMax) {
            EXPECT_TRUE(bytesRead.warnings.empty());
            EXPECT_TRUE(fileRead.warnings.empty());
        } else {
            // Reading from bytes has no path to report, so the warning uses the plain file name;
            // reading from a file names the full path.
            EXPECT_EQ(bytesRead.warnings, std::vector<std::string>{warning("hues.mul", size)});
            EXPECT_EQ(fileRead.warnings, std::vector<std::string>{warning(path.string(), size)});
        }
    }
}

TEST(OriginalHue, ListTreeAndView)
{
    Bytes file(708, 0);
    ByteWriter w(file);
    // The writer appends to this same buffer, so the zeros must go first or they would be read as
    // a group ahead of the written one.
    file.clear();
    w.U32(7);
    for (int k = 0; k < 8; ++k) {
        w.Zeros(64);
        w.U16(static_cast<std::uint16_t>(k));
        w.U16(static_cast<std::uint16_t>(100 + k));
        // Hue 1 has a name of exactly 20 characters, which fills the field and leaves no room for
        // a terminator. The reader must stop at the field's end and still keep the last character.
        w.FixedString(k == 1 ? "twenty characters!!!" : "hue " + std::to_string(k), 20);
    }
    COriginalHue hues;
    ASSERT_TRUE(hues.ReadFromBytes(file));
    FakeReportList list;
    hues.FillListView(list);
    ASSERT_EQ(list.columns.size(), 4u);
    const std::pair<const char *, int> columns[] = {{"#", 20}, {"Name", 200}, {"Start", 50}, {"End", 50}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(list.columns[i].title, columns[i].first);
        EXPECT_EQ(list.columns[i].width, columns[i].second);
    }
    ASSERT_EQ(list.RowCount(), 8);
    // The number column counts from zero, so row 1 shows 1 and belongs to the second hue.
    EXPECT_EQ(list.Cell(1, 0), "1");
    EXPECT_EQ(list.Cell(1, 1), "twenty characters!!!");
    EXPECT_EQ(list.Cell(1, 2), "1");
    EXPECT_EQ(list.Cell(1, 3), "101");
    // The row carries a pointer to a hue owned by the table, so it is valid only while the table
    // keeps that hue.
    EXPECT_EQ(list.rows[1].data, hues.hues[1].get());

    FakeTree tree;
    hues.InsertTreeItem(tree, kTreeRoot);
    EXPECT_EQ(tree.Lines(), std::vector<std::string>{"Hue"});
    EXPECT_EQ(tree.NodeAt(1).image, 17);
    EXPECT_EQ(tree.NodeAt(1).data, &hues);
    EXPECT_EQ(hues.GetImageIndex(), 17);
    EXPECT_STREQ(hues.GetViewClass(), "CFormViewOriginalHue");
    EXPECT_EQ(hues.GetWindowTitle(), "Hues");
}

// The table's 3000 hues come from 375 full groups of eight.
TEST(OriginalHue, RealHues)
{
    const auto path = test::FixturePath("real-client/hues.mul");
    if (!std::filesystem::exists(path)) GTEST_SKIP() << test::MissingFixture(path);
    const Bytes file = test::ReadFileBytes(path);
    COriginalHue hues;
    ASSERT_TRUE(hues.ReadFile(path));
    ASSERT_EQ(hues.hues.size(), 3000u);
    EXPECT_EQ(hues.groupHeaders.size(), 375u);

    FakeReportList list;
    hues.FillListView(list);
    ASSERT_EQ(list.RowCount(), 3000);
    EXPECT_EQ(list.Cell(1, 1), "Hue (6->1080)");
    EXPECT_EQ(list.Cell(1, 2), "6");
    EXPECT_EQ(list.Cell(1, 3), "1080");

    // Each hue committed gives its own 88 bytes back, names with old bytes
    // after the terminator included.
    for (std::size_t i = 0; i < hues.hues.size(); ++i) {
        CBlockHue &hue = *hues.hues[i];
        ASSERT_TRUE(hue.Commit());
        // The flat hue number is split into group and place: hue 9 is group 1, place 1, at 708 + 4
        // + 88 = 800.
        const std::size_t at = (i / 8) * 708 + 4 + (i % 8) * 88;
        ASSERT_TRUE(std::equal(hue.Data().begin(), hue.Data().end(), file.begin() + static_cast<std::ptrdiff_t>(at)))
            << "hue " << i;
    }
}

// An absent file is an error that names the file, unlike an empty table, which reads as zero
// groups.
TEST(OriginalHue, MissingFile)
{
    test::TempDir dir;
    COriginalHue hues;
    Status status = hues.ReadFile(dir / "hues.mul");
    ASSERT_FALSE(status);
    EXPECT_NE(status.error().find("hues.mul"), std::string::npos);
}

} // namespace
} // namespace quarnel
