// The golden compile: a project holding every kind of item and patch entry,
// compiled against small originals, must give the committed output files
// byte for byte. The project and the originals are built here and must equal
// the committed ones too, so the folder cannot drift from this code.
//
// After a deliberate change of the output, regenerate the folder with
//   QUARNEL_UPDATE_GOLDEN=1 build/tests/test_build --gtest_filter='Golden*'
// and review the differences before committing them.

#include "base/byte_io.h"
#include "base/text.h"
#include "blocks/anim_test_data.h"
#include "blocks/array_block_anim.h"
#include "blocks/block_anim.h"
#include "blocks/block_art.h"
#include "blocks/block_gump_art.h"
#include "blocks/block_multi.h"
#include "blocks/block_tiledata.h"
#include "compile/compile.h"
#include "gamefiles/original_files.h"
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
#include "items/multi_page.h"
#include "items/sphere.h"
#include "items/sphere_critter_multi.h"
#include "project/classes.h"
#include "project/library_doc.h"
#include "project/project_file.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace quarnel {
namespace {

namespace fs = std::filesystem;

// Offset of the first item group, used to build the client table and, in the last test, to find a
// single item's record in the output.
constexpr std::size_t kLandPart = 428032;
// Sets the size of both the tiledata and the radar table. The project relies on it: its items lie
// below 256 except the far tile, so raising this above 24 would bring 0x300 inside the tables and
// change the skip counts.
constexpr int kItemGroups = 8; // items 0 to 255

fs::path GoldenFolder() { return test::TestDataPath("../golden/every_kind"); }

bool Updating()
{
    // Unset, empty and "0" all mean compare, so the committed files are replaced only on an
    // explicit request.
    const char *update = std::getenv("QUARNEL_UPDATE_GOLDEN");
    return update && *update && std::string(update) != "0";
}

// Compares bytes with a committed file, or writes the file when updating.
void ExpectFile(const fs::path &path, const Bytes &bytes)
{
    // Nothing is compared in this mode, so a passing update run says nothing about whether the
    // output changed.
    if (Updating()) {
        fs::create_directories(path.parent_path());
        test::WriteFileBytes(path, bytes);
        return;
    }
    // ASSERT leaves this helper but not the test that called it, so the remaining files are still
    // checked after one is missing.
    ASSERT_TRUE(fs::exists(path)) << path << " is missing";
    const Bytes committed = test::ReadFileBytes(path);
    EXPECT_EQ(committed.size(), bytes.size()) << path;
    // Compared as a plain condition, which keeps the failure message to the path instead of
    // printing the bytes.
    EXPECT_TRUE(committed == bytes) << path << " differs";
}

// ------------------------------------------------------------ pictures

Picture Shape(int width, int height, int seed)
{
    Picture picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Distances from the centre are doubled so that even sizes stay exact in integers: at
            // width 20, x runs from -19 to 19. Pixels outside the ellipse are left as the new
            // picture has them, so the encoders get rows of differing lengths as well as colour.
            // At 44 by 44 the corner has dx and dy of -43 and falls outside.
            const int dx = 2 * x - width + 1, dy = 2 * y - height + 1;
            if (dx * dx * height * height + dy * dy * width * width > width * width * height * height) continue;
            // Each channel is 40 plus a remainder below 200, so it lies between 40 and 239 and the
            // casts lose nothing. The seed changes red and blue, which tells pictures of the same
            // size apart.
            picture.SetPixel(x, y,
                             Rgb{static_cast<std::uint8_t>(40 + (x * 9 + seed * 50) % 200),
                                 static_cast<std::uint8_t>(40 + (y * 7) % 200),
                                 static_cast<std::uint8_t>(40 + (seed * 70) % 200)});
        }
    return picture;
}

void SetArt(CBlockArt &block, int w, int h, int seed)
{
    auto data = EncodeItemArt(Shape(w, h, seed));
    // Stops before the result is dereferenced, so a failed encode leaves the block as it was.
    ASSERT_TRUE(data);
    block.SetData(std::move(*data));
}

void SetGump(CBlockGumpArt &block, int w, int h, int seed)
{
    EncodedGump gump = EncodeGump(Shape(w, h, seed));
    block.SetData(std::move(gump.data));
    // The extra value comes from the encoder together with the data and must be stored with it.
    // Moving the data out first does no harm, because extra is a separate member.
    block.extra = gump.extra;
}

