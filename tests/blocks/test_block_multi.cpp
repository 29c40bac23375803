/*
 * Exercises the block of multi components, its text import, and the behaviour it shares with the
 * sound and art animation blocks. A block holds raw bytes and decoded members: Lock decodes the
 * bytes, Commit encodes the members back, and Unlock drops the decoded state. Text import has a
 * strict side, CheckMultiComponentText, which explains why a text is refused, and a lenient side,
 * ParseMultiComponentText, which takes what it can. Archives carry the raw bytes, so a component
 * list has to be committed before it is stored and locked after it is read.
 */
#include "blocks/block_multi.h"

#include "blocks/block_artanim.h"
#include "blocks/block_sound.h"
#include "blocks/register.h"
#include "model/archive.h"
#include "support/fakes.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace quarnel {
namespace {

using test::FakeTabs;
using test::FakeTree;

// A component takes 12 bytes, little-endian: four 16-bit numbers and one of 32 bits. So -3 becomes
// FD FF, 0x01020304 becomes 04 03 02 01, and two components give size 24.
TEST(BlockMulti, ComponentRecordLayout)
{
    CBlockMulti block;
    block.components = {{0x1234, -3, 5, -1, 0x01020304}, {1, 0, 0, 0, 1}};
    ASSERT_TRUE(block.Commit());
    ASSERT_EQ(block.size, 24);
    const Bytes expected = {0x34, 0x12, 0xFD, 0xFF, 0x05, 0x00, 0xFF, 0xFF, 0x04, 0x03, 0x02, 0x01,
                            0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00};
    EXPECT_EQ(block.Data(), expected);

    auto committed = block.components;
    // Decoding the committed bytes must give back the same list, negative numbers included, so the
    // 16-bit fields after the id have to be read as signed.
    ASSERT_TRUE(block.Lock());
    EXPECT_EQ(block.components, committed);
}

TEST(BlockMulti, LockIgnoresPartialRecordAndRebuildsOnRelock)
{
    CBlockMulti block;
    // 30 / 12 leaves two whole records; the remaining 6 bytes cannot form a third and are not
    // decoded.
    Bytes raw(30, 0); // two records and 6 stray bytes
    raw[0] = 7;
    raw[12] = 8;
    block.SetData(raw);
    ASSERT_TRUE(block.Lock());
    // The second Lock has to start from an empty list; if it appended, there would be four
    // components.
    ASSERT_TRUE(block.Lock());
    ASSERT_EQ(block.components.size(), 2u);
    EXPECT_EQ(block.components[0].id, 7);
    EXPECT_EQ(block.components[1].id, 8);
    block.Unlock();
    EXPECT_TRUE(block.components.empty());
    EXPECT_FALSE(block.IsLocked());
    EXPECT_EQ(block.size, 30); // raw data untouched
}

TEST(BlockMulti, NewBlockIsEmptyAndCommitsToNothing)
{
    CBlockMulti block;
    EXPECT_TRUE(block.components.empty());
    EXPECT_FALSE(block.HasData());
    EXPECT_EQ(block.size, 0);
    // Lock succeeds without any data, so callers can open a fresh block without checking HasData
    // first.
    ASSERT_TRUE(block.Lock());
    EXPECT_TRUE(block.components.empty());
    ASSERT_TRUE(block.Commit());
    EXPECT_EQ(block.size, 0);
}

struct TextCase {
    const char *name;
    std::string text;
    std::vector<MultiComponent> expected;
};

// The parser reports no errors, so each case states the exact list it must return, which is empty
// for texts it can make nothing of.
class MultiTextImport : public testing::TestWithParam<TextCase> {};

TEST_P(MultiTextImport, Parses)
{
    const auto &c = GetParam();
    EXPECT_EQ(ParseMultiComponentText(c.text), c.expected);
}

// The parser skips three lines whatever they say; the fourth holds the count and the records
// follow.
const std::string kHead = "header one\nheader two\nheader three\n";

// Numbers keep their low 16 bits as signed values: 70000 - 65536 = 4464, -32769 wraps to 32767 and
// 65535 becomes -1. The last member is 1 whatever the fifth number says. A count larger than the
// text stops at the last line, so a huge count must not drive an allocation or a long loop. The
// case names become test names, so they must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, MultiTextImport,
    testing::Values(
        TextCase{"CountZero", kHead + "0\n1 2 3 4 5\n", {}},
        TextCase{"NegativeBlankSeparated", kHead + "1\n1234 -3 5 10 0\n", {{1234, -3, 5, 10, 1}}},
        TextCase{"FifthNumberIgnored", kHead + "1\n100 1 2 3 99\n", {{100, 1, 2, 3, 1}}},
        TextCase{"FourNumbersSuffice", kHead + "1\n100 1 2 3\n", {{100, 1, 2, 3, 1}}},
        TextCase{"CrLfAndTabs",
                 "a\r\nb\r\nc\r\n2\r\n5\t6\t7\t8\t0\r\n9 10 11 12 0\r\n",
                 {{5, 6, 7, 8, 1}, {9, 10, 11, 12, 1}}},
        TextCase{"CarriageReturnOnly", "a\rb\rc\r1\r5 6 7 8 0\r", {{5, 6, 7, 8, 1}}},
        TextCase{"NoFinalLineEnd", kHead + "1\n5 6 7 8 0", {{5, 6, 7, 8, 1}}},
        TextCase{"FewerLinesThanCount", kHead + "5\n1 0 0 0 0\n2 0 0 0 0\n", {{1, 0, 0, 0, 1}, {2, 0, 0, 0, 1}}},
        TextCase{"LinesBeyondCountIgnored", kHead + "1\n1 0 0 0 0\n2 0 0 0 0\n", {{1, 0, 0, 0, 1}}},
        // A short line uses up one of the count's lines and adds nothing.
        TextCase{"ShortLineSkipped", kHead + "3\n1 0 0 0 0\n2 0\n3 0 0 0 0\n", {{1, 0, 0, 0, 1}, {3, 0, 0, 0, 1}}},
        TextCase{"TextLineSkipped", kHead + "2\nitem x y z\n3 0 0 0 0\n", {{3, 0, 0, 0, 1}}},
        TextCase{"LowSixteenBits", kHead + "1\n70000 -32769 65535 65536 0\n", {{4464, 32767, -1, 0, 1}}},
        TextCase{"HugeNumberKeepsLowBits", kHead + "1\n123456789012345678901234567890 0 0 0 0\n", {{2770, 0, 0, 0, 1}}},
        TextCase{"HugeCount", kHead + "99999999999999\n1 2 3 4 0\n", {{1, 2, 3, 4, 1}}},
        TextCase{"NegativeCount", kHead + "-4\n1 2 3 4 0\n", {}}, TextCase{"CountLineMissing", "a\nb\nc\n", {}},
        TextCase{"EmptyText", "", {}}),
    [](const testing::TestParamInfo<TextCase> &param) { return std::string(param.param.name); });

