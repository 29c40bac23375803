#include "items/item_pages.h"

#include "items/complete_gear.h"
#include "items/complete_landtile.h"
#include "support/test_support.h"

#include "items/items_test_support.h"

#include <gtest/gtest.h>

namespace quarnel {
namespace {

TEST(ItemPagesNumbers, HexadecimalAndDecimalTexts)
{
    struct Case {
        const char *decimal;
        const char *hex;
    };
    // Decimal text to hexadecimal text.
    const Case toHex[] = {
        {"26", "1A"},
        {"0", "0"},
        {"", "0"},
        {"abc", "0"},
        {"12abc", "C"},
        {"  31", "1F"},
        {"-5", "FFFFFFFB"},
        {"-50000", "FFFF3CB0"},
        {"2147483647", "7FFFFFFF"},
    };
    for (const auto &c : toHex) EXPECT_EQ(HexTextOfDecimal(c.decimal), c.hex) << c.decimal;
    // Hexadecimal text to decimal text.
    const Case toDecimal[] = {
        {"26", "1A"},   {"26", "1a"},           {"0", ""},          {"0", "zz"},
        {"171", "abg"}, {"-50000", "FFFF3CB0"}, {"-1", "ffffffff"}, {"427", "1AB"},
    };
    for (const auto &c : toDecimal) EXPECT_EQ(DecimalTextOfHex(c.hex), c.decimal) << c.hex;
}

// Two edit fields whose change notifications call the guard, as the pages'
// controls do, including when the other field writes them.
struct PairFields {
    NumberPairGuard guard;
    std::string decimal, hex;
    int decimalWrites = 0, hexWrites = 0;

