/*
 * Checks the complete multi item: its defaults, an archive round trip, copying, what it shows in
 * trees, lists and thumbnails, and the area computed from component records. Most tests start from
 * one filled item, whose two blocks get their records through a small helper, and then compare
 * what comes out with known values. The fixture registers the block and item classes before each
 * test body runs, ahead of any archive use. Tabs, tree, list and drawing surface are fakes that
 * record what the item asked of them.
 */
#include "items/complete_multi.h"

#include "blocks/register.h"
#include "items/register.h"
#include "model/archive.h"
#include "support/fakes.h"

#include <gtest/gtest.h>

namespace quarnel {
namespace {

using test::FakeReportList;
using test::FakeSurface;
using test::FakeTabs;
using test::FakeTree;

class MultiTest : public ::testing::Test {
protected:
    // Runs before each test of the fixture, so both registration calls are repeated within one
    // process and have to tolerate that.
    void SetUp() override
    {
        RegisterBlockClasses();
        RegisterItemClasses();
    }
};

// Commit must follow the assignment, as it works on the new records. ASSERT_TRUE needs a void
// function and returns from this helper only: after a failed Commit, Unlock is skipped and the
// caller continues with the failure recorded.
void SetRecords(CBlockMulti &block, std::vector<MultiComponent> records)
{
    block.components = std::move(records);
    ASSERT_TRUE(block.Commit());
    block.Unlock();
}

std::unique_ptr<CCompleteMulti> FilledMulti()
{
    auto m = std::make_unique<CCompleteMulti>();
    m->name = "Tower";
    m->multiId = 0x12;
    m->script = "[ITEMDEF 04012]\r\n";
    m->componentScript = "COMPONENT=0675,1,-2,0,1\r\n";
    m->deedScript = "[ITEMDEF i_deed_Tower]\r\n";
    m->version = 3;
    SetRecords(*m->components, {{0x675, 1, -2, 0, 1}});
    // Two records here against one in components, with negative offsets too, so that swapped
    // blocks or lost signs would show.
    SetRecords(*m->blocks, {{0x100, 0, 0, 0, 0}, {0x101, -3, 2, 5, 0}});
    return m;
}

TEST_F(MultiTest, Defaults)
{
    CCompleteMulti m;
    EXPECT_EQ(m.name, "New Multi");
    EXPECT_EQ(m.multiId, 0);
    EXPECT_EQ(m.script, "");
    EXPECT_EQ(m.componentScript, "");
    EXPECT_EQ(m.deedScript, "");
    // Fatal on purpose: the next lines dereference components.
    ASSERT_TRUE(m.components && m.blocks);
    EXPECT_EQ(m.components->size, 0);
    EXPECT_EQ(m.GetImageIndex(), 16);
    EXPECT_STREQ(m.GetViewClass(), "CTabFormView");
    EXPECT_STREQ(m.GetDialogClass(), "CDialogCompleteMulti");
    EXPECT_EQ(m.GetWindowTitle(), "New Multi");
    EXPECT_EQ(m.GetThumbnailSize(), (Size{128, 32}));

    // Only its own tab: the blocks are edited on the multi's page.
    FakeTabs tabs;
    m.AddTabs(tabs);
    EXPECT_EQ(tabs.Labels(), (std::vector<std::string>{"Multi"}));
    EXPECT_EQ(tabs.tabs[0].object, &m);
}

TEST_F(MultiTest, StoresAndReloads)
{
    auto original = FilledMulti();
    Archive out;
    out.WriteObject(original.get());
    const Bytes stored = out.TakeBuffer();

    Archive in(stored);
    auto loaded = in.ReadObjectOf<CCompleteMulti>();
    ASSERT_TRUE(loaded);
    // Nothing left over means that reading consumed exactly what writing produced.
    EXPECT_EQ(in.Remaining(), 0u);
    EXPECT_EQ(loaded->name, "Tower");
    EXPECT_EQ(loaded->multiId, 0x12);
    EXPECT_EQ(loaded->script, original->script);
    EXPECT_EQ(loaded->componentScript, original->componentScript);
    EXPECT_EQ(loaded->deedScript, original->deedScript);
    EXPECT_EQ(loaded->version, 3);
    EXPECT_EQ(RecordsOf(loaded->components.get()), (std::vector<MultiComponent>{{0x675, 1, -2, 0, 1}}));
    EXPECT_EQ(RecordsOf(loaded->blocks.get()).size(), 2u);

    Archive again;
    again.WriteObject(loaded.get());
    // Writing the loaded item again and comparing the bytes also covers what the checks above
    // leave out, such as the contents of the two block records.
    EXPECT_EQ(again.Buffer(), stored);
}

TEST_F(MultiTest, BlockOfWrongClassIsRefused)
{
    // The components field must hold a multi block.
    class Probe : public CCompleteMulti {
    public:
        // Writes by hand a base part, two numbers and two strings, then puts a plain CBlock where
        // the components block belongs. Reading has to reject it by class.
        void Serialize(Archive &ar) override
        {
            CComplete::Serialize(ar);
            ar.WriteInt(1);
            ar.WriteInt(0);
            ar.WriteString("");
            ar.WriteString("");
            CBlock plain;
            ar.WriteObject(&plain);
            ar.WriteObject(nullptr);
        }
    };
    Probe probe;
    Archive out;
    out.WriteObject(&probe); // written under the CCompleteMulti class name
    const Bytes stored = out.TakeBuffer();
    Archive in(stored);
    EXPECT_THROW(in.ReadObjectOf<CCompleteMulti>(), ArchiveError);
}

TEST_F(MultiTest, CopyFromCopiesEverythingButVersion)
{
    auto source = FilledMulti();
    CCompleteMulti copy;
    copy.CopyFrom(*source);
    // The source has version 3, so -1 shows that the copy does not take it over.
    EXPECT_EQ(copy.version, -1);
    EXPECT_EQ(copy.name, "Tower");
    EXPECT_EQ(copy.multiId, 0x12);
    EXPECT_EQ(copy.script, source->script);
    EXPECT_EQ(copy.componentScript, source->componentScript);
    EXPECT_EQ(copy.deedScript, source->deedScript);
    // Different pointers with equal bytes: the copy owns blocks of its own.
    EXPECT_NE(copy.blocks.get(), source->blocks.get());
    EXPECT_EQ(copy.blocks->Data(), source->blocks->Data());
    EXPECT_EQ(copy.components->Data(), source->components->Data());
}

TEST_F(MultiTest, TreeListAndThumbnail)
{
    auto m = FilledMulti();
    FakeTree tree;
    m->InsertTreeItem(tree, kTreeRoot);
    ASSERT_EQ(tree.Roots().size(), 1u);
    const TreeItem node = tree.Roots()[0];
    EXPECT_EQ(tree.NodeAt(node).label, "00018, Tower");
    EXPECT_EQ(tree.NodeAt(node).image, 16);
    EXPECT_TRUE(tree.NodeAt(node).children.empty());
    // The tree label is decimal, padded to five digits: 0x12 gives 00018 and 0x1234 gives 04660.
    // The list and the thumbnail below show the same number in hexadecimal, so they depend on this
    // change.
    m->multiId = 0x1234;
    m->UpdateTreeItem(tree, node);
    EXPECT_EQ(tree.NodeAt(node).label, "04660, Tower");

    FakeReportList list;
    m->FillListView(list);
    ASSERT_EQ(list.rows.size(), 1u);
    EXPECT_EQ(list.Cell(0, 0), "1234");
    EXPECT_EQ(list.Cell(0, 1), "Tower");
    EXPECT_EQ(list.rows[0].data, m.get());

    FakeSurface surface;
    m->DrawThumbnail(surface, Rect{0, 0, 128, 32});
    ASSERT_EQ(surface.fills.size(), 1u);
    EXPECT_EQ(surface.fills[0].rect, (Rect{0, 0, 128, 32}));
    ASSERT_EQ(surface.texts.size(), 1u);
    EXPECT_EQ(surface.texts[0].text, "1234-Tower");
}

TEST_F(MultiTest, AreaAlwaysContainsTheOrigin)
{
    // An area is smallest x, smallest y, largest x, largest y, with 0 taking part in each. A lone
    // component at 5, 7 therefore gives 0, 0, 5, 7, and components at y -3 and -1 still give a
    // largest y of 0. No records give all zeros.
    struct Case {
        std::vector<MultiComponent> records;
        MultiArea area;
    };
    const Case cases[] = {
        {{}, {0, 0, 0, 0}},
        {{{1, 0, 0, 0, 0}, {1, -3, 2, 0, 0}, {1, 4, -1, 0, 0}}, {-3, -1, 4, 2}},
        {{{1, 5, 7, 0, 0}}, {0, 0, 5, 7}},
        {{{1, 2, -3, 0, 0}, {1, 5, -1, 0, 0}}, {0, -3, 5, 0}},
    };
    for (const Case &c : cases) EXPECT_EQ(ComputeMultiArea(c.records), c.area);
}

} // namespace
} // namespace quarnel
