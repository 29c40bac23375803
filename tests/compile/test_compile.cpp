/*
 * Runs compiles over small made-up client tables and checks the files they write, the summary they
 * return and the order in which entries and records win. The first fixture keeps the client tables
 * in memory, lets a test fill a project, compiles into a temporary folder and reads the written
 * files back from disk. The second fixture saves a project to a file and compares a compile of the
 * fully loaded project with one that reads the land tiles through a reader. A compile changes the
 * tables it is given, so expected bytes come from freshly built ones.
 */
#include "compile/compile.h"

#include "base/text.h"

#include "blocks/array_block_anim.h"
#include "blocks/block_anim.h"
#include "blocks/block_art.h"
#include "blocks/block_gump_art.h"
#include "blocks/block_tiledata.h"
#include "gamefiles/original_radarcol.h"
#include "gamefiles/original_tiledata.h"
#include "gamefiles/original_verdata.h"
#include "gamefiles/verdata.h"
#include "gamefiles/verdata_file.h"
#include "gamefiles/verdata_lists.h"
#include "items/complete_critter.h"
#include "items/complete_gear.h"
#include "items/complete_landtile.h"
#include "items/complete_lists.h"
#include "items/complete_multi.h"
#include "project/classes.h"
#include "project/project_file.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace quarnel {
namespace {

// The land half comes first in the table and must have its full length, or the item groups are
// looked for at the wrong place. It is 512 groups of 4 + 32 * 26 = 836 bytes, and 512 * 836 =
// 428032.
constexpr std::size_t kLandPart = 428032;
// Four groups of 32 make 128 items, so a number of 128 or more lies beyond both tables. The tests
// use 4000 and 5000 for that.
constexpr int kGroups = 4; // items 0 to 127

// A small tiledata table: no land data, four item groups with named items.
Bytes SmallTileData()
{
    Bytes out(kLandPart, 0);
    ByteWriter w(out);
    for (int g = 0; g < kGroups; ++g) {
        // A group is a four-byte header and 32 records of 17 + 20 = 37 bytes, 1188 bytes in all.
        // Tests that build a group by hand use that size and find the first record's name at 4 +
        // 17.
        w.U32(0);
        for (int k = 0; k < 32; ++k) {
            w.Zeros(17);
            w.FixedString(Format("item %d", g * 32 + k), 20);
        }
    }
    return out;
}

Bytes SmallRadarCol()
{
    Bytes out;
    ByteWriter w(out);
    // The 16384 land colours come first, so item n has its colour at index 16384 + n. An entry's
    // value is its own index, which makes a colour written to the wrong place show up. The highest
    // index is 16511, so the mask changes nothing at this size.
    for (int i = 0; i < 16384 + kGroups * 32; ++i) w.U16(static_cast<std::uint16_t>(i & 0x7FFF));
    return out;
}

Bytes Filled(std::size_t n, std::uint8_t v) { return Bytes(n, v); }

// Holds the inputs and the output folder of one test. Tests that compile twice reuse the same
// tables, so whatever the first run merged is still in them for the second.
class CompileTest : public ::testing::Test {
protected:
    // The ASSERTs are fatal: if a table cannot be read, GoogleTest skips the test body, which
    // would otherwise use a null project.
    void SetUp() override
    {
        RegisterAllClasses();
        ASSERT_TRUE(tileData.ReadFromBytes(SmallTileData()));
        ASSERT_TRUE(radarCol.ReadFromBytes(SmallRadarCol()));
        project = NewProject();
    }

    // Compiles the fixture's project and notes the progress steps. A failed compile is recorded as
    // a test failure and gives back an empty summary, so the caller can go on without touching a
    // missing result.
    CompileSummary Run()
    {
        auto result = Compile(*project, verdata, tileData, radarCol, out.Path(), [&](int s) { steps.push_back(s); });
        EXPECT_TRUE(result) << result.error();
        return result ? *result : CompileSummary{};
    }
    // Reads the patch file back from disk, in file order, and hands its entries to the caller. An
    // unreadable file fails the test and yields an empty list, so callers check the size before
    // they index.
    std::vector<std::unique_ptr<CVerdata>> Written()
    {
        auto entries = ReadVerdataFile(out / "Verdata.mul");
        EXPECT_TRUE(entries) << entries.error();
        return entries ? std::move(*entries) : std::vector<std::unique_ptr<CVerdata>>{};
    }
    std::string ItemName(int id)
    {
        COriginalTileData back;
        EXPECT_TRUE(back.ReadFile(out / "Tiledata.mul"));
        CBlockTileDataSection *section = back.GetSection(id);
        return section ? section->Tile(id - section->firstId)->name : std::string("<none>");
    }
    // Builds a record with just a name set. The change is made between Lock and Commit, and both
    // must succeed for the record to be usable in a test.
    static std::unique_ptr<CBlockTileData> Record(const std::string &name)
    {
        auto record = std::make_unique<CBlockTileData>();
        EXPECT_TRUE(record->Lock().ok());
        record->SetName(name);
        EXPECT_TRUE(record->Commit().ok());
        return record;
    }

