// The compile for newer clients: a Tiledata.mul of the newer layout (64-bit
// flags) written back with only the project's records changed, and multi
// components of 16 bytes in the patch file and in the client copies, told
// by the loaded tiledata or by the client version.

#include "compile/compile.h"

#include "blocks/block_multi.h"
#include "blocks/block_tiledata.h"
#include "gamefiles/index_file.h"
#include "gamefiles/original_files.h"
#include "gamefiles/original_multi.h"
#include "gamefiles/original_radarcol.h"
#include "gamefiles/original_tiledata.h"
#include "gamefiles/original_verdata.h"
#include "gamefiles/verdata_file.h"
#include "items/complete_gear.h"
#include "items/complete_lists.h"
#include "items/complete_multi.h"
#include "project/classes.h"
#include "project/project_file.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace quarnel {
namespace {

using namespace TileDataLayout;

// Items come in groups of 32 behind a 4-byte header. Item 0x1F03 is 7939 = 248 * 32 + 3, so its
// record is number 3 of group 248, past the land part, 248 whole groups and that group's header.
std::size_t WideEntryAt(int item)
{
    return kWideLandPartSize + static_cast<std::size_t>(item / 32) * kWideGroupSize + 4 +
           static_cast<std::size_t>(item % 32) * kWideEntrySize;
}

// The same sum with the classic sizes. Item 40 is record 8 of group 1: the land part, one whole
// group, 4 bytes of header and 8 records of 37 bytes.
std::size_t ClassicEntryAt(int item)
{
    return kLandPartSize + static_cast<std::size_t>(item / 32) * kGroupSize + 4 +
           static_cast<std::size_t>(item % 32) * kEntrySize;
}

// Two components whose bytes show where each field went.
const std::vector<MultiComponent> kComponents = {{0x1234, -3, 5, 10, 1}, {0x0FFF, 2, -2, 0, 0}};

// The same as a newer client reads them: a cliloc word 0 after each row.
const Bytes kWideRows = {0x34, 0x12, 0xFD, 0xFF, 0x05, 0x00, 0x0A, 0x00, 0x01, 0x00, 0x00,
                         0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0x0F, 0x02, 0x00, 0xFE, 0xFF,
                         0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};

// Works on real client files of the newer layout. The originals are loaded once for each test, and
// every Run in that test uses the same loaded objects and the same output folder, so a second Run
// starts from what the first one left.
class CompileWideTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterAllClasses();
        fixtures = test::FixturePath("real-client-hs");
        // A skip during set-up also keeps the test body from running, so without the fixtures
        // these tests are reported as skipped, not failed.
        for (const char *name : {"tiledata.mul", "multi.idx", "multi.mul"})
            if (!std::filesystem::exists(fixtures / name)) GTEST_SKIP() << test::MissingFixture(fixtures / name);
        // The fixtures are read where they are (copied on Windows, where
        // symbolic links need an administrator).
        for (const char *name : {"tiledata.mul", "multi.idx", "multi.mul"}) {
#ifdef _WIN32
            std::filesystem::copy_file(fixtures / name, client / name);
#else
            std::filesystem::create_symlink(fixtures / name, client / name);
#endif
        }
        // Two bytes for each of 16384 land tiles and 65536 items, 163840 bytes in all. The item
        // part has to reach 0xFFFF, the highest item the tests use.
        test::WriteFileBytes(client / "radarcol.mul", Bytes((16384 + 65536) * 2, 0x11));
        // The patch file starts with a 4-byte count of its entries; zero makes it a valid file
        // without patches.
        test::WriteFileBytes(client / "verdata.mul", Bytes(4, 0));
        ASSERT_TRUE(originals.ImportAllEssential(client.Path()));
        // The load recognises the layout from the file. Were it taken for classic, the tests would
        // exercise the wrong branch, so they stop here.
        ASSERT_EQ(originals.tileData->format, TileDataFormat::Wide);
        project = NewProject();
    }

    // Makes a gear that has a tiledata record and nothing else. The returned pointer belongs to
    // the project's list.
    CCompleteGear *AddGear(std::int32_t item, const std::string &name, std::uint64_t flags)
    {
        auto *gear = static_cast<CCompleteGear *>(project->gears->AddNew());
        gear->itemId = item;
        // The picture and both gumps are emptied so that they add nothing to the patch file. The
        // compile then warns about what is missing, which the first test allows for.
        gear->art->ClearData();
        gear->maleGump->ClearData();
        gear->femaleGump->ClearData();
        // The fields may be edited between Lock and Commit; Commit turns them back into the stored
        // bytes.
        EXPECT_TRUE(gear->tileData->Lock());
        gear->tileData->SetName(name);
        gear->tileData->SetFlags(flags);
        gear->tileData->height = 7;
        // The flags decide the stored size: a record whose flags fit in 32 bits takes 37 bytes,
        // one with a higher flag 41. Tests below depend on both.
        EXPECT_TRUE(gear->tileData->Commit());
        return gear;
    }
    void AddMulti(std::int32_t number)
    {
        auto *multi = static_cast<CCompleteMulti *>(project->multis->AddNew());
        multi->multiId = number;
        // The project stores classic rows of 12 bytes, 24 for the two components. Widening them is
        // the compile's work.
        multi->blocks->SetData(EncodeMultiComponents(kComponents));
    }
    // Without a version the row size follows the layout of the loaded tiledata. With clientFiles
    // set, the compile also writes copies of the client's multi files beside the patch file.
    Result<CompileSummary> Run(std::optional<ClientVersion> version = std::nullopt, bool clientFiles = false)
    {
        CompileOptions options;
        options.clientFolder = client.Path();
        options.clientFiles = clientFiles;
        options.clientVersion = version;
        return Compile(*project, *originals.verdata, *originals.tileData, *originals.radarCol, out.Path(), {}, options);
    }
    // The bytes of the patch file's multi entry.
    Bytes PatchedMulti()
    {
        auto entries = ReadVerdataFile(out / "Verdata.mul");
        EXPECT_TRUE(entries) << entries.error();
        // The check above does not end the function, and a fatal assertion cannot be used where a
        // value is returned, so the failed read is left here by hand. The empty result then fails
        // the caller's comparison.
        if (!entries) return {};
        // Takes the first multi entry, which is enough because each test adds a single multi.
        for (const auto &e : *entries)
            if (e->fileId == VerdataFile::Multi) return *e->content->ReadBytes();
        ADD_FAILURE() << "no multi entry";
        return {};
    }

    std::filesystem::path fixtures;
    test::TempDir client;
    test::TempDir out;
    COriginalFiles originals;
    std::unique_ptr<CLibraryDoc> project;
};

