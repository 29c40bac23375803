// What the compile writes for a real client: checks against the client's
// tables, output names that follow the folder's spelling, and patched copies
// of the client's own index/data pairs.

#include "compile/compile.h"

#include "base/text.h"
#include "blocks/array_block_anim.h"
#include "blocks/block_anim.h"
#include "blocks/block_art.h"
#include "blocks/block_gump_art.h"
#include "blocks/block_multi.h"
#include "blocks/block_tiledata.h"
#include "gamefiles/index_file.h"
#include "gamefiles/original_anim.h"
#include "gamefiles/original_art.h"
#include "gamefiles/original_files.h"
#include "gamefiles/original_multi.h"
#include "gamefiles/original_radarcol.h"
#include "gamefiles/original_tiledata.h"
#include "gamefiles/original_verdata.h"
#include "items/complete_critter.h"
#include "items/complete_gear.h"
#include "items/complete_landtile.h"
#include "items/complete_lists.h"
#include "items/complete_multi.h"
#include "project/classes.h"
#include "project/project_file.h"
#include "support/test_support.h"
#include "ui/client_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>

namespace quarnel {
namespace {

Bytes Filled(std::size_t n, std::uint8_t v) { return Bytes(n, v); }

// An index/data pair of count records: every third record absent, the others
// holding a few bytes that tell the record apart.
void WritePair(const std::filesystem::path &folder, const std::string &indexName, const std::string &dataName,
               int count)
{
    Bytes index;
    Bytes data;
    ByteWriter wi(index);
    for (int i = 0; i < count; ++i) {
        if (i % 3 == 2) {
            wi.I32(-1);
            wi.I32(0);
            wi.I32(0);
            continue;
        }
        const std::size_t length = 12 * (1 + i % 4);
        wi.I32(static_cast<std::int32_t>(data.size()));
        wi.I32(static_cast<std::int32_t>(length));
        wi.I32(i * 7);
        for (std::size_t k = 0; k < length; ++k) data.push_back(static_cast<std::uint8_t>(i * 31 + k));
    }
    test::WriteFileBytes(folder / indexName, index);
    test::WriteFileBytes(folder / dataName, data);
}

// Entry number -> bytes of every present entry of an original.
std::map<std::int32_t, Bytes> EntriesOf(COriginalIndexed &original)
{
    std::map<std::int32_t, Bytes> out;
    for (int pos = 0; pos < original.EntryCount(); ++pos) {
        auto block = original.ReadBlock(pos);
        EXPECT_TRUE(block) << block.error();
        if (block) out[original.entries[static_cast<std::size_t>(pos)]->index] = (*block)->Data();
    }
    return out;
}

std::set<std::string> FilesIn(const std::filesystem::path &folder)
{
    std::set<std::string> names;
    for (const auto &e : std::filesystem::directory_iterator(folder)) names.insert(e.path().filename().string());
    return names;
}

class ClientOutputsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterAllClasses();
        test::WriteEssentials(client.Path());
        ASSERT_TRUE(originals.ImportAllEssential(client.Path()));
        project = NewProject();
    }

    Result<CompileSummary> Run(const CompileOptions &options)
    {
        return Compile(*project, *originals.verdata, *originals.tileData, *originals.radarCol, out.Path(), {}, options);
    }
    CompileOptions Options(bool strict = false, bool clientFiles = false) const
    {
        CompileOptions options;
        options.clientFolder = client.Path();
        options.strict = strict;
        options.clientFiles = clientFiles;
        return options;
    }

    test::TempDir client;
    test::TempDir out;
    COriginalFiles originals;
    std::unique_ptr<CLibraryDoc> project;
};