    test::TempDir out;
    COriginalVerdata verdata;
    COriginalTileData tileData;
    COriginalRadarCol radarCol;
    std::unique_ptr<CLibraryDoc> project;
    // Grows with each Run in the same test, because nothing clears it. A test that compares it
    // should run a single compile.
    std::vector<int> steps;
};

// The sequence is the one the Microsoft C runtime's rand() gives when no seed has been set. The
// generator must keep both its start value and its arithmetic, since its results end up in the
// written patch file.
TEST(CompileRandomTest, FirstResults)
{
    CompileRandom random;
    std::vector<std::uint32_t> results;
    for (int i = 0; i < 8; ++i) results.push_back(random.Next());
    EXPECT_EQ(results, (std::vector<std::uint32_t>{41, 18467, 6334, 26500, 19169, 15724, 11478, 29358}));
}

TEST_F(CompileTest, EmptyProjectAgainstAnEmptyPatchFile)
{
    Run();
    // The patch file begins with a 32-bit entry count, so with no entries it is just four zero
    // bytes.
    EXPECT_EQ(test::ReadFileBytes(out / "Verdata.mul"), (Bytes{0, 0, 0, 0}));
    EXPECT_EQ(test::ReadFileBytes(out / "Tiledata.mul"), SmallTileData());
    EXPECT_EQ(test::ReadFileBytes(out / "RadarCol.Mul"), SmallRadarCol());
    const std::string rule = "//---------------------------------\r\n";
    // The section headings are written even for a project without items, the lines end in CR LF,
    // and nothing follows the closing [EOF]. The text is compared whole, so any change of layout
    // fails here.
    std::string expected = rule + "//Sphere Script File\r\n//Generated with Quarnel\r\n" + rule + "\r\n\r\n";
    for (const char *title : {"LAND TILES", "GEAR", "GEAR ANIM", "CRITTER", "MULTI"})
        expected += rule + "//     " + title + "\r\n" + rule + "\r\n\r\n";
    expected += "[EOF]";
    EXPECT_EQ(test::ReadFileText(out / "Verdata.scp"), expected);
    // The step numbers are part of what callers see: this run reports no 4, and reports 8 three
    // times.
    EXPECT_EQ(steps,
              (std::vector<int>{0, 1, 2, 3, 5, 6, 7, 8, 8, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22}));
}

TEST_F(CompileTest, CreatureAnimationTakesTheSeventhAndEighthRandomResults)
{
    auto *critter = static_cast<CCompleteCritterHigh *>(project->critterHighs->AddNew());
    critter->itemId = 5;
    critter->critterId = 2;
    auto slot = std::make_unique<CBlockAnim>();
    slot->SetData(Filled(600, 1));
    // Clears whatever slots the new critter came with, so the slot added next is number 0 and its
    // entry falls on the first block of the creature.
    critter->anims->DeleteAll();
    critter->anims->Add(std::move(slot));
    critter->art->SetData(Filled(20, 3));
    Run();
    auto written = Written();
    ASSERT_EQ(written.size(), 2u); // the animation, then the art
    EXPECT_EQ(written[0]->fileId, 6);
    // High creatures have 110 entries for each body, so body 2 starts at 2 * 110 = 220, and slot 0
    // adds nothing.
    EXPECT_EQ(written[0]->blockId, 220);
    // Two random results are packed into one value, the earlier in the high half: the seventh is
    // 11478 = 0x2CD6 and the eighth is 29358 = 0x72AE. One draw more or fewer before this point
    // would change the value.
    EXPECT_EQ(static_cast<std::uint32_t>(written[0]->extra), 0x2CD672AEu);
    EXPECT_EQ(written[1]->fileId, 4);
    EXPECT_EQ(written[1]->extra, 1);
}

TEST_F(CompileTest, LowCreatureSlotsAtTheirEntryNumbers)
{
    auto *critter = static_cast<CCompleteCritterLow *>(project->critterLows->AddNew());
    critter->critterId = 210;
    critter->anims->DeleteAll();
    for (int k = 0; k < 65; ++k) {
        auto slot = std::make_unique<CBlockAnim>();
        if (k == 0 || k == 64) slot->SetData(Filled(10, static_cast<std::uint8_t>(k)));
        // Empty slots are added as null instead of being left out, because a slot's position
        // decides its entry number. Without them the last animation would be slot 1 and not slot
        // 64.
        critter->anims->Add(k == 0 || k == 64 ? std::move(slot) : nullptr);
    }
    Run();
    std::vector<std::int32_t> animIds;
    for (auto &e : Written())
        if (e->fileId == 6) animIds.push_back(e->blockId);
    // Low creatures start at entry 22000 with body 200 and take 65 entries each: 22000 + (210 -
    // 200) * 65 = 22650, and slot 64 gives 22714. The null slots between them write nothing.
    EXPECT_EQ(animIds, (std::vector<std::int32_t>{22650, 22714}));
}

// Slot k of an animated gear item is entry AnimBase + k of body gumpId -
// 50000; bodies below 400 have no people entries and write none.
TEST_F(CompileTest, AnimatedGearWritesItsFilledSlotsAtItsBlockRange)
{
    struct Case {
        std::int32_t gumpId;
        std::vector<std::int32_t> expected;
    };
    // A body takes 175 entries from 35000 on: gump 50401 is body 401, so its slots run from 35175
    // to 35349. 50399 is the last number below the people range. With 0x7FFFFFFF the body number
    // times 175 no longer fits in 32 bits, and this too must end in no entries instead of a
    // wrapped block number.
    for (const Case &c : {Case{50400, {35000, 35174}}, Case{50401, {35175, 35349}}, Case{50030, {}}, Case{50399, {}},
                          Case{0x7FFFFFFF, {}}}) {
        SCOPED_TRACE(c.gumpId);
        project = NewProject();
        auto *gear = static_cast<CCompleteGearAnim *>(project->gearAnims->AddNew());
        gear->name = "robe";
        gear->gumpId = c.gumpId;
        // With art and gumps emptied, the animations are all this item can write, so an entry of
        // another kind is an error here.
        gear->art->ClearData();
        gear->maleGump->ClearData();
        gear->femaleGump->ClearData();
        gear->anims->DeleteAll();
        for (int k = 0; k < CArrayBlockAnim::kPeople; ++k) {
            std::unique_ptr<CBlockAnim> slot;
            // The first and last slots mark both ends of a body's range. The fill byte is the slot
            // number, which lets the check below match content to block number.
            if (k == 0 || k == 174) {
                slot = std::make_unique<CBlockAnim>();
                slot->SetData(Filled(12, static_cast<std::uint8_t>(k)));
            }
            gear->anims->Add(std::move(slot));
        }
        const CompileSummary summary = Run();
        auto written = Written();
        std::vector<std::int32_t> animIds;
        for (auto &e : written) {
            EXPECT_EQ(e->fileId, 6);
            if (e->fileId != 6) continue;
            animIds.push_back(e->blockId);
            // The first entry found is slot 0, so the distance from it is the slot number: 35174 -
            // 35000 = 174, the byte the slot was filled with.
            const int slot = e->blockId - animIds.front();
            EXPECT_EQ(*e->content->ReadBytes(), Filled(12, static_cast<std::uint8_t>(slot)));
        }
        EXPECT_EQ(animIds, c.expected);
        // Filled slots that cannot be written must not vanish silently: the warning has to name
        // the item and give the number of animations lost, here 2. Items whose slots were written
        // must not raise it.
        const bool warned = std::any_of(summary.warnings.begin(), summary.warnings.end(), [](const std::string &w) {
            return w.find("animated gear \"robe\"") != std::string::npos && w.find("2 animations") != std::string::npos;
        });
        EXPECT_EQ(warned, c.expected.empty());
    }
}

TEST_F(CompileTest, GearWithAnEmptyFemaleGump)
{
    auto *gear = static_cast<CCompleteGear *>(project->gears->AddNew());
    gear->itemId = 0x10;
    gear->gumpId = 50;
    gear->art->SetData(Filled(40, 2));
    gear->maleGump->SetData(Filled(30, 3));
    // Set on the gump itself so the test can see it arrive unchanged in the patch entry. The art
    // entry gets its value 1 from the compile instead, and the last check makes sure that 1 is not
    // stored back into the project's item.
    gear->maleGump->extra = 0x00200030;
    gear->femaleGump->ClearData();
    Run();
    auto written = Written();
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[0]->fileId, 4);
    EXPECT_EQ(written[0]->blockId, 0x10);
    EXPECT_EQ(written[1]->fileId, 12);
    EXPECT_EQ(written[1]->blockId, 50);
    EXPECT_EQ(written[1]->extra, 0x00200030);
    EXPECT_EQ(*written[0]->content->ReadBytes(), Filled(40, 2));
    EXPECT_EQ(gear->art->extra, 0) << "the entry's extra 1 is not the item's";
}

