// What ls, items and show print for scripts: --header and --json, each
// document parsed back and held against the plain lines or the known input.

#include "base/text.h"
#include "blocks/anim_test_data.h"
#include "blocks/block_art.h"
#include "blocks/block_gump_art.h"
#include "blocks/block_tiledata.h"
#include "cli/cli_output.h"
#include "cli/client_pair.h"
#include "gamefiles/original_tiledata.h"
#include "gamefiles/verdata.h"
#include "gamefiles/verdata_file.h"
#include "imaging/image_file.h"
#include "items/complete_gear.h"
#include "items/complete_lists.h"
#include "items/new_item.h"
#include "project/library_doc.h"
#include "project/project_file.h"
#include "support/test_support.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>

namespace quarnel {
namespace {

using test::Cli;
using Json = nlohmann::ordered_json;

// Runs listing and project commands through Cli and checks both the printed text and what a JSON
// parser makes of it. ExpectDocumentMatchesLines is the core: it runs one listing three times,
// cuts the text with Split, reads the document with Parse, compares them cell by cell and returns
// the document for closer checks. ListedClient builds a small client folder before each of its
// tests, while the other tests write their own files or use fixture folders that may be absent.
// The files must be written before Cli is called, since the commands work from what is on disk.
std::vector<std::string> Split(const std::string &text, char separator)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator)) parts.push_back(part);
    // std::getline gives no last part after a trailing separator. For tabs that would lose an
    // empty last cell: "a\tb\t" must give three cells, not two. A trailing newline only ends the
    // last line, so it adds nothing.
    if (!text.empty() && text.back() == separator && separator == '\t') parts.emplace_back();
    return parts;
}

Json Parse(const std::string &text)
{
    // With exceptions turned off, bad text gives a discarded value instead of a throw, so the
    // failure can be reported with the start of the text that caused it.
    Json document = Json::parse(text, nullptr, false);
    EXPECT_FALSE(document.is_discarded()) << text.substr(0, 400);
    return document;
}

// Runs ls plain with --header and with --json, and holds every entry of the
// document against its line: numbers as the line writes them (flags in
// hexadecimal in tiledata), lists of names joined by commas, null as an empty cell.
// Columns the document writes as members of their own are left out.
Json ExpectDocumentMatchesLines(std::vector<std::string> args)
{
    // The caller passes the kind first, so from here on it is args[1], which the checks of "kind"
    // and of the flags column rely on.
    args.insert(args.begin(), "ls");
    auto plain = Cli(args);
    args.push_back("--header");
    auto headed = Cli(args);
    // Replaces --header instead of adding to it, because the command refuses the two together.
    args.back() = "--json";
    auto json = Cli(args);
    EXPECT_EQ(plain.status, 0) << plain.err;
    EXPECT_EQ(headed.status, 0) << headed.err;
    EXPECT_EQ(json.status, 0) << json.err;
    // Notes and warnings must not depend on the form of the output.
    EXPECT_EQ(json.err, plain.err);
    std::vector<std::string> lines = Split(headed.out, '\n');
    EXPECT_FALSE(lines.empty());
    // An EXPECT does not end the function, and front() of an empty vector is undefined.
    if (lines.empty()) return {};
    const std::vector<std::string> columns = Split(lines.front(), '\t');
    EXPECT_EQ(headed.out.substr(lines.front().size() + 1), plain.out) << "--header adds only its line";
    lines.erase(lines.begin());

    // Not const on purpose: on a changeable object, operator[] adds a missing member as null, so a
    // document without "entries" counts as zero entries and fails the size check below.
    Json document = Parse(json.out);
    EXPECT_EQ(document["kind"], args[1]);
    const Json &entries = document["entries"];
    EXPECT_EQ(entries.size(), lines.size());
    // The smaller count bounds the loop, so a mismatch already reported above does not lead to
    // reading past either end.
    for (std::size_t i = 0; i < std::min(entries.size(), lines.size()); ++i) {
        const std::vector<std::string> cells = Split(lines[i], '\t');
        EXPECT_EQ(cells.size(), columns.size()) << lines[i];
        for (std::size_t c = 0; c < std::min(cells.size(), columns.size()); ++c) {
            // A column missing from the document passes in silence here; tests that depend on a
            // certain member check it by name.
            if (!entries[i].contains(columns[c])) continue;
            const Json &value = entries[i][columns[c]];
            // Stays empty for null, which is how an unknown width is held against an empty cell.
            std::string expected;
            // The width of the cell picks the format: 0x400000 is "00400000" in a classic table
            // and "0000000000400000" in a wide one.
            if (value.is_number() && columns[c] == "flags" && args[1] == "tiledata") {
                expected = Format(cells[c].size() == 16 ? "%016llX" : "%08llX", value.get<unsigned long long>());
            } else if (value.is_number()) {
                expected = value.dump();
            } else if (value.is_string()) {
                // The lines escape control characters so that a tab in a name cannot split a cell;
                // the document holds the name itself and has to be escaped before the two compare.
                expected = EscapeControls(value.get<std::string>());
            } else if (value.is_array()) {
                for (const Json &name : value) expected += (expected.empty() ? "" : ",") + name.get<std::string>();
            }
            EXPECT_EQ(cells[c], expected) << columns[c] << " of " << lines[i];
        }
    }
    return document;
}

