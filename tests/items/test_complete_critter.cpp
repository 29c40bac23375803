/*
 * Checks the two creature item classes through their common base: starting values, animation
 * numbers, storage, copying, and what they put into trees, lists, tabs and thumbnails. Most tests
 * start from FilledCritter and change only what their case needs. Storage tests turn the item into
 * bytes with Store and read those back through a second Archive. Display tests hand the item a
 * fake tree, list, tab set or surface and compare what the fake recorded. Several cases remove
 * blocks first, because art and anims may be null in a valid item.
 */
#include "items/complete_critter.h"

#include "blocks/register.h"
#include "items/register.h"
#include "model/archive.h"
#include "support/fakes.h"

#include <gtest/gtest.h>

#include <functional>

namespace quarnel {
namespace {

using test::FakeReportList;
using test::FakeSurface;
using test::FakeTabs;
using test::FakeTree;

class CritterTest : public ::testing::Test {
protected:
    // gtest runs this before each test, so one process can register the same classes many times
    // and registration has to bear that. It must come before any read, because a stored record
    // names its class as text.
    void SetUp() override
    {
        RegisterBlockClasses();
        RegisterItemClasses();
    }
};

std::unique_ptr<CBlockAnim> AnimWith(Bytes bytes)
{
    auto block = std::make_unique<CBlockAnim>();
    block->SetData(std::move(bytes));
    return block;
}

// A creature with every field set and an animation list holding a block, an
// empty slot and another block.
template <class T> std::unique_ptr<T> FilledCritter()
{
    auto c = std::make_unique<T>();
    c->name = "Dragon";
    c->script = "[ITEMDEF 203a]";
    c->npcScript = "[CHARDEF 0c]";
    c->itemId = 8250;
    c->critterId = 12;
    c->version = 4;
    // The constructor has already made art, tileData and anims, so they are used here without a
    // check. The layout type is left alone, so each class keeps its own.
    c->art->SetData({1, 2, 3, 4});
    c->tileData->SetData(Bytes(37, 9));
    c->anims->Add(AnimWith({5, 6}));
    // The empty slot sits between two blocks so that a store, load or copy that dropped it would
    // show up as a wrong count and a shifted third element.
    c->anims->Add(nullptr);
    c->anims->Add(AnimWith({7}));
    return c;
}

// Goes through WriteObject and not Serialize, so the bytes begin with the class header that
// ReadObjectOf needs. The header's size matters to the schema test below, which computes an offset
// into this buffer.
Bytes Store(CFlashObj &object)
{
    Archive out;
    out.WriteObject(&object);
    return out.TakeBuffer();
}

TEST_F(CritterTest, DefaultsAndConstantsPerClass)
{
    struct Case {
        // A factory instead of a finished object lets both classes share one table, as each result
        // converts to a pointer to the base class.
        std::function<std::unique_ptr<CCompleteCritter>()> make;
        const char *className;
        int layout;
        int image;
        const char *tab;
        const char *dialog;
    };
    const Case cases[] = {
        {[] { return std::make_unique<CCompleteCritterHigh>(); }, "CCompleteCritterHigh", 110, 14, "Critter High",
         "CDialogCompleteCritterHigh"},
        {[] { return std::make_unique<CCompleteCritterLow>(); }, "CCompleteCritterLow", 65, 15, "Critter Low",
         "CDialogCompleteCritterLow"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.className);
        auto critter = c.make();
        EXPECT_STREQ(critter->GetRuntimeClass()->name, c.className);
        EXPECT_TRUE(critter->IsKindOf(&CComplete::kClass));
        EXPECT_EQ(critter->name, "New Creature");
        EXPECT_EQ(critter->script, "");
        EXPECT_EQ(critter->npcScript, "");
        EXPECT_EQ(critter->itemId, 0);
        EXPECT_EQ(critter->critterId, 0);
        EXPECT_EQ(critter->version, -1);
        // Must stop the test on failure, since the next lines dereference anims.
        ASSERT_TRUE(critter->art && critter->tileData && critter->anims);
        EXPECT_EQ(critter->anims->layoutType, c.layout);
        EXPECT_EQ(critter->anims->size(), 0);
        EXPECT_EQ(critter->GetImageIndex(), c.image);
        EXPECT_STREQ(critter->GetDialogClass(), c.dialog);
        EXPECT_STREQ(critter->GetViewClass(), "CTabFormView");
        EXPECT_EQ(critter->GetWindowTitle(), "New Creature");

        FakeTabs tabs;
        critter->AddTabs(tabs);
        // The item's own page comes first and its blocks follow in a fixed order. Only the first
        // label differs between the two classes.
        EXPECT_EQ(tabs.Labels(), (std::vector<std::string>{c.tab, "Art", "TileData", "Anims"}));
        EXPECT_EQ(tabs.tabs[0].object, critter.get());
        EXPECT_EQ(tabs.tabs[0].image, c.image);
    }
}

TEST_F(CritterTest, AnimationNumberingAndBlockRange)
{
    CCompleteCritterHigh high;
    high.critterId = 5;
    // A high creature owns 110 consecutive numbers: 5 * 110 = 550 is the first and 550 + 110 - 1 =
    // 659 the last. The range shows each number in decimal and in hex, padded to five digits, so
    // 550 gives "00550" and "00226".
    EXPECT_EQ(high.AnimBase(), 550);
    EXPECT_EQ(high.AnimLast(), 659);
    EXPECT_EQ(high.BlockRange(), (CritterBlockRange{"00550", "00226", "00659", "00293"}));

    CCompleteCritterLow low;
    low.critterId = 210;
    // Low creatures own 65 numbers each and start from an offset: 9000 + 210 * 65 = 22650, and the
    // last is 22650 + 64 = 22714. Creature 0 below therefore begins at 9000 and not at 0.
    EXPECT_EQ(low.AnimBase(), 22650);
    EXPECT_EQ(low.AnimLast(), 22714);
    EXPECT_EQ(low.BlockRange(), (CritterBlockRange{"22650", "587A", "22714", "58BA"}));

    // The low page does not pad.
    low.critterId = 0;
    EXPECT_EQ(low.BlockRange(), (CritterBlockRange{"9000", "2328", "9064", "2368"}));
}

TEST_F(CritterTest, StoresAndReloadsEveryField)
{
    auto original = FilledCritter<CCompleteCritterLow>();
    const Bytes stored = Store(*original);

    Archive in(stored);
    auto loaded = in.ReadObjectOf<CCompleteCritterLow>();
    ASSERT_TRUE(loaded);
    // Nothing left over means the reader took exactly as many bytes as the writer produced. A
    // field skipped at the end would otherwise go unnoticed.
    EXPECT_EQ(in.Remaining(), 0u);
    EXPECT_EQ(loaded->name, "Dragon");
    EXPECT_EQ(loaded->script, "[ITEMDEF 203a]");
    EXPECT_EQ(loaded->npcScript, "[CHARDEF 0c]");
    EXPECT_EQ(loaded->itemId, 8250);
    EXPECT_EQ(loaded->critterId, 12);
    EXPECT_EQ(loaded->version, 4);
    EXPECT_EQ(loaded->art->Data(), (Bytes{1, 2, 3, 4}));
    EXPECT_EQ(loaded->tileData->Data(), Bytes(37, 9));
    ASSERT_EQ(loaded->anims->size(), 3);
    EXPECT_EQ(loaded->anims->layoutType, 65);
    EXPECT_EQ(loaded->anims->blockAt(0)->Data(), (Bytes{5, 6}));
    EXPECT_EQ(loaded->anims->at(1), nullptr);
    EXPECT_EQ(loaded->anims->blockAt(2)->Data(), (Bytes{7}));

    // Storing what was read gives the same bytes.
    EXPECT_EQ(Store(*loaded), stored);
}

TEST_F(CritterTest, SchemaZeroLoadsWithoutNpcScript)
{
    // Build a schema 0 record from a stored one: the creature schema int
    // becomes 0 and the trailing NPC script (the last string) goes.
    auto original = FilledCritter<CCompleteCritterHigh>();
    // An empty string is stored as a single zero length byte, so the whole NPC script can be
    // removed below by dropping one byte.
    original->npcScript.clear();
    Bytes stored = Store(*original);
    // Six bytes of numbers and then the class name: 6 + 20 = 26.
    const std::size_t header = 6 + std::string("CCompleteCritterHigh").size();
    // Part schema (4), name with its length byte (7), script with its length byte (15), and 8
    // bytes for two ints, the second being the version: 34 in all. The creature schema then starts
    // at 26 + 34 = 60.
    const std::size_t completePart = 4 + (1 + original->name.size()) + (1 + original->script.size()) + 8;
    const std::size_t schemaAt = header + completePart;
    // Integers are stored low byte first, so this one byte holds the whole value 1 and clearing it
    // gives schema 0. The check guards the computed offset: if the layout changes, the test stops
    // here and does not patch some other field.
    ASSERT_EQ(stored[schemaAt], 1);
    stored[schemaAt] = 0;
    ASSERT_EQ(stored.back(), 0); // the empty NPC script
    stored.pop_back();

    Archive in(stored);
    auto loaded = in.ReadObjectOf<CCompleteCritterHigh>();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(in.Remaining(), 0u);
    EXPECT_EQ(loaded->npcScript, "");
    EXPECT_EQ(loaded->itemId, 8250);
    EXPECT_EQ(loaded->critterId, 12);
    EXPECT_EQ(loaded->anims->size(), 3);
}

TEST_F(CritterTest, NullBlocksLoadAndAreSkipped)
{
    auto original = std::make_unique<CCompleteCritterHigh>();
    // Only art and anims go. The default tileData stays, so each step below has to skip the
    // missing blocks and still handle the one that is there.
    original->art.reset();
    original->anims.reset();
    const Bytes stored = Store(*original);
    Archive in(stored);
    auto loaded = in.ReadObjectOf<CCompleteCritterHigh>();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->art, nullptr);
    EXPECT_EQ(loaded->anims, nullptr);