TEST_F(CompileTest, LaterRecordsWinAndProjectEntriesWinLast)
{
    // Two tiles claim item 40. Both art entries are still written, in project order, while the
    // tiledata table has room for one record and keeps the later.
    for (const char *name : {"first", "second"}) {
        auto *tile = static_cast<CCompleteLandTile *>(project->landTiles->AddNew());
        tile->itemId = 40;
        tile->art->SetData(Filled(20, 4));
        tile->tileData = Record(name);
        tile->radarColor = 0x0000FF;
    }
    auto *tile = static_cast<CCompleteLandTile *>(project->landTiles->AddNew());
    tile->itemId = 70;
    tile->tileData = Record("tile 70");
    // A tiledata entry of the project itself, for the same item as the tile above. Such entries
    // are merged after the items' records, so its name must be the one left in the table.
    auto *entry = static_cast<CVerdata *>(project->tileDataEntries->AddNew());
    entry->blockId = 70;
    entry->content = Record("project 70");

    auto summary = Run();
    int artEntries = 0;
    for (auto &e : Written()) artEntries += e->fileId == 4;
    // Tile 70 has no art: no empty entry blanks the client's.
    EXPECT_EQ(artEntries, 2);
    EXPECT_EQ(summary.artLeftOut, 1);
    // The list is compared whole, including its order and the item numbers in decimal and
    // hexadecimal. Changing the wording of a warning means changing it here.
    EXPECT_EQ(summary.warnings,
              (std::vector<std::string>{
                  "land tile \"New Land Tile\" has no picture: the client's art of item 70 (0x46) stays",
                  "land tile \"New Land Tile\" and another land tile \"New Land Tile\" both write item 40 (0x28) (art, "
                  "tiledata); the later one wins",
                  "land tile \"New Land Tile\" and patch entry both write item 70 (0x46) (tiledata); the later, patch "
                  "entry, wins"}));
    EXPECT_EQ(ItemName(40), "second");
    EXPECT_EQ(ItemName(70), "project 70");
    EXPECT_EQ(ItemName(41), "item 41");
    // Counts settings, not distinct items: both tiles of item 40 and the tile of item 70 make 3.
    // The merged records below are counted once per item instead.
    EXPECT_EQ(summary.radarColoursSet, 3);
    EXPECT_EQ(summary.recordsMerged, 2) << "items 40 and 70, each once";
    Bytes radar = test::ReadFileBytes(out / "RadarCol.Mul");
    // The item's two bytes start at 16424 * 2 = 32848, low byte first. The project colour 0x0000FF
    // has red in its lowest byte, and the 15-bit colour has it in the top five bits: 31 << 10 =
    // 0x7C00.
    std::size_t at = (16384 + 40) * 2;
    EXPECT_EQ(radar[at] | (radar[at + 1] << 8), 0x7C00); // red
}