TEST_F(ClientOutputsTest, ClientFilesHoldTheNewEntriesAndEveryOtherEntryUnchanged)
{
    // Animations and multis in lower case, as clients copied to Linux often
    // come: the copies keep the client's spelling.
    WritePair(client.Path(), "ArtIdx.mul", "Art.mul", 16384 + 40);
    WritePair(client.Path(), "GumpIdx.mul", "GumpArt.mul", 10020);
    WritePair(client.Path(), "anim.idx", "anim.mul", 400);
    WritePair(client.Path(), "multi.idx", "multi.mul", 12);

    auto *critter = static_cast<CCompleteCritterHigh *>(project->critterHighs->AddNew());
    critter->name = "Wolf";
    critter->itemId = 7; // a present art entry is replaced
    critter->critterId = 2;
    critter->art->SetData(Filled(30, 0xA1));
    critter->anims->DeleteAll();
    for (int k = 0; k < 110; ++k) {
        if (k != 0 && k != 4 && k != 109) {
            critter->anims->Add(nullptr);
            continue;
        }
        auto slot = std::make_unique<CBlockAnim>();
        slot->SetData(Filled(100 + k, static_cast<std::uint8_t>(k)));
        critter->anims->Add(std::move(slot));
    }
    auto *gear = static_cast<CCompleteGear *>(project->gears->AddNew());
    gear->name = "Robe";
    gear->itemId = 37; // absent in the client: record 16421 is one of every third
    gear->gumpId = 8;  // female gump 10008
    gear->art->SetData(Filled(40, 0xB2));
    gear->maleGump->SetData(Filled(24, 0xC3));
    gear->maleGump->extra = 0x00060004;
    gear->femaleGump->SetData(Filled(28, 0xD4));
    gear->femaleGump->extra = 0x00070004;
    auto *multi = static_cast<CCompleteMulti *>(project->multis->AddNew());
    multi->name = "Tower";
    multi->multiId = 15; // beyond multi.idx: the index grows
    multi->blocks->SetData(Filled(36, 0xE5));

    auto summary = Run(Options(false, true));
    ASSERT_TRUE(summary) << summary.error();
    EXPECT_EQ(summary->clientEntries, 2 + 2 + 3 + 1); // art, gumps, animations, multi
    for (const char *name :
         {"Art.mul", "ArtIdx.mul", "GumpArt.mul", "GumpIdx.mul", "anim.mul", "anim.idx", "multi.mul", "multi.idx"})
        EXPECT_TRUE(FilesIn(out.Path()).count(name)) << name;
    EXPECT_FALSE(FilesIn(out.Path()).count("Anim.mul"));
    EXPECT_FALSE(FilesIn(out.Path()).count("Sound.mul")) << "the project has no sounds";

    // Each data file starts with the client's, byte for byte.
    for (const char *name : {"Art.mul", "GumpArt.mul", "anim.mul", "multi.mul"}) {
        const Bytes before = test::ReadFileBytes(client / name);
        const Bytes after = test::ReadFileBytes(out / name);
        ASSERT_GE(after.size(), before.size()) << name;
        EXPECT_TRUE(std::equal(before.begin(), before.end(), after.begin())) << name;
    }

    struct Kind {
        OriginalKind kind;
        std::map<std::int32_t, Bytes> added;
    };
    const std::vector<Kind> kinds = {
        {OriginalKind::Art, {{7, Filled(30, 0xA1)}, {37, Filled(40, 0xB2)}}},
        {OriginalKind::GumpArt, {{8, Filled(24, 0xC3)}, {10008, Filled(28, 0xD4)}}},
        {OriginalKind::Anim, {{220, Filled(100, 0)}, {224, Filled(104, 4)}, {329, Filled(209, 109)}}},
        {OriginalKind::Multi, {{15, Filled(36, 0xE5)}}},
    };
    for (const Kind &kind : kinds) {
        SCOPED_TRACE(KindInfo(kind.kind).data);
        COriginalFiles before;
        COriginalFiles after;
        ASSERT_TRUE(before.LoadFromFolder(kind.kind, client.Path()));
        ASSERT_TRUE(after.LoadFromFolder(kind.kind, out.Path()));
        auto pick = [&](COriginalFiles &files) -> COriginalIndexed & {
            return dynamic_cast<COriginalIndexed &>(*files.Loaded(kind.kind));
        };
        auto expected = EntriesOf(pick(before));
        for (const auto &[number, bytes] : kind.added) expected[number] = bytes;
        EXPECT_EQ(EntriesOf(pick(after)), expected);
    }

    // The gumps' sizes travel in the index's extra.
    auto records = ReadIndexRecords(test::ReadFileBytes(out / "GumpIdx.mul"));
    ASSERT_TRUE(records);
    ASSERT_EQ(records->size(), 10020u);
    EXPECT_EQ((*records)[10008].extra, 0x00070004);
    // The multi index grew to the new number, with absent records between.
    auto multis = ReadIndexRecords(test::ReadFileBytes(out / "multi.idx"));
    ASSERT_TRUE(multis);
    ASSERT_EQ(multis->size(), 16u);
    for (int i = 12; i < 15; ++i) EXPECT_FALSE((*multis)[static_cast<std::size_t>(i)].Present());
}

