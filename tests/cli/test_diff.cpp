// diff of two projects made in the test: items and patch entries added,
// removed and changed by field, the hue table and the version, plain and
// as a document.

#include "blocks/block_hue.h"
#include "blocks/block_tiledata.h"
#include "cli/cli_output.h"
#include "gamefiles/verdata.h"
#include "gamefiles/verdata_lists.h"
#include "items/complete_gear.h"
#include "items/complete_lists.h"
#include "items/generators.h"
#include "items/new_item.h"
#include "project/library_doc.h"
#include "project/project_file.h"
#include "support/test_support.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace quarnel {
namespace {

using test::Cli;
using Json = nlohmann::ordered_json;

// Adds an item as the program does, with only its number and name set. The project owns it, and
// the reference is for further changes by the test.
CComplete &AddItem(CLibraryDoc &project, ItemKind kind, std::int32_t id, const std::string &name)
{
    NewItemSettings settings;
    settings.id = id;
    settings.name = name;
    auto item = AddNewItem(project.ItemList(kind), kind, settings);
    EXPECT_TRUE(item.ok()) << item.error();
    return **item;
}

// The cast is unchecked, so the item must be a CCompleteArtItem; the tests pass gear only. The
// record is locked before the change and committed after it, and the weight has to fit in one
// byte, 0 to 255.
void SetWeight(CComplete &item, int weight)
{
    CBlockTileData &record = *static_cast<CCompleteArtItem &>(item).tileData;
    ASSERT_TRUE(record.EnsureLocked());
    record.weight = static_cast<std::uint8_t>(weight);
    ASSERT_TRUE(record.Commit());
}

class TwoProjects : public ::testing::Test {
protected:
    // The first project: robe (weight 3), cape, a multi, an art entry and
    // two hues.
    std::unique_ptr<CLibraryDoc> Base()
    {
        auto project = std::make_unique<CLibraryDoc>();
        // Creates the lists and the hue generator that the lines below add to.
        project->CreateMembers();
        // Order matters: the robe becomes gears->at(0) and the cape at(1), and the tests reach
        // them by these positions.
        SetWeight(AddItem(*project, ItemKind::Gear, 0x1F03, "robe"), 3);
        AddItem(*project, ItemKind::Gear, 0x1F04, "cape");
        AddItem(*project, ItemKind::Multi, 0x12, "house");
        auto entry = std::make_unique<CVerdata>(VerdataFile::Art);
        entry->blockId = 0x4100;
        entry->name = "sign";
        entry->content->SetData({1, 2, 3});
        project->artEntries->Add(std::move(entry));
        // A hue has no number of its own here; its place in the vector is the number diff reports,
        // so red is 0 and blue is 1.
        for (const char *name : {"red", "blue"}) {
            auto hue = std::make_unique<CBlockHue>();
            hue->SetName(name);
            project->hueGenerator->hues.push_back(std::move(hue));
        }
        project->maxVersion = 2;
        return project;
    }

    // Saves under the test's folder and returns the path as text, ready to be an argument of Cli.
    std::string Write(CLibraryDoc &project, const std::string &name)
    {
        const auto path = dir_ / name;
        EXPECT_TRUE(WriteProject(path, project));
        return path.string();
    }