TEST_F(CompileTest, RecordsOutsideTheTableAndColoursBeyondItAreSkipped)
{
    auto *tile = static_cast<CCompleteLandTile *>(project->landTiles->AddNew());
    // 5000 is beyond the 128 items of both small tables. The record and the colour must be counted
    // as skipped and must not lengthen either file, which is why both are compared with the
    // untouched tables.
    tile->itemId = 5000;
    tile->tileData = Record("far");
    auto summary = Run();
    EXPECT_EQ(summary.recordsSkipped, 1);
    EXPECT_EQ(summary.radarColoursSkipped, 1);
    EXPECT_EQ(test::ReadFileBytes(out / "Tiledata.mul"), SmallTileData());
    EXPECT_EQ(test::ReadFileBytes(out / "RadarCol.Mul"), SmallRadarCol());
}

TEST_F(CompileTest, PatchFileGroupsAreMergedIntoTiledataNotWritten)
{
    // A patch file holding an art entry, an item group for items 32..63 and a
    // land group (stored number 1) that must be left alone.
    std::vector<std::unique_ptr<CVerdata>> entries;
    auto art = std::make_unique<CVerdata>(4);
    art->blockId = 3;
    art->content->SetData(Filled(12, 9));
    entries.push_back(std::move(art));
    // Stored group numbers count the 512 land groups first, so 512 + 1 is item group 1, which
    // covers items 32 to 63, and a stored 1 is a land group.
    for (std::int32_t stored : {512 + 1, 1}) {
        auto group = std::make_unique<CVerdata>(30);
        group->blockId = BlockIdFromStored(30, stored);
        Bytes bytes(1188, 0);
        std::string name = stored == 1 ? "land" : "patched";
        std::copy(name.begin(), name.end(), bytes.begin() + 4 + 17);
        group->content->SetData(bytes);
        entries.push_back(std::move(group));
    }
    // Borrowed pointers: entries keeps ownership and must outlive the call that writes them.
    std::vector<CVerdata *> raw;
    for (auto &e : entries) raw.push_back(e.get());
    auto file = WriteVerdataBytes(raw);
    ASSERT_TRUE(file);
    // The writer stores item-group numbers; make the third entry a land group.
    Bytes bytes = *file;
    // After the four-byte count come index entries of 20 bytes. The third starts at 4 + 2 * 20 =
    // 44, and its block number is four bytes further on, at 48. It is little-endian, so these two
    // bytes make its low half 1.
    bytes[4 + 2 * 20 + 4] = 1;
    bytes[4 + 2 * 20 + 5] = 0;
    ASSERT_TRUE(verdata.ReadBytes(bytes));

    auto *tile = static_cast<CCompleteLandTile *>(project->landTiles->AddNew());
    tile->itemId = 33;
    tile->art->SetData(Filled(20, 4));
    tile->tileData = Record("merged");
    auto summary = Run();
    EXPECT_EQ(summary.landGroupsLeftOut, 1);
    auto written = Written();
    ASSERT_EQ(written.size(), 2u); // the patch file's art, then the tile's art
    for (auto &e : written) EXPECT_EQ(e->fileId, 4);
    // The patch group is laid over the client table first and the project's records over that.
    // Item 32 therefore shows the group's name, and item 33, in the same group, the tile's.
    EXPECT_EQ(ItemName(32), "patched");
    EXPECT_EQ(ItemName(33), "merged");
    // Item 1 keeping its name shows that the group stored as 1 was not taken for item data.
    EXPECT_EQ(ItemName(1), "item 1");
}