    void TypeDecimal(const std::string &text)
    {
        decimal = text;
        ++decimalWrites;
        guard.DecimalChanged(decimal, [this](const std::string &t) { TypeHex(t); });
    }
    void TypeHex(const std::string &text)
    {
        hex = text;
        ++hexWrites;
        guard.HexChanged(hex, [this](const std::string &t) { TypeDecimal(t); });
    }
};

TEST(ItemPagesNumbers, PairsDoNotEcho)
{
    PairFields typedHex;
    typedHex.TypeHex("01a");
    EXPECT_EQ(typedHex.decimal, "26");
    EXPECT_EQ(typedHex.hex, "01a"); // not rewritten as 1A
    EXPECT_EQ(typedHex.hexWrites, 1);
    EXPECT_FALSE(typedHex.guard.updating());

    PairFields typedDecimal;
    typedDecimal.TypeDecimal("026");
    EXPECT_EQ(typedDecimal.hex, "1A");
    EXPECT_EQ(typedDecimal.decimal, "026");
    EXPECT_EQ(typedDecimal.decimalWrites, 1);
}

TEST(ItemPagesReactions, NameIsCopiedIntoTheTileDataRecord)
{
    CCompleteLandTile tile;
    LandTilePageFields fields = LoadLandTilePage(tile);
    fields.name = "Marble floor, polished"; // 22 characters
    ASSERT_EQ(fields.name.size(), 22u);
    CopyNameToTileData(tile.tileData.get(), fields.name);
    StoreLandTilePage(fields, tile);
    EXPECT_EQ(tile.name, "Marble floor, polished");
    // Encoded at once: decoding the record again (as the tiledata page does
    // when reloaded) shows the cut name.
    ASSERT_TRUE(tile.tileData->Lock().ok());
    EXPECT_EQ(tile.tileData->name, "Marble floor, polish");
    EXPECT_EQ(tile.tileData->size, 37);

    // Other members of the record are kept.
    CCompleteGear gear;
    test::GiveTileData(*gear.tileData, "old", 0x30, 5);
    CopyNameToTileData(gear.tileData.get(), "Robe");
    ASSERT_TRUE(gear.tileData->Lock().ok());
    EXPECT_EQ(gear.tileData->name, "Robe");
    EXPECT_EQ(gear.tileData->flags, 0x30u);
    EXPECT_EQ(gear.tileData->animation, 5);

    CopyNameToTileData(nullptr, "nothing happens");
}

TEST(ItemPagesReactions, GearGumpNumberSetsTheFemaleFieldsAndTheAnimation)
{
    CCompleteGear gear;
    GearGumpTexts texts = GearGumpChanged(gear, "50123");
    EXPECT_EQ(texts.femaleDecimal, "60123");
    EXPECT_EQ(texts.femaleHex, "EADB");
    ASSERT_TRUE(gear.tileData->Lock().ok());
    EXPECT_EQ(gear.tileData->animation, 123);

    // Below 50000 the body number wraps in 16 bits.
    GearGumpChanged(gear, "0");
    ASSERT_TRUE(gear.tileData->Lock().ok());
    EXPECT_EQ(gear.tileData->animation, 15536);

    gear.tileData.reset();
    EXPECT_EQ(GearGumpChanged(gear, "abc").femaleDecimal, "10000");
}

TEST(ItemPagesReactions, GearAnimGumpNumberShowsTheBodyAndBlockRange)
{
    CCompleteGearAnim gear;
    GearAnimGumpTexts t = GearAnimGumpChanged(gear, "50400");
    EXPECT_EQ(t.femaleDecimal, "60400");
    EXPECT_EQ(t.femaleHex, "0EBF0");
    EXPECT_EQ(t.animDecimal, "00400");
    EXPECT_EQ(t.animHex, "00190");
    EXPECT_EQ(t.firstBlockDecimal, "35000");
    EXPECT_EQ(t.firstBlockHex, "088B8");
    EXPECT_EQ(t.lastBlockDecimal, "35174");
    EXPECT_EQ(t.lastBlockHex, "08966");
    ASSERT_TRUE(gear.tileData->Lock().ok());
    EXPECT_EQ(gear.tileData->animation, 400);

    GearAnimGumpTexts zero = GearAnimGumpTextsOf(0);
    EXPECT_EQ(zero.animDecimal, "-50000");
    EXPECT_EQ(zero.animHex, "FFFF3CB0");
    EXPECT_EQ(zero.firstBlockDecimal, "-8785000");
    EXPECT_EQ(zero.firstBlockHex, "FF79F398");
    EXPECT_EQ(zero.femaleDecimal, "10000");
}

TEST(ItemPagesFields, LoadAndStore)
{
    CCompleteGearAnim gear;
    gear.name = "Cape";
    gear.itemId = 0x1515;
    gear.gumpId = 50400;
    gear.replacementId = 50401;
    gear.script = "[ITEMDEF 01515]";
    test::GivePicture(*gear.art, test::DiagonalPicture(4, 4));
    GearPageFields fields = LoadGearAnimPage(gear);
    EXPECT_EQ(fields.name, "Cape");
    EXPECT_EQ(fields.itemId, "5397");
    EXPECT_EQ(fields.gumpId, "50400");
    EXPECT_EQ(fields.replacementId, "50401");
    EXPECT_EQ(fields.script, "[ITEMDEF 01515]");
    ASSERT_NE(fields.artPicture, nullptr);
    EXPECT_EQ(fields.artPicture->width(), 4);
    EXPECT_EQ(fields.malePicture, nullptr); // an empty gump shows nothing

    fields.itemId = "12abc";
    fields.gumpId = "zz";
    fields.replacementId = "  7";
    StoreGearAnimPage(fields, gear);
    EXPECT_EQ(gear.itemId, 12);
    EXPECT_EQ(gear.gumpId, 0);
    EXPECT_EQ(gear.replacementId, 7);

    CCompleteLandTile tile;
    tile.radarColor = 0x00FF8040;
    LandTilePageFields tileFields = LoadLandTilePage(tile);
    EXPECT_EQ(tileFields.itemId, "0");
    EXPECT_EQ(tileFields.radarColor, 0x00FF8040u);
    tileFields.radarColor = 0x0000FF;
    tileFields.itemId = "123";
    StoreLandTilePage(tileFields, tile);
    EXPECT_EQ(tile.radarColor, 0xFF);
    EXPECT_EQ(tile.itemId, 123);

    CCompleteGear bare;
    bare.art.reset();
    bare.maleGump.reset();
    GearPageFields bareFields = LoadGearPage(bare);
    EXPECT_EQ(bareFields.artPicture, nullptr);
    EXPECT_EQ(bareFields.replacementId, "");
}

TEST(ItemPagesPictures, LoadByExtensionAndSaveAsBmp)
{
    test::TempDir dir;
    const Picture picture = test::DiagonalPicture(6, 4);
    test::WriteBmp(dir / "TILE.BMP", picture);
    test::WriteBmp(dir / "tile.jpeg", picture);
    EXPECT_EQ(LowerExtension("a/b/TILE.PNG"), "png");
    EXPECT_EQ(LowerExtension("noext"), "");

    CCompleteLandTile tile;
    ASSERT_TRUE(LoadArtPicture(tile.art.get(), dir / "TILE.BMP").ok());
    ASSERT_TRUE(tile.art->hasData());
    const Bytes loaded = tile.art->bytes();

    Status refused = LoadArtPicture(tile.art.get(), dir / "tile.jpeg");
    EXPECT_FALSE(refused.ok());
    EXPECT_EQ(refused.error(), "Unsupported Format!");
    EXPECT_EQ(tile.art->bytes(), loaded);

    CCompleteGear gear;
    ASSERT_TRUE(LoadGumpPicture(gear.femaleGump.get(), dir / "TILE.BMP").ok());
    EXPECT_EQ(gear.femaleGump->width(), 6);
    EXPECT_EQ(gear.femaleGump->height(), 4);

    // "Save" writes BMP whatever the extension.
    ASSERT_TRUE(SaveArtPicture(tile.art.get(), dir / "out.png").ok());
    const Bytes saved = test::ReadFileBytes(dir / "out.png");
    ASSERT_GE(saved.size(), 2u);
    EXPECT_EQ(saved[0], 'B');
    EXPECT_EQ(saved[1], 'M');

    CCompleteGear empty;
    EXPECT_FALSE(SaveArtPicture(empty.art.get(), dir / "none.bmp").ok());
    EXPECT_FALSE(std::filesystem::exists(dir / "none.bmp"));
    EXPECT_FALSE(LoadArtPicture(nullptr, dir / "TILE.BMP").ok());
}

} // namespace
} // namespace quarnel