TEST(BlockMulti, TheCheckRefusesTextsThatGiveNoneOrFewerComponentsThanAnnounced)
{
    struct Case {
        std::string text;
        const char *error; // empty: accepted
    } cases[] = {
        {kHead + "2\n1 0 0 0 0\n2 0 0 0 0\n", ""},
        {"a\r\nb\r\nc\r\n 1 \r\n5\t6\t7\t8\r\n", ""},
        {kHead + "0\n", "line 4 gives 0 components"},
        {kHead + "-4\n1 2 3 4 0\n", "line 4 should hold the number of components, not \"-4\""},
        // Records without the header: the count line is a record.
        {"1 0 0 0 1\n2 0 0 0 1\n3 0 0 0 1\n4 0 0 0 1\n", "not \"4 0 0 0 1\"; a component text holds three header"},
        {"a\nb\nc\n", "it has only 3 lines"},
        {kHead + "5\n1 0 0 0 0\n", "line 4 announces 5 components, but only 1 line follows it"},
        {kHead + "99999999999999\n1 2 3 4 0\n", "line 4"},
        {kHead + "2\n1 0 0 0 0\n2 0\n",
         "line 6 should hold the numbers \"number x y z n\" of a component, not \"2 0\""},
        {std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "this is not a text file"},
    };
    for (const Case &c : cases) {
        const Status checked = CheckMultiComponentText(c.text);
        if (*c.error == '\0') {
            EXPECT_TRUE(checked) << c.text << ": " << checked.error();
            // A text that passes the check must give at least one component, so the two functions
            // have to agree on what a usable record is.
            EXPECT_FALSE(ParseMultiComponentText(c.text).empty()) << c.text;
        } else {
            ASSERT_FALSE(checked) << c.text;
            // Only part of the message is compared, so the wording around it may change while the
            // line number and the reason stay fixed.
            EXPECT_NE(checked.error().find(c.error), std::string::npos) << checked.error();
        }
    }
}