TEST_F(CompileTest, ARecordWithoutBytesKeepsTheClientsRecord)
{
    // Never edited (no data) and saved then reopened (an empty buffer) mean
    // the same: nothing to merge.
    for (bool emptyBuffer : {false, true}) {
        SCOPED_TRACE(emptyBuffer ? "empty buffer" : "no data");
        project = NewProject();
        auto *gear = static_cast<CCompleteGear *>(project->gears->AddNew());
        gear->itemId = 40;
        gear->tileData = std::make_unique<CBlockTileData>();
        if (emptyBuffer) gear->tileData->SetData({});
        auto summary = Run();
        EXPECT_EQ(ItemName(40), "item 40");
        // Nothing is merged in either round, so the shared table still equals a fresh one when the
        // second round starts.
        EXPECT_EQ(test::ReadFileBytes(out / "Tiledata.mul"), SmallTileData());
        EXPECT_EQ(summary.recordsEmpty, 1);
        EXPECT_EQ(summary.recordsMerged, 0);
    }
}

TEST_F(CompileTest, EveryCopyOfADuplicatedPatchGroupTakesTheRecord)
{
    // The client's patch file holds the group of items 32..63 twice; the
    // second copy is applied last.
    std::vector<std::unique_ptr<CVerdata>> entries;
    for (const char *name : {"first copy", "second copy"}) {
        auto group = std::make_unique<CVerdata>(30);
        // In memory an item group is known by its first item, 32, and not by its stored number.
        group->blockId = 32;
        Bytes bytes(1188, 0);
        std::copy(name, name + std::strlen(name), bytes.begin() + 4 + 17);
        group->content->SetData(bytes);
        entries.push_back(std::move(group));
    }
    std::vector<CVerdata *> raw;
    for (auto &e : entries) raw.push_back(e.get());
    ASSERT_TRUE(verdata.ReadBytes(*WriteVerdataBytes(raw)));

    auto *tile = static_cast<CCompleteLandTile *>(project->landTiles->AddNew());
    tile->itemId = 33;
    tile->tileData = Record("merged");
    auto summary = Run();
    // Copies are applied in file order, so a record merged into the first copy alone would be
    // overwritten by the second. Item 32 has no project record and shows that the second copy did
    // come last.
    EXPECT_EQ(ItemName(33), "merged");
    EXPECT_EQ(ItemName(32), "second copy");
    // One record counts once, however many copies of its group it was put into.
    EXPECT_EQ(summary.recordsMerged, 1);
    EXPECT_EQ(summary.recordsSkipped, 0);
}

TEST_F(CompileTest, AMultiWithoutItsBlockWritesNoEntry)
{
    auto *kept = static_cast<CCompleteMulti *>(project->multis->AddNew());
    kept->multiId = 5;
    kept->blocks->SetData(Filled(12, 3));
    auto *missing = static_cast<CCompleteMulti *>(project->multis->AddNew());
    missing->multiId = 6;
    missing->blocks.reset();
    // A block without components would blank the client's multi as well.
    auto *empty = static_cast<CCompleteMulti *>(project->multis->AddNew());
    empty->multiId = 7;
    empty->blocks->ClearData();
    auto summary = Run();
    auto written = Written();
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0]->fileId, 14);
    EXPECT_EQ(written[0]->blockId, 5);
    // A missing block and an empty one are treated alike: counted as skipped, with no entry
    // written.
    EXPECT_EQ(summary.multisSkipped, 2);
    EXPECT_EQ(summary.entriesWritten, 1);
}

