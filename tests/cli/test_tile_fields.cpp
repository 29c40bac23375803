// The tiledata fields on the command line: every field by name, checked
// against its width, layers and flags by the names of the tiledata page, the
// wearable preset, and records started from the client's own table.

#include "base/byte_io.h"
#include "base/file_io.h"
#include "blocks/block_tiledata.h"
#include "cli_output.h"
#include "gamefiles/original_tiledata.h"
#include "gamefiles/tiledata_record.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quarnel {
namespace {

using test::Cli;
using namespace TileDataLayout;

// The "name: value" line show prints for a field.
std::string ShownField(const std::string &shown, const std::string &name)
{
    // The leading newline ties the name to the start of a line, so a field whose name merely ends
    // the same way does not match. Putting a newline before the text as well lets the first line
    // match.
    const std::string start = "\n" + name + ": ";
    const std::size_t at = ("\n" + shown).find(start);
    // The marker comes back as the value, so a failed comparison names the field that was not
    // printed.
    if (at == std::string::npos) return "(no " + name + ")";
    // The position was found in a text one character longer than shown, hence the minus one. For
    // "hue: 12", start has 6 characters and at is 0, so from is 5, the index of the "1".
    const std::size_t from = at + start.size() - 1;
    // On a last line without a newline, find gives npos. The length is then far too large, and
    // substr cuts it at the end of the text.
    return shown.substr(from, shown.find('\n', from) - from);
}

// A record of the classic layout (37 bytes) or the newer one (41).
Bytes Record(TileDataFormat format, std::uint64_t flags, std::uint8_t weight, std::uint8_t quality,
             std::uint16_t animation, const std::string &name)
{
    // The layouts differ here in the flags word alone, 4 bytes or 8. The fields from weight to
    // height take 13 bytes and the name 20, which gives 37 or 41. The order of the writes is the
    // layout, so none may be moved.
    Bytes bytes;
    ByteWriter w(bytes);
    if (format == TileDataFormat::Wide)
        w.U64(flags);
    else
        w.U32(static_cast<std::uint32_t>(flags));
    w.U8(weight);
    w.U8(quality);
    w.U16(0);
    w.U8(0);
    w.U8(1); // quantity
    w.U16(animation);
    for (int i = 0; i < 4; ++i) w.U8(0);
    w.U8(1); // height
    // The name field has a fixed width: a short name is padded with zeros and a longer one is cut
    // at kNameSize.
    for (std::size_t i = 0; i < kNameSize; ++i) w.U8(i < name.size() ? static_cast<std::uint8_t>(name[i]) : 0);
    return bytes;
}

// A client table of groups item groups (or the newer layout's whole table)
// holding record at item id.
void WriteTable(const std::filesystem::path &path, TileDataFormat format, std::size_t groups, std::int32_t id,
                const Bytes &record)
{
    // Everything but the one record stays zero. The caller must give enough groups to reach id and
    // a record built for the same format, because the copy below checks neither.
    const std::size_t land = LandPartSizeOf(format);
    Bytes table(land + groups * GroupSizeOf(format), 0);
    // Items lie in groups of 32 behind the land part, each group led by its header. Item 0x25 is
    // 37, so it is entry 5 of group 1: one whole group, one header and five entries past the land
    // part.
    const std::size_t at = land + static_cast<std::size_t>(id / 32) * GroupSizeOf(format) + kGroupHeaderSize +
                           static_cast<std::size_t>(id % 32) * EntrySizeOf(format);
    std::copy(record.begin(), record.end(), table.begin() + static_cast<std::ptrdiff_t>(at));
    test::WriteFileBytes(path, table);
}

// Each test gets a fresh project holding one gear record, 0x1F03, which the tests then change,
// compile or refill from a client table.
class TileFields : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(Cli({"new", project_}).status, 0);
        // No animation is given. The compile test later finds 123 in the record, taken from gump
        // 50123.
        auto added = Cli({"add", "gear", project_, "--id", "0x1F03", "--gump", "50123", "--name", "Robe"});
        ASSERT_EQ(added.status, 0) << added.err;
    }
    // Reads the record back through a separate show command, so the tests see what was saved in
    // the project and not what set reported.
    std::string Show(const std::string &id = "0x1F03")
    {
        auto shown = Cli({"show", project_, "--id", id});
        EXPECT_EQ(shown.status, 0) << shown.err;
        return shown.out;
    }

    // Must stay declared before project_, whose initializer uses it; members are initialized in
    // order of declaration.
    test::TempDir dir_;
    const std::string project_ = (dir_ / "p.qnl").string();
};