// Only the project's records change; everything else, the land part with its
// first record before the first header included, stays byte for byte.
TEST_F(CompileWideTest, TiledataKeepsTheNewerLayoutAndChangesOnlyTheProjectsItems)
{
    // A classic record (32-bit flags: Wearable) and items past the classic
    // table's end, the last one included.
    AddGear(0x1F03, "Long Robe", std::uint64_t{1} << TileFlag::Wearable);
    AddGear(0x8000, "far robe", std::uint64_t{1} << TileFlag::Wearable);
    // Bit 36 can be stored in the 64-bit flags alone, and bit 0 beside it shows that both halves
    // arrive.
    AddGear(0xFFFF, "last", (std::uint64_t{1} << 36) | 1); // NoShadow and Background
    auto summary = Run();
    ASSERT_TRUE(summary) << summary.error();
    // The gear is a tiledata record alone; what it lacks is all that is
    // warned about.
    for (const std::string &warning : summary->warnings)
        EXPECT_TRUE(warning.find("has no picture") != std::string::npos ||
                    warning.find("has no gump") != std::string::npos ||
                    warning.find("has no layer") != std::string::npos)
            << warning;
    // One record for each of the three gears, including the two beyond 0x7FFF.
    EXPECT_EQ(summary->recordsMerged, 3);
    EXPECT_TRUE(summary->wideTileData);
    const auto phrases = DescribeCompile(*summary);
    EXPECT_NE(std::find(phrases.begin(), phrases.end(), "Tiledata.mul in the newer clients' layout (64-bit flags)"),
              phrases.end());

    const Bytes original = test::ReadFileBytes(fixtures / "tiledata.mul");
    const Bytes written = test::ReadFileBytes(out / "Tiledata.mul");
    // Records are replaced in place. A change of size would shift the offsets used next, so the
    // test stops if the sizes differ.
    ASSERT_EQ(written.size(), original.size());
    Bytes masked = written;
    // Puts the original 41 bytes back over each of the three records in a copy of the result.
    // Whatever still differs afterwards was changed outside them, so one comparison covers the
    // rest of the file.
    for (int item : {0x1F03, 0x8000, 0xFFFF}) {
        const auto at = static_cast<std::ptrdiff_t>(WideEntryAt(item));
        std::copy(original.begin() + at, original.begin() + at + 41, masked.begin() + at);
    }
    EXPECT_TRUE(masked == original) << "bytes outside the project's records changed";

    COriginalTileData back;
    ASSERT_TRUE(back.ReadFile(out / "Tiledata.mul"));
    EXPECT_EQ(back.format, TileDataFormat::Wide);
    // GetSection takes the item number itself, while Tile wants the place within the group of 32:
    // 7939 % 32 = 3.
    const CBlockTileData *robe = back.GetSection(0x1F03)->Tile(0x1F03 % 32);
    EXPECT_EQ(robe->name, "Long Robe");
    EXPECT_EQ(robe->flags, std::uint64_t{1} << TileFlag::Wearable) << "the high flags of a classic record are 0";
    EXPECT_EQ(robe->height, 7);
    // The last item is the last of its group: 0xFFFF % 32 = 31.
    const CBlockTileData *last = back.GetSection(0xFFFF)->Tile(31);
    EXPECT_EQ(last->name, "last");
    EXPECT_EQ(last->flags, (std::uint64_t{1} << 36) | 1);
    EXPECT_EQ(back.GetSection(0x8000)->Tile(0)->name, "far robe");

    // The radar colour table keeps its size.
    EXPECT_EQ(std::filesystem::file_size(out / "RadarCol.Mul"), std::filesystem::file_size(client / "radarcol.mul"));
}

