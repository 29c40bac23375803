// What the compile writes for a real client: checks against the client's
// tables, output names that follow the folder's spelling, and patched copies
// of the client's own index/data pairs and package containers (read back
// with the independent reader of support/mini_package.h), with or without
// the loaded patch file's entries.

#include "compile/compile.h"

#include "base/text.h"
#include "blocks/anim_test_data.h"
#include "blocks/array_block_anim.h"
#include "blocks/block_anim.h"
#include "blocks/block_art.h"
#include "blocks/block_gump_art.h"
#include "blocks/block_multi.h"
#include "blocks/block_tiledata.h"
#include "gamefiles/anim_frame_container.h"
#include "gamefiles/classic_package.h"
#include "gamefiles/index_file.h"
#include "gamefiles/original_anim.h"
#include "gamefiles/original_art.h"
#include "gamefiles/original_files.h"
#include "gamefiles/original_multi.h"
#include "gamefiles/original_radarcol.h"
#include "gamefiles/original_tiledata.h"
#include "gamefiles/original_verdata.h"
#include "gamefiles/package_container.h"
#include "gamefiles/verdata_file.h"
#include "items/complete_critter.h"
#include "items/complete_gear.h"
#include "items/complete_landtile.h"
#include "items/complete_lists.h"
#include "items/complete_multi.h"
#include "project/classes.h"
#include "project/project_file.h"
#include "support/mini_package.h"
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
        // Lengths are multiples of 12, the size of a classic multi row, so the same helper can
        // also stand in for multi.mul.
        const std::size_t length = 12 * (1 + i % 4);
        // The offset is the data size before this record's bytes are pushed; taking it after the
        // loop below would point every record at its own end.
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
    // Keyed by entry number and not by position, so two originals can be compared even when one of
    // them has more entries. A block that fails to read is reported and left out of the map, which
    // lets the remaining entries still be read.
    std::map<std::int32_t, Bytes> out;
    for (int pos = 0; pos < original.EntryCount(); ++pos) {
        auto block = original.ReadBlock(pos);
        EXPECT_TRUE(block) << block.error();
        if (block) out[original.EntryNumber(pos)] = (*block)->Data();
    }
    return out;
}

// An index/data pair: records listed get a few bytes telling them apart,
// the others are absent.
void WriteSparsePair(const std::filesystem::path &folder, const std::string &indexName, const std::string &dataName,
                     int count, const std::set<int> &present)
{
    Bytes index;
    Bytes data;
    ByteWriter wi(index);
    for (int i = 0; i < count; ++i) {
        if (!present.count(i)) {
            wi.I32(-1);
            wi.I32(0);
            wi.I32(0);
            continue;
        }
        const std::size_t length = 12 + i % 5;
        wi.I32(static_cast<std::int32_t>(data.size()));
        wi.I32(static_cast<std::int32_t>(length));
        // The high half is the width and the low half the height: record 8 gives 0x0002000B, 2
        // wide and 11 high. Records that are not gumps carry the value too, which does no harm to
        // these tests.
        wi.I32(0x00020003 + i); // a gump's width and height
        for (std::size_t k = 0; k < length; ++k) data.push_back(static_cast<std::uint8_t>(i * 31 + k));
    }
    test::WriteFileBytes(folder / indexName, index);
    test::WriteFileBytes(folder / dataName, data);
}

// A container made from a pair with the product's writer, the pair removed.
void PackPair(const std::filesystem::path &folder, PackagedKind kind, const char *index, const char *data,
              const char *container, int count, const std::set<int> &present, bool keepPair = false)
{
    WriteSparsePair(folder, index, data, count, present);
    auto entries = PackageEntriesFromClassicPair(kind, folder / index, folder / data);
    ASSERT_TRUE(entries) << entries.error();
    ASSERT_TRUE(WritePackageContainer(folder / container, *entries, 100));
    // Without the pair in the folder the compile finds only the container, so only that is copied.
    // A test that wants both forms passes keepPair.
    if (keepPair) return;
    std::filesystem::remove(folder / index);
    std::filesystem::remove(folder / data);
}

// Each entry's own header and stored bytes, by name hash.
std::map<std::uint64_t, Bytes> StoredEntries(const Bytes &file)
{
    // Only the record list is wanted here; the unpacked contents that MiniRead returns are
    // dropped.
    std::vector<test::MiniEntry> records;
    (void)test::MiniRead(file, &records);
    std::map<std::uint64_t, Bytes> out;
    for (const test::MiniEntry &e : records) {
        const auto first = file.begin() + static_cast<std::ptrdiff_t>(e.offset);
        // Header and stored bytes lie next to each other from the entry's offset, so one slice of
        // headerLength + stored covers both.
        out[e.hash] = Bytes(first, first + e.headerLength + e.stored);
    }
    return out;
}

std::uint64_t Hash(const std::string &name) { return PackageNameHash(name); }

// Builds a gump as a container holds it. A container has no index record with an extra field, so
// width and height stand in front of the pixel data as two 32-bit numbers.
Bytes GumpEntry(std::uint32_t width, std::uint32_t height, const Bytes &data)
{
    Bytes out;
    ByteWriter w(out);
    w.U32(width);
    w.U32(height);
    w.Append(data);
    return out;
}

// Adds a patch entry that belongs to no item of the project, such as a sound. The project owns it
// after the move, and the compile has to pick it up from otherEntries.
void AddEntry(CLibraryDoc &project, std::int32_t fileId, std::int32_t blockId, const Bytes &bytes)
{
    auto entry = std::make_unique<CVerdata>(fileId);
    entry->blockId = blockId;
    entry->content->SetData(bytes);
    project.otherEntries->Add(std::move(entry));
}