TEST_F(ClientOutputsTest, ClientFilesNeedTheClientsPair)
{
    auto *critter = static_cast<CCompleteCritterHigh *>(project->critterHighs->AddNew());
    critter->anims->DeleteAll();
    auto slot = std::make_unique<CBlockAnim>();
    slot->SetData(Filled(8, 1));
    critter->anims->Add(std::move(slot));
    // Its empty art is written to the patch file but adds nothing to a copy,
    // so no art pair is asked for.
    ASSERT_EQ(critter->art->size, 0);
    auto summary = Run(Options(false, true));
    ASSERT_FALSE(summary);
    EXPECT_NE(summary.error().find("Anim.mul"), std::string::npos) << summary.error();
    EXPECT_TRUE(FilesIn(out.Path()).empty());
}

TEST_F(ClientOutputsTest, MultisTakeTheRecordSizeOfANewerClientsMultiFile)
{
    const auto fixtures = test::FixturePath("real-client-hs");
    for (const char *name : {"multi.idx", "multi.mul"})
        if (!std::filesystem::exists(fixtures / name)) GTEST_SKIP() << test::MissingFixture(fixtures / name);
    std::filesystem::copy_file(fixtures / "multi.idx", client / "multi.idx");
    std::filesystem::copy_file(fixtures / "multi.mul", client / "multi.mul");
    auto *multi = static_cast<CCompleteMulti *>(project->multis->AddNew());
    multi->multiId = 8481; // the client's multi.idx holds 8480 records
    const Bytes components = {1, 0, 2, 0, 3, 0, 4, 0, 0, 0, 0, 0, 9, 0, 0xFE, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0};
    multi->blocks->SetData(components);

    auto summary = Run(Options(false, true));
    ASSERT_TRUE(summary) << summary.error();
    COriginalFiles after;
    ASSERT_TRUE(after.LoadFromFolder(OriginalKind::Multi, out.Path()));
    EXPECT_EQ(after.multi->recordSize, COriginalMulti::kWideRecordSize);
    const auto &last = *after.multi->entries.back();
    EXPECT_EQ(last.index, 8481);
    EXPECT_EQ(last.size, 32);
    CBlock *block = after.multi->GetBlock(after.multi->EntryCount() - 1);
    ASSERT_TRUE(block) << after.multi->LastError();
    EXPECT_EQ(block->Data(), components);
}