// A project made for a classic client: its stored records have 37 bytes.
TEST_F(CompileWideTest, AClassicProjectCompilesUnchangedAgainstTheNewerLayout)
{
    // The flag lies within the low 32 bits, so Commit stores the short record that the next two
    // checks confirm.
    CCompleteGear *gear = AddGear(0x0E75, "backpack", 0x00200000);
    ASSERT_EQ(gear->tileData->size, 37);
    ASSERT_EQ(gear->tileData->DataFormat(), TileDataFormat::Classic);
    auto summary = Run();
    ASSERT_TRUE(summary) << summary.error();
    const Bytes written = test::ReadFileBytes(out / "Tiledata.mul");
    ByteReader r(written);
    r.Seek(WideEntryAt(0x0E75));
    // Reads all 64 bits. Had the 37 bytes been copied as they are, the fields after the classic
    // flags would land in the upper half and the number would differ.
    EXPECT_EQ(r.U64(), 0x00200000u);
    EXPECT_EQ(gear->tileData->size, 37) << "the project's record is not changed";
}

TEST_F(CompileWideTest, MultisGetSixteenByteRowsForTheNewerLayout)
{
    AddMulti(8481); // beyond the client's 8480 records
    // Asks for the client copies as well, because the second half of the test reads multi.mul and
    // its index back.
    auto summary = Run(std::nullopt, true);
    ASSERT_TRUE(summary) << summary.error();
    EXPECT_EQ(summary->multiRowSize, 16);
    // Counts multis, not rows: the two components belong to one.
    EXPECT_EQ(summary->multisWidened, 1);
    EXPECT_EQ(PatchedMulti(), kWideRows);
    const auto phrases = DescribeCompile(*summary);
    EXPECT_NE(std::find(phrases.begin(), phrases.end(),
                        "1 multi written with 16-byte component rows (clients from 7.0.9.0 on)"),
              phrases.end());

    // The copy of the client's multi file: its own multis unchanged, the new
    // one in 16-byte rows.
    COriginalFiles after;
    // Loading needs the index and the data file together, so this also shows that the two copies
    // agree.
    ASSERT_TRUE(after.LoadFromFolder(OriginalKind::Multi, out.Path()));
    EXPECT_EQ(after.multi->recordSize, 16u);
    // An entry's position and its multi number are different things, so the newest multi is looked
    // up by position and then checked by number.
    const int newest = after.multi->EntryCount() - 1;
    EXPECT_EQ(after.multi->EntryNumber(newest), 8481);
    // Two rows of 16 bytes.
    EXPECT_EQ(after.multi->EntryRecord(newest).length, 32);
    const Bytes data = test::ReadFileBytes(out / "multi.mul");
    const Bytes clientData = test::ReadFileBytes(fixtures / "multi.mul");
    // The new rows are appended, so the file grows by exactly 32 bytes and the client's own data
    // keeps its offsets.
    ASSERT_EQ(data.size(), clientData.size() + 32);
    EXPECT_TRUE(std::equal(clientData.begin(), clientData.end(), data.begin()));
    EXPECT_EQ(Bytes(data.end() - 32, data.end()), kWideRows);
    CBlock *block = after.multi->GetBlock(after.multi->EntryCount() - 1);
    ASSERT_TRUE(block) << after.multi->LastError();
    ASSERT_TRUE(static_cast<CBlockMulti *>(block)->Lock());
    // Reading the wide rows back gives the same five fields; the additional word of each row
    // leaves no trace in the components.
    EXPECT_EQ(static_cast<CBlockMulti *>(block)->components, kComponents);
    // The project keeps its own rows.
    EXPECT_EQ(static_cast<CCompleteMulti *>(project->multis->at(0))->blocks->Data(),
              EncodeMultiComponents(kComponents));
}