    FakeTree tree;
    loaded->InsertTreeItem(tree, kTreeRoot);
    FakeTabs tabs;
    loaded->AddTabs(tabs);
    EXPECT_EQ(tabs.Labels(), (std::vector<std::string>{"Critter High", "TileData"}));
    FakeReportList list;
    loaded->FillListView(list);
    // A missing animation list counts as no elements and still fills its cell.
    EXPECT_EQ(list.Cell(0, 3), "0");
    // Without art the size falls back to 128 by 16. The UnlockContent call after it has no result
    // to check and only has to cope with the null art.
    EXPECT_EQ(loaded->GetThumbnailSize(), (Size{128, 16}));
    loaded->UnlockContent();
}

TEST_F(CritterTest, CutShortRecordFails)
{
    Bytes stored = Store(*FilledCritter<CCompleteCritterHigh>());
    // The record ends with the NPC script, whose length byte promises 12 characters. Only 9 remain
    // after the cut, so the read must throw and not return a shortened string.
    stored.resize(stored.size() - 3);
    Archive in(stored);
    EXPECT_THROW(in.ReadObjectOf<CCompleteCritterHigh>(), ArchiveError);
}

TEST_F(CritterTest, CopyFromIsDeepAndKeepsVersionAndLayout)
{
    auto source = FilledCritter<CCompleteCritterHigh>();
    // A value different from the copy's 110 is needed here. With equal layouts the test could not
    // tell whether CopyFrom keeps the target's own or takes the source's.
    source->anims->layoutType = 0;
    CCompleteCritterHigh copy;
    copy.version = 9;
    copy.CopyFrom(*source);

    EXPECT_EQ(copy.version, 9);
    EXPECT_EQ(copy.name, "Dragon");
    EXPECT_EQ(copy.script, source->script);
    EXPECT_EQ(copy.npcScript, source->npcScript);
    EXPECT_EQ(copy.itemId, 8250);
    EXPECT_EQ(copy.critterId, 12);
    EXPECT_NE(copy.art.get(), source->art.get());
    EXPECT_EQ(copy.art->Data(), source->art->Data());
    EXPECT_EQ(copy.tileData->Data(), source->tileData->Data());
    EXPECT_EQ(copy.anims->layoutType, 110);
    ASSERT_EQ(copy.anims->size(), 3);
    // Different pointers prove that the elements were cloned, not shared, while the empty slot
    // stays empty.
    EXPECT_NE(copy.anims->at(0), source->anims->at(0));
    EXPECT_EQ(copy.anims->at(1), nullptr);

    // Changing the copy leaves the source alone.
    copy.art->SetData({42});
    EXPECT_EQ(source->art->Data(), (Bytes{1, 2, 3, 4}));

    // A source without animation list gives a copy without one, and back.
    source->anims.reset();
    copy.CopyFrom(*source);
    EXPECT_EQ(copy.anims, nullptr);
    auto withList = FilledCritter<CCompleteCritterHigh>();
    // The copy has no list at this point, so CopyFrom has to create one before it can fill it.
    copy.CopyFrom(*withList);
    ASSERT_TRUE(copy.anims);
    EXPECT_EQ(copy.anims->layoutType, 110);
    EXPECT_EQ(copy.anims->size(), 3);
}

TEST_F(CritterTest, TreeNodesAndRelabelling)
{
    auto critter = FilledCritter<CCompleteCritterHigh>();
    critter->itemId = 123;
    FakeTree tree;
    critter->InsertTreeItem(tree, kTreeRoot);
    ASSERT_EQ(tree.Roots().size(), 1u);
    const TreeItem node = tree.Roots()[0];
    // The label is the item number in decimal, padded to five digits, and then the name.
    EXPECT_EQ(tree.NodeAt(node).label, "00123, Dragon");
    EXPECT_EQ(tree.NodeAt(node).image, 14);
    EXPECT_EQ(tree.NodeAt(node).data, critter.get());
    ASSERT_EQ(tree.NodeAt(node).children.size(), 3u);
    EXPECT_EQ(tree.NodeAt(tree.NodeAt(node).children[0]).label, "Art");
    EXPECT_EQ(tree.NodeAt(tree.NodeAt(node).children[2]).label, "Anim Block");

    critter->name = "Wyrm";
    critter->UpdateTreeItem(tree, node);
    EXPECT_EQ(tree.NodeAt(node).label, "00123, Wyrm");
    EXPECT_EQ(tree.NodeAt(tree.NodeAt(node).children[0]).label, "Art");
}

TEST_F(CritterTest, RelabellingWithoutArtKeepsEachNodeWithItsBlock)
{
    auto critter = FilledCritter<CCompleteCritterLow>();
    // Art is removed before the tree is built, so the node has two children, not three.
    // Relabelling must not use up a child for the missing art, or the tile data text would land on
    // the animation node.
    critter->art.reset();
    FakeTree tree;
    critter->InsertTreeItem(tree, kTreeRoot);
    const TreeItem node = tree.Roots()[0];
    const std::vector<std::string> inserted = tree.Lines();

    critter->UpdateTreeItem(tree, node);
    EXPECT_EQ(tree.Lines(), inserted);
}

TEST_F(CritterTest, ListRowShowsNumbersAndElementCount)
{
    auto critter = FilledCritter<CCompleteCritterHigh>();
    FakeReportList list;
    critter->FillListView(list);
    ASSERT_EQ(list.rows.size(), 1u);
    EXPECT_EQ(list.rows[0].data, critter.get());
    EXPECT_EQ(list.rows[0].image, 14);
    EXPECT_EQ(list.Cell(0, 0), "Dragon");
    // Decimal and hex are each right aligned to five places around " / ", so 8250 shows as " 8250"
    // and " 203A".
    EXPECT_EQ(list.Cell(0, 1), " 8250 /  203A");
    EXPECT_EQ(list.Cell(0, 2), "   12 /     C");
    // The element count, not the layout type.
    EXPECT_EQ(list.Cell(0, 3), "3");
}

TEST_F(CritterTest, ThumbnailCaptionOnlyInTallCells)
{
    auto critter = FilledCritter<CCompleteCritterHigh>();
    EXPECT_EQ(critter->GetThumbnailSize(), (Size{64, 160}));

    FakeSurface small;
    critter->DrawThumbnail(small, Rect{0, 0, 64, 64});
    // A cell 64 high has no room for a caption. At 160 the top 32 rows hold the number in hex and
    // the name, which leaves 128 rows for the picture.
    EXPECT_TRUE(small.texts.empty());

    FakeSurface tall;
    critter->DrawThumbnail(tall, Rect{0, 0, 64, 160});
    ASSERT_EQ(tall.texts.size(), 1u);
    EXPECT_EQ(tall.texts[0].text, "203A\nDragon");
    EXPECT_EQ(tall.texts[0].rect, (Rect{0, 0, 64, 32}));
}

} // namespace
} // namespace quarnel