std::unique_ptr<CBlockTileData> Record(const std::string &name, std::uint32_t flags, std::uint16_t animation = 0)
{
    auto record = std::make_unique<CBlockTileData>();
    // All fields are set between Lock and Commit; the commit turns them into the record that the
    // compile merges.
    EXPECT_TRUE(record->Lock().ok());
    record->SetName(name);
    record->SetFlags(flags);
    record->weight = 10;
    record->height = 2;
    record->animation = animation;
    EXPECT_TRUE(record->Commit().ok());
    return record;
}

Bytes AnimEntry(std::int16_t w, std::int16_t h, std::uint8_t colour)
{
    // Two frames in neighbouring colours, so an entry that lost or swapped a frame would differ in
    // its bytes.
    return test::BuildAnimEntry({test::SolidFrame(w, h, colour), test::SolidFrame(w, h, colour + 1)});
}

void FillAnims(CArrayBlockAnim &anims, int slots, int every, std::uint8_t colour)
{
    anims.DeleteAll();
    for (int k = 0; k < slots; ++k) {
        // Skipped slots are added as null to keep the later ones at their positions. With every =
        // 13, slots 0, 13, 26 and so on get data. Passing 0 would divide by zero.
        if (k % every != 0) {
            anims.Add(nullptr);
            continue;
        }
        auto slot = std::make_unique<CBlockAnim>();
        // The slot number is added to the colour, so slot 22 of a set starting at 20 gets 42 and
        // data landing in the wrong slot is noticed. The cast wraps above 255.
        slot->SetData(AnimEntry(6, 8, static_cast<std::uint8_t>(colour + k)));
        anims.Add(std::move(slot));
    }
}

// ------------------------------------------------------------ the project

