// check and compile --warnings-fail over a table of small projects, clean
// and with each kind of warning: the same warnings from both, the exit
// statuses, nothing written by check; compile --json read back.

#include "blocks/block_art.h"
#include "blocks/block_gump_art.h"
#include "blocks/block_multi.h"
#include "blocks/block_tiledata.h"
#include "cli/cli_output.h"
#include "cli/client_pair.h"
#include "items/complete_gear.h"
#include "items/complete_landtile.h"
#include "items/complete_lists.h"
#include "items/complete_multi.h"
#include "project/classes.h"
#include "project/library_doc.h"
#include "project/project_file.h"
#include "support/test_support.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <sstream>

namespace quarnel {
namespace {

namespace fs = std::filesystem;

using test::Cli;

// Every file under folder with its size and time, to see that nothing was
// made, changed or left behind.
std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>> Snapshot(const fs::path &folder)
{
    // An ordered map keyed by relative path, so two snapshots of one folder compare with ==
    // whatever order the directory iterator visits the files in.
    std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>> out;
    for (const auto &entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = fs::relative(entry.path(), folder).string();
        // Folders are entered too, with size 0, because file_size is only meaningful for regular
        // files. An empty folder that appeared would therefore still change the map.
        out[name] = {entry.is_regular_file() ? entry.file_size() : 0, entry.last_write_time()};
    }
    return out;
}

// Reads the error stream line by line and keeps the lines that begin with "warning: ", less those
// nine characters. Other messages on the stream are skipped, so the result can be compared one to
// one with the expected warnings.
std::vector<std::string> WarningLines(const std::string &err)
{
    std::vector<std::string> lines;
    std::istringstream in(err);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("warning: ", 0) == 0) lines.push_back(line.substr(9));
    return lines;
}

Bytes Filled(std::size_t n, std::uint8_t v) { return Bytes(n, v); }

// Makes a tile data record for gear. The fields are set between Lock and Commit, and the caller
// receives ownership, to move it into an item's tileData.
std::unique_ptr<CBlockTileData> Record(std::uint8_t layer)
{
    auto record = std::make_unique<CBlockTileData>();
    EXPECT_TRUE(record->Lock().ok());
    record->SetName("robe");
    // The layer is stored in the quality field: 5 counts as a layer, while 0 gives the "has no
    // layer" warning in the table below.
    record->quality = layer;
    EXPECT_TRUE(record->Commit().ok());
    return record;
}

// A gear item that needs nothing: a picture, a gump and a layer, within
// the client's tables.
CCompleteGear &AddGear(CLibraryDoc &project, const std::string &name, std::int32_t itemId)
{
    // The list owns the new item, and the cast relies on the gears list making CCompleteGear
    // objects. The reference returned lets a case take away or replace one part of an otherwise
    // complete item.
    auto &gear = static_cast<CCompleteGear &>(*project.gears->AddNew());
    gear.name = name;
    gear.itemId = itemId;
    gear.gumpId = 50000;
    gear.art->SetData(Filled(40, 1));
    gear.maleGump->SetData(Filled(40, 2));
    // A male gump alone is enough: the "clean" case expects no warning from gear built this way.
    gear.femaleGump->ClearData();
    gear.tileData = Record(5);
    return gear;
}

// Adds a land tile with a picture but no tile data. Two of them on one number therefore collide in
// their art alone, which is why the expected clash warning says "(art)".
CCompleteLandTile &AddLandTile(CLibraryDoc &project, const std::string &name, std::int32_t itemId)
{
    auto &tile = static_cast<CCompleteLandTile &>(*project.landTiles->AddNew());
    tile.name = name;
    tile.itemId = itemId;
    tile.art->SetData(Filled(2048, 3));
    tile.tileData->ClearData();
    return tile;
}

// Gives each test a temporary folder with a small client in it. The client has no gump files,
// which CheckFailsAsTheCompileDoes depends on.
class CheckTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Runs before each test, ahead of any project being made, saved or read.
        RegisterAllClasses();
        // The folder has to exist before copy_file can put the tables into it.
        fs::create_directories(Client());
        for (const char *name : {"TileData.mul", "RadarCol.mul", "Verdata.mul"})
            fs::copy_file(test::TestDataPath("../golden/every_kind/client") / name, Client() / name);
        // An art table of 64 items: item 64 on is beyond it.
        test::WriteSparsePair(Client() / "Art.mul", Client() / "ArtIdx.mul", 16384 + 64,
                              {{16384 + 1, Filled(8, 1), 0}});
    }

    fs::path Client() const { return dir_ / "client"; }
    fs::path Project() const { return dir_ / "project" / "p.qnl"; }
    // SetUp does not create this folder, so its files can only come from a compile.
    fs::path Out() const { return dir_ / "out"; }

    // Writes to the same path each time, replacing the project saved before. The ASSERT leaves
    // this helper only; the test that called it goes on.
    void Save(CLibraryDoc &project)
    {
        fs::create_directories(Project().parent_path());
        ASSERT_TRUE(WriteProject(Project(), project));
    }

    test::TempDir dir_;
};