bool Holds(const test::TempDir &folder, const char *name) { return std::filesystem::exists(folder / name); }

// Gives each test its own client folder, output folder, loaded tables and empty project. The tests
// add client files, fill the project, then call Run and inspect out. The two folders are declared
// first, so they are destroyed after the objects loaded from them.
class ClientOutputsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterAllClasses();
        test::WriteEssentials(client.Path());
        // The essential tables are read into memory here, before the test body runs. Client files
        // that a test adds later are not part of this import; the compile finds them through the
        // folder named in the options.
        ASSERT_TRUE(originals.ImportAllEssential(client.Path()));
        project = NewProject();
    }

    // Returns the result unchecked because several tests expect a failure and look at its text.
    // Everything the compile reads beyond the project and the client folder comes from originals,
    // so a test can swap the loaded patch entries before calling it.
    Result<CompileSummary> Run(const CompileOptions &options)
    {
        return Compile(*project, *originals.verdata, *originals.tileData, *originals.radarCol, out.Path(), {}, options);
    }
    // The flags are positional: Options(true) makes entries beyond a table an error,
    // Options(false, true) asks for patched copies, and a third true also merges the loaded patch
    // file into them.
    CompileOptions Options(bool strict = false, bool clientFiles = false, bool withVerdata = false) const
    {
        CompileOptions options;
        options.clientFolder = client.Path();
        options.strict = strict;
        options.clientFiles = clientFiles;
        options.withVerdata = withVerdata;
        return options;
    }

    test::TempDir client;
    test::TempDir out;
    COriginalFiles originals;
    std::unique_ptr<CLibraryDoc> project;
};