std::unique_ptr<CLibraryDoc> BuildGoldenProject()
{
    // Everything below uses fixed values, because the saved project must equal the committed one
    // byte for byte. A changed value or order here means regenerating the folder.
    auto project = NewProject();

    for (int i = 0; i < 3; ++i) {
        auto *tile = static_cast<CCompleteLandTile *>(project->landTiles->AddNew());
        tile->itemId = 0x20 + i;
        tile->name = Format("grass %d", i);
        tile->script = SphereItemDefHeader(tile->itemId) + "\r\nTYPE=t_normal";
        tile->radarColor = 0x00208040 + i;
        SetArt(*tile->art, 44, 44, i);
        tile->tileData = Record(tile->name, 0x00000200);
    }
    // Beyond the tiledata and radar tables: its record and colour are skipped.
    auto *far = static_cast<CCompleteLandTile *>(project->landTiles->AddNew());
    // 0x300 is 768, while the tables end at item 255. This tile alone accounts for the one skipped
    // record and the one skipped colour expected below.
    far->itemId = 0x300;
    far->name = "far tile";
    far->script = SphereItemDefHeader(far->itemId);
    SetArt(*far->art, 44, 44, 7);
    far->tileData = Record(far->name, 0);

    auto *gear = static_cast<CCompleteGear *>(project->gears->AddNew());
    gear->itemId = 0x40;
    gear->gumpId = 50020;
    gear->name = "cloak";
    gear->script = SphereItemDefHeader(gear->itemId) + "\r\nTYPE=t_clothing";
    SetArt(*gear->art, 30, 40, 2);
    SetGump(*gear->maleGump, 60, 90, 3);
    SetGump(*gear->femaleGump, 60, 88, 4);
    // The last argument is the record's animation number. In all three gear items here it equals
    // the gump id less 50000: 20 for 50020, 21 for 50021 and 30 for 50030.
    gear->tileData = Record(gear->name, 0x00400000, 20);
    // No art and no female gump: only the record and the male gump go out.
    auto *plain = static_cast<CCompleteGear *>(project->gears->AddNew());
    plain->itemId = 0x41;
    plain->gumpId = 50021;
    plain->name = "plain hat";
    plain->script = SphereItemDefHeader(plain->itemId);
    plain->art->ClearData();
    SetGump(*plain->maleGump, 30, 30, 5);
    plain->femaleGump->ClearData();
    plain->tileData = Record(plain->name, 0x00400000, 21);

    auto *gearAnim = static_cast<CCompleteGearAnim *>(project->gearAnims->AddNew());
    gearAnim->itemId = 0x48;
    gearAnim->gumpId = 50030;
    gearAnim->replacementId = 50005;
    gearAnim->name = "winged helm";
    gearAnim->script = SphereItemDefHeader(gearAnim->itemId) + "\r\nTYPE=t_armor";
    SetArt(*gearAnim->art, 24, 24, 6);
    SetGump(*gearAnim->maleGump, 40, 40, 7);
    SetGump(*gearAnim->femaleGump, 40, 42, 8);
    gearAnim->tileData = Record(gearAnim->name, 0x00400000, 30);
    FillAnims(*gearAnim->anims, CArrayBlockAnim::kPeople, 25, 10);

    auto *high = static_cast<CCompleteCritterHigh *>(project->critterHighs->AddNew());
    high->itemId = 0x50;
    high->critterId = 300;
    high->name = "drake";
    high->script = CritterShrinkScript(high->itemId, high->name, high->critterId);
    // The script header repeats the critter id in hexadecimal and is typed by hand: 012c is 300
    // here, and 0d2 is 210 for the rat. Change the two together.
    high->npcScript = "[CHARDEF 012c]\r\nNAME=drake";
    SetArt(*high->art, 20, 20, 9);
    high->tileData = Record(high->name, 0);
    FillAnims(*high->anims, CArrayBlockAnim::kHighCreature, 22, 20);

    auto *low = static_cast<CCompleteCritterLow *>(project->critterLows->AddNew());
    low->itemId = 0x51;
    low->critterId = 210;
    low->name = "rat";
    low->script = CritterShrinkScript(low->itemId, low->name, low->critterId);
    low->npcScript = "[CHARDEF 0d2]\r\nNAME=rat";
    SetArt(*low->art, 16, 12, 10);
    low->tileData = Record(low->name, 0);
    FillAnims(*low->anims, CArrayBlockAnim::kLowCreature, 13, 30);

    auto *multi = static_cast<CCompleteMulti *>(project->multis->AddNew());
    multi->multiId = 0x12;
    // Three leading lines, then the row count 5, then that many rows. The count has to be kept in
    // step with the rows. Loading comes first because the calls after it work on the multi it
    // fills.
    MultiPage::LoadTextFromString(*multi,
                                  "header\r\nline two\r\nline three\r\n5\r\n"
                                  "100 0 0 0 1\r\n101 1 0 0 1\r\n1701 0 1 0 1\r\n"
                                  "3026 2 2 0 1\r\n102 -1 -1 5 1\r\n",
                                  "tower.txt");
    MultiPage::AutoComponents(*multi);
    MultiPage::GenerateComponents(*multi);
    MultiPage::GenerateMulti(*multi);
    MultiPage::GenerateDeed(*multi);

    // The list owns the new entry and the returned pointer is borrowed, so callers fill it in
    // place and never delete it.
    auto addEntry = [](CArrayFlashObj &list, std::int32_t blockId, const std::string &name) {
        auto *entry = static_cast<CVerdata *>(list.AddNew());
        entry->blockId = blockId;
        entry->name = name;
        return entry;
    };
    // The casts are unchecked: they rely on each list's AddNew giving an entry whose content
    // already has the block type of that list. The tiledata entry below has its content replaced
    // as a whole instead.
    SetArt(*static_cast<CBlockArt *>(addEntry(*project->artEntries, 0x60, "lamp")->content.get()), 18, 30, 11);
    SetGump(*static_cast<CBlockGumpArt *>(addEntry(*project->gumpEntries, 0x700, "panel")->content.get()), 50, 20, 12);
    addEntry(*project->tileDataEntries, 0x60, "lamp record")->content = Record("lamp", 0x00100000);
    addEntry(*project->animEntries, 40000, "extra anim")->content->SetData(AnimEntry(4, 4, 50));
    {
        auto *entry = addEntry(*project->multiEntries, 0x13, "hut");
        auto *block = static_cast<CBlockMulti *>(entry->content.get());
        block->ImportTextFromString("a\r\nb\r\nc\r\n2\r\n200 0 0 0 1\r\n201 1 0 0 1\r\n");
    }
    addEntry(*project->soundEntries, 0x1F, "chime")->content->SetData(Bytes(64, 0x11));
    {
        // This entry is made by hand with its file id, 31, and handed over to the list, unlike the
        // entries above, which get theirs from AddNew.
        auto entry = std::make_unique<CVerdata>(31);
        entry->blockId = 0x60;
        entry->name = "lamp flicker";
        entry->content->SetData(Bytes(68, 0x01));
        project->otherEntries->Add(std::move(entry));
    }
    return project;
}