TEST_F(CheckTest, CheckAndCompileGiveTheSameWarningsAndStatuses)
{
    // One small project and the warnings it must give. An empty list means a clean project, and
    // the expected statuses and summary line are worked out from the list's length.
    struct Case {
        const char *name;
        std::function<void(CLibraryDoc &)> build;
        std::vector<std::string> warnings; // a part of each warning, in order
    };
    const Case cases[] = {
        {"clean",
         [](CLibraryDoc &p) {
             AddGear(p, "robe", 5);
             AddLandTile(p, "grass", 3);
         },
         {}},
        {"beyond the art table",
         [](CLibraryDoc &p) { AddGear(p, "robe", 64); },
         {"gear \"robe\": art 64 (0x40) is beyond the client's ArtIdx.mul, which holds 64 item entries"}},
        {"two items on one entry",
         [](CLibraryDoc &p) {
             AddLandTile(p, "grass", 3);
             AddLandTile(p, "sand", 3);
         },
         {"land tile \"grass\" and land tile \"sand\" both write item 3 (0x3) (art); the later, land tile \"sand\", "
          "wins"}},
        {"no picture",
         [](CLibraryDoc &p) { AddGear(p, "robe", 5).art->ClearData(); },
         {"gear \"robe\" has no picture: the client's art of item 5 (0x5) stays"}},
        {"number 0", [](CLibraryDoc &p) { AddLandTile(p, "grass", 0); }, {"land tile \"grass\" is at item number 0"}},
        {"gear without a gump",
         [](CLibraryDoc &p) { AddGear(p, "robe", 5).maleGump->ClearData(); },
         {"gear \"robe\" has no gump: the paperdoll shows the client's gump 50000 (0xC350) for it"}},
        {"gear with a female gump alone",
         [](CLibraryDoc &p) {
             // With the male gump cleared and a female one set, the warning narrows to the
             // paperdoll of men, unlike the case before, where neither gump is there.
             auto &gear = AddGear(p, "robe", 5);
             gear.maleGump->ClearData();
             gear.femaleGump->SetData(Filled(40, 2));
         },
         {"gear \"robe\" has no male gump: the paperdoll of men shows the client's gump 50000"}},
        {"gear without a layer",
         [](CLibraryDoc &p) { AddGear(p, "robe", 5).tileData = Record(0); },
         {"gear \"robe\" has no layer"}},
        {"multi without components",
         [](CLibraryDoc &p) {
             auto &multi = static_cast<CCompleteMulti &>(*p.multis->AddNew());
             multi.name = "tower";
             multi.multiId = 7;
             multi.blocks->ClearData();
         },
         {"multi \"tower\" has no components and is left out: the client's multi 7 (0x7) stays"}},
        {"two at once",
         [](CLibraryDoc &p) {
             // Three warnings from two items. The cloak is added last but reported first: the
             // check against the art table (70 in a table of 64) comes before the checks of number
             // and gump, so the order does not follow the project's.
             AddGear(p, "robe", 0).maleGump->ClearData();
             AddGear(p, "cloak", 70);
         },
         {"gear \"cloak\": art 70 (0x46) is beyond", "gear \"robe\" is at item number 0", "gear \"robe\" has no gump"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto project = NewProject();
        c.build(*project);
        Save(*project);
        // Clears what the case before compiled, so that the Verdata.mul looked for below must come
        // from this case.
        fs::remove_all(Out());

        // Taken after the project is saved and the output removed, and over the whole temporary
        // folder, so a change to the client or the project would show as well as a new output
        // file.
        const auto before = Snapshot(dir_.Path());
        const auto check = Cli({"check", Project().string(), "--originals", Client().string()});
        EXPECT_EQ(Snapshot(dir_.Path()), before) << "check wrote something";
        const auto lines = WarningLines(check.err);
        // Must stop the test on a mismatch, since the loop below indexes both lists with the same
        // i.
        ASSERT_EQ(lines.size(), c.warnings.size()) << check.err;
        for (std::size_t i = 0; i < lines.size(); ++i)
            EXPECT_NE(lines[i].find(c.warnings[i]), std::string::npos) << lines[i];
        // Warnings alone make check return 2, with no option needed; status 1 is kept for
        // failures, as the next test shows.
        EXPECT_EQ(check.status, c.warnings.empty() ? 0 : 2) << check.err;
        // The summary goes to standard output, apart from the warnings: "1 warning" for one, "3
        // warnings" for the last case.
        EXPECT_EQ(check.out, c.warnings.empty() ? "nothing to report\n"
                                                : std::to_string(c.warnings.size()) +
                                                      (c.warnings.size() == 1 ? " warning\n" : " warnings\n"));

        const auto compile = Cli({"compile", Project().string(), "--originals", Client().string(), "--out",
                                  Out().string(), "--warnings-fail"});
        EXPECT_EQ(compile.status, c.warnings.empty() ? 0 : 2) << compile.err;
        // Compares whole lines with those of check, where the table gives only a part of each.
        EXPECT_EQ(WarningLines(compile.err), lines);
        // Status 2 does not hold the output back: the files are written even when --warnings-fail
        // fails the compile.
        EXPECT_TRUE(fs::exists(Out() / "Verdata.mul"));
        // Without --warnings-fail the warnings do not fail the compile.
        const auto plain =
            Cli({"compile", Project().string(), "--originals", Client().string(), "--out", Out().string()});
        EXPECT_EQ(plain.status, 0) << plain.err;
    }
}

TEST_F(CheckTest, CheckFailsAsTheCompileDoes)
{
    // A project that cannot be read is a failure, status 1, and the message names the file.
    const auto missing = Cli({"check", (dir_ / "none.qnl").string(), "--originals", Client().string()});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("none.qnl"), std::string::npos) << missing.err;

    auto project = NewProject();
    Save(*project);
    const auto noClient = Cli({"check", Project().string(), "--originals", (dir_ / "nowhere").string()});
    EXPECT_EQ(noClient.status, 1);
    // A missing client folder must not be created on the way to the error.
    EXPECT_FALSE(fs::exists(dir_ / "nowhere"));

    // The copies' plan is checked as the compile makes it: the client folder
    // has no gumps to copy the gear's into.
    AddGear(*project, "robe", 5);
    // Saved again, now with gear that has a gump. Without it there would be no gump for
    // --client-files to copy.
    Save(*project);
    const auto before = Snapshot(dir_.Path());
    const auto check = Cli({"check", Project().string(), "--originals", Client().string(), "--client-files"});
    EXPECT_EQ(check.status, 1);
    EXPECT_EQ(Snapshot(dir_.Path()), before);
    const auto compile = Cli(
        {"compile", Project().string(), "--originals", Client().string(), "--out", Out().string(), "--client-files"});
    EXPECT_EQ(compile.status, 1);
    EXPECT_NE(check.err.find("holds no GumpArt.mul"), std::string::npos) << check.err;
    // The whole error text must match, not only the part about the missing gump file.
    EXPECT_EQ(check.err, compile.err);
    // The same project and client pass without --client-files, so the failure above comes from the
    // plan of the copies and not from the gear.
    EXPECT_EQ(Cli({"check", Project().string(), "--originals", Client().string()}).status, 0);

    // Calls that check refuses: one without --originals, then one each with --with-verdata and
    // --out.
    EXPECT_EQ(Cli({"check", Project().string()}).status, 1);
    EXPECT_EQ(Cli({"check", Project().string(), "--originals", Client().string(), "--with-verdata"}).status, 1);
    EXPECT_EQ(Cli({"check", Project().string(), "--originals", Client().string(), "--out", Out().string()}).status, 1);
}

TEST_F(CheckTest, CompileJsonReadsBack)
{
    auto project = NewProject();
    // The name is held as single Windows-1252 bytes, 0xE9 for each accented letter. Clearing the
    // gump makes the warning that has to carry this name into the document.
    AddGear(*project, "r\xE9sum\xE9", 5).maleGump->ClearData();
    AddLandTile(*project, "grass", 3);
    AddLandTile(*project, "sand", 3);
    Save(*project);
    const auto run = Cli({"compile", Project().string(), "--originals", Client().string(), "--out", Out().string(),
                          "--json", "--warnings-fail"});
    // The document is complete on standard output although the status is 2, and the warnings still
    // go to the error stream as plain lines.
    EXPECT_EQ(run.status, 2) << run.err;
    const auto document = nlohmann::json::parse(run.out);
    EXPECT_EQ(document.at("command"), "compile");

    const auto &files = document.at("files");
    ASSERT_EQ(files.size(), 4u);
    std::vector<std::string> names;
    for (const auto &file : files) {
        names.push_back(file.at("name"));
        // The reported size is compared with the file on disk, found through the path the document
        // itself gives.
        EXPECT_EQ(file.at("size").get<std::uintmax_t>(), fs::file_size(file.at("path").get<std::string>()));
    }
    // Order and letter case both count here.
    EXPECT_EQ(names, (std::vector<std::string>{"Tiledata.mul", "Verdata.mul", "Verdata.scp", "RadarCol.Mul"}));

    EXPECT_EQ(document.at("counts").at("radar_colours_set"), 2);

    const auto &warnings = document.at("warnings");
    const auto lines = WarningLines(run.err);
    ASSERT_EQ(warnings.size(), lines.size());
    // One warning for the gear without a gump and one for the two land tiles on item 3.
    ASSERT_EQ(warnings.size(), 2u);
    for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(warnings[i].at("text"), lines[i]);
    // Names are Windows-1252 in the project and UTF-8 in the document.
    EXPECT_EQ(warnings[0].at("items"), nlohmann::json::parse(R"([{"kind": "gear", "name": "résumé"}])"));
    // A clash names both items, the earlier one first.
    EXPECT_EQ(
        warnings[1].at("items"),
        nlohmann::json::parse(R"([{"kind": "land tile", "name": "grass"}, {"kind": "land tile", "name": "sand"}])"));
    EXPECT_EQ(document.at("warning_count"), 2);

    // check --json: the same warnings and counts, no files.
    const auto check = Cli({"check", Project().string(), "--originals", Client().string(), "--json"});
    // Status 2 without --warnings-fail, which this call leaves out.
    EXPECT_EQ(check.status, 2);
    const auto checked = nlohmann::json::parse(check.out);
    EXPECT_EQ(checked.at("command"), "check");
    EXPECT_TRUE(checked.at("files").empty());
    EXPECT_EQ(checked.at("warnings"), warnings);
    // Equal counts mean check works them out as the compile does, though it writes no files.
    EXPECT_EQ(checked.at("counts"), document.at("counts"));
}

} // namespace
} // namespace quarnel