    test::TempDir dir_;
};

TEST_F(TwoProjects, ListsWhatWasAddedRemovedAndChangedByField)
{
    // Two separate calls of Base, so that changing one project leaves the other as it was.
    auto before = Base();
    auto after = Base();
    SetWeight(*static_cast<CComplete *>(after->gears->at(0)), 5);
    // Items are matched by number, not by name. The renamed robe, still 0x1F03, is therefore a
    // change and not one item removed and another added.
    static_cast<CComplete *>(after->gears->at(0))->name = "robe2";
    (void)after->multis->TakeAt(0);
    AddItem(*after, ItemKind::LandTile, 0x10, "grass");
    auto &sign = static_cast<CVerdata &>(*after->artEntries->at(0));
    sign.extra = 7;
    // Bytes that differ in a picture of the same size.
    sign.content->SetData({1, 2, 4});
    after->hueGenerator->hues[0]->colours[3] = Color16::FromWord(0x7FFF);
    after->hueGenerator->hues[1]->start = 4;
    // A third hue, at position 2, which the first project does not have.
    after->hueGenerator->hues.push_back(std::make_unique<CBlockHue>());
    after->maxVersion = 3;
    const std::string a = Write(*before, "a.qnl");
    const std::string b = Write(*after, "b.qnl");

    auto r = Cli({"diff", a, b});
    // Differences give status 2, equal projects 0 and a failure 1.
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_EQ(r.err, "");
    // The whole output in order: items added, removed, then changed, followed by the hues and the
    // version. Each changed field has its own line under the item's new name, and the unchanged
    // cape is not mentioned.
    EXPECT_EQ(r.out, "added landtile 0x10 grass\n"
                     "removed multi 0x12 house\n"
                     "changed gear 0x1F03 robe2: name robe -> robe2\n"
                     "changed gear 0x1F03 robe2: weight 3 -> 5\n"
                     "changed art-entry 0x4100 sign: extra 0 -> 7\n"
                     "changed art-entry 0x4100 sign: content data changed\n"
                     "changed hue 0: colours changed\n"
                     "changed hue 1: start 0 -> 4\n"
                     "added hue 2\n"
                     "changed version: 2 -> 3\n");

    auto json = Cli({"diff", a, b, "--json"});
    EXPECT_EQ(json.status, 2) << json.err;
    const Json document = Json::parse(json.out);
    EXPECT_EQ(document["equal"], false);
    const Json &items = document["items"];
    // Four items where the text has six lines, since the fields of one item are gathered in one
    // entry.
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0]["change"], "added");
    EXPECT_EQ(items[0]["list_name"], "landtile");
    EXPECT_EQ(items[0]["item"]["name"], "grass");
    EXPECT_EQ(items[1]["change"], "removed");
    EXPECT_EQ(items[1]["number"], 0x12);
    EXPECT_EQ(items[2]["change"], "changed");
    EXPECT_EQ(items[2]["number"], 0x1F03);
    // In an ordered_json the order of the keys counts in a comparison, so this also fixes field,
    // before, after as the order in the document.
    EXPECT_EQ(items[2]["fields"], (Json::array({Json{{"field", "name"}, {"before", "robe"}, {"after", "robe2"}},
                                                Json{{"field", "weight"}, {"before", 3}, {"after", 5}}})));
    EXPECT_EQ(items[3]["fields"][0], (Json{{"field", "extra"}, {"before", 0}, {"after", 7}}));
    EXPECT_EQ(items[3]["fields"][1]["field"], "content data");
    // Content is given as a size and a checksum. Both sides have 3 bytes, {1, 2, 3} and {1, 2, 4},
    // so only the checksum tells them apart.
    EXPECT_EQ(items[3]["fields"][1]["after"]["bytes"], 3);
    EXPECT_NE(items[3]["fields"][1]["before"]["crc32"], items[3]["fields"][1]["after"]["crc32"]);
    // The document gives the full row of colours, where the text says only that they changed.
    EXPECT_EQ(document["hues"][0]["fields"][0]["after"][3], 0x7FFF);
    EXPECT_EQ(document["hues"][1],
              (Json{{"change", "changed"},
                    {"number", 1},
                    {"fields", Json::array({Json{{"field", "start"}, {"before", 0}, {"after", 4}}})}}));
    // An added hue has no fields entry, as there is nothing to compare it with.
    EXPECT_EQ(document["hues"][2], (Json{{"change", "added"}, {"number", 2}}));
    EXPECT_EQ(document["version"], (Json{{"before", 2}, {"after", 3}}));
}

TEST_F(TwoProjects, EqualProjectsSayNothing)
{
    auto project = Base();
    // One project written twice, so the files differ in name only.
    const std::string a = Write(*project, "a.qnl");
    const std::string b = Write(*project, "b.qnl");
    auto r = Cli({"diff", a, b});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    auto json = Cli({"diff", a, b, "--json"});
    EXPECT_EQ(json.status, 0);
    // The keys stay when there is nothing to report: empty arrays for items and hues, and null for
    // the version.
    EXPECT_EQ(Json::parse(json.out),
              (Json{{"equal", true}, {"items", Json::array()}, {"hues", Json::array()}, {"version", nullptr}}));
}

// Two items of one list with the same number are matched in their order;
// a script is named, not printed.
TEST_F(TwoProjects, SharedNumbersMatchInOrder)
{
    auto before = Base();
    // Both projects now have 0x1F03 twice, at positions 0 and 2 of the gear list.
    AddItem(*before, ItemKind::Gear, 0x1F03, "robe copy");
    auto after = Base();
    AddItem(*after, ItemKind::Gear, 0x1F03, "robe copy");
    // Changes only the second of the two. Pairing it with the first robe would also report a
    // changed name, which the exact output below rules out.
    static_cast<CComplete *>(after->gears->at(2))->script = "line 1\r\nline 2";
    auto r = Cli({"diff", Write(*before, "a.qnl"), Write(*after, "b.qnl")});
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_EQ(r.out, "changed gear 0x1F03 robe copy: script changed\n");
}

TEST_F(TwoProjects, AFileThatIsNoProjectIsTheFailure)
{
    auto project = Base();
    const std::string a = Write(*project, "a.qnl");
    test::WriteFileText(dir_ / "not.qnl", "text");
    for (const std::vector<std::string> &args :
         {std::vector<std::string>{"diff", a, (dir_ / "not.qnl").string()},
          std::vector<std::string>{"diff", (dir_ / "missing.qnl").string(), a}, std::vector<std::string>{"diff", a}}) {
        // Three failures in turn: a file that holds plain text, a file that does not exist, and a
        // call with one project instead of two.
        auto r = Cli(args);
        EXPECT_EQ(r.status, 1) << args.back();
        // Nothing may reach standard output, even where one of the two projects could be read.
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err, "");
    }
}

} // namespace
} // namespace quarnel