// The encoded bytes stay in members because the tests take their expected sizes from them.
class ListedClient : public ::testing::Test {
protected:
    void SetUp() override
    {
        art_ = *EncodeItemArt(test::SolidPicture(3, 2, Rgb{255, 0, 0}));
        land_ = Bytes(LandTile::kDataSize, 0x11);
        gump_ = EncodeGump(test::SolidPicture(4, 5, Rgb{0, 0, 255}));
        anim_ = test::BuildAnimEntry({test::SolidFrame(4, 3, 10)});
        // Item 1 holds a land tile's words (no header): 44 x 44. Item 3
        // (a record added after the others) claims bytes beyond the file's
        // end: no size can be read.
        test::WriteSparsePair(dir_ / "art.mul", dir_ / "artidx.mul", 16384 + 3,
                              {{16384 + 0, art_, 0}, {16384 + 1, land_, 0}});
        // WriteSparsePair made 16384 + 3 records, that is items 0 to 2 with item 2 empty. The
        // record appended here is therefore item 3, and its 50 bytes at offset 100000 lie far
        // behind the two short entries of art.mul.
        Bytes index = test::ReadFileBytes(dir_ / "artidx.mul");
        ByteWriter extra(index);
        PutIndexRecord(extra, {100000, 50, 0});
        test::WriteFileBytes(dir_ / "artidx.mul", index);
        test::WriteSparsePair(dir_ / "gumpart.mul", dir_ / "gumpidx.mul", 6, {{5, gump_.data, gump_.extra}});
        test::WriteSparsePair(dir_ / "anim.mul", dir_ / "anim.idx", 35001, {{35000, anim_, 0}});
        test::WriteSparsePair(dir_ / "sound.mul", dir_ / "soundidx.mul", 4,
                              {{0, Bytes(48, 1), 1}, {3, Bytes(64, 2), 4}});
        CVerdata entry(VerdataFile::Art);
        entry.blockId = 100;
        entry.content->extra = 3;
        entry.content->SetData(art_);
        // A fatal failure in SetUp keeps the test body from running, so no test lists a half-built
        // folder.
        ASSERT_TRUE(WriteVerdataFile(dir_ / "verdata.mul", {&entry}));
    }

    std::string Dir() const { return dir_.Path().string(); }

    test::TempDir dir_;
    Bytes art_, land_, anim_;
    EncodedGump gump_;
};