// The client version overrides the layout's guess, both ways.
TEST_F(CompileWideTest, TheClientVersionDecidesTheMultiRows)
{
    AddMulti(5);
    auto older = Run(ClientVersion{7, 0, 8, 99}, true);
    ASSERT_TRUE(older) << older.error();
    EXPECT_EQ(older->multiRowSize, 12);
    EXPECT_EQ(PatchedMulti(), EncodeMultiComponents(kComponents));
    const Bytes data = test::ReadFileBytes(out / "multi.mul");
    // Two rows of 12 bytes at the very end: even a number inside the client's own range gets its
    // new data appended, not written over the old.
    EXPECT_EQ(Bytes(data.end() - 24, data.end()), EncodeMultiComponents(kComponents));

    // Writes to the same folder, so the patch file read next is the one that replaced the first
    // run's.
    auto newer = Run(ClientVersion{7, 0, 9, 0});
    ASSERT_TRUE(newer) << newer.error();
    EXPECT_EQ(newer->multiRowSize, 16);
    EXPECT_EQ(PatchedMulti(), kWideRows);
}

// A classic client folder: 12-byte rows, unless the version says otherwise;
// a record's flags of newer clients do not fit its table.
TEST(CompileClassicTest, ClassicTablesKeepTwelveByteRowsAndDropHighFlags)
{
    RegisterAllClasses();
    test::TempDir client, out;
    // Two groups hold items 0 to 63. Item 40 falls in the second, which makes its offset depend on
    // the group size as well.
    test::WriteFileBytes(client / "TileData.mul", Bytes(kLandPartSize + 2 * kGroupSize, 0));
    // The colours cover the same 64 items after the 16384 land tiles, two bytes each.
    test::WriteFileBytes(client / "RadarCol.mul", Bytes((16384 + 64) * 2, 0));
    test::WriteFileBytes(client / "Verdata.mul", Bytes(4, 0));
    COriginalFiles originals;
    ASSERT_TRUE(originals.ImportAllEssential(client.Path()));
    auto project = NewProject();
    auto *multi = static_cast<CCompleteMulti *>(project->multis->AddNew());
    multi->multiId = 3;
    multi->blocks->SetData(EncodeMultiComponents(kComponents));
    auto *gear = static_cast<CCompleteGear *>(project->gears->AddNew());
    gear->itemId = 40;
    gear->art->ClearData();
    ASSERT_TRUE(gear->tileData->Lock());
    gear->tileData->SetName("hover");
    // Bit 33 does not fit a classic record, while 0x10 does, so the test can see which part is
    // dropped and which stays.
    gear->tileData->SetFlags((std::uint64_t{1} << 33) | 0x10);
    ASSERT_TRUE(gear->tileData->Commit());
    // Confirms that the project holds a wide record. With a short one there would be no high flag
    // to lose and the count below would mean nothing.
    ASSERT_EQ(gear->tileData->size, 41);

    // Reads the patch file anew at each call, since the second compile replaces it. A failed read
    // or a missing entry gives no bytes, which then fails the comparison.
    auto multiBytes = [&]() -> Bytes {
        auto entries = ReadVerdataFile(out / "Verdata.mul");
        if (!entries) return {};
        for (const auto &e : *entries)
            if (e->fileId == VerdataFile::Multi) return *e->content->ReadBytes();
        return {};
    };
    CompileOptions options;
    options.clientFolder = client.Path();
    auto summary =
        Compile(*project, *originals.verdata, *originals.tileData, *originals.radarCol, out.Path(), {}, options);
    ASSERT_TRUE(summary) << summary.error();
    EXPECT_EQ(summary->multiRowSize, 12);
    // The stored rows already have 12 bytes and go out as they are.
    EXPECT_EQ(summary->multisWidened, 0);
    EXPECT_FALSE(summary->wideTileData);
    EXPECT_EQ(multiBytes(), EncodeMultiComponents(kComponents));
    // The record goes in as a classic one, its high flag left out and said
    // so.
    EXPECT_EQ(summary->highFlagsDropped, 1);
    const Bytes table = test::ReadFileBytes(out / "Tiledata.mul");
    // The table keeps the size it was loaded with; the wide record must shrink to 37 bytes, or
    // every record after it would move.
    ASSERT_EQ(table.size(), kLandPartSize + 2 * kGroupSize);
    ByteReader r(table);
    r.Seek(ClassicEntryAt(40));
    // The lower 32 bits survive unchanged; bit 33 alone is cut off.
    EXPECT_EQ(r.U32(), 0x10u);
    // The name starts at its classic offset. Shortening the record means dropping the upper four
    // flag bytes, not cutting the tail.
    EXPECT_EQ(std::string(table.begin() + static_cast<std::ptrdiff_t>(ClassicEntryAt(40) + kNameOffset),
                          table.begin() + static_cast<std::ptrdiff_t>(ClassicEntryAt(40) + kNameOffset + 5)),
              "hover");
    const auto phrases = DescribeCompile(*summary);
    EXPECT_NE(std::find(phrases.begin(), phrases.end(),
                        "1 tiledata record lost the flags of newer clients (bits 32 to 63): the client's "
                        "Tiledata.mul has the classic layout"),
              phrases.end());

    // Only the version changes between the two compiles, so the wider rows come from it. The
    // classic tiledata by itself would give 12 bytes again.
    options.clientVersion = ClientVersion{7, 0, 15, 1};
    auto newer =
        Compile(*project, *originals.verdata, *originals.tileData, *originals.radarCol, out.Path(), {}, options);
    ASSERT_TRUE(newer) << newer.error();
    EXPECT_EQ(newer->multiRowSize, 16);
    EXPECT_EQ(multiBytes(), kWideRows);
}