TEST_F(ClientOutputsTest, ClientFilesHoldTheNewEntriesAndEveryOtherEntryUnchanged)
{
#ifdef _WIN32
    GTEST_SKIP() << "names that differ only in case are one file on Windows";
#endif
    // Animations and multis in lower case, as clients copied to Linux often
    // come: the copies keep the client's spelling.
    WritePair(client.Path(), "ArtIdx.mul", "Art.mul", 16384 + 40);
    WritePair(client.Path(), "GumpIdx.mul", "GumpArt.mul", 10020);
    WritePair(client.Path(), "anim.idx", "anim.mul", 400);
    WritePair(client.Path(), "multi.idx", "multi.mul", 12);

    auto *critter = static_cast<CCompleteCritterHigh *>(project->critterHighs->AddNew());
    critter->name = "Wolf";
    critter->itemId = 7; // a present art entry is replaced
    // High creatures own 110 entries each, so creature 2 starts at 2 * 110 = 220. Its last slot,
    // 109, is entry 329 and still lies inside the 400 records of anim.idx.
    critter->critterId = 2;
    critter->art->SetData(Filled(30, 0xA1));
    critter->anims->DeleteAll();
    // The first and last slots and one in between are filled. The others are null but keep their
    // places, since a slot's position decides its entry number; dropping them would move slot 109
    // to 222.
    for (int k = 0; k < 110; ++k) {
        if (k != 0 && k != 4 && k != 109) {
            critter->anims->Add(nullptr);
            continue;
        }
        auto slot = std::make_unique<CBlockAnim>();
        // Length and fill both depend on the slot, so an animation written under the wrong number
        // cannot pass the comparison.
        slot->SetData(Filled(100 + k, static_cast<std::uint8_t>(k)));
        critter->anims->Add(std::move(slot));
    }
    auto *gear = static_cast<CCompleteGear *>(project->gears->AddNew());
    gear->name = "Robe";
    gear->itemId = 37; // absent in the client: record 16421 is one of every third
    // The female gump is the male number plus 10000. Record 10008 fits in the 10020 records
    // written above, so this index keeps its length.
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
        EXPECT_TRUE(test::NamesIn(out.Path()).count(name)) << name;
    EXPECT_FALSE(test::NamesIn(out.Path()).count("Anim.mul"));
    EXPECT_FALSE(test::NamesIn(out.Path()).count("Sound.mul")) << "the project has no sounds";

    // Each data file starts with the client's, byte for byte.
    for (const char *name : {"Art.mul", "GumpArt.mul", "anim.mul", "multi.mul"}) {
        // New bytes go after the client's data instead of over it, so the index records that were
        // not changed still point at the right place.
        const Bytes before = test::ReadFileBytes(client / name);
        const Bytes after = test::ReadFileBytes(out / name);
        // This has to stop the test before std::equal, which reads as many bytes from after as
        // before holds.
        ASSERT_GE(after.size(), before.size()) << name;
        EXPECT_TRUE(std::equal(before.begin(), before.end(), after.begin())) << name;
    }

    // The numbers in added are entry numbers as the loaders report them: art counts from item 0,
    // not from the first record of the index, so item 37 is 37 here and record 16421 in the file.
    struct Kind {
        OriginalKind kind;
        std::map<std::int32_t, Bytes> added;
    };
    // The animation lengths follow from the slots filled above: slot 4 gives 104 bytes of value 4
    // at entry 224, and slot 109 gives 209 bytes of value 109 at entry 329.
    const std::vector<Kind> kinds = {
        {OriginalKind::Art, {{7, Filled(30, 0xA1)}, {37, Filled(40, 0xB2)}}},
        {OriginalKind::GumpArt, {{8, Filled(24, 0xC3)}, {10008, Filled(28, 0xD4)}}},
        {OriginalKind::Anim, {{220, Filled(100, 0)}, {224, Filled(104, 4)}, {329, Filled(209, 109)}}},
        {OriginalKind::Multi, {{15, Filled(36, 0xE5)}}},
    };
    for (const Kind &kind : kinds) {
        SCOPED_TRACE(KindInfo(kind.kind).data);
        // Fresh loaders for each kind read the client's folder and the output separately, so
        // nothing cached from the compile can hide a bad file.
        COriginalFiles before;
        COriginalFiles after;
        ASSERT_TRUE(before.LoadFromFolder(kind.kind, client.Path()));
        ASSERT_TRUE(after.LoadFromFolder(kind.kind, out.Path()));
        // The cast to a reference throws if the kind is not an indexed original, so a wrong kind
        // in the list ends the test instead of reading through a null pointer.
        auto pick = [&](COriginalFiles &files) -> COriginalIndexed & {
            return dynamic_cast<COriginalIndexed &>(*files.Loaded(kind.kind));
        };
        // Laying the added entries over the client's own and comparing whole maps covers three
        // things at once: the new bytes, every untouched entry, and that no extra entry appeared.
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
    // Multi 15 needs records 0 to 15, which makes 16. The client supplied 0 to 11, so 12 to 14
    // only fill the gap and must read as absent, not as empty entries at offset 0.
    ASSERT_EQ(multis->size(), 16u);
    for (int i = 12; i < 15; ++i) EXPECT_FALSE((*multis)[static_cast<std::size_t>(i)].Present());
}

TEST_F(ClientOutputsTest, ClientFilesNeedTheClientsPair)
{
    auto *critter = static_cast<CCompleteCritterHigh *>(project->critterHighs->AddNew());
    // The default slots go away so that a single filled direction remains, which is the one thing
    // that needs an animation source from the client. The client folder holds only the essential
    // tables here.
    critter->anims->DeleteAll();
    auto slot = std::make_unique<CBlockAnim>();
    slot->SetData(Filled(8, 1));
    critter->anims->Add(std::move(slot));
    // Its empty art is written to the patch file but adds nothing to a copy,
    // so no art pair is asked for.
    ASSERT_EQ(critter->art->size, 0);
    auto summary = Run(Options(false, true));
    ASSERT_FALSE(summary);
    // Either form of the client's animations would do, so the message has to name both.
    for (const char *part : {"Anim.mul", "AnimationFrame1.uop"})
        EXPECT_NE(summary.error().find(part), std::string::npos) << summary.error();
    // The missing source is found before any output is written, so a failed compile leaves no half
    // set of files.
    EXPECT_TRUE(test::NamesIn(out.Path()).empty());
}

TEST_F(ClientOutputsTest, MultisTakeTheRecordSizeOfANewerClientsMultiFile)
{
    const auto fixtures = test::FixturePath("real-client-hs");
    for (const char *name : {"multi.idx", "multi.mul"})
        if (!std::filesystem::exists(fixtures / name)) GTEST_SKIP() << test::MissingFixture(fixtures / name);
    std::filesystem::copy_file(fixtures / "multi.idx", client / "multi.idx");
    std::filesystem::copy_file(fixtures / "multi.mul", client / "multi.mul");
    auto *multi = static_cast<CCompleteMulti *>(project->multis->AddNew());
    // Records run from 0 to 8479, so the index grows past one absent record before the new one.
    multi->multiId = 8481; // the client's multi.idx holds 8480 records
    // Two classic rows of 12 bytes: item 1 at (2, 3, 4), then item 9 at (-2, 1, 0), both with
    // flags 0.
    const Bytes components = {1, 0, 2, 0, 3, 0, 4, 0, 0, 0, 0, 0, 9, 0, 0xFE, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0};
    multi->blocks->SetData(components);

    auto summary = Run(Options(false, true));
    ASSERT_TRUE(summary) << summary.error();
    COriginalFiles after;
    ASSERT_TRUE(after.LoadFromFolder(OriginalKind::Multi, out.Path()));
    EXPECT_EQ(after.multi->recordSize, COriginalMulti::kWideRecordSize);
    // The new multi has the highest number, so it is at the last position. Positions count loaded
    // entries, which is why the number is asked for and not assumed.
    const int lastPos = after.multi->EntryCount() - 1;
    EXPECT_EQ(after.multi->EntryNumber(lastPos), 8481);
    // Two rows now take 16 bytes each, the size the client's file uses. Writing the 24 classic
    // bytes unchanged would make readers of that file split the rows in the wrong places.
    EXPECT_EQ(after.multi->EntryRecord(lastPos).length, 32);
    CBlock *block = after.multi->GetBlock(after.multi->EntryCount() - 1);
    ASSERT_TRUE(block) << after.multi->LastError();
    // Reading takes the extra bytes of each row off again, so the block equals the 24 classic
    // bytes that went in.
    EXPECT_EQ(block->Data(), components);
}

// One entry beyond each table: a warning naming the item and the number, and
// with strict an error before anything is written.
TEST_F(ClientOutputsTest, EntriesBeyondTheClientsTablesWarnAndStrictStops)
{
    // Each table ends exactly one short of a number used below: art items 0 to 99, gumps 0 to
    // 59999, multis 0 to 49 and animations 0 to 329. An off-by-one in a limit check would
    // therefore show.
    WritePair(client.Path(), "ArtIdx.mul", "Art.mul", 16384 + 100);
    WritePair(client.Path(), "GumpIdx.mul", "GumpArt.mul", 60000);
    WritePair(client.Path(), "Multi.idx", "Multi.mul", 50);
    WritePair(client.Path(), "Anim.idx", "Anim.mul", 330);

    // add puts a single item into an empty project, and expected lists fragments instead of the
    // full sentence, so wording around them may change without breaking the test.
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
             // The male gump 50000 is inside the table and only the female one, 50000 + 10000, is
             // the first number past it. The warning must therefore come from the derived number
             // and not from gumpId itself.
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
             // 3 * 110 = 330, one past the last record.
             critter->critterId = 3; // entries 330...
             critter->art.reset();
             critter->anims->DeleteAll();
             auto slot = std::make_unique<CBlockAnim>();
             slot->SetData(Filled(8, 1));
             critter->anims->Add(std::move(slot));
         },
         {"creature \"Drake\"", "animation 330", "Anim.idx", "330 entries"}},
        {"animated gear",
         [](CLibraryDoc &p) {
             auto *gear = static_cast<CCompleteGearAnim *>(p.gearAnims->AddNew());
             gear->name = "Horns";
             // Gump 50401 stands for body 401. Bodies of this range take 175 entries each, so the
             // one after body 400 starts at 35000 + 175 = 35175.
             gear->gumpId = 50401; // entries 35175...
             gear->art->ClearData();
             gear->maleGump->ClearData();
             gear->femaleGump->ClearData();
             gear->anims->DeleteAll();
             // The null slot counts: the filled one is slot 1, so the warning has to say 35176 and
             // not 35175.
             gear->anims->Add(nullptr);
             auto slot = std::make_unique<CBlockAnim>();
             slot->SetData(Filled(8, 1));
             gear->anims->Add(std::move(slot));
         },
         {"animated gear \"Horns\"", "animation 35176", "Anim.idx", "330 entries"}},
        {"tiledata",
         [](CLibraryDoc &p) {
             auto *tile = static_cast<CCompleteLandTile *>(p.landTiles->AddNew());
             tile->name = "Far";
             tile->itemId = 64; // the table holds items 0 to 63
             // With no picture left, the tiledata record is the only thing this item adds, so the
             // first warning can only be about that table.
             tile->art.reset();
             tile->tileData = std::make_unique<CBlockTileData>();
             (void)tile->tileData->Lock();
             // The name is changed between Lock and Commit, which bracket an edit of the block.
             tile->tileData->SetName("far");
             (void)tile->tileData->Commit();
         },
         {"land tile \"Far\"", "tiledata item 64 (0x40)", "Tiledata.mul", "64 items"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh project for each case keeps the items of earlier cases out, so warnings[0]
        // belongs to the item just added.
        project = NewProject();
        c.add(*project);
        // The checks run on the client's tables even though no patched copies are asked for.
        auto summary = Run(Options());
        ASSERT_TRUE(summary) << summary.error();
        // The entries beyond a table come first (an item without a picture
        // may follow).
        ASSERT_FALSE(summary->warnings.empty());
        for (const std::string &part : c.expected)
            EXPECT_NE(summary->warnings[0].find(part), std::string::npos) << summary->warnings[0];

        // The first run succeeded and left its outputs here. Without emptying the folder, the
        // check below that strict writes nothing would fail on those old files.
        std::filesystem::remove_all(out.Path());
        std::filesystem::create_directory(out.Path());
        auto strict = Run(Options(true));
        ASSERT_FALSE(strict);
        // Strict must report the same sentence that the plain run gives as a warning, so the whole
        // text is looked up and not only fragments of it.
        EXPECT_NE(strict.error().find(summary->warnings[0]), std::string::npos) << strict.error();
        EXPECT_TRUE(test::NamesIn(out.Path()).empty());
    }

    // Within every table: no warning; without the index files no check.
    project = NewProject();
    auto *gear = static_cast<CCompleteGear *>(project->gears->AddNew());
    // The highest numbers that still fit: item 99 of 100, and gump 49999, whose female gump 59999
    // is the last of 60000. Strict is used so that a wrong limit fails the compile.
    gear->itemId = 99;
    gear->gumpId = 49999;
    gear->art->SetData(Filled(10, 1));
    gear->maleGump->SetData(Filled(8, 1));
    gear->femaleGump->SetData(Filled(8, 2));
    auto within = Run(Options(true));
    ASSERT_TRUE(within) << within.error();
    EXPECT_TRUE(within->warnings.empty());
    // The female gump is now 60000, which warned above. Default options name no client folder, so
    // there is no table to compare with and the compile stays silent.
    gear->gumpId = 50000;
    CompileOptions unchecked;
    auto noFolder = Run(unchecked);
    ASSERT_TRUE(noFolder) << noFolder.error();
    EXPECT_TRUE(noFolder->warnings.empty());
}