// The check is the compile's run stopped before its first output: the same
// warnings naming the same items, the same counts, and no file.
TEST_F(CompileTest, CheckGivesTheCompilesWarningsAndWritesNothing)
{
    auto *tile = static_cast<CCompleteLandTile *>(project->landTiles->AddNew());
    tile->name = "grass";
    tile->art->ClearData();
    auto *gear = static_cast<CCompleteGear *>(project->gears->AddNew());
    gear->name = "robe";
    gear->itemId = 4000; // beyond the table of 128 items
    gear->art->SetData(Filled(20, 1));
    gear->maleGump->ClearData();
    gear->tileData = Record("robe");
    auto *multi = static_cast<CCompleteMulti *>(project->multis->AddNew());
    multi->name = "tower";
    multi->blocks->ClearData();
    const test::TempDir elsewhere;
    // A folder that does not exist. The check is given its path, and the folder around it must
    // still be empty afterwards, so the check may not create it.
    const std::filesystem::path never = elsewhere / "never";
    std::vector<int> checkSteps;
    CompileOptions options;
    options.clientFolder = never;
    auto checked = CheckCompile(
        *project, verdata, tileData, radarCol, [&](int s) { checkSteps.push_back(s); }, options);
    ASSERT_TRUE(checked) << checked.error();
    EXPECT_TRUE(test::NamesIn(elsewhere.Path()).empty());
    EXPECT_TRUE(test::NamesIn(out.Path()).empty());
    // The same numbers as the start of a full run, ending at 12. The steps from 13 on belong to a
    // run that goes on to write.
    EXPECT_EQ(checkSteps, (std::vector<int>{0, 1, 2, 3, 5, 6, 7, 8, 8, 8, 9, 10, 11, 12}));
    EXPECT_TRUE(checked->files.empty());

    const CompileSummary compiled = Run();
    EXPECT_EQ(checked->warnings, compiled.warnings);
    EXPECT_EQ(checked->warningItems, compiled.warningItems);
    ASSERT_EQ(compiled.warnings.size(), 6u);
    // Runs parallel to the warnings, one inner list for each. The inner lists exist because a
    // warning can name more than one item, as when two write the same number.
    const std::vector<std::vector<WarnedItem>> items = {{{"gear", "robe"}},       {{"land tile", "grass"}},
                                                        {{"land tile", "grass"}}, {{"gear", "robe"}},
                                                        {{"gear", "robe"}},       {{"multi", "tower"}}};
    EXPECT_EQ(compiled.warningItems, items);
    // The land tile's number was left unset, hence the warning about item number 0. The other
    // parts follow from the gear's number 4000 and from the pictures, gump and components emptied
    // above.
    for (const char *part : {"tiledata item 4000", "grass\" has no picture", "grass\" is at item number 0",
                             "robe\" has no layer", "robe\" has no gump", "tower\" has no components"})
        EXPECT_TRUE(std::any_of(compiled.warnings.begin(), compiled.warnings.end(), [&](const std::string &w) {
            return w.find(part) != std::string::npos;
        })) << part;
    EXPECT_EQ(checked->entriesWritten, compiled.entriesWritten);
    EXPECT_EQ(checked->recordsMerged, compiled.recordsMerged);
    EXPECT_EQ(checked->radarColoursSet, compiled.radarColoursSet);
    EXPECT_EQ(checked->artLeftOut, compiled.artLeftOut);
}

TEST_F(CompileTest, AnUnwritableOutputStopsTheRunAndKeepsTheFolder)
{
    test::WriteFileText(out / "Tiledata.mul", "old");
    // A directory under the script's name makes that one output impossible to write. The existing
    // Tiledata.mul must keep its old text, so no output may be replaced before the failure is
    // known.
    std::filesystem::create_directory(out / "Verdata.scp");
    auto result = Compile(*project, verdata, tileData, radarCol, out.Path());
    ASSERT_FALSE(result);
    EXPECT_NE(result.error().find("Verdata.scp"), std::string::npos) << result.error();
    EXPECT_EQ(test::ReadFileText(out / "Tiledata.mul"), "old");
    EXPECT_FALSE(std::filesystem::exists(out / "Verdata.mul"));
    std::size_t files = 0;
    for ([[maybe_unused]] auto &e : std::filesystem::directory_iterator(out.Path())) ++files;
    // The two are the old Tiledata.mul and the directory, both made by the test.
    EXPECT_EQ(files, 2u) << "no temporary files are left";
}

} // namespace
} // namespace quarnel

namespace quarnel {
namespace {

// A compile that reads the land tiles from the project file one at a time
// writes what the compile of the whole project in memory writes.
class StreamedCompileTest : public ::testing::Test {
protected:
    struct Outcome {
        CompileSummary summary;
        std::vector<Bytes> files;
    };

