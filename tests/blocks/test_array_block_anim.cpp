/*
 * Checks how an array of animation blocks labels its slots, shows them in lists and trees, stores
 * them and copies them. Most tests start from MakeArray, which passes each filled slot's number to
 * SolidFrame and adds null for a hole; a hole keeps its position throughout. The layout value
 * decides whether a slot gets an action name with a direction or just its number, and the views
 * reuse those labels. The import test also touches shared state, the host registered through
 * SetAnimBatchHost, and has to clear it again.
 */
#include "blocks/array_block_anim.h"

#include "blocks/anim_test_data.h"
#include "blocks/register.h"
#include "model/archive.h"
#include "support/fakes.h"

#include <gtest/gtest.h>

namespace quarnel {
namespace {

std::unique_ptr<CBlockAnim> BlockWith(std::uint8_t index)
{
    auto block = std::make_unique<CBlockAnim>();
    block->SetData(test::BuildAnimEntry({test::SolidFrame(2, 2, index)}));
    return block;
}

// An array of the given layout with n slots; slot i is empty when i is in
// holes.
std::unique_ptr<CArrayBlockAnim> MakeArray(std::int32_t layout, int n, std::vector<int> holes = {})
{
    auto array = std::make_unique<CArrayBlockAnim>();
    array->layoutType = layout;
    for (int i = 0; i < n; ++i) {
        // A hole is added as a null element and not skipped, so later slots keep their numbers: n
        // = 4 with holes {1, 3} still gives size 4.
        if (std::find(holes.begin(), holes.end(), i) != holes.end())
            array->Add(nullptr);
        else
            array->Add(BlockWith(static_cast<std::uint8_t>(i)));
    }
    return array;
}

// A label is the action name for slot / 5 and the direction for slot % 5, in the order S, SO, O,
// NO, N. Slot 68 of layout 110 is action 13, direction 3, hence "Take Hit 1-NO". Slots past the
// layout's count fall back to their number with a "Too Much Data!" mark, which replaces the
// "(NoAnim)" mark even when the slot is empty.
TEST(ArrayBlockAnimLabels, SlotLabels)
{
    struct Case {
        std::int32_t layout;
        int slot;
        bool empty;
        const char *label;
    };
    const Case cases[] = {
        {175, 0, false, "Walk Unarmed-S"},
        {175, 7, false, "Walk Armed-O"},
        {175, 174, false, "Fidget 3-N"},
        {175, 107, true, "Die, falling backwards-O (NoAnim)"},
        {175, 175, false, "175 (Too Much Data!)"},
        {110, 1, false, "Walk -SO"},
        {110, 0, true, "Walk -S (NoAnim)"},
        {110, 109, false, "Die in Flight -N"},
        {110, 68, false, "Take Hit 1-NO"},
        {65, 0, false, "Walk-S"},
        {65, 64, true, "Die 2-N (NoAnim)"},
        {65, 65, false, "65 (Too Much Data!)"},
        {65, 66, true, "66 (Too Much Data!)"},
        {0, 3, false, "3"},
        {7, 2, false, "2"}, // a layout read from a damaged file names slots by position
    };
    for (const auto &c : cases) {
        // The array ends at the slot under test, so layout 65 with slot 65 builds 66 elements and
        // reaches one past the last named slot.
        auto array = MakeArray(c.layout, c.slot + 1, c.empty ? std::vector<int>{c.slot} : std::vector<int>{});
        EXPECT_EQ(array->ElementLabel(c.slot), c.label) << c.layout << "/" << c.slot;
    }
    // One table serves the three layouts. Slot 174 of layout 175 is action 34 and entry 39, so
    // that layout's names start at entry 5; by the same sum layout 110 starts at 40 (61 - 21) and
    // layout 65 at 62 (74 - 12). Inserting a name would shift the later labels.
    EXPECT_EQ(CArrayBlockAnim::actionNames.size(), 75u);
    EXPECT_STREQ(CArrayBlockAnim::actionNames[39], "Fidget 3");
    EXPECT_STREQ(CArrayBlockAnim::actionNames[61], "Die in Flight ");
    EXPECT_STREQ(CArrayBlockAnim::actionNames[74], "Die 2");
}

TEST(ArrayBlockAnimViews, ListRowsAndTreeNodes)
{
    // With 67 elements, slots 65 and 66 lie beyond the names of layout 65 and must still get rows.
    auto typed = MakeArray(65, 67, {1});
    test::FakeReportList list;
    typed->FillListView(list);
    ASSERT_EQ(list.columns.size(), 1u);
    EXPECT_EQ(list.columns[0].title, "No");
    EXPECT_EQ(list.columns[0].width, 200);
    ASSERT_EQ(list.RowCount(), 67);
    EXPECT_EQ(list.Cell(0, 0), "Walk-S");
    EXPECT_EQ(list.Cell(1, 0), "Walk-SO (NoAnim)");
    EXPECT_EQ(list.rows[1].data, nullptr);
    EXPECT_EQ(list.Cell(66, 0), "66 (Too Much Data!)");
    EXPECT_EQ(list.rows[66].data, typed->at(66));

    auto free = MakeArray(0, 3, {1});
    test::FakeReportList freeList;
    free->FillListView(freeList);
    ASSERT_EQ(freeList.RowCount(), 3);
    EXPECT_EQ(freeList.Cell(2, 0), "2");

    test::FakeTree tree;
    // Without a named layout the tree leaves out holes, so three slots with one hole give two
    // children, while the list above has three rows. The named layout below keeps its holes as
    // "(NoAnim)" nodes.
    free->InsertTreeItem(tree, kTreeRoot);
    EXPECT_EQ(tree.Lines(), (std::vector<std::string>{"Anim Block", "  Anim", "  Anim"}));
    EXPECT_EQ(tree.NodeAt(tree.Roots()[0]).data, free.get());
    EXPECT_EQ(tree.NodeAt(tree.Roots()[0]).image, Icon::Folder);

    test::FakeTree typedTree;
    auto small = MakeArray(110, 3, {0});
    small->InsertTreeItem(typedTree, kTreeRoot);
    EXPECT_EQ(typedTree.Lines(),
              (std::vector<std::string>{"Anim Block", "  Walk -S (NoAnim)", "  Walk -SO", "  Walk -O"}));
    // Changing the slots and relabelling rebuilds the children.
    small->RemoveAndDelete(small->at(1));
    small->Add(nullptr);
    TreeItem node = typedTree.Roots()[0];
    typedTree.SetItemText(node, "changed");
    small->UpdateTreeItem(typedTree, node);
    EXPECT_EQ(typedTree.Lines(),
              (std::vector<std::string>{"Anim Block", "  Walk -S (NoAnim)", "  Walk -SO", "  Walk -O (NoAnim)"}));
    // The rebuilt node has to point at the block that moved into slot 1, since the one it held
    // before is deleted.
    EXPECT_EQ(typedTree.NodeAt(typedTree.NextSibling(typedTree.FirstChild(node))).data, small->at(1));

    test::FakeTabs tabs;
    small->AddTabs(tabs);
    ASSERT_EQ(tabs.tabs.size(), 1u);
    EXPECT_EQ(tabs.tabs[0].label, "Anims");
    EXPECT_EQ(tabs.tabs[0].image, Icon::FilmStrip);
    EXPECT_EQ(small->AddNew(), nullptr);
    EXPECT_EQ(small->GetWindowTitle(), "List of items");
}

TEST(ArrayBlockAnimStorage, RoundTripWithEmptySlots)
{
    RegisterBlockClasses();
    auto array = MakeArray(110, 4, {1, 3});
    array->version = 9; // lists do not store the object part

    Archive out;
    out.WriteObject(array.get());
    const Bytes stored = out.TakeBuffer();

    // Header of the array, then int 1, count 4, the four references, layout.
    ByteReader reader(stored);
    // Three two-byte fields and the 15 letters of the class name make 21 bytes before the array's
    // own data.
    reader.Skip(2 + 2 + 2 + std::string("CArrayBlockAnim").size());
    EXPECT_EQ(reader.I32(), 1);
    EXPECT_EQ(reader.I32(), 4);
    // The size test keeps last(4) from running on a shorter buffer, which would be undefined; -1
    // then fails the comparison.
    EXPECT_EQ(stored.size() >= 4 ? ByteReader(std::span(stored).last(4)).I32() : -1, 110);

    Archive in(stored);
    auto loaded = in.ReadObjectOf<CArrayBlockAnim>();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(in.Remaining(), 0u);
    EXPECT_EQ(loaded->layoutType, 110);
    // Slot 3 is a hole at the very end, so the stored count has to include nulls for the size to
    // come back as 4.
    ASSERT_EQ(loaded->size(), 4);
    EXPECT_EQ(loaded->at(1), nullptr);
    EXPECT_EQ(loaded->at(3), nullptr);
    EXPECT_EQ(loaded->blockAt(2)->Data(), array->blockAt(2)->Data());
    EXPECT_EQ(loaded->blockAt(0)->Data(), array->blockAt(0)->Data());

    // Storing the loaded copy gives the same bytes.
    Archive again;
    again.WriteObject(loaded.get());
    EXPECT_EQ(again.Buffer(), stored);
}

TEST(ArrayBlockAnimStorage, ElementsMustBeAnimationBlocks)
{
    RegisterBlockClasses();
    // A CArrayBlockAnim record (int 1, count 1) whose element is a plain CBlock.
    Archive manual;
    // Storing an empty array supplies a valid class header and the leading int 1, so the test only
    // has to replace the tail.
    CArrayBlockAnim holder;
    holder.layoutType = 65;
    manual.WriteObject(&holder);
    Bytes bytes = manual.TakeBuffer();
    bytes.resize(bytes.size() - 8); // drop count 0 and the layout
    ByteWriter w(bytes);
    w.I32(1);
    Archive blockOnly;
    CBlock plain;
    blockOnly.WriteObject(&plain);
    w.Append(blockOnly.Buffer());
    w.I32(65);
    Archive in(bytes);
    EXPECT_THROW(in.ReadObjectOf<CArrayBlockAnim>(), ArchiveError);
}

TEST(ArrayBlockAnimImport, BatchImportOpensTheImporterThroughTheHost)
{
    struct Host : AnimBatchHost {
        std::vector<CArrayBlockAnim *> opened;
        void OpenAnimationImporter(CArrayBlockAnim &target) override { opened.push_back(&target); }
    } host;
    CArrayBlockAnim array;
    array.BatchImport(); // no host: nothing happens
    SetAnimBatchHost(&host);
    array.BatchImport();
    // The host is a local object, so the pointer must be cleared before it goes out of scope, or a
    // later BatchImport would call through a dangling pointer.
    SetAnimBatchHost(nullptr);
    EXPECT_EQ(host.opened, std::vector<CArrayBlockAnim *>{&array});
}

TEST(ArrayBlockAnimCopy, DeepCopyKeepsHolesNotLayout)
{
    auto source = MakeArray(175, 3, {1});
    CArrayBlockAnim target;
    target.layoutType = 65;
    target.Add(BlockWith(9));
    // A slot filled before and after keeps its block (windows point at it).
    const CFlashObj *kept = target.at(0);
    // Slot 0 is refilled in place, slot 1 becomes a hole and slot 2 gets a block of its own. The
    // comparison with the source's pointer shows that no block is shared.
    target.CopyFrom(*source);
    EXPECT_EQ(target.layoutType, 65);
    ASSERT_EQ(target.size(), 3);
    EXPECT_EQ(target.at(1), nullptr);
    EXPECT_EQ(target.at(0), kept);
    EXPECT_NE(target.at(0), source->at(0));
    EXPECT_EQ(target.blockAt(0)->Data(), source->blockAt(0)->Data());
    EXPECT_EQ(target.blockAt(2)->Data(), source->blockAt(2)->Data());
}

} // namespace
} // namespace quarnel