TEST_F(ClientOutputsTest, AnOutputInAnotherLetterCaseIsReplacedUnderItsName)
{
    // These two files have names the compile also writes, but in another spelling. Their old
    // content must be gone afterwards, while their names must stay.
    test::WriteFileText(out / "verdata.mul", "old patch file");
    test::WriteFileText(out / "TILEDATA.MUL", "old table");
    auto summary = Run(Options());
    ASSERT_TRUE(summary) << summary.error();
    // Comparing the full set of names also rules out a second file under the usual spelling next
    // to the old one.
    EXPECT_EQ(test::NamesIn(out.Path()),
              (std::set<std::string>{"verdata.mul", "TILEDATA.MUL", "Verdata.scp", "RadarCol.Mul"}));
    // An empty project gives a patch file that is just its 32-bit entry count, zero.
    EXPECT_EQ(test::ReadFileBytes(out / "verdata.mul"), (Bytes{0, 0, 0, 0}));
    // With no item to change it, the table written is the client's own, byte for byte.
    EXPECT_EQ(test::ReadFileBytes(out / "TILEDATA.MUL"), test::ReadFileBytes(client / "TileData.mul"));
    ASSERT_EQ(summary->keptNames.size(), 2u);
    // name is the spelling the compile would have used and file is the path it really wrote to.
    EXPECT_EQ(summary->keptNames[0].name, "Tiledata.mul");
    EXPECT_EQ(summary->keptNames[0].file, out / "TILEDATA.MUL");
    EXPECT_EQ(summary->keptNames[1].name, "Verdata.mul");
    EXPECT_EQ(summary->keptNames[1].file, out / "verdata.mul");
    // The list of written files must also carry the spelling on disk, or a caller could not open
    // the path on a system that tells letter case apart.
    EXPECT_NE(std::find(summary->files.begin(), summary->files.end(), out / "verdata.mul"), summary->files.end());
}