TEST(BlockMulti, ImportTextReplacesComponentsAndCommits)
{
    test::TempDir dir;
    test::WriteFileText(dir / "Tower.txt", kHead + "2\n1234 -3 5 10 0\n100 1 2 3 0\n");
    CBlockMulti block;
    // This old component must be gone afterwards, as an import replaces the list and does not add
    // to it.
    block.components = {{9, 9, 9, 9, 9}};
    ASSERT_TRUE(block.ImportText(dir / "Tower.txt"));
    const std::vector<MultiComponent> expected = {{1234, -3, 5, 10, 1}, {100, 1, 2, 3, 1}};
    EXPECT_EQ(block.components, expected);
    // Size 24 without a call to Commit here shows that ImportText has already encoded its two
    // records.
    EXPECT_EQ(block.size, 24);
    EXPECT_EQ(DecodeMultiComponents(block.Data()), expected);

    block.ImportTextFromString(kHead + "0\n");
    EXPECT_TRUE(block.components.empty());
    // Importing zero components leaves data that is present but empty, unlike a new block, for
    // which HasData is false. Both have size 0, so size alone cannot tell them apart.
    EXPECT_TRUE(block.HasData());
    EXPECT_EQ(block.size, 0);
}

TEST(BlockMulti, ImportOfMissingFileChangesNothing)
{
    test::TempDir dir;
    CBlockMulti block;
    // The component is committed first, so the test can see that a failed import leaves both the
    // list and its 12 raw bytes alone.
    block.components = {{9, 1, 2, 3, 1}};
    ASSERT_TRUE(block.Commit());
    auto status = block.ImportText(dir / "absent.txt");
    ASSERT_FALSE(status);
    EXPECT_NE(status.error().find("absent.txt"), std::string::npos);
    EXPECT_EQ(block.components.size(), 1u);
    EXPECT_EQ(block.size, 12);
}

// The constants every one of these blocks reports to trees, tabs and views.
TEST(SmallBlocks, ClassConstants)
{
    // The blocks are held through the base class, so the calls below go through CBlock's
    // interface, as a tree or a tab view would use it.
    struct Expect {
        std::unique_ptr<CBlock> block;
        const char *className;
        const char *label;
        int image;
        const char *dialog;
    };
    Expect cases[] = {
        {std::make_unique<CBlockMulti>(), "CBlockMulti", "Multi", 16, "CDialogBlockMulti"},
        {std::make_unique<CBlockSound>(), "CBlockSound", "Sound", 4, "CDialogBlockSound"},
        {std::make_unique<CBlockArtAnim>(), "CBlockArtAnim", "ArtAnim", 4, "CDialogBlockArtAnim"},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.className);
        EXPECT_STREQ(c.block->GetRuntimeClass()->name, c.className);
        EXPECT_EQ(c.block->GetRuntimeClass()->schema, 0);
        EXPECT_TRUE(c.block->IsKindOf(&CBlock::kClass));
        EXPECT_EQ(c.block->GetImageIndex(), c.image);
        EXPECT_STREQ(c.block->GetDialogClass(), c.dialog);
        EXPECT_STREQ(c.block->GetViewClass(), "CTabFormView");
        EXPECT_EQ(c.block->GetThumbnailSize(), (Size{32, 32}));

        FakeTree tree;
        c.block->InsertTreeItem(tree, kTreeRoot);
        ASSERT_EQ(tree.Roots().size(), 1u);
        const auto &node = tree.NodeAt(tree.Roots()[0]);
        EXPECT_EQ(node.label, c.label);
        EXPECT_EQ(node.image, c.image);
        // The selected image is the same as the normal one, so selecting a node does not change
        // its icon.
        EXPECT_EQ(node.selectedImage, c.image);
        EXPECT_EQ(node.data, c.block.get());

        FakeTabs tabs;
        c.block->AddTabs(tabs);
        ASSERT_EQ(tabs.tabs.size(), 1u);
        EXPECT_EQ(tabs.tabs[0].label, c.label);
        EXPECT_EQ(tabs.tabs[0].image, c.image);
        EXPECT_EQ(tabs.tabs[0].object, c.block.get());
    }
}