TEST_F(TileFields, OptionsSetTheirFieldOrAreRefusedLeavingTheProject)
{
    // A null field marks a refusal. The cases share one project and build on each other, so their
    // order matters: "Wearable,Armor" expects 08402000 because No Shoot, 00002000, is left from
    // the case before. --flags reads its number as hexadecimal even without 0x: "10" gives
    // 00000010, Wall.
    struct Case {
        std::vector<std::string> args;
        const char *field;    // shown field, for a change
        const char *expected; // its value, or a part of the refusal
    } cases[] = {
        {{"--weight", "3"}, "weight", "3"},
        {{"--weight", "0xFF"}, "weight", "255"},
        {{"--layer", "torso"}, "quality/layer", "22-Torso"},
        {{"--layer", "22-TORSO"}, "quality/layer", "22-Torso"},
        {{"--layer", "helm/hat"}, "quality/layer", "6-Helm/Hat"},
        {{"--layer", "Legs (outter)"}, "quality/layer", "23-Legs (outter)"},
        {{"--layer", "13"}, "quality/layer", "13-Torso (inner)"},
        {{"--quality", "200"}, "quality/layer", "200"},
        {{"--quantity", "7"}, "quantity", "7"},
        {{"--anim", "0x1D5"}, "animation", "469"},
        {{"--hue", "12"}, "hue", "12"},
        {{"--value", "9"}, "value", "9"},
        {{"--height", "0x10"}, "height", "16"},
        // --flag sets flags on top of the word, given or the record's own.
        {{"--flags", "0", "--flag", "wearable", "--flag", "no shoot"}, "flags", "00402000 (No Shoot,Wearable)"},
        {{"--flag", "Wearable,Armor"}, "flags", "08402000 (No Shoot,Wearable,Armor)"},
        {{"--flags", "0", "--flag", "background"}, "flags", "00000001 (Backgound)"},
        {{"--preset", "wearable", "--flag", "Partial Hue"},
         "flags",
         "00444002 (Weapon,Article A,Partial Hue,Wearable)"},
        {{"--flags", "10"}, "flags", "00000010 (Wall)"},
        // A newer clients' flag gives the record their layout.
        {{"--flags", "0", "--flag", "NoShadow"}, "flags", "0000001000000000 (NoShadow)"},
        {{"--tile-name", "long robe"}, "tile name", "long robe"},
        // Refusals.
        {{"--weight", "300"}, nullptr, "--weight 300 does not fit: the tiledata weight is one byte, 0 to 255"},
        {{"--weight", "-1"}, nullptr, "--weight -1 does not fit"},
        {{"--height", "tall"}, nullptr, "--height takes a number (decimal or 0x hexadecimal), not \"tall\""},
        {{"--anim", "65536"}, nullptr, "the tiledata animation is two bytes, 0 to 65535"},
        {{"--layer", "cape"}, nullptr, "\"cape\" is not a layer; the layers are:\n  1-Weapon - 1 Hand,"},
        {{"--layer", "unused"}, nullptr, "\"unused\" names layers 9 and 15"},
        {{"--layer", "30"}, nullptr, "--layer 30 is not a layer: the layers are 1 to 29"},
        {{"--layer", "torso", "--quality", "1"}, nullptr, "--layer and --quality exclude each other"},
        {{"--flag", "Wearable", "--flag", "shiny"}, nullptr, "\"shiny\" is not a tiledata flag"},
        {{"--flag", "Wearable,"}, nullptr, "\"\" is not a tiledata flag"},
        {{"--flags", "1", "--preset", "wall"}, nullptr, "--flags and --preset exclude each other"},
        {{"--preset", "cloth"}, nullptr, "--preset is one of wall, floor, tree, stainglass, wearable"},
        {{"--tile-from-client"}, nullptr, "--tile-from-client needs --originals DIR"},
        {{"--originals", "."}, nullptr, "--originals DIR is for --tile-from-client"},
    };
    for (const Case &c : cases) {
        const std::string label = testing::PrintToString(c.args);
        // Taken anew for each case, since the accepted ones change the project. A refusal must
        // leave the file the same byte for byte.
        const Bytes before = test::ReadFileBytes(project_);
        std::vector<std::string> args = {"set", project_, "--id", "0x1F03"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        auto r = Cli(args);
        if (c.field) {
            ASSERT_EQ(r.status, 0) << label << ": " << r.err;
            EXPECT_EQ(ShownField(Show(), c.field), c.expected) << label;
        } else {
            EXPECT_EQ(r.status, 1) << label;
            // expected is a part of the message, so a case can quote just the words that matter to
            // it.
            EXPECT_NE(r.err.find(c.expected), std::string::npos) << label << ": " << r.err;
            EXPECT_EQ(test::ReadFileBytes(project_), before) << label;
        }
    }
}

TEST_F(TileFields, KindsTakeTheFieldsTheirRecordHas)
{
    // One snapshot serves all the cases below because each of them must be refused before anything
    // is saved.
    const Bytes before = test::ReadFileBytes(project_);
    struct Case {
        std::vector<std::string> args;
        const char *error;
    } cases[] = {
        {{"add", "landtile", project_, "--id", "5", "--weight", "1"}, "--weight does not apply to landtile"},
        {{"add", "landtile", project_, "--id", "5", "--preset", "wearable"},
         "--preset is one of wall, floor, tree, stainglass"},
        {{"add", "critterhigh", project_, "--id", "9", "--critter", "5", "--preset", "wearable"},
         "--preset wearable is for gear and gearanim"},
        {{"add", "multi", project_, "--id", "1", "--flag", "Wall"}, "--flag does not apply to multi"},
        {{"import-tiles", project_, "--start", "1", "--layer", "1", "x.png"}, "unknown option --layer"},
    };
    for (const Case &c : cases) {
        auto r = Cli(c.args);
        EXPECT_EQ(r.status, 1) << c.args[1];
        EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
        EXPECT_EQ(test::ReadFileBytes(project_), before) << c.error;
    }
    // --flag adds to the preset wherever it stands on the command line; here it comes first and
    // Surface is still set. The word is 1 + 200 + 2000 + 4000 in hexadecimal, 00006201.
    auto tile = Cli({"add", "landtile", project_, "--id", "5", "--flag", "Surface", "--preset", "floor"});
    ASSERT_EQ(tile.status, 0) << tile.err;
    EXPECT_EQ(ShownField(Show("5"), "flags"), "00006201 (Backgound,Surface,No Shoot,Article A)");
}

// A robe made with its fields, compiled, and its record read back from the
// compiled Tiledata.mul; gear without a layer is a warning.
TEST_F(TileFields, RobeRecordReachesTheCompiledTable)
{
    auto set = Cli({"set", project_, "--id", "0x1F03", "--preset", "wearable", "--layer", "Torso", "--weight", "3",
                    "--height", "1", "--value", "0x20"});
    ASSERT_EQ(set.status, 0) << set.err;
    // Silence matters here: a wearable that has a layer must not draw the warning which the next
    // record gets.
    EXPECT_EQ(set.err, "");
    // The same preset without --layer. The command still succeeds, and the warning goes to stderr.
    auto bare = Cli({"add", "gear", project_, "--id", "0x1F04", "--gump", "50124", "--preset", "wearable"});
    ASSERT_EQ(bare.status, 0) << bare.err;
    EXPECT_NE(bare.err.find(
                  "gear 0x1F04 is flagged Wearable but has no layer: its tiledata field Quality/Layer/LightID is 0"),
              std::string::npos)
        << bare.err;

    const auto tables = dir_ / "tables";
    std::filesystem::create_directory(tables);
    // A blank classic table to compile against. Its 512 groups of 32 items cover ids up to 0x3FFF,
    // so 0x1F03, entry 3 of group 248, has a place.
    test::WriteFileBytes(tables / "tiledata.mul", Bytes(kLandPartSize + 512 * kGroupSize, 0));
    test::WriteFileBytes(tables / "radarcol.mul", Bytes(65536, 0));
    auto compiled =
        Cli({"compile", project_, "--originals", tables.string(), "--out", (dir_ / "out").string(), "--empty-verdata"});
    ASSERT_EQ(compiled.status, 0) << compiled.err;

    RandomAccessFile file;
    ASSERT_TRUE(file.Open(dir_ / "out" / "Tiledata.mul"));
    // The open file is moved into the block source, so file must not be used after this line.
    auto record = ReadTileDataItemRecord(FileBlockSource(std::move(file)), 0x1F03, "Tiledata.mul");
    ASSERT_TRUE(record) << record.error();
    CBlockTileData robe;
    robe.SetData(record->entry);
    // The entry is handed over as raw bytes; Lock has to succeed before the fields below are
    // compared.
    ASSERT_TRUE(robe.Lock());
    // The wearable preset as one word: Weapon 2, Article A 4000 and Wearable 400000, in
    // hexadecimal.
    EXPECT_EQ(robe.flags, 0x00404002u);
    EXPECT_EQ(robe.weight, 3);
    // The layer name given as "Torso" is stored as its number in the quality byte.
    EXPECT_EQ(robe.quality, 22);
    EXPECT_EQ(robe.height, 1);
    EXPECT_EQ(robe.value, 0x20);
    EXPECT_EQ(robe.animation, 123); // from the gump
    EXPECT_EQ(robe.name, "Robe");
}

TEST_F(TileFields, TileFromClientStartsFromTheClientsRecord)
{
    const auto classic = dir_ / "classic";
    const auto wide = dir_ / "wide";
    std::filesystem::create_directories(classic);
    std::filesystem::create_directories(wide);
    // Two groups make 64 items, 0 to 0x3F, so 0x25 is within reach and 0x1F03 is not; the refusal
    // further down depends on that. It also quotes the file name in this upper-case spelling.
    WriteTable(classic / "TILEDATA.MUL", TileDataFormat::Classic, 2, 0x25,
               Record(TileDataFormat::Classic, 0x00404002, 3, 22, 469, "robe"));
    // Name, weight, layer and animation all differ from the classic record, so a value kept from
    // the first import would show. The flags add bit 36, NoShadow, which does not fit a 32-bit
    // word.
    WriteTable(wide / "tiledata.mul", TileDataFormat::Wide, kWideGroupCount, 0x25,
               Record(TileDataFormat::Wide, 0x0000001000404002ull, 5, 20, 468, "cloak"));

    // The fields given change the record; its name stays.
    auto added = Cli({"add", "gear", project_, "--id", "0x25", "--tile-from-client", "--originals", classic.string(),
                      "--weight", "9"});
    ASSERT_EQ(added.status, 0) << added.err;
    std::string shown = Show("0x25");
    EXPECT_EQ(ShownField(shown, "tile name"), "robe");
    // The client's record has weight 3; the option given beside --tile-from-client wins.
    EXPECT_EQ(ShownField(shown, "weight"), "9");
    EXPECT_EQ(ShownField(shown, "quality/layer"), "22-Torso");
    EXPECT_EQ(ShownField(shown, "animation"), "469");
    EXPECT_EQ(ShownField(shown, "flags"), "00404002 (Weapon,Article A,Wearable)");

    // set takes it again from a table of the newer layout, high flags and all.
    auto set = Cli({"set", project_, "--id", "0x25", "--tile-from-client", "--originals", wide.string()});
    ASSERT_EQ(set.status, 0) << set.err;
    shown = Show("0x25");
    // The second import replaces the name taken by the first, because no --tile-name was given
    // with it.
    EXPECT_EQ(ShownField(shown, "tile name"), "cloak");
    EXPECT_EQ(ShownField(shown, "quality/layer"), "20-Back");
    // Sixteen digits instead of eight show that the project's record has moved to the newer layout
    // along with its flags.
    EXPECT_EQ(ShownField(shown, "flags"), "0000001000404002 (Weapon,Article A,Wearable,NoShadow)");

    // An item the table does not reach, and a folder without a table.
    const Bytes before = test::ReadFileBytes(project_);
    // 0x1F03 exists in the project, so the refusal is about the client's table being too short and
    // not about an unknown record.
    auto beyond = Cli({"set", project_, "--id", "0x1F03", "--tile-from-client", "--originals", classic.string()});
    EXPECT_EQ(beyond.status, 1);
    EXPECT_NE(beyond.err.find("TILEDATA.MUL holds items 0 to 0x3F; it has no record of item 0x1F03."),
              std::string::npos)
        << beyond.err;
    // The folder "none" is not created, so there is no table to find, and the message has to name
    // the file that was looked for.
    auto missing =
        Cli({"set", project_, "--id", "0x1F03", "--tile-from-client", "--originals", (dir_ / "none").string()});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("TileData.mul"), std::string::npos) << missing.err;
    // Covers both refusals at once: neither may have touched the project.
    EXPECT_EQ(test::ReadFileBytes(project_), before);
}