// One entry beyond each table: a warning naming the item and the number, and
// with strict an error before anything is written.
TEST_F(ClientOutputsTest, EntriesBeyondTheClientsTablesWarnAndStrictStops)
{
    WritePair(client.Path(), "ArtIdx.mul", "Art.mul", 16384 + 100);
    WritePair(client.Path(), "GumpIdx.mul", "GumpArt.mul", 60000);
    WritePair(client.Path(), "Multi.idx", "Multi.mul", 50);
    WritePair(client.Path(), "Anim.idx", "Anim.mul", 330);

    struct Case {
        const char *name;
        std::function<void(CLibraryDoc &)> add;
        std::vector<std::string> expected; // parts of the one warning
    };
    const std::vector<Case> cases = {
        {"art",
         [](CLibraryDoc &p) {
             auto *tile = static_cast<CCompleteLandTile *>(p.landTiles->AddNew());
             tile->name = "Grass";
             tile->itemId = 100;
             tile->art->SetData(Filled(10, 1));
         },
         {"land tile \"Grass\"", "art 100 (0x64)", "ArtIdx.mul", "100 item entries"}},
        {"gump",
         [](CLibraryDoc &p) {
             auto *gear = static_cast<CCompleteGear *>(p.gears->AddNew());
             gear->name = "Cloak";
             gear->itemId = 5;
             gear->gumpId = 50000; // female gump 60000
             gear->art->ClearData();
             gear->maleGump->SetData(Filled(8, 1));
             gear->femaleGump->SetData(Filled(8, 2));
         },
         {"gear \"Cloak\"", "gump 60000", "GumpIdx.mul", "60000 entries", "common clients fail to start with it"}},
        {"multi",
         [](CLibraryDoc &p) {
             auto *multi = static_cast<CCompleteMulti *>(p.multis->AddNew());
             multi->name = "Keep";
             multi->multiId = 50;
             multi->blocks->SetData(Filled(12, 1));
         },
         {"multi \"Keep\"", "multi 50", "Multi.idx", "50 entries"}},
        {"animation",
         [](CLibraryDoc &p) {
             auto *critter = static_cast<CCompleteCritterHigh *>(p.critterHighs->AddNew());
             critter->name = "Drake";
             critter->itemId = 1;
             critter->critterId = 3; // entries 330...
             critter->art.reset();
             critter->anims->DeleteAll();
             auto slot = std::make_unique<CBlockAnim>();
             slot->SetData(Filled(8, 1));
             critter->anims->Add(std::move(slot));
         },
         {"creature \"Drake\"", "animation 330", "Anim.idx", "330 entries"}},
        {"tiledata",
         [](CLibraryDoc &p) {
             auto *tile = static_cast<CCompleteLandTile *>(p.landTiles->AddNew());
             tile->name = "Far";
             tile->itemId = 64; // the table holds items 0 to 63
             tile->art.reset();
             tile->tileData = std::make_unique<CBlockTileData>();
             (void)tile->tileData->Lock();
             tile->tileData->SetName("far");
             (void)tile->tileData->Commit();
         },
         {"land tile \"Far\"", "tiledata item 64 (0x40)", "Tiledata.mul", "64 items"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        project = NewProject();
        c.add(*project);
        auto summary = Run(Options());
        ASSERT_TRUE(summary) << summary.error();
        ASSERT_EQ(summary->warnings.size(), 1u);
        for (const std::string &part : c.expected)
            EXPECT_NE(summary->warnings[0].find(part), std::string::npos) << summary->warnings[0];

        std::filesystem::remove_all(out.Path());
        std::filesystem::create_directory(out.Path());
        auto strict = Run(Options(true));
        ASSERT_FALSE(strict);
        EXPECT_NE(strict.error().find(summary->warnings[0]), std::string::npos) << strict.error();
        EXPECT_TRUE(FilesIn(out.Path()).empty());
    }

    // Within every table: no warning; without the index files no check.
    project = NewProject();
    auto *gear = static_cast<CCompleteGear *>(project->gears->AddNew());
    gear->itemId = 99;
    gear->gumpId = 49999;
    gear->art->SetData(Filled(10, 1));
    gear->maleGump->SetData(Filled(8, 1));
    gear->femaleGump->SetData(Filled(8, 2));
    auto within = Run(Options(true));
    ASSERT_TRUE(within) << within.error();
    EXPECT_TRUE(within->warnings.empty());
    gear->gumpId = 50000;
    CompileOptions unchecked;
    auto noFolder = Run(unchecked);
    ASSERT_TRUE(noFolder) << noFolder.error();
    EXPECT_TRUE(noFolder->warnings.empty());
}

TEST_F(ClientOutputsTest, AnOutputInAnotherLetterCaseIsReplacedUnderItsName)
{
    test::WriteFileText(out / "verdata.mul", "old patch file");
    test::WriteFileText(out / "TILEDATA.MUL", "old table");
    auto summary = Run(Options());
    ASSERT_TRUE(summary) << summary.error();
    EXPECT_EQ(FilesIn(out.Path()),
              (std::set<std::string>{"verdata.mul", "TILEDATA.MUL", "Verdata.scp", "RadarCol.Mul"}));
    EXPECT_EQ(test::ReadFileBytes(out / "verdata.mul"), (Bytes{0, 0, 0, 0}));
    EXPECT_EQ(test::ReadFileBytes(out / "TILEDATA.MUL"), test::ReadFileBytes(client / "TileData.mul"));
    ASSERT_EQ(summary->keptNames.size(), 2u);
    EXPECT_EQ(summary->keptNames[0].name, "Tiledata.mul");
    EXPECT_EQ(summary->keptNames[0].file, out / "TILEDATA.MUL");
    EXPECT_EQ(summary->keptNames[1].name, "Verdata.mul");
    EXPECT_EQ(summary->keptNames[1].file, out / "verdata.mul");
    EXPECT_NE(std::find(summary->files.begin(), summary->files.end(), out / "verdata.mul"), summary->files.end());
}

} // namespace
} // namespace quarnel