// Only the raw data is stored; a block read back is unlocked and decodes to
// what was committed.
TEST(SmallBlocks, SerializeRoundTrip)
{
    RegisterBlockClasses();
    CBlockMulti multi;
    multi.components = {{0x675, 1, -2, 0, 1}, {0x100, 0, 0, 5, 0}};
    // Commit has to come before WriteObject, because components that were not encoded would be
    // missing from the stored bytes.
    ASSERT_TRUE(multi.Commit());
    multi.version = 4;
    CBlockSound sound;
    sound.SetData({1, 2, 3, 4, 5});
    sound.position = 99;
    sound.extra = 7;
    CBlockArtAnim anim;
    anim.frames[0] = -1;
    anim.frameCount = 3;
    anim.number = 42;
    ASSERT_TRUE(anim.Commit());

    Archive out;
    out.WriteObject(&multi);
    out.WriteObject(&sound);
    out.WriteObject(&anim);
    // The archive is a plain sequence, so the blocks are read in the order they were written;
    // nothing may remain at the end.
    Archive in(out.Buffer());
    auto multi2 = in.ReadObjectOf<CBlockMulti>();
    auto sound2 = in.ReadObjectOf<CBlockSound>();
    auto anim2 = in.ReadObjectOf<CBlockArtAnim>();
    EXPECT_EQ(in.Remaining(), 0u);

    ASSERT_TRUE(multi2 && sound2 && anim2);
    // Reading restores the bytes but decodes nothing, so components stays empty until the Lock
    // below.
    EXPECT_FALSE(multi2->IsLocked());
    EXPECT_TRUE(multi2->components.empty());
    EXPECT_EQ(multi2->version, 4);
    ASSERT_TRUE(multi2->Lock());
    EXPECT_EQ(multi2->components, multi.components);

    EXPECT_EQ(sound2->Data(), sound.Data());
    EXPECT_EQ(sound2->position, 99);
    EXPECT_EQ(sound2->extra, 7);

    EXPECT_EQ(anim2->Data(), anim.Data());
    EXPECT_EQ(anim2->number, 0); // the entry number is not stored
    ASSERT_TRUE(anim2->Lock());
    EXPECT_EQ(anim2->frames[0], -1);
    EXPECT_EQ(anim2->frameCount, 3);
}

TEST(BlockSound, CommitFailsAndKeepsTheData)
{
    CBlockSound sound;
    sound.SetData({9, 8, 7});
    ASSERT_TRUE(sound.Lock());
    EXPECT_TRUE(sound.IsLocked());
    // A sound cannot be encoded from members, so Commit reports failure. It still ends the lock,
    // and the raw bytes stay as they were.
    EXPECT_FALSE(sound.Commit());
    EXPECT_FALSE(sound.IsLocked());
    EXPECT_EQ(sound.Data(), (Bytes{9, 8, 7}));
    EXPECT_EQ(sound.size, 3);
}

} // namespace
} // namespace quarnel