    void SetUp() override
    {
        RegisterAllClasses();
        auto project = NewProject();
        auto named = [](const char *name) {
            auto record = std::make_unique<CBlockTileData>();
            EXPECT_TRUE(record->Lock().ok());
            record->SetName(name);
            EXPECT_TRUE(record->Commit().ok());
            return record;
        };
        auto addTile = [&](std::int32_t itemId, const char *name, bool art, const char *record) {
            auto *tile = static_cast<CCompleteLandTile *>(project->landTiles->AddNew());
            tile->itemId = itemId;
            tile->name = name;
            tile->script = Format("[ITEMDEF %05X]", itemId);
            tile->radarColor = itemId * 0x010203;
            if (art) tile->art->SetData(Filled(30 + static_cast<std::size_t>(itemId), 5));
            // Without a name here the tile keeps the record it was created with, which the wide
            // case below relies on when it fills that record.
            if (record) tile->tileData = named(record);
        };
        addTile(3, "first", true, "three");
        addTile(3, "again", true, "three again"); // both write item 3
        addTile(8, "no art", false, "eight");
        addTile(9, "no record", true, nullptr);
        addTile(5000, "far", true, "beyond the table");
        // A record of the newer layout whose high flags a classic table drops.
        addTile(12, "wide", true, nullptr);
        // Index 5 is the sixth tile added, "wide", so the order of the calls above matters.
        auto *wide = static_cast<CCompleteLandTile *>(project->landTiles->at(5));
        Bytes bytes(TileDataLayout::kWideEntrySize, 0);
        bytes[5] = 1;
        wide->tileData->SetData(bytes);
        auto *gear = static_cast<CCompleteGear *>(project->gears->AddNew());
        // Land tiles are handled before gear, so "gear eight" must win over "eight". A streamed
        // run that took its tiles later would turn this round and give a different table.
        gear->itemId = 8; // after the tile of the same number
        gear->art->SetData(Filled(40, 2));
        gear->tileData = named("gear eight");
        gear->script = "[ITEMDEF gear]";
        ASSERT_TRUE(WriteProject(folder / "p.qnl", *project));
    }

    // Against fresh originals: a compile changes the ones it is given. An
    // empty out is a check.
    static Result<CompileSummary> RunCompile(CLibraryDoc &project, ListReader *landTiles,
                                             const std::filesystem::path &out, CompileOptions options = {})
    {
        COriginalVerdata verdata;
        COriginalTileData tileData;
        COriginalRadarCol radarCol;
        EXPECT_TRUE(tileData.ReadFromBytes(SmallTileData()));
        EXPECT_TRUE(radarCol.ReadFromBytes(SmallRadarCol()));
        options.landTiles = landTiles;
        if (out.empty()) return CheckCompile(project, verdata, tileData, radarCol, {}, options);
        // Qualified because the fixture's own Compile hides the free function of that name.
        return quarnel::Compile(project, verdata, tileData, radarCol, out, {}, options);
    }

    // Compiles and collects the four outputs in a fixed order, the patch file first. Tests compare
    // these lists by position, and one uses files[0] as the patch file.
    Outcome Compile(CLibraryDoc &project, ListReader *landTiles, const std::filesystem::path &out)
    {
        auto summary = RunCompile(project, landTiles, out);
        EXPECT_TRUE(summary) << summary.error();
        Outcome outcome{summary ? *summary : CompileSummary{}, {}};
        for (const char *name : {kCompileVerdata, kCompileTileData, kCompileScript, kCompileRadarCol})
            outcome.files.push_back(test::ReadFileBytes(out / name));
        return outcome;
    }