// ------------------------------------------------------------ the originals

Bytes GoldenTileData()
{
    Bytes out(kLandPart, 0);
    // Marks every 97th byte of the land part, so damage there or a shift would show in the output.
    // The value wraps at 256: byte 97 holds 1 and byte 24832 holds 0 again.
    for (std::size_t i = 0; i < kLandPart; i += 97) out[i] = static_cast<std::uint8_t>(i / 97);
    ByteWriter w(out);
    for (int g = 0; g < kItemGroups; ++g) {
        // Group headers are numbered so that a compile that cleared or reordered them would be
        // caught. The fields below add up to 4 + 1 + 11 + 1 + 20 = 37 bytes a record.
        w.U32(static_cast<std::uint32_t>(g));
        for (int k = 0; k < 32; ++k) {
            w.U32(0);                           // flags
            w.U8(1);                            // weight
            w.Zeros(11);                        // quality to value
            w.U8(static_cast<std::uint8_t>(k)); // height
            w.FixedString(Format("client item %d", g * 32 + k), 20);
        }
    }
    return out;
}

Bytes GoldenRadarCol()
{
    Bytes out;
    ByteWriter w(out);
    // The multiplier spreads the values and the mask keeps them to 15 bits: entry 886 gives 32782,
    // which is stored as 14.
    for (int i = 0; i < 16384 + kItemGroups * 32; ++i) w.U16(static_cast<std::uint16_t>((i * 37) & 0x7FFF));
    return out;
}

// The client's own patch file: an art entry, a gump entry, an item group
// (items 0xA0 to 0xBF) and a land group, which stays out of Tiledata.mul.
Bytes GoldenVerdata()
{
    std::vector<std::unique_ptr<CVerdata>> entries;
    auto art = std::make_unique<CVerdata>(4);
    art->blockId = 0x10;
    art->content->SetData(*EncodeItemArt(Shape(20, 20, 20)));
    art->content->extra = 1;
    entries.push_back(std::move(art));
    auto gump = std::make_unique<CVerdata>(12);
    gump->blockId = 0x500;
    {
        EncodedGump encoded = EncodeGump(Shape(20, 10, 21));
        gump->content->SetData(std::move(encoded.data));
        gump->content->extra = encoded.extra;
    }
    entries.push_back(std::move(gump));
    for (int k = 0; k < 2; ++k) {
        auto group = std::make_unique<CVerdata>(30);
        // Both groups start out as the same item group, and only their names differ. The second
        // becomes a land group after the file has been written.
        group->blockId = 0xA0;
        Bytes bytes(1188, 0);
        ByteWriter w(bytes);
        for (int t = 0; t < 32; ++t) {
            const std::string name = Format(k == 0 ? "patched %d" : "land %d", 0xA0 + t);
            // The name follows the 4-byte group header, t records of 37 bytes and 17 bytes of
            // other fields. For the last record that is 1168, so its 20-byte name field ends
            // exactly at 1188.
            std::copy(name.begin(), name.end(), bytes.begin() + 4 + t * 37 + 17);
        }
        group->content->SetData(std::move(bytes));
        entries.push_back(std::move(group));
    }
    // Borrowed pointers: entries must stay alive until the bytes have been written.
    std::vector<CVerdata *> raw;
    for (auto &e : entries) raw.push_back(e.get());
    Bytes file = *WriteVerdataBytes(raw);
    // The writer stores the item group's number; store the last as land group 3.
    const std::size_t landHeader = 4 + 3 * 20 + 4;
    // Items from 0xA0 are item group 5, stored as 512 + 5 = 0x0205, so both low bytes need
    // replacing to leave 3. Left alone, the entry would be a second copy of the item group, and
    // its "land" names would win over the "patched" ones.
    file[landHeader] = 3;
    file[landHeader + 1] = 0;
    return file;
}

// ------------------------------------------------------------ tests

class GoldenCompile : public ::testing::Test {
protected:
    void SetUp() override { RegisterAllClasses(); }
};

