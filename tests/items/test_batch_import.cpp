/*
 * Checks the batch imports that turn picture files into gear, land tiles and verdata entries. A
 * BatchFileList holds the files with their ticks; a batch takes the ticked ones in list order,
 * numbers them from a start value or from their names, appends the results to an array and drops
 * those files from the list. Numbers are checked for the whole batch beforehand, so a number out
 * of range creates nothing. A picture that cannot be used still yields its item with empty art,
 * and the reason goes into a list of problems. The fixture gives each test its own folder.
 */
#include "items/batch_import.h"

#include "blocks/block_art.h"
#include "blocks/block_gump_art.h"
#include "gamefiles/verdata.h"
#include "gamefiles/verdata_lists.h"
#include "items/complete_gear.h"
#include "items/complete_landtile.h"
#include "items/complete_lists.h"
#include "support/test_support.h"

#include "items/items_test_support.h"

#include <gtest/gtest.h>

namespace quarnel {
namespace {

namespace fs = std::filesystem;

// Keeps the list order but drops the folder, whose path the tests cannot know in advance.
std::vector<std::string> Names(const BatchFileList &files)
{
    std::vector<std::string> out;
    for (const auto &f : files.files) out.push_back(f.path.filename().string());
    return out;
}

// The list hands out a base pointer and the cast is not checked, so i must name an existing entry.
CCompleteLandTile *TileAt(const CArrayCompleteLandTile &list, int i)
{
    return static_cast<CCompleteLandTile *>(list.at(i));
}

// A folder of small pictures named as given.
class BatchFolder : public ::testing::Test {
protected:
    // Writes BMP data whatever the extension says. Tests pass a size of their own to recognise a
    // picture by its width later.
    void Write(const std::string &name, int size = 3) { test::WriteBmp(dir / name, test::DiagonalPicture(size, size)); }
    // The file exists but holds text, so it fails in the decoder rather than when it is opened.
    void Garbage(const std::string &name) { test::WriteFileText(dir / name, "not a picture"); }

    // The order of names matters, because batches number the files in list order. The files need
    // not exist.
    BatchFileList AllTicked(const std::vector<std::string> &names)
    {
        BatchFileList files;
        for (const auto &n : names) files.Add(dir / n, true);
        return files;
    }