TEST_F(ClientOutputsTest, ContainersGetTheProjectsEntriesAndKeepEveryOtherEntryAsStored)
{
    PackPair(client.Path(), PackagedKind::Art, "ArtIdx.mul", "Art.mul", "artLegacyMUL.uop", 16384 + 40,
             {3, 16384 + 7, 16384 + 8, 16384 + 20});
    // The container is made from only 20 records, yet gump 10008 can be added below: entries are
    // found by the hash of their name, so there is no table that would have to grow.
    PackPair(client.Path(), PackagedKind::Gump, "GumpIdx.mul", "GumpArt.mul", "gumpartLegacyMUL.uop", 20, {1, 8, 9});
    PackPair(client.Path(), PackagedKind::Sound, "SoundIdx.mul", "Sound.mul", "SOUNDLEGACYMUL.UOP", 10, {0, 4});
    // A multi collection with one entry of its own and the housing entry.
    std::vector<PackageWriteEntry> multis(2);
    multis[0].hash = Hash("build/multicollection/000002.bin");
    multis[0].data = Filled(30, 0x5A);
    multis[0].compression = PackageCompression::Zlib;
    multis[1].hash = Hash("build/multicollection/housing.bin");
    multis[1].data = Filled(50, 0x77);
    ASSERT_TRUE(WritePackageContainer(client / "MultiCollection.uop", multis, 100));

    auto *gear = static_cast<CCompleteGear *>(project->gears->AddNew());
    gear->name = "Robe";
    gear->itemId = 7; // replaces the client's art 7
    gear->gumpId = 8; // replaces gump 8; the female gump 10008 is new
    gear->art->SetData(Filled(40, 0xB2));
    gear->maleGump->SetData(Filled(24, 0xC3));
    // Width 6 and height 4, packed as in a gump index. In the container they must turn into two
    // separate numbers in front of the data.
    gear->maleGump->extra = 0x00060004;
    gear->femaleGump->SetData(Filled(28, 0xD4));
    gear->femaleGump->extra = 0x00070004;
    auto *tower = static_cast<CCompleteMulti *>(project->multis->AddNew());
    tower->multiId = 15;
    // Two classic rows: item 0x1234 at (1, -2, 3) visible (flag 1), item 5
    // at (0, 0, 0) invisible (flag 0), then a stray byte.
    const Bytes rows = {0x34, 0x12, 1, 0, 0xFE, 0xFF, 3, 0, 1, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9};
    tower->blocks->SetData(rows);
    AddEntry(*project, VerdataFile::Sound, 4, Filled(64, 0x44));   // replaced
    AddEntry(*project, VerdataFile::Sound, 300, Filled(48, 0x33)); // added

    // The inputs are read before the compile and serve as the baseline. The cases below hold
    // references to them, so they must live until the end of the test.
    const Bytes artIn = test::ReadFileBytes(client / "artLegacyMUL.uop");
    const Bytes gumpIn = test::ReadFileBytes(client / "gumpartLegacyMUL.uop");
    const Bytes soundIn = test::ReadFileBytes(client / "SOUNDLEGACYMUL.UOP");
    const Bytes multiIn = test::ReadFileBytes(client / "MultiCollection.uop");
    auto summary = Run(Options(false, true));
    ASSERT_TRUE(summary) << summary.error();
    EXPECT_EQ(summary->clientEntries, 1 + 2 + 2 + 1);
    EXPECT_FALSE(Holds(out, "ArtIdx.mul")) << "no pair in the client's folder, none written";

    // The flag changes sense on the way: classic 1, visible, becomes 0 and classic 0 becomes 1.
    // Each row takes 14 bytes here: item, x, y, z and flag in 16 bits each, then a 32-bit zero.
    // The stray byte 9 makes no third row, so the count stays 2.
    const Bytes multiEntry = {15,   0,    0, 0, 2,    0,    0, 0,                    // number, rows
                              0x34, 0x12, 1, 0, 0xFE, 0xFF, 3, 0, 0, 0, 0, 0, 0, 0,  // visible
                              5,    0,    0, 0, 0,    0,    0, 0, 1, 0, 0, 0, 0, 0}; // invisible
    struct Case {
        const char *name;
        const Bytes &in;
        std::map<std::uint64_t, Bytes> changed; // by hash, as read
    };
    const std::vector<Case> cases = {
        {"artLegacyMUL.uop", artIn, {{Hash("build/artlegacymul/00016391.tga"), Filled(40, 0xB2)}}},
        {"gumpartLegacyMUL.uop",
         gumpIn,
         {{Hash("build/gumpartlegacymul/00000008.tga"), GumpEntry(6, 4, Filled(24, 0xC3))},
          {Hash("build/gumpartlegacymul/00010008.tga"), GumpEntry(7, 4, Filled(28, 0xD4))}}},
        {"SOUNDLEGACYMUL.UOP",
         soundIn,
         {{Hash("build/soundlegacymul/00000004.dat"), Filled(64, 0x44)},
          {Hash("build/soundlegacymul/00000300.dat"), Filled(48, 0x33)}}},
        {"MultiCollection.uop", multiIn, {{Hash("build/multicollection/000015.bin"), multiEntry}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Holds(out, c.name)) << "written under the client's spelling";
        const Bytes copy = test::ReadFileBytes(out / c.name);
        // The expected content starts from the client's file. Entries with a known hash are
        // overwritten and the others added, so the same loop serves both cases; an entry lost or
        // added by mistake breaks the equality.
        auto expected = test::MiniRead(c.in);
        for (const auto &[hash, bytes] : c.changed) expected[hash] = bytes;
        EXPECT_EQ(test::MiniRead(copy), expected);
        // The client's other entries keep their stored bytes.
        const auto storedIn = StoredEntries(c.in);
        const auto storedOut = StoredEntries(copy);
        for (const auto &[hash, bytes] : storedIn) {
            if (c.changed.count(hash)) continue;
            ASSERT_TRUE(storedOut.count(hash));
            EXPECT_EQ(storedOut.at(hash), bytes);
        }
    }
}

// The patch file's entries go into the copies only when asked: a later entry
// of the same number wins over an earlier one, the project's over both.
TEST_F(ClientOutputsTest, WithVerdataTheLoadedPatchFilesEntriesGoIntoTheCopies)
{
    // Art as a container and as a pair: both are copied.
    PackPair(client.Path(), PackagedKind::Art, "ArtIdx.mul", "Art.mul", "artLegacyMUL.uop", 16384 + 40, {16384 + 5},
             true);
    // Owns the entries while raw pointers to them are handed to the writer, so it has to outlive
    // the call to WriteVerdataBytes.
    std::vector<std::unique_ptr<CVerdata>> patches;
    auto patch = [&](std::int32_t item, std::uint8_t fill) {
        patches.push_back(std::make_unique<CVerdata>(VerdataFile::Art));
        patches.back()->blockId = item;
        patches.back()->content->SetData(Filled(20, fill));
    };
    patch(5, 0x11); // replaced by the project's
    patch(9, 0x21); // a patch-only entry, given twice: the later wins
    patch(9, 0x22);
    patch(30, 0x31); // patch-only
    std::vector<CVerdata *> raw;
    for (auto &e : patches) raw.push_back(e.get());
    // Writing the entries and reading them back puts them into originals the way a loaded patch
    // file would be. The order is kept, and the rule that the later entry 9 wins depends on it.
    auto file = WriteVerdataBytes(raw);
    ASSERT_TRUE(file);
    ASSERT_TRUE(originals.verdata->ReadBytes(*file));
    auto *gear = static_cast<CCompleteGear *>(project->gears->AddNew());
    gear->itemId = 5;
    gear->art->SetData(Filled(40, 0xB2));

    // Keys are record numbers of the whole art index, where items start at 16384. Item 9 expects
    // 0x22, from the second of its two patch entries, and item 5 the project's 40 bytes and not
    // the patch file's 20.
    const std::map<std::int64_t, Bytes> expected = {
        {16384 + 5, Filled(40, 0xB2)}, {16384 + 9, Filled(20, 0x22)}, {16384 + 30, Filled(20, 0x31)}};
    // Both runs use the same output folder and differ only in the flag, so patch entries 9 and 30
    // may appear only in the second.
    for (bool withVerdata : {false, true}) {
        SCOPED_TRACE(withVerdata);
        auto summary = Run(Options(false, true, withVerdata));
        ASSERT_TRUE(summary) << summary.error();
        const auto container = test::MiniRead(test::ReadFileBytes(out / "artLegacyMUL.uop"));
        auto index = ReadIndexRecords(test::ReadFileBytes(out / "ArtIdx.mul"));
        ASSERT_TRUE(index);
        const Bytes data = test::ReadFileBytes(out / "Art.mul");
        for (const auto &[record, bytes] : expected) {
            const bool fromProject = record == 16384 + 5;
            const auto at = container.find(Hash(ArtEntryName(static_cast<std::uint32_t>(record))));
            // Items 9 and 30 exist only in the patch file, so without the flag they must be
            // missing and there are no bytes to compare.
            if (!withVerdata && !fromProject) {
                EXPECT_EQ(at, container.end()) << record;
                continue;
            }
            ASSERT_NE(at, container.end()) << record;
            EXPECT_EQ(at->second, bytes) << record;
            // The same entry is checked a second time through the pair: the index gives offset and
            // length, and the data file must hold the same bytes there as the container does.
            const IndexRecord &r = index->at(static_cast<std::size_t>(record));
            ASSERT_TRUE(r.Present()) << record;
            const auto first = data.begin() + r.offset;
            EXPECT_EQ(Bytes(first, first + r.length), bytes) << record;
        }
    }
}

// An index whose count some readers tell client generations by keeps it when
// the entries fit; an entry past it grows the copy and says so.
TEST_F(ClientOutputsTest, ArtIndexKeepsItsRecordCountUnlessAnEntryIsBeyondIt)
{
    // 0xC000 is 49152 records, of which 16384 come before the items. That leaves 32768 items, 0 to
    // 0x7FFF.
    constexpr int kRecords = 0xC000;
    WriteSparsePair(client.Path(), "ArtIdx.mul", "Art.mul", kRecords, {16384 + 1});
    auto *gear = static_cast<CCompleteGear *>(project->gears->AddNew());
    gear->art->SetData(Filled(40, 0xB2));

    struct Case {
        std::int32_t item;
        std::int64_t records;
    };
    // Item 0x7FFF is record 49151, the last one, so the count stays. Item 0x8000 is record 49152
    // and needs 49153 records.
    for (const Case c : {Case{0x7FFF, kRecords}, Case{0x8000, kRecords + 1}}) {
        SCOPED_TRACE(c.item);
        gear->itemId = c.item;
        auto summary = Run(Options(false, true));
        ASSERT_TRUE(summary) << summary.error();
        // An index record is 12 bytes, so the file size shows the count without reading the file.
        EXPECT_EQ(std::filesystem::file_size(out / "ArtIdx.mul"), static_cast<std::uintmax_t>(c.records * 12));
        std::vector<std::string> grown;
        // Other warnings may come along, so only those about growth are counted.
        for (const std::string &w : summary->warnings)
            if (w.find("grows") != std::string::npos) grown.push_back(w);
        if (c.records == kRecords) {
            EXPECT_TRUE(grown.empty());
            continue;
        }
        ASSERT_EQ(grown.size(), 1u);
        for (const char *part : {"ArtIdx.mul", "49152", "49153", "art", "another client generation"})
            EXPECT_NE(grown[0].find(part), std::string::npos) << grown[0];
    }
}

// A client with frame containers and no Anim.mul: the project's directions
// replace the client's in the entry of their body and action, in the
// container that holds it; an action no container holds is added to the
// first; a container that takes nothing is not copied.
TEST_F(ClientOutputsTest, FrameContainersGetTheProjectsDirectionsAndKeepEveryOtherEntryAsStored)
{
    // The seed changes frame size, fill and a palette color, so two directions made from different
    // seeds differ. Seed 5 starts with size 2 + 5 % 4 = 3 and fill 1 + 55 = 56; the palette color
    // alone would still tell seeds apart if the rest repeated.
    auto direction = [](int seed, int frames) {
        std::vector<test::AnimFrame> list;
        for (int k = 0; k < frames; ++k)
            list.push_back(test::SolidFrame(static_cast<std::int16_t>(2 + (seed + k) % 4), 3,
                                            static_cast<std::uint8_t>(1 + (seed * 11 + k) % 250)));
        auto palette = test::TestPalette();
        palette[1] = static_cast<std::uint16_t>(0x2000 + seed);
        return test::BuildAnimEntry(list, palette);
    };
    // Seeds run on from action to action: action(1) uses 5 to 9, action(2) 10 to 14 and so on up
    // to 24. The project and the patch file use 30 and above, so the source of each direction can
    // be told from its bytes.
    auto action = [&](int seed) {
        std::vector<Bytes> directions;
        for (int d = 0; d < 5; ++d) directions.push_back(direction(seed * 5 + d, 2));
        return directions;
    };
    // Turns classic directions into frame entries named by body and action. It returns a value, so
    // it can use only EXPECT inside; the ASSERT forms need a function returning void.
    auto container = [](const std::vector<std::tuple<std::uint32_t, std::uint32_t, std::vector<Bytes>>> &entries) {
        std::vector<PackageWriteEntry> written;
        for (const auto &[body, act, directions] : entries) {
            auto frames = AnimFramesFromClassicEntries(static_cast<std::uint16_t>(act), directions);
            EXPECT_TRUE(frames) << frames.error();
            written.push_back({Hash(AnimFrameEntryName(body, act)), *frames, PackageCompression::Zlib});
        }
        auto bytes = PackageContainerBytes(written, 10);
        EXPECT_TRUE(bytes) << bytes.error();
        return *bytes;
    };
    constexpr std::uint32_t kBody = 3, kAction = 2, kNewAction = 5;
    const std::vector<Bytes> theirs = action(1);
    // Spelled in lower case by this client.
    test::WriteFileBytes(client / "animationframe1.uop",
                         container({{kBody, 1, action(2)}, {kBody, kAction, theirs}, {7, 0, action(3)}}));
    test::WriteFileBytes(client / "AnimationFrame2.uop", container({{9, 0, action(4)}}));
    const Bytes in = test::ReadFileBytes(client / "animationframe1.uop");

    // The loaded patch file fills directions 1 and 3 of the new action; the
    // project's direction 3 wins.
    std::vector<std::unique_ptr<CVerdata>> patches;
    for (int d : {1, 3}) {
        patches.push_back(std::make_unique<CVerdata>(VerdataFile::Anim));
        // Patch entries still carry classic numbers: body 3, action 5, direction 1 is 3 * 110 + 5
        // * 5 + 1 = 356. The compile has to map that back to a body and action to find the
        // container entry.
        patches.back()->blockId = *AnimEntryNumber(kBody, kNewAction, d);
        patches.back()->content->SetData(direction(40 + d, 2));
    }
    std::vector<CVerdata *> raw;
    for (auto &e : patches) raw.push_back(e.get());
    auto file = WriteVerdataBytes(raw);
    ASSERT_TRUE(file);
    ASSERT_TRUE(originals.verdata->ReadBytes(*file));

    auto *critter = static_cast<CCompleteCritterHigh *>(project->critterHighs->AddNew());
    critter->critterId = kBody;
    critter->anims->DeleteAll();
    const Bytes ours = direction(30, 2), oursNew = direction(31, 2);
    for (int k = 0; k < CArrayBlockAnim::kHighCreature; ++k) {
        // Five directions make an action, so action 2 starts at slot 10 and direction 3 of action
        // 5 is slot 28. That slot is entry 330 + 28 = 358, the same one the patch file fills.
        const Bytes *bytes = k == static_cast<int>(kAction) * 5          ? &ours
                             : k == static_cast<int>(kNewAction) * 5 + 3 ? &oursNew
                                                                         : nullptr;
        if (!bytes) {
            critter->anims->Add(nullptr);
            continue;
        }
        auto slot = std::make_unique<CBlockAnim>();
        slot->SetData(*bytes);
        critter->anims->Add(std::move(slot));
    }

    auto summary = Run(Options(false, true, true));
    ASSERT_TRUE(summary) << summary.error();
    EXPECT_EQ(summary->clientEntries, 2);
    EXPECT_FALSE(Holds(out, "AnimationFrame2.uop")) << "it takes no entry";
    EXPECT_FALSE(Holds(out, "Anim.mul"));
    ASSERT_TRUE(Holds(out, "animationframe1.uop")) << "written under the client's spelling";
    const Bytes copy = test::ReadFileBytes(out / "animationframe1.uop");

    const std::uint64_t replaced = Hash(AnimFrameEntryName(kBody, kAction));
    const std::uint64_t added = Hash(AnimFrameEntryName(kBody, kNewAction));
    const auto storedIn = StoredEntries(in);
    const auto storedOut = StoredEntries(copy);
    // Exactly one entry more: the new action is added once, although its directions come from both
    // the project and the patch file.
    EXPECT_EQ(storedOut.size(), storedIn.size() + 1);
    for (const auto &[hash, bytes] : storedIn) {
        if (hash == replaced) continue;
        ASSERT_TRUE(storedOut.count(hash));
        EXPECT_EQ(storedOut.at(hash), bytes);
    }
    std::vector<test::MiniEntry> records;
    // Gives the unpacked content for the checks below and fills records with how each entry is
    // stored, which the content alone does not tell.
    const auto read = test::MiniRead(copy, &records);
    for (const test::MiniEntry &e : records) {
        if (e.hash != replaced) continue;
        EXPECT_EQ(e.compression, 1) << "compressed as the client's entry was";
    }

    ASSERT_TRUE(read.count(replaced));
    auto directions = ClassicAnimEntriesFromFrames(read.at(replaced));
    ASSERT_TRUE(directions) << directions.error();
    // The project has only direction 0 of this action. The other four must survive from the
    // client, so the entry is merged direction by direction and not replaced as a whole.
    EXPECT_EQ((*directions)[0], ours);
    for (std::size_t d = 1; d < 5; ++d) EXPECT_EQ((*directions)[d], theirs[d]) << d;

    ASSERT_TRUE(read.count(added));
    directions = ClassicAnimEntriesFromFrames(read.at(added));
    ASSERT_TRUE(directions) << directions.error();
    EXPECT_EQ((*directions)[1], direction(41, 2)) << "from the loaded patch file";
    // The patch file held seed 43 for this direction, so finding the project's seed 31 here shows
    // which source is laid on last.
    EXPECT_EQ((*directions)[3], oursNew) << "the project's wins";
    // Every direction of an entry holds as many frames (readers divide the
    // count by five): the missing ones hold two empty frames.
    const Bytes empty = test::BuildAnimEntry({test::AnimFrame{}, test::AnimFrame{}}, std::vector<std::uint16_t>(256));
    for (std::size_t d : {0u, 2u, 4u}) EXPECT_EQ((*directions)[d], empty) << d;
}

// A client entry the project's directions would join that does not read as
// frames stops the compile with where it lies; nothing is written.
TEST_F(ClientOutputsTest, ADamagedFrameEntryOfTheClientIsAnError)
{
    std::vector<PackageWriteEntry> entries(1);
    // Body 3, action 0 is the entry that the creature's slot 0 belongs to, so the compile has to
    // read it to keep the other four directions.
    entries[0].hash = Hash(AnimFrameEntryName(3, 0));
    entries[0].data = Filled(44, 0xFF); // a frame count of -1
    ASSERT_TRUE(WritePackageContainer(client / "AnimationFrame1.uop", entries, 10));
    auto *critter = static_cast<CCompleteCritterHigh *>(project->critterHighs->AddNew());
    critter->critterId = 3;
    critter->anims->DeleteAll();
    auto slot = std::make_unique<CBlockAnim>();
    // The project's own direction is well formed, so the error can only come from the client's
    // entry.
    slot->SetData(test::BuildAnimEntry({test::SolidFrame(2, 2, 1)}));
    critter->anims->Add(std::move(slot));
    auto summary = Run(Options(false, true));
    ASSERT_FALSE(summary);
    // The message must name the container, the body, the action and the count it read, enough to
    // find the entry in a large file.
    for (const char *part : {"AnimationFrame1.uop", "body 3", "action 0", "-1 frames"})
        EXPECT_NE(summary.error().find(part), std::string::npos) << summary.error();
    EXPECT_TRUE(test::NamesIn(out.Path()).empty());
}

} // namespace
} // namespace quarnel
