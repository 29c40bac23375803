/*
 * Follows an 88-byte hue entry between raw data and members: Lock unpacks it, Commit packs it, and
 * writing to an archive must carry the member values even when no data was set. SampleHue builds
 * the reference bytes for the round trips and the name rules. The other checks cover the block's
 * fixed answers and its tree label, which comes from the name.
 */
#include "blocks/block_hue.h"

#include "blocks/register.h"
#include "model/archive.h"
#include "support/fakes.h"

#include <gtest/gtest.h>

#include <cstring>

namespace quarnel {
namespace {

using test::FakeTabs;
using test::FakeTree;

// Lays out 32 colours (64 bytes), start and end (4) and a 20-byte name field. The length is passed
// separately because a name may contain a zero byte; it must not exceed 20, or the copy overruns
// the field.
Bytes SampleHue(const char *nameField, std::size_t nameBytes)
{
    Bytes e;
    ByteWriter w(e);
    // The largest step, 31000, stays below 0x8000, so the top bit is set in all 32 words and must
    // survive the round trip.
    for (int i = 0; i < 32; ++i) w.U16(static_cast<std::uint16_t>(0x8000 | (i * 1000)));
    w.U16(6);
    w.U16(1080);
    Bytes field(20, 0);
    std::memcpy(field.data(), nameField, nameBytes);
    w.Append(field);
    return e;
}

TEST(BlockHue, LockReadsTheEntryAndCommitWritesItBack)
{
    const Bytes raw = SampleHue("Hue (6->1080)", 13);
    CBlockHue hue;
    hue.SetData(raw);
    ASSERT_TRUE(hue.Lock());
    EXPECT_EQ(hue.colours[0].word(), 0x8000);
    EXPECT_EQ(hue.colours[31].word(), 0x8000 | 31000);
    EXPECT_EQ(hue.start, 6);
    EXPECT_EQ(hue.end, 1080);
    EXPECT_EQ(hue.name, "Hue (6->1080)");

    ASSERT_TRUE(hue.Commit());
    EXPECT_EQ(hue.Data(), raw);
    ASSERT_TRUE(hue.Commit());
    EXPECT_EQ(hue.Data(), raw);
    EXPECT_EQ(hue.size, 88);
}

TEST(BlockHue, NameField)
{
    // A 20-character name has no terminator and is shown in full.
    CBlockHue full;
    full.SetData(SampleHue("twenty characters!!!", 20));
    ASSERT_TRUE(full.Lock());
    EXPECT_EQ(full.name, "twenty characters!!!");

    // Old bytes after the terminator survive an unchanged name only.
    const Bytes raw = SampleHue("red\0old stuff", 13);
    CBlockHue hue;
    hue.SetData(raw);
    ASSERT_TRUE(hue.Lock());
    EXPECT_EQ(hue.name, "red");
    ASSERT_TRUE(hue.Commit());
    EXPECT_EQ(hue.Data(), raw);
    hue.name = "blue";
    ASSERT_TRUE(hue.Commit());
    // The bytes after the new name must be zero, with nothing left of the old text.
    EXPECT_EQ(hue.Data(), SampleHue("blue", 4));
    hue.name = "a name longer than twenty";
    ASSERT_TRUE(hue.Commit());
    // Cut to 20 characters, which fills the field and leaves no room for a terminator.
    EXPECT_EQ(hue.Data(), SampleHue("a name longer than t", 20));
}

TEST(BlockHue, ShortDataReadsMissingBytesAsZero)
{
    CBlockHue hue;
    hue.SetData({0xFF, 0x7F, 0x01});
    ASSERT_TRUE(hue.Lock());
    EXPECT_EQ(hue.colours[0].word(), 0x7FFF);
    EXPECT_EQ(hue.colours[1].word(), 1); // a colour cut short keeps its low byte
    EXPECT_EQ(hue.colours[2].word(), 0);
    EXPECT_EQ(hue.end, 0);
    EXPECT_EQ(hue.name, "");
}

TEST(BlockHue, ConstantsAndTree)
{
    CBlockHue hue;
    EXPECT_EQ(hue.size, 88);
    EXPECT_FALSE(hue.HasData());
    EXPECT_EQ(hue.GetImageIndex(), 4);
    EXPECT_EQ(hue.GetDialogClass(), nullptr);
    EXPECT_STREQ(hue.GetViewClass(), "CTabFormView");
    FakeTabs tabs;
    hue.AddTabs(tabs);
    EXPECT_TRUE(tabs.tabs.empty());

    hue.name = "Dark Red";
    FakeTree tree;
    hue.InsertTreeItem(tree, kTreeRoot);
    EXPECT_EQ(tree.NodeAt(1).label, "Dark Red");
    EXPECT_EQ(tree.NodeAt(1).image, 4);
    EXPECT_EQ(tree.NodeAt(1).data, &hue);
    hue.name = "Light Red";
    // The node keeps its id, and the new name reaches its label through this call.
    hue.UpdateTreeItem(tree, 1);
    EXPECT_EQ(tree.NodeAt(1).label, "Light Red");
}

// A hue that holds its values in members only (a new one, or one read from
// hues.mul) is stored with those values, not with 88 bytes of nothing.
TEST(BlockHue, SerializeStoresMembersOfAHueWithoutData)
{
    RegisterBlockClasses();
    CBlockHue hue;
    hue.colours[5] = Color16::FromWord(0x1234);
    hue.start = 2;
    hue.end = 3;
    hue.name = "kept";
    hue.version = 9;

    CBlockHue fresh;

    Archive out;
    out.WriteObject(&hue);
    out.WriteObject(&fresh);
    // Objects come back in the order they were written, and zero bytes remaining shows that both
    // reads consumed exactly what was stored.
    Archive in(out.Buffer());
    auto back = in.ReadObjectOf<CBlockHue>();
    auto freshBack = in.ReadObjectOf<CBlockHue>();
    EXPECT_EQ(in.Remaining(), 0u);
    ASSERT_TRUE(back && freshBack);
    // The hue comes back unlocked, so Lock must run before its colours, range and name are
    // checked; version is readable without it.
    EXPECT_FALSE(back->IsLocked());
    EXPECT_EQ(back->version, 9);
    ASSERT_TRUE(back->Lock());
    EXPECT_EQ(back->colours[5].word(), 0x1234);
    EXPECT_EQ(back->start, 2);
    EXPECT_EQ(back->end, 3);
    EXPECT_EQ(back->name, "kept");
    EXPECT_EQ(freshBack->Data(), Bytes(88, 0));
}

} // namespace
} // namespace quarnel