TEST_F(GoldenCompile, CommittedProjectAndOriginalsMatchThisCode)
{
    // In an update run this writes the inputs that the next test reads from the same folder. The
    // tests therefore have to run in the order they are written, which is gtest's default.
    ExpectFile(GoldenFolder() / "project.qnl", WriteProjectToBytes(*BuildGoldenProject()));
    ExpectFile(GoldenFolder() / "client" / "TileData.mul", GoldenTileData());
    ExpectFile(GoldenFolder() / "client" / "RadarCol.mul", GoldenRadarCol());
    ExpectFile(GoldenFolder() / "client" / "Verdata.mul", GoldenVerdata());
}

TEST_F(GoldenCompile, OutputsMatchTheCommittedFilesAndRepeat)
{
    Bytes previous[4];
    for (int run = 0; run < 2; ++run) {
        // Project and originals are read again for each run, and the output folder is new, so the
        // second compile can't pick up anything the first left in them.
        auto project = ReadProject(GoldenFolder() / "project.qnl");
        ASSERT_TRUE(project) << project.error();
        COriginalFiles originals;
        ASSERT_TRUE(originals.ImportAllEssential(GoldenFolder() / "client"));
        test::TempDir out;
        auto summary = Compile(**project, *originals.verdata, *originals.tileData, *originals.radarCol, out.Path());
        ASSERT_TRUE(summary) << summary.error();
        // The far tile gives the first two counts, and the rewritten last entry of the client's
        // patch file gives the third.
        EXPECT_EQ(summary->recordsSkipped, 1);
        EXPECT_EQ(summary->radarColoursSkipped, 1);
        EXPECT_EQ(summary->landGroupsLeftOut, 1);
        int k = 0;
        for (const char *name : {kCompileVerdata, kCompileTileData, kCompileScript, kCompileRadarCol}) {
            Bytes bytes = test::ReadFileBytes(out / name);
            // The first run is held against the committed files and the second against the first,
            // so repeatability is still tested when the folder is being updated.
            if (run == 0)
                ExpectFile(GoldenFolder() / "expected" / name, bytes);
            else
                EXPECT_TRUE(bytes == previous[k]) << name << " differs between two compiles";
            previous[k++] = std::move(bytes);
        }
    }
}

// The same project gives the same four files whether it was saved and
// reopened in between or not.
TEST_F(GoldenCompile, ASavedAndReopenedProjectCompilesTheSame)
{
    auto project = BuildGoldenProject();
    // A gear as the gear picture import makes it: its record never edited.
    auto *robe = static_cast<CCompleteGear *>(project->gears->AddNew());
    robe->itemId = 0x42;
    robe->gumpId = 50042;
    SetArt(*robe->art, 20, 30, 13);
    // Saved before the first compile, so that anything the compile might change in the project in
    // memory cannot reach the reopened copy.
    const Bytes saved = WriteProjectToBytes(*project);

    // Loads its own originals and writes to its own folder on each call, so the two compiles share
    // nothing but this code. The files come back in a fixed order, with Tiledata.mul at index 1.
    auto compile = [](CLibraryDoc &doc) {
        std::vector<Bytes> files;
        COriginalFiles originals;
        EXPECT_TRUE(originals.ImportAllEssential(GoldenFolder() / "client"));
        test::TempDir out;
        auto summary = Compile(doc, *originals.verdata, *originals.tileData, *originals.radarCol, out.Path());
        EXPECT_TRUE(summary) << summary.error();
        for (const char *name : {kCompileVerdata, kCompileTileData, kCompileScript, kCompileRadarCol})
            files.push_back(test::ReadFileBytes(out / name));
        return files;
    };
    const auto fromMemory = compile(*project);
    auto reopened = ReadProjectFromBytes(saved);
    ASSERT_TRUE(reopened) << reopened.error();
    const auto fromFile = compile(**reopened);
    ASSERT_EQ(fromMemory.size(), fromFile.size());
    for (std::size_t i = 0; i < fromMemory.size(); ++i) EXPECT_TRUE(fromMemory[i] == fromFile[i]) << "file " << i;

    // The robe's item keeps the client's record.
    const std::size_t at = kLandPart + (0x42 / 32) * 1188 + 4 + (0x42 % 32) * 37;
    const Bytes client = GoldenTileData();
    // Item 0x42 is 66: group 2, record 2. The offset is 428032 + 2 * 1188 + 4 + 2 * 37 = 430486,
    // and the size check keeps the 37-byte comparison inside the output.
    ASSERT_GE(fromFile[1].size(), at + 37);
    EXPECT_TRUE(std::equal(client.begin() + at, client.begin() + at + 37, fromFile[1].begin() + at));
}

} // namespace
} // namespace quarnel