TEST(ClientVersionTest, FourNumbersSeparatedByDots)
{
    struct Good {
        const char *text;
        ClientVersion version;
    };
    // Leading zeros are accepted and do not count, and five digits fit in one number.
    for (const Good &g :
         {Good{"7.0.9.0", {7, 0, 9, 0}}, Good{"7.0.102.3", {7, 0, 102, 3}}, Good{"0.0.0.0", {0, 0, 0, 0}},
          Good{"99999.1.2.3", {99999, 1, 2, 3}}, Good{"07.00.09.00", {7, 0, 9, 0}}}) {
        auto parsed = ParseClientVersion(g.text);
        ASSERT_TRUE(parsed) << g.text << ": " << parsed.error();
        EXPECT_EQ(*parsed, g.version) << g.text;
    }
    // Four numbers, three dots and nothing else. Spaces and signs are listed because common number
    // parsers accept them in front, and 100000 because it is one more than the highest number
    // tried above.
    for (const char *bad : {"", "7", "7.0.9", "7.0.9.0.1", "7.0.9.", ".7.0.9", "7..9.0", "a.b.c.d", "7.0.9.0 ",
                            " 7.0.9.0", "+7.0.9.0", "-7.0.9.0", "7.0.9.0a", "100000.0.0.0", "7,0,9,0", "7.0.x.0"}) {
        auto parsed = ParseClientVersion(bad);
        ASSERT_FALSE(parsed) << bad;
        EXPECT_NE(parsed.error().find("is not a client version"), std::string::npos) << parsed.error();
        // The message quotes the text as it was given, so even an empty one shows up, as a pair of
        // quotes.
        EXPECT_NE(parsed.error().find(std::string("\"") + bad + "\""), std::string::npos) << parsed.error();
    }
    EXPECT_LT((ClientVersion{7, 0, 8, 99}), kWideMultiRowsVersion);
    EXPECT_GE((ClientVersion{7, 0, 9, 0}), kWideMultiRowsVersion);
    EXPECT_GE((ClientVersion{7, 0, 10, 0}), kWideMultiRowsVersion);
    EXPECT_GE((ClientVersion{8, 0, 0, 0}), kWideMultiRowsVersion);
}

} // namespace
} // namespace quarnel