    test::TempDir dir;
};

// ---------------------------------------------------------------- file list

TEST_F(BatchFolder, FolderFilesComeInDescendingCaseInsensitiveOrder)
{
    // Names compare as text, not as numbers: 9.bmp comes before 10.bmp in descending order because
    // '9' is greater than '1'. B.bmp precedes a.BMP because case is ignored.
    Write("10.bmp");
    Write("9.bmp");
    Write("a.BMP");
    Write("B.bmp");
    test::WriteFileText(dir / "notes.txt", "x");
    test::WriteFileText(dir / "README", "x");
    // A folder whose name matches the pattern must neither be listed itself nor have its contents
    // listed.
    fs::create_directory(dir / "sub.bmp");
    Write("sub.bmp/inner.bmp");

    BatchFileList files;
    // AddFolder sorts what it finds but appends it after the entries already there, and leaves the
    // earlier tick alone. The files it adds start unticked.
    files.Add("/kept.bmp", true);
    ASSERT_TRUE(files.AddFolder(dir.Path(), "*.bmp").ok());
    EXPECT_EQ(Names(files), (std::vector<std::string>{"kept.bmp", "B.bmp", "a.BMP", "9.bmp", "10.bmp"}));
    EXPECT_TRUE(files.files[0].ticked);
    EXPECT_FALSE(files.files[1].ticked);

    BatchFileList all;
    // The pattern *.* also takes README, which has no dot.
    ASSERT_TRUE(all.AddFolder(dir.Path(), "*.*").ok());
    EXPECT_EQ(Names(all), (std::vector<std::string>{"README", "notes.txt", "B.bmp", "a.BMP", "9.bmp", "10.bmp"}));

    BatchFileList missing;
    Status status = missing.AddFolder(dir / "nowhere", "*.bmp");
    EXPECT_FALSE(status.ok());
    EXPECT_NE(status.error().find("nowhere"), std::string::npos);
    EXPECT_TRUE(missing.files.empty());
}

TEST(BatchFileList, TicksAndRemoval)
{
    BatchFileList files;
    for (const char *n : {"a", "b", "c", "d"}) files.Add(n);
    EXPECT_EQ(files.TickedCount(), 0);
    files.TickAll(true);
    EXPECT_EQ(files.TickedCount(), 4);
    // Unticking b before the removal shows that the ticks decide, not the position: a, c and d go,
    // b stays.
    files.files[1].ticked = false;
    files.RemoveTicked();
    EXPECT_EQ(Names(files), std::vector<std::string>{"b"});
    files.TickAll(false);
    // With no ticks left, a second removal must keep the remaining file.
    files.RemoveTicked();
    EXPECT_EQ(files.files.size(), 1u);
}

// ---------------------------------------------------------------- gear pictures

TEST_F(BatchFolder, GearPicturesTakeTheirNumberFromTheName)
{
    Write("sword00099.bmp", 4);
    Garbage("robe01234.bmp");
    Write("blade.bmp");
    Write("7.bmp");
    CArrayCompleteGear gears;
    // The result counts items, not decoded pictures: robe01234.bmp holds text and x.bmp names no
    // file of this folder, yet both are among the five.
    const int created = ImportGearPictures(
        gears, {dir / "sword00099.bmp", dir / "robe01234.bmp", dir / "blade.bmp", "x.bmp", dir / "7.bmp"});
    EXPECT_EQ(created, 5);
    ASSERT_EQ(gears.size(), 5);
    auto *sword = static_cast<CCompleteGear *>(gears.at(0));
    EXPECT_EQ(sword->itemId, 99);
    EXPECT_EQ(sword->name, "");
    // The name holds a decimal number but the script writes it as five hex digits: 99 is 0x63.
    EXPECT_EQ(sword->script, "[ITEMDEF 00063]");
    ASSERT_TRUE(sword->art->HasData());
    // The import leaves the art unlocked, so it has to be locked before its picture can be read.
    EXPECT_FALSE(sword->art->IsLocked());
    ASSERT_TRUE(sword->art->Lock().ok());
    EXPECT_EQ(sword->art->picture->width(), 4);
    EXPECT_FALSE(sword->maleGump->HasData());

    // A file that does not decode still gives an item, with empty art.
    auto *robe = static_cast<CCompleteGear *>(gears.at(1));
    EXPECT_EQ(robe->itemId, 1234);
    EXPECT_EQ(robe->script, "[ITEMDEF 004D2]");
    EXPECT_FALSE(robe->art->HasData());
    EXPECT_EQ(robe->art->size, 0);

    // Names without a leading digit give 0; shorter names give what they
    // have, never characters of the folder.
    EXPECT_EQ(static_cast<CCompleteGear *>(gears.at(2))->itemId, 0);
    EXPECT_EQ(static_cast<CCompleteGear *>(gears.at(3))->itemId, 0);
    EXPECT_EQ(static_cast<CCompleteGear *>(gears.at(3))->script, "[ITEMDEF 00000]");
    EXPECT_EQ(static_cast<CCompleteGear *>(gears.at(4))->itemId, 7);
}

// ---------------------------------------------------------------- land tiles

TEST_F(BatchFolder, LandTilesNumberedFromTheStart)
{
    for (const char *n : {"c.bmp", "b.bmp", "a.bmp"}) Write(n);
    LandTileBatch batch;
    // Names are cut to 20 characters. The cut falls just after "the", so the stored name ends in a
    // space, and the tile and its tiledata record must agree on it.
    batch.SetCommonName("Cobblestones of the old town");
    batch.ApplyCommonPreset("Floor");
    batch.commonScript = "TYPE=t_normal";
    // The start is decimal text while scripts use hex, so 256 appears as 00100.
    batch.startId = "256";
    batch.radarColor = 0x00FF8040;
    BatchFileList files = AllTicked({"c.bmp", "b.bmp", "a.bmp"});
    CArrayCompleteLandTile tiles;
    EXPECT_EQ(batch.CreateAndRemove(files, tiles), 3);
    ASSERT_EQ(tiles.size(), 3);
    const char *scripts[] = {"[ITEMDEF 00100]\r\nTYPE=t_normal", "[ITEMDEF 00101]\r\nTYPE=t_normal",
                             "[ITEMDEF 00102]\r\nTYPE=t_normal"};
    for (int i = 0; i < 3; ++i) {
        CCompleteLandTile *tile = TileAt(tiles, i);
        EXPECT_EQ(tile->itemId, 0x100 + i);
        EXPECT_EQ(tile->script, scripts[i]);
        EXPECT_EQ(tile->name, "Cobblestones of the ");
        EXPECT_EQ(tile->radarColor, 0x00FF8040);
        EXPECT_TRUE(tile->art->HasData());
        ASSERT_TRUE(tile->tileData->Lock().ok());
        EXPECT_EQ(tile->tileData->name, "Cobblestones of the ");
        // These are the flags of the Floor preset: 1 + 512 + 8192 + 16384 = 25089.
        EXPECT_EQ(tile->tileData->flags, (1u << 0) | (1u << 9) | (1u << 13) | (1u << 14));
    }
    // The start moves on by the number of tiles made, 256 + 3, so the next batch continues without
    // reusing a number.
    EXPECT_EQ(batch.startId, "259");
    EXPECT_TRUE(files.files.empty());
}

TEST_F(BatchFolder, LandTilesAsADupeList)
{
    for (const char *n : {"a.bmp", "b.bmp", "c.bmp"}) Write(n);
    LandTileBatch batch;
    batch.commonScript = "TYPE=t_normal";
    batch.startId = "256";
    batch.createDupeList = true;
    BatchFileList files = AllTicked({"a.bmp", "b.bmp", "c.bmp"});
    CArrayCompleteLandTile tiles;
    ASSERT_EQ(batch.CreateAndRemove(files, tiles), 3);
    // The first tile gets the common script and the list of the others. The others point back to
    // it and leave the common script out.
    EXPECT_EQ(TileAt(tiles, 0)->script, "[ITEMDEF 00100]\r\nTYPE=t_normal\r\nDUPELIST=00101,00102");
    EXPECT_EQ(TileAt(tiles, 1)->script, "[ITEMDEF 00101]\r\nDUPEITEM=00100");
    EXPECT_EQ(TileAt(tiles, 2)->script, "[ITEMDEF 00102]\r\nDUPEITEM=00100");

    // The first ticked file starts the group, wherever it stands.
    for (const char *n : {"d.bmp", "e.bmp", "f.bmp", "g.bmp"}) Write(n);
    BatchFileList some = AllTicked({"d.bmp", "e.bmp", "f.bmp", "g.bmp"});
    // With d.bmp unticked, e.bmp takes number 16 and leads the group, and g.bmp gets 18. Had
    // numbers followed list positions, e.bmp would have been 17.
    some.files[0].ticked = false;
    batch.startId = "16";
    CArrayCompleteLandTile more;
    ASSERT_EQ(batch.CreateAndRemove(some, more), 3);
    EXPECT_EQ(TileAt(more, 0)->script, "[ITEMDEF 00010]\r\nTYPE=t_normal\r\nDUPELIST=00011,00012");
    EXPECT_EQ(TileAt(more, 2)->itemId, 18);
    EXPECT_EQ(Names(some), std::vector<std::string>{"d.bmp"});
    EXPECT_EQ(batch.startId, "19");

    // A group of one lists nobody.
    BatchFileList one = AllTicked({"d.bmp"});
    CArrayCompleteLandTile single;
    batch.CreateAndRemove(one, single);
    EXPECT_EQ(TileAt(single, 0)->script, "[ITEMDEF 00013]\r\nTYPE=t_normal\r\nDUPELIST=");
}

TEST_F(BatchFolder, TheCommonScriptIsStoredWithCrLfLineEnds)
{
    Write("a.bmp");
    LandTileBatch batch;
    // Mixes all three line ends. A CR LF pair must count as one end and not be doubled, and the
    // two ends at the close must both survive as an empty line.
    batch.commonScript = "A=1\nB=2\r\nC=3\rD=4\n\n";
    batch.startId = "1";
    BatchFileList files = AllTicked({"a.bmp"});
    CArrayCompleteLandTile tiles;
    ASSERT_EQ(batch.CreateAndRemove(files, tiles), 1);
    EXPECT_EQ(TileAt(tiles, 0)->script, "[ITEMDEF 00001]\r\nA=1\r\nB=2\r\nC=3\r\nD=4\r\n\r\n");
}

TEST_F(BatchFolder, NothingTickedCreatesNothing)
{
    Write("a.bmp");
    LandTileBatch batch;
    batch.startId = "256";
    CArrayCompleteLandTile tiles;
    BatchFileList none;
    EXPECT_EQ(batch.CreateAndRemove(none, tiles), 0);
    BatchFileList unticked;
    // A file that is listed but not ticked counts as no work: it stays in the list and the start
    // does not move.
    unticked.Add(dir / "a.bmp", false);
    EXPECT_EQ(batch.CreateAndRemove(unticked, tiles), 0);
    EXPECT_EQ(tiles.size(), 0);
    EXPECT_EQ(batch.startId, "256");
    EXPECT_EQ(unticked.files.size(), 1u);

    // Text that is not a number reads as 0, and the start is written back as "0" even though no
    // tile was made.
    batch.startId = "junk";
    EXPECT_EQ(batch.CreateAndRemove(none, tiles), 0);
    EXPECT_EQ(batch.startId, "0");
}

TEST_F(BatchFolder, LaterEditsOfTheCommonRecordOnlyReachLaterTiles)
{
    Write("a.bmp");
    Garbage("b.bmp");
    LandTileBatch batch;
    batch.SetCommonName("first");
    // The start is left at its default, so this tile takes number 0 and the one from the second
    // batch takes 1.
    BatchFileList files = AllTicked({"a.bmp"});
    CArrayCompleteLandTile tiles;
    batch.CreateAndRemove(files, tiles);
    // The first tile is already made. It must keep its name and its empty flags, which shows that
    // tiles do not share the common record.
    batch.SetCommonName("second");
    EXPECT_TRUE(batch.ApplyCommonPreset("Wall"));
    // An unknown preset returns false and leaves the record as it was: the second tile below still
    // has the Wall flags.
    EXPECT_FALSE(batch.ApplyCommonPreset("Roof"));
    BatchFileList next = AllTicked({"b.bmp"});
    batch.CreateAndRemove(next, tiles);
    ASSERT_EQ(tiles.size(), 2);
    EXPECT_EQ(TileAt(tiles, 0)->name, "first");
    ASSERT_TRUE(TileAt(tiles, 0)->tileData->Lock().ok());
    EXPECT_EQ(TileAt(tiles, 0)->tileData->flags, 0u);
    EXPECT_EQ(TileAt(tiles, 1)->name, "second");
    ASSERT_TRUE(TileAt(tiles, 1)->tileData->Lock().ok());
    EXPECT_EQ(TileAt(tiles, 1)->tileData->flags, (1u << 4) | (1u << 6) | (1u << 13) | (1u << 14) | (1u << 26));
    // The undecodable file still gave a tile, with empty art.
    EXPECT_FALSE(TileAt(tiles, 1)->art->HasData());
    EXPECT_EQ(TileAt(tiles, 1)->itemId, 1);
}

// ---------------------------------------------------------------- art and gumps

TEST_F(BatchFolder, ArtEntriesNumberedFromTheStart)
{
    Write("a.bmp", 5);
    Write("b.bmp");
    Write("c.bmp");
    PictureBatch batch(PictureBatch::Kind::Art);
    batch.startAt = "10";
    BatchFileList files = AllTicked({"a.bmp", "b.bmp", "c.bmp"});
    // Only ticked files use up numbers: a.bmp gets 10 and c.bmp gets 11, without a gap for b.bmp.
    files.files[1].ticked = false;
    CArrayVerdataArt entries;
    EXPECT_EQ(batch.CreateAndRemove(files, entries), 2);
    ASSERT_EQ(entries.size(), 2);
    auto *first = static_cast<CVerdata *>(entries.at(0));
    auto *second = static_cast<CVerdata *>(entries.at(1));
    EXPECT_EQ(first->fileId, 4);
    EXPECT_EQ(first->blockId, 10);
    EXPECT_EQ(second->blockId, 11);
    // The content is held by its base type. The checked cast gives null for another kind of block,
    // and the assertion then stops the test before the pointer is used.
    auto *art = dynamic_cast<CBlockArt *>(first->content.get());
    ASSERT_NE(art, nullptr);
    ASSERT_TRUE(art->Lock().ok());
    EXPECT_EQ(art->picture->width(), 5);
    EXPECT_EQ(batch.startAt, "12");
    EXPECT_EQ(Names(files), std::vector<std::string>{"b.bmp"});
}

TEST_F(BatchFolder, EntriesNumberedByTheirFileNames)
{
    Write("1AB.bmp");
    Write("0x1f.bmp");
    Write("x.bmp");
    PictureBatch art(PictureBatch::Kind::Art);
    art.startAt = "5";
    CArrayVerdataArt hexEntries;
    BatchFileList files = AllTicked({"1AB.bmp", "x.bmp", "0x1f.bmp"});
    // Read as hex, 1AB is 427, and 0x1f is 31 because the prefix is accepted. A name that does not
    // start with a digit of the base, such as x, gives 0 but still makes an entry.
    EXPECT_EQ(art.CreateFromHexNames(files, hexEntries), 3);
    EXPECT_EQ(static_cast<CVerdata *>(hexEntries.at(0))->blockId, 427);
    EXPECT_EQ(static_cast<CVerdata *>(hexEntries.at(1))->blockId, 0);
    EXPECT_EQ(static_cast<CVerdata *>(hexEntries.at(2))->blockId, 31);
    EXPECT_TRUE(files.files.empty());
    // Numbers came from the names, so the start value is neither used nor moved on.
    EXPECT_EQ(art.startAt, "5");

    CArrayVerdataArt decEntries;
    BatchFileList again = AllTicked({"1AB.bmp", "x.bmp"});
    // Read as decimal, 1AB stops at the first letter and gives 1.
    art.CreateFromDecimalNames(again, decEntries);
    EXPECT_EQ(static_cast<CVerdata *>(decEntries.at(0))->blockId, 1);
    EXPECT_EQ(static_cast<CVerdata *>(decEntries.at(1))->blockId, 0);

    EXPECT_EQ(NumberFromFileName("dir/123.bmp", false), 123);
    EXPECT_EQ(NumberFromFileName("dir/1ab.bmp", true), 427);
    EXPECT_EQ(NumberFromFileName("dir/.bmp", true), 0);
    // A name without an extension gives 0, although ab alone would be 171 in hex.
    EXPECT_EQ(NumberFromFileName("ab", true), 0);
}

// A batch whose numbers would run past what the client holds creates
// nothing at all, rather than numbers that overflow or wrap.
TEST_F(BatchFolder, NumbersOutsideTheirRangeCreateNothing)
{
    Write("a.bmp");
    Write("b.bmp");
    Write("10000.bmp");
    Write("robe99999.bmp");
    // Each case imports two files, so the start and the number after it must both fit. 65534 uses
    // 65534 and 65535 and passes; 65535 would need 65536. At 2147483647 the second number would no
    // longer fit in an int.
    struct Case {
        PictureBatch::Kind kind;
        const char *start;
        bool ok;
    } starts[] = {
        {PictureBatch::Kind::Art, "65534", true},        {PictureBatch::Kind::Art, "65535", false},
        {PictureBatch::Kind::Art, "65536", false},       {PictureBatch::Kind::Gump, "65535", false},
        {PictureBatch::Kind::Gump, "2147483647", false}, {PictureBatch::Kind::Gump, "-3", false},
    };
    for (const Case &c : starts) {
        PictureBatch batch(c.kind);
        batch.startAt = c.start;
        BatchFileList files = AllTicked({"a.bmp", "b.bmp"});
        CArrayVerdataGumpArt entries;
        EXPECT_EQ(batch.CheckStart(files).ok(), c.ok) << c.start;
        EXPECT_EQ(batch.CreateAndRemove(files, entries), c.ok ? 2 : 0) << c.start;
        // A refused batch leaves both files in the list, so the user can correct the start and try
        // again.
        EXPECT_EQ(files.files.size(), c.ok ? 0u : 2u) << c.start;
    }

    PictureBatch art(PictureBatch::Kind::Art);
    // The same name can be fine in one base and not in the other: 10000 is 65536 in hex, one too
    // many, but an ordinary number in decimal. The first file, 0xA in hex, is valid, yet it is not
    // created either.
    BatchFileList named = AllTicked({"a.bmp", "10000.bmp"});
    CArrayVerdataArt entries;
    const Status hex = art.CheckNames(named, true);
    EXPECT_EQ(hex.error(), "10000.bmp: 0x10000 is not an item number from 0 to 0xFFFF");
    EXPECT_EQ(art.CreateFromHexNames(named, entries), 0);
    EXPECT_TRUE(art.CheckNames(named, false));

    LandTileBatch tiles;
    // 16383 is 0x3FFF, the last land tile number, so the second file would need 0x4000.
    tiles.startId = "16383";
    BatchFileList two = AllTicked({"a.bmp", "b.bmp"});
    CArrayCompleteLandTile landTiles;
    EXPECT_EQ(tiles.CheckNumbers(two).error(), "0x4000 is not a land tile number from 0 to 0x3FFF");
    EXPECT_EQ(tiles.CreateAndRemove(two, landTiles), 0);
    EXPECT_EQ(tiles.startId, "16383");

    CArrayCompleteGear gears;
    // Gear follows the same rule: 99999 is above 65535, and the valid first file is held back with
    // it.
    EXPECT_FALSE(CheckGearPictureNumbers({dir / "a.bmp", dir / "robe99999.bmp"}));
    EXPECT_EQ(ImportGearPictures(gears, {dir / "a.bmp", dir / "robe99999.bmp"}), 0);
    EXPECT_EQ(gears.size(), 0);
}

TEST_F(BatchFolder, GumpEntriesChooseTheDecoderByExtension)
{
    const Picture picture = test::DiagonalPicture(6, 2);
    // The extension is in capitals to show that the choice of decoder ignores case.
    ASSERT_TRUE(SavePicture(picture, dir / "7.PNG", ImageFormat::Png).ok());
    // A BMP under another extension is decoded as BMP.
    test::WriteBmp(dir / "8.xyz", test::DiagonalPicture(3, 5));
    // A BMP named .gif goes to the GIF decoder and fails: an empty entry.
    test::WriteBmp(dir / "9.gif", picture);
    PictureBatch gumps(PictureBatch::Kind::Gump);
    CArrayVerdataGumpArt entries;
    BatchFileList files = AllTicked({"7.PNG", "8.xyz", "9.gif"});
    EXPECT_EQ(gumps.CreateFromDecimalNames(files, entries), 3);
    ASSERT_EQ(entries.size(), 3);
    auto gumpOf = [&](int i) {
        return dynamic_cast<CBlockGumpArt *>(static_cast<CVerdata *>(entries.at(i))->content.get());
    };
    EXPECT_EQ(static_cast<CVerdata *>(entries.at(0))->fileId, 12);
    ASSERT_NE(gumpOf(0), nullptr);
    // The extra value packs the picture's width and height, so it also tells which file was
    // decoded.
    EXPECT_EQ(gumpOf(0)->extra, GumpExtra(6, 2));
    EXPECT_TRUE(gumpOf(0)->HasData());
    EXPECT_EQ(gumpOf(1)->extra, GumpExtra(3, 5));
    // The failed picture keeps its place and its number 9, so the other entries are not shifted.
    EXPECT_FALSE(gumpOf(2)->HasData());
    EXPECT_EQ(static_cast<CVerdata *>(entries.at(2))->blockId, 9);
}

TEST_F(BatchFolder, ProblemsSayWhyAPictureIsEmpty)
{
    // 253 opaque pixels a row need 257 words: 256 rows are too many for the
    // run area of item art, not for a gump.
    Picture big(253, 256);
    // Every pixel is opaque, which gives 257 * 256 = 65792 words in all. The file itself is a
    // sound BMP, so the failure comes from the item art format and not from decoding.
    big.Fill(Rgb{255, 0, 0});
    test::WriteBmp(dir / "big.bmp", big);
    Garbage("bad.bmp");
    Write("ok.bmp");

    PictureBatch art(PictureBatch::Kind::Art);
    CArrayVerdataArt entries;
    BatchFileList files = AllTicked({"big.bmp", "bad.bmp", "ok.bmp"});
    EXPECT_EQ(art.CreateAndRemove(files, entries), 3);
    // Problems come in file order and ok.bmp adds none. Both give an empty entry, so only the
    // reason tells a picture that is too large from one that does not decode.
    ASSERT_EQ(art.problems.size(), 2u);
    EXPECT_EQ(art.problems[0].file, dir / "big.bmp");
    EXPECT_NE(art.problems[0].reason.find("big.bmp"), std::string::npos) << art.problems[0].reason;
    EXPECT_NE(art.problems[0].reason.find("too large for item art"), std::string::npos) << art.problems[0].reason;
    EXPECT_EQ(art.problems[1].file, dir / "bad.bmp");
    EXPECT_NE(art.problems[1].reason.find("bad.bmp"), std::string::npos) << art.problems[1].reason;
    EXPECT_EQ(art.problems[1].reason.find("too large"), std::string::npos) << art.problems[1].reason;

    PictureBatch gumps(PictureBatch::Kind::Gump);
    CArrayVerdataGumpArt gumpEntries;
    // The same file works as a gump, which shows that the limit belongs to the kind of art.
    BatchFileList again = AllTicked({"big.bmp"});
    EXPECT_EQ(gumps.CreateAndRemove(again, gumpEntries), 1);
    EXPECT_TRUE(gumps.problems.empty());
    EXPECT_TRUE(static_cast<CVerdata *>(gumpEntries.at(0))->content->HasData());

    LandTileBatch tiles;
    CArrayCompleteLandTile tileList;
    // Land tiles hold item art too, so they meet the same limit.
    BatchFileList tileFiles = AllTicked({"ok.bmp", "big.bmp"});
    EXPECT_EQ(tiles.CreateAndRemove(tileFiles, tileList), 2);
    ASSERT_EQ(tiles.problems.size(), 1u);
    EXPECT_EQ(tiles.problems[0].file, dir / "big.bmp");

    CArrayCompleteGear gear;
    std::vector<BatchProblem> problems;
    // Gear reports problems through an optional argument. Here robe00001.bmp was never written: a
    // missing file is reported by name and still counts as an item.
    EXPECT_EQ(ImportGearPictures(gear, {dir / "robe00001.bmp", dir / "ok.bmp"}, &problems), 2);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].reason.find("robe00001.bmp"), std::string::npos) << problems[0].reason;
}

} // namespace
} // namespace quarnel
