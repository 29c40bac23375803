/*
 * Checks the logic behind the item edit pages without real controls: number texts in decimal and
 * hexadecimal, gear and land tile fields, pictures loaded from and saved to files, and the
 * creature pages. Small structs stand in for the controls and feed each rewritten text back as a
 * change notification, to show that linked fields do not answer each other endlessly. Page texts
 * reach the item's own fields through a store call, whereas the name, the animation number and
 * loaded pictures change the item's records at once.
 */
#include "items/item_pages.h"

#include "imaging/image_file.h"
#include "items/complete_critter.h"
#include "items/complete_gear.h"
#include "items/complete_landtile.h"
#include "support/test_support.h"

#include "items/items_test_support.h"

#include <gtest/gtest.h>

#include <map>

namespace quarnel {
namespace {

TEST(ItemPagesNumbers, HexadecimalAndDecimalTexts)
{
    // Both tables keep this member order, so in the second one the hexadecimal text is the input
    // and the decimal text the expected result.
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
    // Parsing skips leading spaces, stops at the first character that does not fit, and counts
    // text without digits as 0: "12abc" is 12, hence C. Negative numbers appear as 32-bit two's
    // complement, so -5 is FFFFFFFB.
    for (const auto &c : toHex) EXPECT_EQ(HexTextOfDecimal(c.decimal), c.hex) << c.decimal;
    // Hexadecimal text to decimal text.
    const Case toDecimal[] = {
        {"26", "1A"},   {"26", "1a"},           {"0", ""},          {"0", "zz"},
        {"171", "abg"}, {"-50000", "FFFF3CB0"}, {"-1", "ffffffff"}, {"427", "1AB"},
    };
    // The full 32-bit range is read back as signed, so ffffffff gives -1. "abg" stops at the g and
    // gives 0xAB = 171.
    for (const auto &c : toDecimal) EXPECT_EQ(DecimalTextOfHex(c.hex), c.decimal) << c.hex;
}

// Two edit fields whose change notifications call the guard, as the pages'
// controls do, including when the other field writes them.
struct PairFields {
    NumberPairGuard guard;
    std::string decimal, hex;
    // Counts each write, including the typed one, so a rewrite by the partner shows up as a second
    // write.
    int decimalWrites = 0, hexWrites = 0;