TEST_F(TileFields, TileFromTheRealClients)
{
    // The two clients hold the same robe, and the width of the flags word tells their layouts
    // apart: eight digits for the classic one, sixteen for the newer one.
    struct Case {
        const char *folder;
        const char *flags;
    } cases[] = {
        {"real-client", "00404002 (Weapon,Article A,Wearable)"},
        {"real-client-hs", "0000000000404002 (Weapon,Article A,Wearable)"},
    };
    for (const Case &c : cases) {
        const auto folder = test::FixturePath(c.folder);
        // The skip leaves the whole test, not just this round of the loop, so if the first folder
        // has no table the second is not tried either.
        if (!std::filesystem::exists(folder / "tiledata.mul"))
            GTEST_SKIP() << test::MissingFixture(folder / "tiledata.mul");
        // Both rounds import into the same record, so the second also checks that a classic record
        // can be replaced by one of the newer layout.
        auto set = Cli(
            {"set", project_, "--id", "0x1F03", "--tile-from-client", "--originals", folder.string(), "--hue", "1"});
        ASSERT_EQ(set.status, 0) << set.err;
        const std::string shown = Show();
        EXPECT_EQ(ShownField(shown, "tile name"), "robe") << c.folder;
        EXPECT_EQ(ShownField(shown, "weight"), "3") << c.folder;
        EXPECT_EQ(ShownField(shown, "quality/layer"), "22-Torso") << c.folder;
        EXPECT_EQ(ShownField(shown, "animation"), "469") << c.folder;
        // This value comes from --hue 1 on the command line, while the other fields compared here
        // are the client's own.
        EXPECT_EQ(ShownField(shown, "hue"), "1") << c.folder;
        EXPECT_EQ(ShownField(shown, "flags"), c.flags) << c.folder;
    }
}

} // namespace
} // namespace quarnel