TEST_F(ListedClient, PicturesListTheirSizeFromTheirHeaders)
{
    auto r = Cli({"ls", "art", "--originals", Dir(), "--header"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Item 2 is empty and has no line. Item 3 still shows the 50 bytes its record claims, followed
    // by two empty cells for the size that could not be read.
    EXPECT_EQ(r.out, Format("number\tsize\twidth\theight\n0\t%zu\t3\t2\n1\t2024\t44\t44\n3\t50\t\t\n", art_.size()));
    for (const char *kind : {"art", "gump", "anim", "sound", "verdata"}) {
        SCOPED_TRACE(kind);
        ExpectDocumentMatchesLines({kind, "--originals", Dir()});
    }
    const Json verdata = Parse(Cli({"ls", "verdata", "--originals", Dir(), "--json"}).out);
    // The data starts at 24: 4 bytes for the count and 20 for the single record.
    EXPECT_EQ(verdata["entries"],
              Json::array({Json{{"file", 4}, {"block", 100}, {"position", 24}, {"size", art_.size()}, {"extra", 3}}}));
    const Json art = Parse(Cli({"ls", "art", "--originals", Dir(), "--json"}).out);
    // ordered_json compares members in their order too, so this also fixes the sequence number,
    // size, width, height.
    EXPECT_EQ(art["entries"][0], (Json{{"number", 0}, {"size", art_.size()}, {"width", 3}, {"height", 2}}));
    // Index 2 is item 3, because the empty item 2 has no entry.
    EXPECT_TRUE(art["entries"][2]["width"].is_null());
    EXPECT_EQ(art["source"], (dir_ / "artidx.mul").string());
}

TEST_F(ListedClient, OptionsAreCheckedBeforeAnythingIsRead)
{
    // The folder is a good one, so a refusal can come from the options alone: two forms at once,
    // --land with a kind other than tiledata, and a value given to a switch.
    const std::vector<std::vector<std::string>> refused = {
        {"ls", "art", "--originals", Dir(), "--json", "--header"},
        {"ls", "art", "--originals", Dir(), "--land"},
        {"ls", "gump", "--originals", Dir(), "--json=yes"},
    };
    for (const auto &args : refused) {
        auto r = Cli(args);
        EXPECT_EQ(r.status, 1) << args.back();
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
}

// A listing that fails half way leaves its document open, so that no script
// takes it for a whole one; plain, the lines before the failure stay.
TEST(LsMulti, AFailedListingIsNoDocument)
{
    test::TempDir dir;
    Bytes row;
    // One component row of 12 bytes: four 16-bit words and a 32-bit one. Item 0x100 is the 256
    // expected in the listing.
    ByteWriter w(row);
    w.U16(0x100);
    w.U16(1);
    w.U16(2);
    w.U16(3);
    w.U32(0);
    test::WriteSparsePair(dir / "multi.mul", dir / "multi.idx", 1, {{0, row, 0}});
    Bytes index = test::ReadFileBytes(dir / "multi.idx");
    ByteWriter more(index);
    // Multi 1 claims 12 bytes at offset 4096 of a file that holds 12 in total, so --full prints
    // multi 0 and then fails.
    PutIndexRecord(more, {4096, 12, 0});
    test::WriteFileBytes(dir / "multi.idx", index);

    auto plain = Cli({"ls", "multi", "--originals", dir.Path().string(), "--full"});
    EXPECT_EQ(plain.status, 1);
    EXPECT_EQ(plain.out, "0\t256\t1\t2\t3\t0\n");
    auto json = Cli({"ls", "multi", "--originals", dir.Path().string(), "--full", "--json"});
    EXPECT_EQ(json.status, 1);
    // The first component was already written when the failure came; the check after this one
    // shows that the document was not closed.
    EXPECT_NE(json.out.find("{\"multi\":0,\"item\":256,"), std::string::npos) << json.out;
    EXPECT_TRUE(Json::parse(json.out, nullptr, false).is_discarded()) << json.out;
    EXPECT_NE(json.err.find("outside the file"), std::string::npos) << json.err;
    // The sizes come from the index alone.
    EXPECT_EQ(Cli({"ls", "multi", "--originals", dir.Path().string()}).out, "0\t12\n1\t12\n");
}

// A classic and a wide table made here: every field of an item record, and
// the land records, the first of which the wide layout keeps before its
// first group's header.
TEST(LsTiledata, EveryFieldOfItemAndLandRecords)
{
    for (TileDataFormat format : {TileDataFormat::Classic, TileDataFormat::Wide}) {
        const bool wide = format == TileDataFormat::Wide;
        SCOPED_TRACE(wide ? "wide" : "classic");
        test::TempDir dir;
        const std::size_t landSize = TileDataLayout::LandPartSizeOf(format);
        const std::size_t groups = wide ? TileDataLayout::kWideGroupCount : 1;
        // Zero bytes everywhere mean that records not filled below are empty and that short names
        // end in a zero.
        Bytes table(landSize + groups * GroupSizeOf(format), 0);
        // 8 or 4 bytes of flags, 2 of texture and 20 of name.
        const std::size_t landEntry = wide ? 30 : 26;
        // The offset is that of the record's first byte. The name goes right behind the flags and
        // the texture and must fit in its 20 bytes, or it would run into the next record.
        auto putLand = [&](std::size_t offset, std::uint64_t flags, std::uint16_t texture, const std::string &name) {
            Bytes entry;
            ByteWriter w(entry);
            if (wide)
                w.U64(flags);
            else
                w.U32(static_cast<std::uint32_t>(flags));
            w.U16(texture);
            std::copy(name.begin(), name.end(), table.begin() + static_cast<std::ptrdiff_t>(offset + entry.size()));
            std::copy(entry.begin(), entry.end(), table.begin() + static_cast<std::ptrdiff_t>(offset));
        };
        putLand(wide ? 0 : 4, 0x40, 7, "grass");
        // Land 33 is the second record of the second group. In the classic table that is 4 + 32 *
        // 26 + 4 + 26 = 866, in the wide one 998; the early first record of the wide layout does
        // not move the later ones.
        putLand(4 + 32 * landEntry + 4 + landEntry, 0x50, 33, "sand"); // land 33
        CBlockTileData robe;
        // The format decides how wide EncodeEntry writes the flags, so it is set before encoding.
        robe.SetTableFormat(format);
        robe.name = "robe";
        robe.weight = 3;
        robe.quality = 5;
        robe.quantity = 1;
        robe.animation = 401;
        robe.hue = 2;
        robe.value = 9;
        robe.height = 4;
        robe.unknown1 = 513;
        // Bit 40 exists only in 64-bit flags and shows that the upper half is read. The shift
        // needs a 64-bit operand, since shifting an int that far is undefined.
        robe.flags = (std::uint64_t{1} << TileFlag::Wearable) | (wide ? std::uint64_t{1} << 40 : 0);
        const Bytes entry = robe.EncodeEntry();
        std::copy(entry.begin(), entry.end(),
                  table.begin() +
                      static_cast<std::ptrdiff_t>(landSize + TileDataLayout::kGroupHeaderSize + EntrySizeOf(format)));
        test::WriteFileBytes(dir / "tiledata.mul", table);

        auto items = Cli({"ls", "tiledata", "--originals", dir.Path().string()});
        ASSERT_EQ(items.status, 0) << items.err;
        const std::vector<std::string> lines = Split(items.out, '\n');
        ASSERT_GE(lines.size(), 2u);
        const std::string flags = wide ? "0000010000400000" : "00400000";
        const std::string names = wide ? "Wearable,MultiMovable" : "Wearable";
        // The quality of 5 is named as a layer because the item is Wearable; item 0 has no flags,
        // and its layer is null further down.
        EXPECT_EQ(lines[1], "1\trobe\t" + flags + "\t3\t5\t513\t0\t1\t401\t0\t2\t0\t9\t4\t" + names + "\t5-Shirt");
        EXPECT_EQ(Cli({"ls", "tiledata", "--originals", dir.Path().string(), "--full"}).out, items.out);
        const Json document = ExpectDocumentMatchesLines({"tiledata", "--originals", dir.Path().string()});
        EXPECT_EQ(document["format"], wide ? "wide" : "classic");
        EXPECT_EQ(document["entries"][1]["layer"], "5-Shirt");
        EXPECT_TRUE(document["entries"][0]["layer"].is_null());

        auto land = Cli({"ls", "tiledata", "--originals", dir.Path().string(), "--land", "--header"});
        ASSERT_EQ(land.status, 0) << land.err;
        const std::vector<std::string> landLines = Split(land.out, '\n');
        ASSERT_EQ(landLines.size(), 1u + 16384u);
        EXPECT_EQ(landLines[0], "number\tname\tflags\ttexture\tflag_names");
        EXPECT_EQ(landLines[1], "0\tgrass\t" + std::string(wide ? "0000000000000040" : "00000040") + "\t7\tImpassable");
        EXPECT_EQ(landLines[34],
                  "33\tsand\t" + std::string(wide ? "0000000000000050" : "00000050") + "\t33\tWall,Impassable");
        ExpectDocumentMatchesLines({"tiledata", "--originals", dir.Path().string(), "--land"});
    }
}

// The real tables, where they are present: each document against its lines.
TEST(LsTiledata, RealTablesDocumentsMatchTheirLines)
{
    struct Case {
        const char *folder;
        std::vector<std::string> args;
    };
    const Case cases[] = {
        {"real-client", {"tiledata"}}, {"real-client", {"tiledata", "--land"}}, {"real-client", {"hues"}},
        {"real-client", {"radarcol"}}, {"real-client", {"animdata"}},           {"real-client-hs", {"tiledata"}},
        {"real-client-hs", {"multi"}}, {"real-client-hs", {"multi", "--full"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.folder) + " " + c.args[0]);
        const auto folder = test::FixturePath(c.folder);
        // GTEST_SKIP leaves the whole test, not just this case, so a missing folder also drops the
        // cases after it.
        if (!std::filesystem::exists(folder / "tiledata.mul")) GTEST_SKIP() << test::MissingFixture(folder);
        std::vector<std::string> args = c.args;
        // The folder goes in behind the kind and before flags such as --land, which keeps the kind
        // first as the helper needs it.
        args.insert(args.begin() + 1, {"--originals", folder.string()});
        const Json document = ExpectDocumentMatchesLines(args);
        if (c.args[0] == "radarcol") {
            // The word 0x842 holds 2 in each of its three 5-bit parts, which comes to 16 on the
            // 8-bit scale.
            EXPECT_EQ(document["entries"][0],
                      (Json{{"number", 0}, {"red", 16}, {"green", 16}, {"blue", 16}, {"word", 0x842}}));
        }
        if (c.args[0] == "animdata") {
            EXPECT_EQ(document["entries"][0], (Json{{"number", 60},
                                                    {"frame_count", 2},
                                                    {"interval", 8},
                                                    {"start", 1},
                                                    {"unknown", 1},
                                                    {"frames", {0, 1}}}));
        }
    }
}

// items and show of a project made here.
TEST(ProjectDocuments, ItemsAndShowGiveTheFieldsAsNumbers)
{
    test::TempDir dir;
    CLibraryDoc project;
    project.CreateMembers();
    test::WriteFileBytes(dir / "robe.png", *EncodeImage(test::SolidPicture(3, 2, Rgb{9, 9, 9}), ImageFormat::Png));
    NewItemSettings settings;
    // The byte 0xE9 is an e with acute accent. JSON text is UTF-8, so both documents must give it
    // as the two bytes C3 A9.
    settings.name = "Robe\xe9"; // Windows-1252
    settings.id = 0x1F03;
    settings.gump = 50123;
    settings.art = dir / "robe.png";
    settings.flags = 0x00400000;
    auto gear = AddNewItem(project.ItemList(ItemKind::Gear), ItemKind::Gear, settings);
    ASSERT_TRUE(gear.ok()) << gear.error();
    // A reference into the project's own list, so the values set below end up in the file that
    // WriteProject saves. The cast holds because the item was added as ItemKind::Gear.
    auto &robe = static_cast<CCompleteGear &>(**gear);
    ASSERT_TRUE(robe.tileData->EnsureLocked());
    robe.tileData->weight = 3;
    robe.tileData->quality = 20;
    // The new values have to be committed before the project is written.
    ASSERT_TRUE(robe.tileData->Commit());
    const auto path = dir / "p.qnl";
    ASSERT_TRUE(WriteProject(path, project));

    auto items = Cli({"items", path.string(), "--json"});
    ASSERT_EQ(items.status, 0) << items.err;
    const Json listed = Parse(items.out);
    ASSERT_EQ(listed["items"].size(), 1u);
    // A gump number was set but no gump picture, so "writes" names only art and tiledata, and
    // male_gump is null in show.
    EXPECT_EQ(listed["items"][0], (Json{{"position", "gear:0"},
                                        {"list", "Gears"},
                                        {"kind", "gear"},
                                        {"number", 0x1F03},
                                        {"name", "Robe\xc3\xa9"},
                                        {"writes", "art 0x1F03, tiledata 0x1F03"}}));

    auto show = Cli({"show", path.string(), "gear:0", "--json"});
    ASSERT_EQ(show.status, 0) << show.err;
    const Json shown = Parse(show.out);
    EXPECT_EQ(shown["position"], "gear:0");
    EXPECT_EQ(shown["name"], "Robe\xc3\xa9");
    EXPECT_EQ(shown["number"], 0x1F03);
    EXPECT_EQ(shown["gump"], 50123);
    EXPECT_EQ(shown["art"], (Json{{"width", 3}, {"height", 2}}));
    EXPECT_TRUE(shown["male_gump"].is_null());
    EXPECT_EQ(shown["weight"], 3);
    EXPECT_EQ(shown["quality"], 20);
    EXPECT_EQ(shown["layer"], "20-Back");
    EXPECT_EQ(shown["flags"], 0x00400000);
    EXPECT_EQ(shown["flag_names"], Json::array({"Wearable"}));
    // The plain page says the same.
    const std::string plain = Cli({"show", path.string(), "gear:0"}).out;
    // The newline in front ties the match to the start of a line, so a longer label ending in
    // "weight" would not do.
    EXPECT_NE(plain.find("\nweight: 3\n"), std::string::npos) << plain;
    EXPECT_NE(plain.find("\nflags: 00400000 (Wearable)\n"), std::string::npos) << plain;
    EXPECT_NE(plain.find("\nquality/layer: 20-Back\n"), std::string::npos) << plain;
}

} // namespace
} // namespace quarnel