    void TypeDecimal(const std::string &text)
    {
        decimal = text;
        ++decimalWrites;
        // The callback writes the other field, which calls the same guard again before this call
        // has returned. The guard must recognise the nested call and not write back, or the two
        // fields would call each other without end.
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
    // An echo would turn 01a into 26 and then into 1A, changing the text under the user's cursor.
    EXPECT_EQ(typedHex.hex, "01a"); // not rewritten as 1A
    EXPECT_EQ(typedHex.hexWrites, 1);
    // The guard must be released after the update, or the next edit would no longer reach the
    // partner field.
    EXPECT_FALSE(typedHex.guard.Updating());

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
    // Changes the tile data record, not the item's name. The item gets the full 22 characters from
    // the store call below, while the record holds 20.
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

    // A missing record is allowed and leaves the call without effect.
    CopyNameToTileData(nullptr, "nothing happens");
}

TEST(ItemPagesReactions, GearGumpNumberSetsTheFemaleFieldsAndTheAnimation)
{
    CCompleteGear gear;
    GearGumpTexts texts = GearGumpChanged(gear, "50123");
    // The female number is the male one plus 10000, and the animation is the male one minus 50000:
    // 50123 gives 60123 = 0xEADB and 123.
    EXPECT_EQ(texts.femaleDecimal, "60123");
    EXPECT_EQ(texts.femaleHex, "EADB");
    ASSERT_TRUE(gear.tileData->Lock().ok());
    EXPECT_EQ(gear.tileData->animation, 123);

    // Below 50000 the body number wraps in 16 bits.
    GearGumpChanged(gear, "0");
    ASSERT_TRUE(gear.tileData->Lock().ok());
    // 0 - 50000 does not fit the record's 16-bit field, so it is stored as 65536 - 50000 = 15536.
    EXPECT_EQ(gear.tileData->animation, 15536);

    // Without a tile data record the texts are still worked out. "abc" counts as 0, which gives
    // 10000.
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
    // Each body covers 175 blocks, and body 400 starts at 35000, so its last block is 35000 + 174
    // = 35174. Texts are padded with zeros to five digits.
    EXPECT_EQ(t.firstBlockDecimal, "35000");
    EXPECT_EQ(t.firstBlockHex, "088B8");
    EXPECT_EQ(t.lastBlockDecimal, "35174");
    EXPECT_EQ(t.lastBlockHex, "08966");
    ASSERT_TRUE(gear.tileData->Lock().ok());
    EXPECT_EQ(gear.tileData->animation, 400);

    GearAnimGumpTexts zero = GearAnimGumpTextsOf(0);
    EXPECT_EQ(zero.animDecimal, "-50000");
    EXPECT_EQ(zero.animHex, "FFFF3CB0");
    // Body -50000 is 50400 bodies below 400: 35000 - 50400 * 175 = -8785000. The range is not
    // clamped, and the hexadecimal text shows the 32-bit two's complement.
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
    // Numbers are loaded as plain decimal texts: 0x1515 shows as 5397.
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
    // Storing parses as the number fields do: digits up to the first other character, 0 when there
    // are none, leading spaces skipped.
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
    // Items without art or gump blocks still load, with null pictures. The replacement text stays
    // empty for plain gear.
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
    // Holds BMP data under another extension, so the refusal below can come only from the name,
    // not from the content.
    test::WriteBmp(dir / "tile.jpeg", picture);
    EXPECT_EQ(LowerExtension("a/b/TILE.PNG"), "png");
    EXPECT_EQ(LowerExtension("noext"), "");

    CCompleteLandTile tile;
    ASSERT_TRUE(LoadArtPicture(tile.art.get(), dir / "TILE.BMP").ok());
    ASSERT_TRUE(tile.art->HasData());
    // A copy, so that the check after the refused load can prove the picture was left as it was.
    const Bytes loaded = tile.art->Data();

    Status refused = LoadArtPicture(tile.art.get(), dir / "tile.jpeg");
    EXPECT_FALSE(refused.ok());
    EXPECT_EQ(refused.error(), "Unsupported Format!");
    EXPECT_EQ(tile.art->Data(), loaded);

    CCompleteGear gear;
    ASSERT_TRUE(LoadGumpPicture(gear.femaleGump.get(), dir / "TILE.BMP").ok());
    EXPECT_EQ(gear.femaleGump->Width(), 6);
    EXPECT_EQ(gear.femaleGump->Height(), 4);

    // "Save" writes BMP whatever the extension.
    ASSERT_TRUE(SaveArtPicture(tile.art.get(), dir / "out.png").ok());
    const Bytes saved = test::ReadFileBytes(dir / "out.png");
    ASSERT_GE(saved.size(), 2u);
    EXPECT_EQ(saved[0], 'B');
    EXPECT_EQ(saved[1], 'M');

    CCompleteGear empty;
    // Art without data makes saving fail, and no empty file may be left behind.
    EXPECT_FALSE(SaveArtPicture(empty.art.get(), dir / "none.bmp").ok());
    EXPECT_FALSE(std::filesystem::exists(dir / "none.bmp"));
    EXPECT_FALSE(LoadArtPicture(nullptr, dir / "TILE.BMP").ok());
}

// ---------------------------------------------------------------- creature pages

using F = CritterField;

// A creature page's controls: every text the logic rewrites is written back
// into its control, whose change notification reaches the logic again, as
// with controls whose signals are not blocked.
struct CritterControls {
    // The members have their initial values before the constructor body runs, so Show can fill the
    // maps at once. Creating the struct thus acts like opening the page, notifications included.
    explicit CritterControls(CCompleteCritter &critter) : page(critter) { Show(page.Load()); }

    void Type(F field, const std::string &text)
    {
        // The typed text goes in before the page hears of it and is not counted as a write. A
        // typed field that gains a write was therefore rewritten by the page.
        texts[field] = text;
        Show(page.Edited(field, text));
    }
    void Show(const CritterPageChange &change)
    {
        // Adds 0 or 1, so reloads counts the changes that ask the other pages to reload.
        reloads += change.reloadOtherPages;
        for (F f : change.fields) {
            texts[f] = page.Text(f);
            ++writes[f];
            // Recurses through the page logic. It ends only if the page returns no further fields
            // for a text it has just written itself.
            Show(page.Edited(f, texts[f])); // the control's own notification
        }
    }

