/*
 * Checks the complete land tile, gear and animated gear items, and the lists that hold items,
 * through what they store, copy and show. Some expected archives are written by hand, value by
 * value, because a round trip alone would miss a mistake made the same way in saving and loading.
 * Trees, report lists, surfaces and tabs are fakes that record what they are given, and the tests
 * compare those records. Several cases take a block away first, since an item may hold null where
 * a block belongs. The fixture registers the classes before a test body runs, so that archives can
 * turn stored class names back into objects.
 */
#include "blocks/array_block_anim.h"
#include "items/complete_gear.h"
#include "items/complete_landtile.h"
#include "items/complete_lists.h"
#include "model/archive.h"
#include "project/classes.h"
#include "support/fakes.h"

#include "items/items_test_support.h"

#include <gtest/gtest.h>

namespace quarnel {
namespace {

using test::FakeReportList;
using test::FakeSurface;
using test::FakeTabs;
using test::FakeThumbnailList;
using test::FakeTree;

// Tests that use archives need the class registry filled first, which is why they are written with
// TEST_F on this fixture and not with plain TEST.
class CompleteItems : public ::testing::Test {
protected:
    void SetUp() override { RegisterAllClasses(); }
};

// The archive encoding of a new object of a class seen for the first time.
void NewClassHeader(ByteWriter &w, const std::string &name)
{
    // The tag 0xFFFF announces a class name; a class already met in the same archive is written as
    // a short reference instead. After the tag come a zero word, the name's length as a word and
    // its characters without a terminator, so "CBlockArt" takes 2 + 2 + 2 + 9 = 15 bytes.
    w.U16(0xFFFF);
    w.U16(0);
    w.U16(static_cast<std::uint16_t>(name.size()));
    w.Append({reinterpret_cast<const std::uint8_t *>(name.data()), name.size()});
}

// Writes a length byte and then the characters: "New Land Tile" becomes 13 and 13 bytes, and an
// empty text a single zero byte. The cast keeps 8 bits of the length, so use this for short texts.
void ShortString(ByteWriter &w, const std::string &text)
{
    w.U8(static_cast<std::uint8_t>(text.size()));
    w.Append({reinterpret_cast<const std::uint8_t *>(text.data()), text.size()});
}

// An empty block: block schema 2, size, extra, position 0, CFlashObj part.
void EmptyBlock(ByteWriter &w)
{
    // Six 32-bit values, 24 bytes in total. The closing pair of 2 and -1 is the same one a new
    // item writes after its script.
    for (std::int32_t v : {2, 0, 0, 0, 2, -1}) w.I32(v);
}

// ---------------------------------------------------------------- stored forms

TEST_F(CompleteItems, NewLandTileStoresTheDocumentedLayout)
{
    CCompleteLandTile tile;
    Archive ar;
    tile.Serialize(ar);

    Bytes expected;
    ByteWriter w(expected);
    // The item's common part comes first: schema 2, name, script, then a further 2 and the
    // version, which is -1 for a new item. The part of the concrete class follows with a schema
    // number of its own.
    w.I32(2);
    ShortString(w, "New Land Tile");
    ShortString(w, "");
    w.I32(2);
    w.I32(-1);
    w.I32(2); // land tile part
    w.I32(0); // itemId
    NewClassHeader(w, "CBlockArt");
    EmptyBlock(w);
    NewClassHeader(w, "CBlockTileData");
    EmptyBlock(w);
    w.I32(0); // radarColor
    // Comparing the whole buffer fixes the order and width of each value, and also that nothing
    // follows the radar colour.
    EXPECT_EQ(ar.Buffer(), expected);
}

TEST_F(CompleteItems, NewGearAndGearAnimStoreTheirSchemasAndFieldOrder)
{
    CCompleteGear gear;
    gear.itemId = 0x1234;
    gear.gumpId = 50123;
    Archive g;
    gear.Serialize(g);
    Bytes expected;
    ByteWriter w(expected);
    w.I32(2);
    ShortString(w, "New Gear");
    ShortString(w, "");
    w.I32(2);
    w.I32(-1);
    // The schema of the gear part. The item and gump numbers follow it directly, ahead of the four
    // blocks: art, male gump, female gump and tiledata.
    w.I32(1);
    w.I32(0x1234);
    w.I32(50123);
    NewClassHeader(w, "CBlockArt");
    EmptyBlock(w);
    NewClassHeader(w, "CBlockGumpArt");
    EmptyBlock(w);
    // The high bit marks a reference to a known class. Classes and objects share one numbering:
    // CBlockArt is 1, its object 2, and CBlockGumpArt 3. Writing another class or object earlier
    // would shift this index.
    w.U16(0x8000 | 3); // the gump class again, registered as index 3
    EmptyBlock(w);
    NewClassHeader(w, "CBlockTileData");
    EmptyBlock(w);
    EXPECT_EQ(g.Buffer(), expected);

    CCompleteGearAnim anim;
    anim.replacementId = 50400;
    Archive a;
    anim.Serialize(a);
    const Bytes &stored = a.Buffer();
    // Ends with the animation list (int 1, count 0, layout 175) and the
    // replacement number; the part schema is 3.
    ByteReader r(stored);
    // Steps over the common part to reach the schema of the animated part: 4 bytes of schema, a
    // length byte and the 13 characters of "New Anim Gear", one byte for the empty script, and 8
    // for the pair that ends in the version. That is 27 bytes.
    r.Skip(4 + 1 + 13 + 1 + 8);
    EXPECT_EQ(r.I32(), 3);
    Bytes tail(stored.end() - 16, stored.end());
    // Four little-endian integers: 1, 0, 175 and 50400. The last is 0xC4E0, hence the bytes E0 C4
    // 00 00.
    EXPECT_EQ(tail, (Bytes{1, 0, 0, 0, 0, 0, 0, 0, 175, 0, 0, 0, 0xE0, 0xC4, 0, 0}));
}

TEST_F(CompleteItems, ItemsWithContentSurviveARoundTrip)
{
    CCompleteLandTile tile;
    tile.name = "Marble";
    tile.script = "[ITEMDEF 01234]\r\nTYPE=t_normal";
    tile.version = 4;
    tile.itemId = 0x1234;
    tile.radarColor = 0x00FF8040;
    // GivePicture and GiveTileData use ASSERT, which returns from the helper and not from the
    // test. After a failure there this body goes on, so later mismatches may only be consequences.
    test::GivePicture(*tile.art, test::DiagonalPicture(5, 3));
    test::GiveTileData(*tile.tileData, "marble floor", 0x201);
    Bytes first;
    auto back = test::RoundTrip(tile, &first);
    // A null result has to end the test, as the lines below dereference it.
    ASSERT_TRUE(back);
    EXPECT_EQ(back->name, "Marble");
    EXPECT_EQ(back->script, tile.script);
    EXPECT_EQ(back->version, 4);
    EXPECT_EQ(back->itemId, 0x1234);
    EXPECT_EQ(back->radarColor, 0x00FF8040);
    EXPECT_EQ(back->art->Data(), tile.art->Data());
    EXPECT_EQ(back->tileData->Data(), tile.tileData->Data());
    Bytes second;
    test::RoundTrip(*back, &second);
    // Storing the loaded item again must give the same bytes. This also covers stored values that
    // have no check of their own above.
    EXPECT_EQ(first, second);

    CCompleteGearAnim gear;
    gear.itemId = 0x1F03;
    gear.gumpId = 50400;
    gear.replacementId = 50401;
    test::GivePicture(*gear.art, test::DiagonalPicture(4, 4));
    test::GivePicture(*gear.maleGump, test::DiagonalPicture(3, 2));
    test::GivePicture(*gear.femaleGump, test::DiagonalPicture(2, 3));
    auto anim = std::make_unique<CBlockAnim>();
    // The 520 bytes need not form a real animation: the block is never locked here, and its data
    // is compared just as bytes.
    anim->SetData(Bytes(520, 7));
    gear.anims->Add(std::move(anim));
    // An empty slot is part of the list. It has to come back as null in the same position, or
    // later blocks would move to other indices.
    gear.anims->Add(nullptr);
    auto gearBack = test::RoundTrip(gear, &first);
    ASSERT_TRUE(gearBack);
    EXPECT_EQ(gearBack->replacementId, 50401);
    EXPECT_EQ(gearBack->femaleGump->extra, gear.femaleGump->extra);
    EXPECT_EQ(gearBack->maleGump->Data(), gear.maleGump->Data());
    ASSERT_EQ(gearBack->anims->size(), 2);
    EXPECT_EQ(gearBack->anims->layoutType, CArrayBlockAnim::kPeople);
    EXPECT_EQ(gearBack->anims->blockAt(0)->Data(), Bytes(520, 7));
    EXPECT_EQ(gearBack->anims->at(1), nullptr);
    test::RoundTrip(*gearBack, &second);
    // Both buffers were overwritten by the gear's round trips, so this compares gear with gear and
    // not with the tile above.
    EXPECT_EQ(first, second);
}

TEST_F(CompleteItems, OlderSchemasLoadWithTheirDefaults)
{
    // Land tile written with CComplete part schema 1 and land tile schema 1:
    // no version, no radar colour.
    Archive oldTile;
    // Schema 1 of the common part ends after the script. The next integer is therefore already the
    // land tile's schema, and 256 its item number.
    oldTile.WriteInt(1);
    oldTile.WriteString("Old tile");
    oldTile.WriteString("[ITEMDEF 00100]");
    oldTile.WriteInt(1);
    oldTile.WriteInt(256);
    CBlockArt art;
    test::GivePicture(art, test::DiagonalPicture(2, 2));
    oldTile.WriteObject(&art);
    CBlockTileData tileData;
    test::GiveTileData(tileData, "old", 0);
    oldTile.WriteObject(&tileData);
    {
        Archive in(oldTile.Buffer());
        CCompleteLandTile tile;
        tile.radarColor = 99; // a stale value must not survive
        tile.Serialize(in);
        // Nothing left over shows that the loader followed the short layout exactly; reading on
        // for a radar colour would have run past the end.
        EXPECT_EQ(in.Remaining(), 0u);
        // With no version stored, the item gets -1, the same value a new item has.
        EXPECT_EQ(tile.version, -1);
        EXPECT_EQ(tile.radarColor, 0);
        EXPECT_EQ(tile.itemId, 256);
        EXPECT_EQ(tile.name, "Old tile");
        EXPECT_EQ(tile.script, "[ITEMDEF 00100]");
        EXPECT_EQ(tile.art->Data(), art.Data());
    }

    // Gear with any part schema, CComplete schema 2 with a version.
    for (std::int32_t schema : {0, 1, 7}) {
        // The three schema numbers share one layout, and even the unknown 7 loads. The number
        // stored for the gear part therefore neither selects fields nor rejects the record.
        Archive oldGear;
        oldGear.WriteInt(2);
        oldGear.WriteString("Robe");
        oldGear.WriteString("");
        oldGear.WriteInt(2);
        oldGear.WriteInt(5);
        oldGear.WriteInt(schema);
        oldGear.WriteInt(0x1F03);
        oldGear.WriteInt(50123);
        // Null stands in for art, male gump, female gump and tiledata. A new gear already owns
        // these blocks, so loading has to replace them with null, as the checks on art and
        // tileData show.
        for (int i = 0; i < 4; ++i) oldGear.WriteObject(nullptr);
        Archive in(oldGear.Buffer());
        CCompleteGear gear;
        gear.Serialize(in);
        EXPECT_EQ(in.Remaining(), 0u) << schema;
        EXPECT_EQ(gear.version, 5);
        EXPECT_EQ(gear.gumpId, 50123);
        EXPECT_FALSE(gear.art);
        EXPECT_FALSE(gear.tileData);
    }

    // Animated gear of schema 2: no replacement number.
    Archive oldAnim;
    oldAnim.WriteInt(2);
    oldAnim.WriteString("Cape");
    oldAnim.WriteString("");
    oldAnim.WriteInt(2);
    oldAnim.WriteInt(3);
    // The animated part's schema. With 2 the record ends after the animation list, whereas the
    // current schema 3 adds the replacement number.
    oldAnim.WriteInt(2);
    oldAnim.WriteInt(0x1515);
    oldAnim.WriteInt(50400);
    for (int i = 0; i < 4; ++i) oldAnim.WriteObject(nullptr);
    CArrayBlockAnim anims;
    anims.layoutType = CArrayBlockAnim::kPeople;
    oldAnim.WriteObject(&anims);
    Archive in(oldAnim.Buffer());
    CCompleteGearAnim gear;
    // A value left from before the load: since the old record has no replacement number, the
    // loader must reset the field to 0 itself.
    gear.replacementId = 77;
    gear.Serialize(in);
    EXPECT_EQ(in.Remaining(), 0u);
    EXPECT_EQ(gear.replacementId, 0);
    EXPECT_EQ(gear.version, 3);
    ASSERT_TRUE(gear.anims);
    EXPECT_EQ(gear.anims->layoutType, CArrayBlockAnim::kPeople);
}

TEST_F(CompleteItems, MalformedItemsFailTheLoad)
{
    CCompleteGear gear;
    Bytes stored;
    test::RoundTrip(gear, &stored);
    // The cuts fall inside the class header at the start, in the middle, and one byte before the
    // end. Missing a single byte must fail as clearly as missing half.
    for (std::size_t cut : {std::size_t{3}, stored.size() / 2, stored.size() - 1}) {
        // The archive gets a pointer and a length, that is, the first cut bytes of stored.
        Archive in({stored.data(), cut});
        EXPECT_THROW((void)in.ReadObjectOf<CCompleteGear>(), ArchiveError) << cut;
    }

    // A gump block where the art block belongs.
    Archive wrong;
    wrong.WriteInt(2);
    wrong.WriteString("x");
    wrong.WriteString("");
    wrong.WriteInt(2);
    wrong.WriteInt(-1);
    wrong.WriteInt(2);
    wrong.WriteInt(1);
    // The rest of the record is well formed, with null tiledata and a radar colour, so the class
    // of this block is the one thing that can make the load throw.
    CBlockGumpArt gump;
    wrong.WriteObject(&gump);
    wrong.WriteObject(nullptr);
    wrong.WriteInt(0);
    Archive in(wrong.Buffer());
    CCompleteLandTile tile;
    EXPECT_THROW(tile.Serialize(in), ArchiveError);
}

// ---------------------------------------------------------------- CopyFrom

TEST_F(CompleteItems, CopyFromMakesAnIndependentDeepCopyWithTheVersion)
{
    CCompleteGear gear;
    gear.name = "Robe";
    gear.script = "[ITEMDEF 01F03]";
    gear.version = 6;
    gear.itemId = 0x1F03;
    gear.gumpId = 50123;
    // The female gump is left without data on purpose; the copy must then have an empty block
    // there too.
    test::GivePicture(*gear.art, test::DiagonalPicture(4, 4));
    test::GivePicture(*gear.maleGump, test::DiagonalPicture(3, 3));
    test::GiveTileData(*gear.tileData, "robe", 0x400000);

    CCompleteGear copy;
    // A stale decoded picture in the copy must not outlive the copy.
    test::GivePicture(*copy.art, test::DiagonalPicture(9, 9));
    // Locking decodes the 9 x 9 picture into the copy, which sets up the stale state that CopyFrom
    // has to clear.
    ASSERT_TRUE(copy.art->Lock().ok());
    copy.CopyFrom(gear);
    EXPECT_EQ(copy.name, "Robe");
    EXPECT_EQ(copy.script, gear.script);
    EXPECT_EQ(copy.version, 6);
    EXPECT_EQ(copy.itemId, 0x1F03);
    EXPECT_EQ(copy.gumpId, 50123);
    // CopyFrom has dropped the decoded picture. Locking again decodes the copied bytes, so the
    // width is the 4 of the source and not the old 9.
    EXPECT_FALSE(copy.art->picture);
    ASSERT_TRUE(copy.art->Lock().ok());
    EXPECT_EQ(copy.art->picture->width(), 4);
    EXPECT_EQ(copy.maleGump->Data(), gear.maleGump->Data());
    EXPECT_EQ(copy.maleGump->extra, gear.maleGump->extra);
    EXPECT_FALSE(copy.femaleGump->HasData());
    EXPECT_EQ(copy.tileData->Data(), gear.tileData->Data());
    // Equal bytes are not enough: the two items must own separate blocks, otherwise an edit of one
    // would show in the other.
    EXPECT_NE(copy.art.get(), gear.art.get());

    // Editing the copy leaves the item alone.
    test::GivePicture(*copy.art, test::DiagonalPicture(2, 2));
    EXPECT_NE(copy.art->Data(), gear.art->Data());
}

TEST_F(CompleteItems, CopyFromOfEachClassCopiesEveryField)
{
    CCompleteLandTile tile;
    tile.name = "Tile";
    tile.script = "s";
    tile.version = 2;
    tile.itemId = 77;
    tile.radarColor = 0x123456;
    CCompleteLandTile tileCopy;
    tileCopy.CopyFrom(tile);
    EXPECT_EQ(tileCopy.version, 2);
    EXPECT_EQ(tileCopy.itemId, 77);
    EXPECT_EQ(tileCopy.radarColor, 0x123456);
    EXPECT_EQ(tileCopy.name, "Tile");
    EXPECT_EQ(tileCopy.script, "s");

    CCompleteGearAnim gear;
    gear.version = 9;
    gear.replacementId = 50401;
    gear.anims->Add(std::make_unique<CBlockAnim>());
    gear.anims->Add(nullptr);
    CCompleteGearAnim gearCopy;
    // Set to something other than the source's type so that the check further down can tell
    // keeping from copying.
    gearCopy.anims->layoutType = CArrayBlockAnim::kHighCreature;
    gearCopy.CopyFrom(gear);
    EXPECT_EQ(gearCopy.version, 9);
    EXPECT_EQ(gearCopy.replacementId, 50401);
    ASSERT_EQ(gearCopy.anims->size(), 2);
    // Different pointers show that the block was duplicated. The null slot after it stays null, so
    // the size and the indices match the source.
    EXPECT_NE(gearCopy.anims->at(0), gear.anims->at(0));
    EXPECT_EQ(gearCopy.anims->at(1), nullptr);
    // The list keeps its own layout type.
    EXPECT_EQ(gearCopy.anims->layoutType, CArrayBlockAnim::kHighCreature);

    // Missing blocks are mirrored, not dereferenced.
    CCompleteGearAnim holes;
    holes.art.reset();
    holes.anims.reset();
    CCompleteGearAnim holesCopy;
    holesCopy.CopyFrom(holes);
    EXPECT_FALSE(holesCopy.art);
    EXPECT_FALSE(holesCopy.anims);
    CCompleteGearAnim refilled;
    // The reverse case: the target has no art block while the source has one, so CopyFrom must
    // create a block before filling it.
    refilled.art.reset();
    refilled.CopyFrom(gear);
    ASSERT_TRUE(refilled.art);

    // Another class is ignored.
    CCompleteGear other;
    other.name = "other";
    // tileCopy still holds the values copied at the top of this test, and its unchanged name shows
    // that a gear source was passed over.
    tileCopy.CopyFrom(other);
    EXPECT_EQ(tileCopy.name, "Tile");
}

// ---------------------------------------------------------------- trees

TEST_F(CompleteItems, NewItemsLabelsAndTitles)
{
    CCompleteGear gear;
    CCompleteLandTile tile;
    CCompleteGearAnim anim;
    // Gear shows its number in the tree but not in its window title, while a land tile has the
    // number in the title as well.
    EXPECT_EQ(gear.TreeLabel(), "00000, New Gear");
    EXPECT_EQ(gear.GetWindowTitle(), "New Gear");
    EXPECT_EQ(tile.GetWindowTitle(), "00000, New Land Tile");
    EXPECT_EQ(anim.GetWindowTitle(), "New Anim Gear");
    tile.itemId = 123;
    tile.name = "Chair";
    EXPECT_EQ(tile.GetWindowTitle(), "00123, Chair");
    for (CFlashObj *item : std::initializer_list<CFlashObj *>{&gear, &tile, &anim}) {
        EXPECT_STREQ(item->GetViewClass(), "CTabFormView");
    }
    EXPECT_STREQ(tile.GetDialogClass(), "CDialogCompleteLandTile");
    EXPECT_STREQ(gear.GetDialogClass(), "CDialogCompleteGear");
    EXPECT_STREQ(anim.GetDialogClass(), "CDialogCompleteGearAnim");
    // The base grows by 175 for each gump number. Going from 0 to 50400 adds 50400 * 175 =
    // 8820000, and -8785000 + 8820000 = 35000. Gump number 0 gives a negative base; it is not
    // clamped.
    EXPECT_EQ(anim.AnimBase(), -8785000);
    anim.gumpId = 50400;
    EXPECT_EQ(anim.AnimBase(), 35000);
}

TEST_F(CompleteItems, ItemNodesCarryTheirBlocksInOrder)
{
    CCompleteGearAnim gear;
    gear.itemId = 0x1F03;
    gear.name = "Cape";
    test::GiveTileData(*gear.tileData, "cape", 0);
    FakeTree tree;
    gear.InsertTreeItem(tree, kTreeRoot);
    ASSERT_EQ(tree.Roots().size(), 1u);
    const auto &node = tree.NodeAt(tree.Roots()[0]);
    // 0x1F03 is 7939 in decimal, padded to five digits.
    EXPECT_EQ(node.label, "07939, Cape");
    EXPECT_EQ(node.image, 13);
    EXPECT_EQ(node.selectedImage, 13);
    EXPECT_EQ(node.data, &gear);
    std::vector<std::string> children;
    for (TreeItem c : node.children) children.push_back(tree.NodeAt(c).label);
    // The order matters beyond looks, because UpdateTreeItem matches blocks to child nodes by
    // position. The tiledata node is labelled with the record's own name.
    EXPECT_EQ(children, (std::vector<std::string>{"Art", "Gump", "Gump", "cape", "Anim Block"}));

    // Relabelling after a change of name and tiledata name.
    gear.name = "Cloak";
    test::GiveTileData(*gear.tileData, "cloak", 0);
    gear.UpdateTreeItem(tree, tree.Roots()[0]);
    EXPECT_EQ(tree.NodeAt(tree.Roots()[0]).label, "07939, Cloak");
    // The existing node at position 3 is relabelled; node.children was read before the update and
    // still names the right one.
    EXPECT_EQ(tree.NodeAt(node.children[3]).label, "cloak");

    CCompleteLandTile tile;
    FakeTree tileTree;
    tile.InsertTreeItem(tileTree, kTreeRoot);
    // A tiledata block without a name gets the placeholder, so that its node is not blank.
    EXPECT_EQ(tileTree.Lines(), (std::vector<std::string>{"00000, New Land Tile", "  Art", "  (no name)"}));
}

TEST_F(CompleteItems, UpdateWithAMissingBlockStillAdvancesAlongTheChildren)
{
    CCompleteGear gear;
    FakeTree tree;
    gear.InsertTreeItem(tree, kTreeRoot);
    TreeItem root = tree.Roots()[0];
    // The male gump goes missing: its sibling stays as labelled, the next
    // blocks relabel the following ones.
    gear.maleGump.reset();
    // The marker texts tell a skipped node from a relabelled one. Position 1 belongs to the
    // missing male gump and keeps its marker; position 3 belongs to the tiledata. Without
    // advancing over the gap, "robe" would land on position 2.
    tree.SetItemText(tree.NodeAt(root).children[1], "stale");
    tree.SetItemText(tree.NodeAt(root).children[3], "stale");
    test::GiveTileData(*gear.tileData, "robe", 0);
    gear.UpdateTreeItem(tree, root);
    const auto &children = tree.NodeAt(root).children;
    EXPECT_EQ(tree.NodeAt(children[1]).label, "stale");
    EXPECT_EQ(tree.NodeAt(children[3]).label, "robe");

    // A node with fewer children than blocks is not read past its end.
    FakeTree bare;
    // A node without children: the item's own label is still written, and the walk along the
    // blocks has to stop at once.
    TreeItem lone = bare.InsertItem(kTreeRoot, "x", 0, 0, nullptr);
    gear.UpdateTreeItem(bare, lone);
    EXPECT_EQ(bare.NodeAt(lone).label, "00000, New Gear");
}

TEST_F(CompleteItems, ListNodesSortTheirItemsByLabel)
{
    CArrayCompleteGear gears;
    // Added out of order on purpose. The padding to five digits makes text order agree with number
    // order; unpadded, "1000" would sort before "20".
    for (int id : {300, 20, 1000}) static_cast<CCompleteGear *>(gears.AddNew())->itemId = id;
    FakeTree tree;
    gears.InsertTreeItem(tree, kTreeRoot);
    const auto &list = tree.NodeAt(tree.Roots()[0]);
    EXPECT_EQ(list.label, "Gears");
    EXPECT_EQ(list.image, 1);
    EXPECT_EQ(list.data, &gears);
    std::vector<std::string> labels;
    for (TreeItem c : list.children) labels.push_back(tree.NodeAt(c).label);
    EXPECT_EQ(labels, (std::vector<std::string>{"00020, New Gear", "00300, New Gear", "01000, New Gear"}));

    // The array itself stays in insertion order, so at(0) is the item numbered 300. As 5 it must
    // appear first after the update, which shows that UpdateTreeItem sorts again and does not
    // merely relabel.
    static_cast<CCompleteGear *>(gears.at(0))->itemId = 5;
    gears.UpdateTreeItem(tree, tree.Roots()[0]);
    labels.clear();
    for (TreeItem c : tree.NodeAt(tree.Roots()[0]).children) labels.push_back(tree.NodeAt(c).label);
    EXPECT_EQ(labels, (std::vector<std::string>{"00005, New Gear", "00020, New Gear", "01000, New Gear"}));
}

TEST_F(CompleteItems, ListsLabelsAndNewElements)
{
    struct Case {
        std::unique_ptr<CArrayComplete> list;
        const char *label;
        const char *elementClass;
    };
    // A plain array and not a braced list in the loop, because unique_ptr cannot be copied out of
    // an initializer list.
    Case cases[] = {
        {std::make_unique<CArrayCompleteLandTile>(), "Land Tile", "CCompleteLandTile"},
        {std::make_unique<CArrayCompleteGear>(), "Gears", "CCompleteGear"},
        {std::make_unique<CArrayCompleteGearAnim>(), "Gears Anim", "CCompleteGearAnim"},
        {std::make_unique<CArrayCompleteCritterHigh>(), "Critters High", "CCompleteCritterHigh"},
        {std::make_unique<CArrayCompleteCritterLow>(), "Critters Low", "CCompleteCritterLow"},
        {std::make_unique<CArrayCompleteMulti>(), "Multi", "CCompleteMulti"},
    };
    for (auto &c : cases) {
        EXPECT_STREQ(c.list->TreeLabel(), c.label);
        EXPECT_STREQ(c.list->GetViewClass(), "CListFormView");
        EXPECT_EQ(c.list->GetImageIndex(), 1);
        // The title counts the elements: 0 and 2 or more take "items", exactly one takes "item".
        // The title is asked again after the first AddNew, so the count must be current.
        EXPECT_EQ(c.list->GetWindowTitle(), std::string(c.label) + " - 0 items");
        CFlashObj *first = c.list->AddNew();
        EXPECT_EQ(c.list->GetWindowTitle(), std::string(c.label) + " - 1 item");
        CFlashObj *second = c.list->AddNew();
        ASSERT_TRUE(first && second) << c.label;
        EXPECT_STREQ(first->GetRuntimeClass()->name, c.elementClass);
        EXPECT_EQ(c.list->size(), 2);
        // AddNew appends: the returned pointer is the last element, and the list owns it.
        EXPECT_EQ(c.list->at(1), second);
    }
    CArrayCompleteGearAnim anims;
    auto *gear = static_cast<CCompleteGearAnim *>(anims.AddNew());
    // A gear made through the list arrives ready to use, with an empty animation list of the
    // people layout and its four blocks in place.
    EXPECT_EQ(gear->anims->layoutType, CArrayBlockAnim::kPeople);
    EXPECT_EQ(gear->anims->size(), 0);
    EXPECT_TRUE(gear->art && gear->maleGump && gear->femaleGump && gear->tileData);
}

TEST_F(CompleteItems, ListsRefuseElementsOfAnotherClass)
{
    CArrayCompleteGear gears;
    // Add accepts the foreign element, and storing it works too. The class is checked when the
    // list is read back, which is where the error must come from.
    gears.Add(std::make_unique<CCompleteLandTile>());
    Archive out;
    out.WriteObject(&gears);
    Archive in(out.Buffer());
    EXPECT_THROW((void)in.ReadObjectOf<CArrayCompleteGear>(), ArchiveError);
}

// ---------------------------------------------------------------- list rows

TEST_F(CompleteItems, ListColumnsOfEachList)
{
    struct Case {
        std::unique_ptr<CArrayComplete> list;
        std::vector<std::pair<std::string, int>> leading;
        // Whether the tiledata columns follow the leading ones; the critter and multi lists do
        // without them.
        bool tileData;
    };
    Case cases[] = {
        {std::make_unique<CArrayCompleteLandTile>(), {{"ID", 20}, {"Name", 150}, {"ID", 50}}, true},
        {std::make_unique<CArrayCompleteGear>(), {{"ID", 20}, {"Name", 150}, {"Item", 50}, {"Gump", 50}}, true},
        {std::make_unique<CArrayCompleteGearAnim>(),
         {{"ID", 20}, {"Name", 150}, {"Item", 50}, {"Gump", 50}, {"AnmCpt", 50}},
         true},
        {std::make_unique<CArrayCompleteCritterHigh>(),
         {{"Name", 150}, {"Block ID", 100}, {"Critter ID", 100}, {"Anim Cpt", 60}},
         false},
        {std::make_unique<CArrayCompleteCritterLow>(),
         {{"Name", 150}, {"Block ID", 100}, {"Critter ID", 100}, {"Anim Cpt", 60}},
         false},
        {std::make_unique<CArrayCompleteMulti>(), {{"ID", 150}, {"Name", 200}}, false},
    };
    for (auto &c : cases) {
        FakeReportList list;
        c.list->FillListView(list);
        EXPECT_TRUE(list.fullRowSelect);
        EXPECT_TRUE(list.gridLines);
        const std::size_t lead = c.leading.size();
        // The tiledata group has 47 columns: 15 for the fields, counting three without a title,
        // and 32 for the flags. With the land tile's three leading columns that makes 50.
        ASSERT_EQ(list.columns.size(), lead + (c.tileData ? 47u : 0u)) << c.list->TreeLabel();
        for (std::size_t i = 0; i < lead; ++i) {
            EXPECT_EQ(list.columns[i].title, c.leading[i].first);
            EXPECT_EQ(list.columns[i].width, c.leading[i].second);
        }
        if (!c.tileData) continue;
        std::vector<std::string> titles;
        for (std::size_t i = lead; i < list.columns.size(); ++i) titles.push_back(list.columns[i].title);
        std::vector<std::string> expected = {"Name", "Hgt", "Hue", "Qlt", "Qte", "Wgt", "Anm", "",
                                             "U1",   "U2",  "U3",  "U4",  "U5",  "",    ""};
        // Flag columns are titled from 1, so column k shows bit k - 1.
        for (int k = 1; k <= 32; ++k) expected.push_back(std::to_string(k));
        EXPECT_EQ(titles, expected);
        EXPECT_EQ(list.columns[lead].width, 100);
        // Offset 7 within the group is a narrow untitled separator after Anm, and offset 8 is U1.
        EXPECT_EQ(list.columns[lead + 7].width, 4);
        EXPECT_EQ(list.columns[lead + 8].width, 25);
        EXPECT_EQ(list.columns.back().width, 25);
    }
}

TEST_F(CompleteItems, ItemRowsShowNumbersAndTheTileDataGroup)
{
    CArrayCompleteGearAnim list;
    auto *gear = static_cast<CCompleteGearAnim *>(list.AddNew());
    gear->itemId = 0x1F03;
    gear->name = "Cape";
    gear->gumpId = 50400;
    gear->replacementId = 50401;
    // Bits 4 and 31 are the fifth flag and the last one, so the marks must appear under the titles
    // 5 and 32. The helper also sets height 7 and weight 255, which the checks below expect.
    test::GiveTileData(*gear->tileData, "cape", (1u << 4) | (1u << 31), 400);
    FakeReportList rows;
    list.FillListView(rows);
    ASSERT_EQ(rows.rows.size(), 1u);
    EXPECT_EQ(rows.rows[0].image, 13);
    EXPECT_EQ(rows.rows[0].data, gear);
    // The first column is decimal, padded to nine digits, while the item and gump columns are
    // hexadecimal without prefix or padding.
    EXPECT_EQ(rows.Cell(0, 0), "000007939");
    EXPECT_EQ(rows.Cell(0, 1), "Cape");
    EXPECT_EQ(rows.Cell(0, 2), "1F03");
    EXPECT_EQ(rows.Cell(0, 3), "C4E0");
    EXPECT_EQ(rows.Cell(0, 4), "C4E1");
    EXPECT_EQ(rows.Cell(0, 5), "cape");
    EXPECT_EQ(rows.Cell(0, 6), "7");    // Hgt
    EXPECT_EQ(rows.Cell(0, 10), "255"); // Wgt
    EXPECT_EQ(rows.Cell(0, 11), "400"); // Anm
    EXPECT_EQ(rows.Cell(0, 12), "");
    for (int k = 1; k <= 32; ++k) {
        // Five leading columns and the 15 tiledata fields come first, so flag 1 is in column 20
        // and flag 32 in column 51, the last of 52.
        const int column = 5 + 15 + k - 1;
        EXPECT_EQ(rows.columns[static_cast<std::size_t>(column)].title, std::to_string(k));
        EXPECT_EQ(rows.Cell(0, column), (k == 5 || k == 32) ? "X" : "") << k;
    }
    // The record is left as it was found.
    EXPECT_FALSE(gear->tileData->IsLocked());

    CCompleteLandTile tile;
    tile.itemId = 123;
    FakeReportList tileRows;
    // An item adds just its row and leaves the columns to its list class, so a temporary list
    // supplies them here.
    CArrayCompleteLandTile().InsertColumns(tileRows);
    tile.FillListView(tileRows);
    EXPECT_EQ(tileRows.Cell(0, 0), "000000123");
    EXPECT_EQ(tileRows.Cell(0, 1), "New Land Tile");
    EXPECT_EQ(tileRows.Cell(0, 2), "7B");
    EXPECT_EQ(tileRows.Cell(0, 3), ""); // empty tiledata name
    EXPECT_EQ(tileRows.Cell(0, 4), "0");

    CCompleteGear plain;
    plain.gumpId = 0xABCD;
    // Without a tiledata block the row ends after ID, Name, Item and Gump instead of being filled
    // up with blank cells.
    plain.tileData.reset();
    FakeReportList gearRows;
    plain.FillListView(gearRows);
    EXPECT_EQ(gearRows.Cell(0, 3), "ABCD");
    EXPECT_EQ(gearRows.rows[0].cells.size(), 4u);
}

// ---------------------------------------------------------------- thumbnails and tabs

TEST_F(CompleteItems, ThumbnailsShowTheCaptionOnlyInTallCells)
{
    CCompleteLandTile tile;
    tile.itemId = 123;
    tile.name = "Chair";
    test::GivePicture(*tile.art, test::DiagonalPicture(10, 10));
    EXPECT_EQ(tile.GetThumbnailSize(), (Size{64, 160}));

    FakeSurface small;
    // A cell 64 high gets neither band nor text, and the picture is centred in the whole cell: (64
    // - 10) / 2 = 27.
    tile.DrawThumbnail(small, Rect{0, 0, 64, 64});
    EXPECT_TRUE(small.fills.empty());
    EXPECT_TRUE(small.texts.empty());
    ASSERT_EQ(small.pictures.size(), 1u);
    EXPECT_EQ(small.pictures[0].dest, (Rect{27, 27, 37, 37}));

    FakeSurface tall;
    // The cell does not start at the origin, so a drawing that forgets the left and top offsets
    // fails. The caption band is the top 32 of the 160 rows, from 20 to 52.
    tile.DrawThumbnail(tall, Rect{10, 20, 74, 180});
    ASSERT_EQ(tall.fills.size(), 1u);
    EXPECT_EQ(tall.fills[0].rect, (Rect{10, 20, 74, 52}));
    EXPECT_EQ(tall.fills[0].colour, (Rgb{0, 0, 0}));
    ASSERT_EQ(tall.texts.size(), 1u);
    EXPECT_EQ(tall.texts[0].text, "7B\nChair");
    EXPECT_EQ(tall.texts[0].colour, (Rgb{255, 255, 255}));
    EXPECT_EQ(tall.texts[0].font.family, "Arial");
    EXPECT_EQ(tall.texts[0].font.pointSize, 8);
    ASSERT_EQ(tall.pictures.size(), 1u);
    // Centred in the part below the band: 10 + 32 - 5, 52 + 64 - 5.
    EXPECT_EQ(tall.pictures[0].dest, (Rect{37, 111, 47, 121}));

    CCompleteGear gear;
    gear.art.reset();
    // With the art block missing, a fixed size takes the place of the 64 x 160 seen above. The
    // caption is still drawn in a tall enough cell, just without a picture.
    EXPECT_EQ(gear.GetThumbnailSize(), (Size{128, 16}));
    FakeSurface noArt;
    gear.DrawThumbnail(noArt, Rect{0, 0, 128, 100});
    EXPECT_EQ(noArt.texts.size(), 1u);
    EXPECT_TRUE(noArt.pictures.empty());

    CArrayCompleteGear gears;
    gears.AddNew();
    gears.AddNew();
    FakeThumbnailList cells;
    gears.AddToThumbnailList(cells);
    // The list has one cell size for its items. These gears have art blocks that are still empty,
    // which already gives 64 x 160 and not the size used when the block is null.
    EXPECT_EQ(cells.cellSize, (Size{64, 160}));
    ASSERT_EQ(cells.cells.size(), 2u);
    EXPECT_EQ(cells.cells[1].object, gears.at(1));
}

TEST_F(CompleteItems, TabsOfEachItem)
{
    CCompleteLandTile tile;
    CCompleteGear gear;
    CCompleteGearAnim anim;
    FakeTabs tileTabs, gearTabs, animTabs;
    tile.AddTabs(tileTabs);
    gear.AddTabs(gearTabs);
    anim.AddTabs(animTabs);
    EXPECT_EQ(tileTabs.Labels(), (std::vector<std::string>{"Land Tile", "Art", "TileData"}));
    EXPECT_EQ(gearTabs.Labels(), (std::vector<std::string>{"Gear", "Art", "Male gump", "Female gump", "TileData"}));
    EXPECT_EQ(animTabs.Labels(),
              (std::vector<std::string>{"Gear Anim", "Art", "Male gump", "Female gump", "TileData", "Anims"}));
    EXPECT_EQ(tileTabs.tabs[0].image, 10);
    // The first tab edits the item itself; the later ones point at the blocks it owns, so they
    // must not outlive the item or a replaced block.
    EXPECT_EQ(tileTabs.tabs[0].object, &tile);
    EXPECT_EQ(gearTabs.tabs[0].image, 12);
    EXPECT_EQ(gearTabs.tabs[3].object, gear.femaleGump.get());
    EXPECT_EQ(animTabs.tabs[0].image, 13);
    EXPECT_EQ(animTabs.tabs[5].object, anim.anims.get());

    // A missing block loses its tab and the later tabs move up by one, so a tab's position does
    // not identify its block.
    anim.maleGump.reset();
    FakeTabs holes;
    anim.AddTabs(holes);
    EXPECT_EQ(holes.Labels(), (std::vector<std::string>{"Gear Anim", "Art", "Female gump", "TileData", "Anims"}));
}

TEST_F(CompleteItems, UnlockContentDropsTheArtPicture)
{
    CCompleteGear gear;
    test::GivePicture(*gear.art, test::DiagonalPicture(3, 3));
    // GivePicture leaves the block unlocked, so a Lock is needed to get a decoded picture that
    // UnlockContent can then drop.
    ASSERT_TRUE(gear.art->Lock().ok());
    ASSERT_TRUE(gear.art->picture);
    gear.UnlockContent();
    EXPECT_FALSE(gear.art->IsLocked());
    EXPECT_FALSE(gear.art->picture);
    // The encoded bytes stay, so the picture can be decoded again by a later Lock.
    EXPECT_TRUE(gear.art->HasData());
    gear.art.reset();
    // No check follows: the call has to return normally although there is no art block to unlock.
    gear.UnlockContent();
}

} // namespace
} // namespace quarnel