    test::TempDir folder;
};

TEST_F(StreamedCompileTest, WritesTheSameFilesAndSummaryAsTheWholeProject)
{
    auto whole = ReadProject(folder / "p.qnl");
    ASSERT_TRUE(whole) << whole.error();
    const Outcome expected = Compile(**whole, nullptr, folder / "whole");

    auto streamed = ReadProjectStreamed(folder / "p.qnl");
    ASSERT_TRUE(streamed) << streamed.error();
    // The streamed project's own list is empty, so compiling it without the reader would leave out
    // the six tiles.
    EXPECT_EQ(streamed->project->landTiles->size(), 0) << "the tiles stay in the file";
    ASSERT_EQ(streamed->landTiles->Count(), 6);
    const Outcome got = Compile(*streamed->project, streamed->landTiles.get(), folder / "streamed");

    for (std::size_t i = 0; i < got.files.size(); ++i) EXPECT_EQ(got.files[i], expected.files[i]) << "file " << i;
    EXPECT_EQ(got.summary.warnings, expected.summary.warnings);
    EXPECT_EQ(got.summary.warningItems, expected.summary.warningItems);
    EXPECT_EQ(DescribeCompile(got.summary), DescribeCompile(expected.summary));
    // The cases above are all there.
    EXPECT_EQ(expected.summary.artLeftOut, 1);
    EXPECT_EQ(expected.summary.recordsSkipped, 1);
    EXPECT_EQ(expected.summary.highFlagsDropped, 1);
    // Besides these, a tile without a picture, gear without gump or layer,
    // and a colour beyond the radar table.
    EXPECT_EQ(expected.summary.warnings.size(), 7u);

    // A second run over the same reader starts again at the first tile.
    EXPECT_EQ(Compile(*streamed->project, streamed->landTiles.get(), folder / "again").files, expected.files);

    // A check over the tiles read one at a time finds what the compile did.
    auto check = [](CLibraryDoc &project, ListReader *landTiles) {
        auto summary = RunCompile(project, landTiles, {});
        EXPECT_TRUE(summary) << summary.error();
        return summary ? *summary : CompileSummary{};
    };
    const CompileSummary checked = check(*streamed->project, streamed->landTiles.get());
    EXPECT_EQ(checked.warnings, expected.summary.warnings);
    EXPECT_EQ(checked.warningItems, expected.summary.warningItems);
    EXPECT_EQ(checked.warningItems, check(**whole, nullptr).warningItems);
}

TEST_F(StreamedCompileTest, WarningsPassedOnAsFoundAreThoseAWholeRunKeeps)
{
    auto project = ReadProject(folder / "p.qnl");
    ASSERT_TRUE(project) << project.error();
    const Outcome kept = Compile(**project, nullptr, folder / "kept");
    ASSERT_EQ(kept.summary.warningCount, kept.summary.warnings.size());

    struct Case {
        const char *name;
        bool check, strict;
    };
    for (const Case &c : {Case{"compile", false, false}, Case{"check", true, false}, Case{"strict", false, true}}) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> texts;
        std::vector<std::vector<WarnedItem>> items;
        CompileOptions options;
        options.strict = c.strict;
        // With a receiver set, warnings go to it as they are found and the summary's lists stay
        // empty. Just the count is still kept, so a caller must not judge by the lists whether
        // there were warnings.
        options.onWarning = [&](const std::string &text, const std::vector<WarnedItem> &named) {
            texts.push_back(text);
            items.push_back(named);
        };
        const auto out = folder / c.name;
        // An empty folder is a check.
        auto summary = RunCompile(**project, nullptr, c.check ? std::filesystem::path() : out, options);
        if (c.strict) {
            // Item 5000 lies beyond the table: the stop names it, and nothing
            // was passed on before.
            ASSERT_FALSE(summary);
            EXPECT_NE(summary.error().find("far"), std::string::npos) << summary.error();
            EXPECT_TRUE(texts.empty());
            continue;
        }
        ASSERT_TRUE(summary) << summary.error();
        EXPECT_EQ(texts, kept.summary.warnings);
        EXPECT_EQ(items, kept.summary.warningItems);
        EXPECT_TRUE(summary->warnings.empty());
        EXPECT_TRUE(summary->warningItems.empty());
        EXPECT_EQ(summary->warningCount, kept.summary.warnings.size());
        if (!c.check) {
            EXPECT_EQ(test::ReadFileBytes(out / kCompileVerdata), kept.files[0]);
        }
    }
}

TEST_F(StreamedCompileTest, RecordsOfAnySizeMergeAsFromTheWholeProject)
{
    // A streamed tile keeps its record without the trailing zeros; a record
    // of 255 bytes or more keeps its sizes in four bytes each.
    auto project = NewProject();
    // One record is shorter than the classic 37 bytes, one is exactly that long and one is longer.
    // The item numbers become 1, 37 and 300 % 128 = 44, so none overwrites another.
    for (std::size_t size : {std::size_t{1}, std::size_t{37}, std::size_t{300}}) {
        auto *tile = static_cast<CCompleteLandTile *>(project->landTiles->AddNew());
        tile->itemId = static_cast<std::int32_t>(size % 128); // within the table
        Bytes bytes(size, 0);
        // Sets every third byte. For 300 bytes the last index set is 297, so the record ends in
        // two zeros for the streamed form to drop, and the remaining 298 bytes still need the
        // four-byte sizes.
        for (std::size_t k = 0; k < size; k += 3) bytes[k] = static_cast<std::uint8_t>(k + 1);
        tile->tileData->SetData(bytes);
    }
    ASSERT_TRUE(WriteProject(folder / "sizes.qnl", *project));
    auto whole = ReadProject(folder / "sizes.qnl");
    ASSERT_TRUE(whole) << whole.error();
    auto streamed = ReadProjectStreamed(folder / "sizes.qnl");
    ASSERT_TRUE(streamed) << streamed.error();
    const Outcome expected = Compile(**whole, nullptr, folder / "whole");
    EXPECT_EQ(expected.summary.recordsMerged, 3);
    EXPECT_EQ(Compile(*streamed->project, streamed->landTiles.get(), folder / "streamed").files, expected.files);
}

TEST_F(StreamedCompileTest, AFileChangedUnderneathStopsTheCompileWithNothingWritten)
{
    // Large pictures, so that the tiles are read again from the file itself.
    auto project = NewProject();
    for (int i = 0; i < 3; ++i) {
        auto *tile = static_cast<CCompleteLandTile *>(project->landTiles->AddNew());
        tile->itemId = i;
        tile->art->SetData(Filled(std::size_t{1} << 20, 7));
    }
    ASSERT_TRUE(WriteProject(folder / "big.qnl", *project));
    auto streamed = ReadProjectStreamed(folder / "big.qnl");
    ASSERT_TRUE(streamed) << streamed.error();
    // Cut the file inside the tiles: reading them again fails.
    std::filesystem::resize_file(folder / "big.qnl", 200);
    auto summary = RunCompile(*streamed->project, streamed->landTiles.get(), folder / "out");
    ASSERT_FALSE(summary);
    EXPECT_FALSE(summary.error().empty());
    EXPECT_FALSE(std::filesystem::exists(folder / "out" / kCompileVerdata));
}

} // namespace
} // namespace quarnel