    CritterPage page;
    std::map<F, std::string> texts;
    std::map<F, int> writes;
    int reloads = 0;
};

std::string TileDataName(CCompleteCritter &critter)
{
    // EXPECT instead of ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value. Lock decodes the record, so the name read next is the stored one.
    EXPECT_TRUE(critter.tileData->Lock().ok());
    return critter.tileData->name;
}

TEST(CritterPage, LoadShowsTheStoredScriptAndTheBlockRange)
{
    CCompleteCritterHigh high;
    high.name = "Dragon";
    high.itemId = 8250;
    high.critterId = 5;
    // Not a text the page would generate. If the notifications sent while loading counted as
    // edits, this script would be overwritten.
    high.script = "edited by hand";
    high.npcScript = "[CHARDEF 05]";
    test::GiveTileData(*high.tileData, "dragon statuette", 0);
    test::GivePicture(*high.art, test::DiagonalPicture(3, 5));

    CritterControls controls(high);
    const std::map<F, std::string> expected = {
        {F::Name, "Dragon"},
        {F::ItemId, "8250"},
        {F::ItemIdHex, "203A"},
        {F::CritterId, "5"},
        {F::CritterIdHex, "5"},
        {F::FirstBlock, "00550"},
        {F::FirstBlockHex, "00226"},
        {F::LastBlock, "00659"},
        {F::LastBlockHex, "00293"},
        {F::ShrinkScript, "edited by hand"},
        {F::NpcScript, "[CHARDEF 05]"},
    };
    // Comparing whole maps also proves that no other field was shown. Body 5 starts at block 5 *
    // 110 = 550 and ends at 659, padded to five digits.
    EXPECT_EQ(controls.texts, expected);
    EXPECT_EQ(controls.reloads, 0);
    // One write per field means that the notifications during loading caused no second round.
    for (const auto &[field, count] : controls.writes) EXPECT_EQ(count, 1) << static_cast<int>(field);
    ASSERT_NE(controls.page.ArtPicture(), nullptr);
    EXPECT_EQ(controls.page.ArtPicture()->height(), 5);
    // Opening the page leaves the tiledata name set on its own page alone.
    EXPECT_EQ(TileDataName(high), "dragon statuette");

    // The low page does not pad.
    CCompleteCritterLow low;
    low.critterId = 210;
    CritterControls lowControls(low);
    // Low bodies take 65 blocks each, here 22650 to 22714, against 110 for high ones.
    EXPECT_EQ(lowControls.texts[F::FirstBlock], "22650");
    EXPECT_EQ(lowControls.texts[F::FirstBlockHex], "587A");
    EXPECT_EQ(lowControls.texts[F::LastBlock], "22714");
    EXPECT_EQ(lowControls.texts[F::LastBlockHex], "58BA");
    EXPECT_EQ(lowControls.page.ArtPicture(), nullptr);
}

TEST(CritterPage, EditsRegenerateTheScriptAndTheRange)
{
    CCompleteCritterHigh high;
    CritterControls c(high);

    c.Type(F::ItemId, "8250");
    EXPECT_EQ(c.texts[F::ItemIdHex], "203A");
    c.Type(F::CritterIdHex, "0c");
    // The typed text stays as it is while its partner, the range and the script follow from the
    // value 12: first block 12 * 110 = 1320, last block 1429 = 0x595.
    EXPECT_EQ(c.texts[F::CritterIdHex], "0c"); // not rewritten by its partner
    EXPECT_EQ(c.texts[F::CritterId], "12");
    EXPECT_EQ(c.texts[F::FirstBlock], "01320");
    EXPECT_EQ(c.texts[F::LastBlockHex], "00595");
    // Taken here because the earlier edits may already have asked for reloads. The name edit must
    // add exactly one.
    const int reloadsBefore = c.reloads;
    c.Type(F::Name, "Dragon");
    // The script writes its numbers in lower-case hexadecimal, 8250 as 203a and 12 as c, unlike
    // the upper-case hex fields.
    EXPECT_EQ(c.texts[F::ShrinkScript], "[ITEMDEF 203a]\r\nNAME=Dragon\r\nTYPE=T_FIGURINE\r\nTDATA3=c\r\n"
                                        "CATEGORY=Miscellaneous\r\nSUBSECTION=Character Icons\r\nDESCRIPTION=Dragon");
    EXPECT_EQ(c.reloads, reloadsBefore + 1);
    EXPECT_EQ(TileDataName(high), "Dragon");

    // A hand edit of the script lasts until the next edit of the name or a
    // number, which replaces the whole text.
    c.Type(F::ShrinkScript, "by hand");
    // Editing the other script must not regenerate this one.
    c.Type(F::NpcScript, "[CHARDEF 0c]");
    EXPECT_EQ(c.texts[F::ShrinkScript], "by hand");
    c.Type(F::ItemIdHex, "1a");
    EXPECT_EQ(c.texts[F::ItemId], "26");
    // rfind with start 0 can match only at the beginning, so this tests the start of the text.
    EXPECT_EQ(c.texts[F::ShrinkScript].rfind("[ITEMDEF 1a]\r\nNAME=Dragon\r\n", 0), 0u);

    // Non-numeric text counts as 0; read-only fields take no edits.
    c.Type(F::CritterId, "abc");
    EXPECT_EQ(c.texts[F::CritterIdHex], "0");
    EXPECT_EQ(c.texts[F::FirstBlock], "00000");
    EXPECT_EQ(c.texts[F::LastBlock], "00109");
    EXPECT_NE(c.texts[F::ShrinkScript].find("TDATA3=0\r\n"), std::string::npos);
    // The block range is derived from the creature number. An edit sent to it returns no fields
    // and leaves its text alone.
    EXPECT_TRUE(c.page.Edited(F::FirstBlock, "123").fields.empty());
    EXPECT_EQ(c.page.Text(F::FirstBlock), "00000");

    // The name goes into the tiledata record cut to 20 characters.
    c.Type(F::Name, "Ancient Wyrm of the Northern Wastes");
    // The cut is by length alone, so the space after "the" stays as the twentieth character.
    EXPECT_EQ(TileDataName(high), "Ancient Wyrm of the ");

    // Nothing reaches the item before Store.
    EXPECT_EQ(high.itemId, 0);
    EXPECT_EQ(high.name, "New Creature");
    c.Type(F::CritterId, "12xyz");
    c.page.Store();
    EXPECT_EQ(high.name, "Ancient Wyrm of the Northern Wastes");
    // 26 comes from the hexadecimal 1a typed earlier, which updated the decimal field that Store
    // reads.
    EXPECT_EQ(high.itemId, 26);
    EXPECT_EQ(high.critterId, 12);
    // Store keeps the script as shown on the page. The last number edit had regenerated it, so the
    // earlier hand edit is gone.
    EXPECT_EQ(high.script, c.texts[F::ShrinkScript]);
    EXPECT_EQ(high.npcScript, "[CHARDEF 0c]");
}

TEST(CritterPage, LoadingAPictureKeepsWhatWasTyped)
{
    test::TempDir dir;
    test::WriteBmp(dir / "FIG.BMP", test::DiagonalPicture(6, 4));
    test::WriteBmp(dir / "fig.tga", test::DiagonalPicture(6, 4));

    CCompleteCritterLow low;
    CritterControls c(low);
    c.Type(F::Name, "Imp");
    // Typed after the name, since a name edit would replace the script text.
    c.Type(F::ShrinkScript, "kept");
    auto refused = c.page.LoadArt(dir / "fig.tga");
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), "Unsupported Format!");
    // A refused file leaves the art block empty.
    EXPECT_FALSE(low.art->HasData());

    auto loaded = c.page.LoadArt(dir / "FIG.BMP");
    ASSERT_TRUE(loaded) << loaded.error();
    EXPECT_TRUE(loaded->reloadOtherPages);
    // Shows the returned change as the page's controls would. The typed name and script were never
    // stored in the item, so taking the fields from the item again would lose them.
    c.Show(*loaded);
    EXPECT_EQ(c.texts[F::Name], "Imp");
    EXPECT_EQ(c.texts[F::ShrinkScript], "kept");
    ASSERT_NE(c.page.ArtPicture(), nullptr);
    EXPECT_EQ(c.page.ArtPicture()->width(), 6);

    ASSERT_TRUE(c.page.SaveArt(dir / "out.png"));
    const Bytes saved = test::ReadFileBytes(dir / "out.png");
    ASSERT_GE(saved.size(), 2u);
    // As on the other pages, the file is a BMP in spite of its png extension.
    EXPECT_EQ(saved[0], 'B');
}

} // namespace
} // namespace quarnel
