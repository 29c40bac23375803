/*
 * Checks the C# source generated for a list of multis: one file with a house class for each multi
 * and one with the matching deed classes. A multi's blocks give the area, its components give
 * doors and a sign, its component script goes into a block comment, and its name, made into an
 * identifier that is free, links the house with its deed. Most tests build a list, generate both
 * texts in memory and compare whole passages, so white space and CRLF line ends count; the last
 * two go through the files on disk. Change the templates and these expected texts together, and
 * the names reserved for the templates with them.
 */
#include "compile/runuo.h"

#include "items/complete_lists.h"
#include "items/complete_multi.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cctype>
#include <iterator>
#include <set>

namespace quarnel {
namespace {

using test::TempDir;
using Records = std::vector<MultiComponent>;

// The opening of the house file, up to the brace of the namespace. Tests add the classes and the
// final brace, so the three blank lines here are part of the exact match.
const std::string kHouseHeader = "using System;\r\n"
                                 "using System.Collections;\r\n"
                                 "using Server;\r\n"
                                 "using Server.Items;\r\n"
                                 "using Server.Multis.Deeds;\r\n"
                                 "\r\n\r\n\r\n"
                                 "namespace Server.Multis\r\n"
                                 "{\r\n";
// The deed file has its own order of using lines and no blank lines before the namespace.
const std::string kDeedHeader = "using Server;\r\n"
                                "using System;\r\n"
                                "using System.Collections;\r\n"
                                "using Server.Multis;\r\n"
                                "using Server.Targeting;\r\n"
                                "using Server.Items;\r\n"
                                "namespace Server.Multis.Deeds\r\n"
                                "{\r\n";

// Written once for a house that has at least one door, ahead of the doors, because each door takes
// its key value from k1. Its mere presence serves the tests as a sign that a door was recognised.
const std::string kKeyLines = "\t\t\tKey k1 = new Key( KeyType.Gold ), k2 = new Key( KeyType.Gold );\r\n"
                              "\t\t\tk1.KeyValue = k2.KeyValue = Key.RandomValue();\r\n"
                              "\t\t\tk1.LootType = LootType.Newbied;\r\n"
                              "\t\t\tk2.LootType = LootType.Newbied;\r\n"
                              "\t\t\towner.BankBox.TryDropItem( owner, k2, false );\r\n"
                              "\t\t\tContainer pack = owner.Backpack;\r\n"
                              "\t\t\tif ( pack == null || !pack.TryDropItem( owner, k1, true ) )\r\n"
                              "\t\t\t{\r\n"
                              "\t\t\t\tk1.MoveToWorld( owner.Location, owner.Map );\r\n"
                              "\t\t\t}\r\n"
                              "\t\t\t\r\n\r\n\r\n";

// Adds a multi the way an editor would leave it, with rows committed. The blocks shape the area
// and the components give doors and sign, so a test fills just the list it is about.
CCompleteMulti *AddMulti(CArrayCompleteMulti &list, const std::string &name, std::int32_t id, Records blocks,
                         Records components = {}, const std::string &componentScript = "")
{
    auto multi = std::make_unique<CCompleteMulti>();
    multi->name = name;
    multi->multiId = id;
    multi->componentScript = componentScript;
    multi->blocks->components = std::move(blocks);
    // Encodes the components into the stored bytes; Unlock then closes the editing. Both row lists
    // go through the same steps, empty ones too.
    EXPECT_TRUE(multi->blocks->Commit().ok());
    multi->blocks->Unlock();
    multi->components->components = std::move(components);
    EXPECT_TRUE(multi->components->Commit().ok());
    multi->components->Unlock();
    // Taken before the move, because afterwards the list owns the multi and the unique pointer is
    // empty. The pointer is good for as long as the list keeps the multi.
    CCompleteMulti *raw = multi.get();
    list.Add(std::move(multi));
    return raw;
}

std::size_t Count(const std::string &text, const std::string &what)
{
    std::size_t n = 0;
    // Moves on by one character after a hit, so occurrences that overlap are counted too.
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// An empty list still gives two complete files: the namespace is opened and closed with nothing
// between.
TEST(RunUO, NoMultisWritesHeadersAndClosingBraces)
{
    CArrayCompleteMulti multis;
    const RunUOScripts files = MakeRunUOScripts(multis);
    EXPECT_EQ(files.house, kHouseHeader + "}\r\n");
    EXPECT_EQ(files.deed, kDeedHeader + "}\r\n");
}

TEST(RunUO, HouseAndDeedOfOneMultiAreExact)
{
    CArrayCompleteMulti multis;
    // The multi number 100 has to appear as 0x64 in both places of the deed. With no blocks the
    // area is all zeros, and with no components the constructor holds nothing but the comment with
    // the script.
    AddMulti(multis, "Tower", 100, {}, {}, "COMPONENT=0675,1,-2,0,1\r\n");
    const RunUOScripts files = MakeRunUOScripts(multis);
    EXPECT_EQ(files.house,
              kHouseHeader +
                  "\tpublic class Tower : BaseHouse\r\n"
                  "\t{\r\n"
                  "\t\tpublic static Rectangle2D[] Area = new Rectangle2D[]{ new Rectangle2D(0, 0, 0, 0 ) };\r\n"
                  "\r\n"
                  "\t\tpublic Tower( Mobile owner, int id ) : base( id, owner, Area, 425, 3 )\r\n"
                  "\r\n"
                  "\t\t{\r\n"
                  "/*\r\n"
                  "COMPONENT=0675,1,-2,0,1\r\n"
                  "*/\r\n"
                  "\t\t}\r\n"
                  "\t\tpublic Tower( Serial serial ) : base( serial )\r\n"
                  "\t\t{\r\n"
                  "\t\t}\r\n"
                  "\t\tpublic override HouseDeed GetDeed()\t\t{\r\n"
                  "\t\t\treturn new TowerDeed();\r\n"
                  "\t\t}\r\n"
                  "\t\tpublic override void Serialize( GenericWriter writer )\r\n"
                  "\t\t{\r\n"
                  "\t\t\tbase.Serialize( writer );\r\n"
                  "\t\t\twriter.Write( (int)0 );//version\r\n"
                  "\t\t}\r\n"
                  "\t\tpublic override void Deserialize( GenericReader reader )\r\n"
                  "\t\t{\r\n"
                  "\t\t\tbase.Deserialize( reader );\r\n"
                  "\t\t\tint version = reader.ReadInt();\r\n"
                  "\t\t}\r\n"
                  "\t}\r\n"
                  "}\r\n");
    // The area is not worked out a second time: the deed refers to the static member of the house
    // class, so the two cannot disagree.
    EXPECT_EQ(files.deed, kDeedHeader + "\tpublic class TowerDeed : HouseDeed\r\n"
                                        "\t{\r\n"
                                        "\t\t[Constructable]\r\n"
                                        "\t\tpublic TowerDeed() : base( 0x64, new Point3D( -1, 4, 0 ) )\r\n"
                                        "\t\t{\r\n"
                                        "\t\t}\r\n"
                                        "\t\tpublic TowerDeed( Serial serial ) : base( serial )\r\n"
                                        "\t\t{\r\n"
                                        "\t\t}\r\n"
                                        "\t\tpublic override BaseHouse GetHouse( Mobile owner )\r\n"
                                        "\t\t{\r\n"
                                        "\t\t\treturn new Tower( owner, 0x64 );\r\n"
                                        "\t\t}\r\n"
                                        "\t\tpublic override int LabelNumber{ get{ return 1041242; } }\r\n"
                                        "\t\tpublic override Rectangle2D[] Area{ get{ return Tower.Area; } }\r\n"
                                        "\t\tpublic override void Serialize( GenericWriter writer )\r\n"
                                        "\t\t{\r\n"
                                        "\t\t\tbase.Serialize( writer );\r\n"
                                        "\t\t\twriter.Write( (int) 0 ); // version\r\n"
                                        "\t\t}\r\n"
                                        "\t\tpublic override void Deserialize( GenericReader reader )\r\n"
                                        "\t\t{\r\n"
                                        "\t\t\tbase.Deserialize( reader );\r\n"
                                        "\t\t\tint version = reader.ReadInt();\r\n"
                                        "\t\t}\r\n"
                                        "\t}\r\n"
                                        "\r\n"
                                        "}\r\n");
    // Neither a door nor a sign is among the components, so both optional parts are left out.
    EXPECT_EQ(Count(files.house, "Key k1"), 0u);
    EXPECT_EQ(Count(files.house, "SetSign"), 0u);
}

TEST(RunUO, AreaComesFromTheBlocksAndIncludesTheOrigin)
{
    CArrayCompleteMulti multis;
    // The origin takes part as if it were a block. The x values 2, 5 and 3 give 0 and 5, the y
    // values -3, -1 and -2 give -3 and 0, hence 0, -3, 5, 0. Were components counted, -50 and 50
    // would appear.
    AddMulti(multis, "A", 1, {{1, 2, -3, 0, 0}, {1, 5, -1, 0, 0}, {1, 3, -2, 0, 0}},
             {{1, -50, 50, 0, 0}}); // components do not count
    const RunUOScripts files = MakeRunUOScripts(multis);
    EXPECT_NE(files.house.find("new Rectangle2D(0, -3, 5, 0 ) };\r\n"), std::string::npos);
}

TEST(RunUO, DoorsFromLastToFirstAfterOneSetOfKeys)
{
    // A door's number is its position among all components, not among the doors, and its facing is
    // half its distance from the first number of its kind: (1659 - 1653) / 2 = 3 and (1779 - 1765)
    // / 2 = 7.
    CArrayCompleteMulti multis;
    // Positions 3 and 7 are doors: MetalDoor facing 3, StrongWoodDoor facing 7.
    AddMulti(multis, "Keep", 2, {},
             {{1, 0, 0, 0, 0},
              {3023, 9, 9, 9, 0},
              {2, 0, 0, 0, 0},
              {1659, 1, 2, 3, 0},
              {1652, 0, 0, 0, 0},
              {1654, 0, 0, 0, 0},
              {5, 0, 0, 0, 0},
              {1779, -4, -5, 6, 0}});
    // The sign stands at position 1, ahead of both doors, but its lines come after theirs, and
    // BanLocation takes its x and y with a height of 0.
    const std::string house = MakeRunUOScripts(multis).house;
    const std::string expected =
        "*/\r\n" + kKeyLines +
        "\t\t\tStrongWoodDoor door7 = new StrongWoodDoor( DoorFacing.NorthCW );\r\n"
        "\t\t\tAddDoor( door7, -4, -5, 6 );\r\n"
        "\t\t\tdoor7.Locked = true;\r\n"
        "\t\t\tdoor7.KeyValue = k1.KeyValue;\r\n"
        "\t\t\t//AddDoor( new StrongWoodDoor( DoorFacing.NorthCW ), -4, -5, 6 ); //Unlocked (remove above)\r\n"
        "\r\n"
        "\t\t\tMetalDoor door3 = new MetalDoor( DoorFacing.EastCW );\r\n"
        "\t\t\tAddDoor( door3, 1, 2, 3 );\r\n"
        "\t\t\tdoor3.Locked = true;\r\n"
        "\t\t\tdoor3.KeyValue = k1.KeyValue;\r\n"
        "\t\t\t//AddDoor( new MetalDoor( DoorFacing.EastCW ), 1, 2, 3 ); //Unlocked (remove above)\r\n"
        "\r\n"
        "\t\t\tSetSign( 9, 9, 9 );\r\n"
        "\t\t\tBanLocation = new Point3D( 9, 9, 0 );\r\n"
        "\t\t\tChangeSignType( 3023 );\r\n"
        "\r\n"
        "\t\t}\r\n";
    // One long passage is searched for, so the order of keys, door 7, door 3, sign and closing
    // brace is checked together with the text.
    EXPECT_NE(house.find(expected), std::string::npos) << house;
    // Two doors share one pair of keys; a second set would declare k1 twice in the same
    // constructor.
    EXPECT_EQ(Count(house, "Key k1"), 1u);
    // 1652 and 1654 sit between the door numbers and are no doors.
    EXPECT_EQ(Count(house, "AddDoor( door"), 2u);
}

// Each kind owns eight numbers two apart, one for each facing, starting at its first number. The
// facings run WestCW, EastCCW, WestCCW, EastCW, SouthCW, NorthCCW, SouthCCW, NorthCW.
TEST(RunUO, DoorTableCoversEveryKindAndFacing)
{
    struct Case {
        int id;
        const char *line;
    };
    // For example 1743 is 1733 + 2 * 5, the sixth facing of MetalDoor2, which is NorthCCW. The
    // door is the sole component, so its variable is door0.
    const Case cases[] = {
        {1653, "MetalDoor door0 = new MetalDoor( DoorFacing.WestCW );"},
        {1655, "MetalDoor door0 = new MetalDoor( DoorFacing.EastCCW );"},
        {1667, "MetalDoor door0 = new MetalDoor( DoorFacing.NorthCW );"},
        {1669, "BarredMetalDoor door0 = new BarredMetalDoor( DoorFacing.WestCW );"},
        {1689, "RattanDoor door0 = new RattanDoor( DoorFacing.WestCCW );"},
        {1701, "DarkWoodDoor door0 = new DarkWoodDoor( DoorFacing.WestCW );"},
        {1725, "MediumWoodDoor door0 = new MediumWoodDoor( DoorFacing.SouthCW );"},
        {1743, "MetalDoor2 door0 = new MetalDoor2( DoorFacing.NorthCCW );"},
        {1761, "LightWoodDoor door0 = new LightWoodDoor( DoorFacing.SouthCCW );"},
        {1765, "StrongWoodDoor door0 = new StrongWoodDoor( DoorFacing.WestCW );"},
        {2084, "IronGate door0 = new IronGate( DoorFacing.WestCW );"},
        {2105, "LightWoodGate door0 = new LightWoodGate( DoorFacing.WestCW );"},
        {2138, "IronGateShort door0 = new IronGateShort( DoorFacing.NorthCW );"},
        {2152, "DarkWoodGate door0 = new DarkWoodGate( DoorFacing.EastCCW );"},
    };
    for (const Case &c : cases) {
        CArrayCompleteMulti multis;
        AddMulti(multis, "H", 1, {}, {{static_cast<std::uint16_t>(c.id), 0, 0, 0, 0}});
        EXPECT_NE(MakeRunUOScripts(multis).house.find(std::string("\t\t\t") + c.line + "\r\n"), std::string::npos)
            << c.id;
    }
    // Numbers just outside the ranges or in their gaps: 1652 and 2083 lie before the first of a
    // kind, 1654 and 1668 between two doors, and 1781, 2100 and 2166 are 16 past a first number,
    // one step beyond the eighth facing.
    for (int notADoor : {1652, 1654, 1668, 1781, 2083, 2100, 2166}) {
        CArrayCompleteMulti multis;
        AddMulti(multis, "H", 1, {}, {{static_cast<std::uint16_t>(notADoor), 0, 0, 0, 0}});
        // The key lines are written for any door, whatever its kind, so their absence shows that
        // none was recognised.
        EXPECT_EQ(MakeRunUOScripts(multis).house.find("Key k1"), std::string::npos) << notADoor;
    }
}

TEST(RunUO, OnlyTheLastSignCounts)
{
    // The signs stand at positions 2 and 6. A house gets one, and the later one wins with its own
    // place and type.
    CArrayCompleteMulti multis;
    AddMulti(multis, "Shop", 3, {},
             {{1, 0, 0, 0, 0},
              {2, 0, 0, 0, 0},
              {7976, 1, 1, 1, 0},
              {3, 0, 0, 0, 0},
              {4, 0, 0, 0, 0},
              {5, 0, 0, 0, 0},
              {15331, 2, -3, 4, 0}});
    const std::string house = MakeRunUOScripts(multis).house;
    EXPECT_EQ(Count(house, "SetSign"), 1u);
    // The height 4 goes into SetSign and not into BanLocation. The sign type is the component's
    // own number, unchanged.
    EXPECT_NE(house.find("\t\t\tSetSign( 2, -3, 4 );\r\n"
                         "\t\t\tBanLocation = new Point3D( 2, -3, 0 );\r\n"
                         "\t\t\tChangeSignType( 15331 );\r\n\r\n"),
              std::string::npos);
}

TEST(RunUO, NamesBecomeIdentifiers)
{
    struct Case {
        const char *name;
        const char *identifier;
    };
    // Characters outside letters, digits and the underscore become an underscore, and so does a
    // byte above ASCII. A leading digit or a keyword gets one in front, and an empty name becomes
    // a single one. Keywords are matched with their case, so Class stays.
    const Case cases[] = {
        {"Tower", "Tower"},  {"_my_House2", "_my_House2"}, {"My House", "My_House"}, {"2Story", "_2Story"}, {"", "_"},
        {"class", "_class"}, {"Maison\xe9", "Maison_"},    {"a-b.c", "a_b_c"},       {"Class", "Class"},
    };
    for (const Case &c : cases) EXPECT_EQ(CSharpIdentifier(c.name), c.identifier) << c.name;

    // The identifier has to be the same at each place where one file names the other's class, or
    // the generated code would not compile. The number is written in lower-case hexadecimal.
    CArrayCompleteMulti multis;
    AddMulti(multis, "My House", 0x1f, {});
    const RunUOScripts files = MakeRunUOScripts(multis);
    EXPECT_NE(files.house.find("\tpublic class My_House : BaseHouse\r\n"), std::string::npos);
    EXPECT_NE(files.house.find("\t\t\treturn new My_HouseDeed();\r\n"), std::string::npos);
    EXPECT_NE(files.deed.find("\tpublic class My_HouseDeed : HouseDeed\r\n"), std::string::npos);
    EXPECT_NE(files.deed.find("\t\t\treturn new My_House( owner, 0x1f );\r\n"), std::string::npos);
    EXPECT_NE(files.deed.find("return My_House.Area;"), std::string::npos);
}

// Names that would give the same class get a numeric suffix; names that are
// valid and unique keep theirs wherever they stand in the list.
TEST(RunUO, ClassNamesAreUnique)
{
    struct Case {
        std::vector<std::string_view> names;
        std::vector<std::string> classes;
    };
    // Valid names are set aside first, so "a b" yields to an a_b further down. The suffix counts
    // up past names in use: with a_b and a_b_2 both given, it becomes 3. TowerDeed clashes because
    // the multi Tower already brings a deed class of that name.
    const Case cases[] = {
        {{"a b", "a_b"}, {"a_b_2", "a_b"}},
        {{"a_b", "a b", "a-b"}, {"a_b", "a_b_2", "a_b_3"}},
        {{"Tower", "Tower"}, {"Tower", "Tower_2"}},
        {{"Tower", "TowerDeed"}, {"Tower", "TowerDeed_2"}},
        {{"a b", "a_b_2", "a_b"}, {"a_b_3", "a_b_2", "a_b"}},
        {{"Keep", "Hut", "My House"}, {"Keep", "Hut", "My_House"}},
        {{"", ""}, {"_", "__2"}},
    };
    for (const Case &c : cases) EXPECT_EQ(RunUOClassNames(c.names), c.classes) << testing::PrintToString(c.classes);

    // The same rule seen through the generated files: the multi that comes first is the one
    // renamed, and it keeps its own number 0x1.
    CArrayCompleteMulti multis;
    AddMulti(multis, "a b", 1, {});
    AddMulti(multis, "a_b", 2, {});
    const RunUOScripts files = MakeRunUOScripts(multis);
    EXPECT_EQ(Count(files.house, "\tpublic class a_b_2 : BaseHouse\r\n"), 1u);
    EXPECT_EQ(Count(files.house, "\tpublic class a_b : BaseHouse\r\n"), 1u);
    // The suffix belongs to the house name, so it stands before Deed, and the deed still follows
    // from the house's class by adding that one word.
    EXPECT_EQ(Count(files.deed, "\tpublic class a_b_2Deed : HouseDeed\r\n"), 1u);
    EXPECT_EQ(Count(files.deed, "\t\t\treturn new a_b_2( owner, 0x1 );\r\n"), 1u);
    EXPECT_EQ(Count(files.deed, "\tpublic class a_bDeed : HouseDeed\r\n"), 1u);
}

// The server's classes the generated code derives from or names are taken
// as a name given twice is: a multi named BaseHouse does not become
// "public class BaseHouse : BaseHouse", nor one named House the server's
// HouseDeed.
TEST(RunUO, ServerNamesAreTaken)
{
    struct Case {
        std::vector<std::string_view> names;
        std::vector<std::string> classes;
    };
    // House is refused for its deed, which would be HouseDeed. A suffix must be free as well:
    // BaseHouse becomes BaseHouse_3 when another multi is called BaseHouse_2. The comparison
    // respects case, so basehouse passes, and door passes while door3 does not, since the doors'
    // variables carry a number.
    const Case cases[] = {
        {{"BaseHouse"}, {"BaseHouse_2"}},
        {{"BaseHouse", "BaseHouse"}, {"BaseHouse_2", "BaseHouse_3"}},
        {{"BaseHouse_2", "BaseHouse"}, {"BaseHouse_2", "BaseHouse_3"}},
        {{"HouseDeed", "House", "BaseMulti", "Item", "Mobile"},
         {"HouseDeed_2", "House_2", "BaseMulti_2", "Item_2", "Mobile_2"}},
        {{"Area", "Get", "MetalDoor", "Deeds", "door3", "WestCW", "owner"},
         {"Area_2", "Get_2", "MetalDoor_2", "Deeds_2", "door3_2", "WestCW_2", "owner_2"}},
        // Sanitised first, then checked: keywords and names that are not
        // identifiers keep their usual forms, which are free.
        {{"Base House", "class", "2D", "basehouse", "door", "Houses"},
         {"Base_House", "_class", "_2D", "basehouse", "door", "Houses"}},
    };
    for (const Case &c : cases) EXPECT_EQ(RunUOClassNames(c.names), c.classes) << testing::PrintToString(c.classes);

    CArrayCompleteMulti multis;
    AddMulti(multis, "BaseHouse", 0x12, {});
    const RunUOScripts files = MakeRunUOScripts(multis);
    // Searches without the leading tab and the base class, so any declaration of that name would
    // be caught.
    EXPECT_EQ(Count(files.house, "public class BaseHouse :"), 0u);
    EXPECT_EQ(Count(files.house, "\tpublic class BaseHouse_2 : BaseHouse\r\n"), 1u);
    EXPECT_EQ(Count(files.deed, "\tpublic class BaseHouse_2Deed : HouseDeed\r\n"), 1u);
    EXPECT_EQ(Count(files.deed, "\t\t\treturn new BaseHouse_2( owner, 0x12 );\r\n"), 1u);
}

// Every word the generated files hold, other than a multi's own classes and
// the keywords, is a name no multi's class takes, nor its deed: the list of
// taken names keeps up with the templates.
TEST(RunUO, NoClassTakesAWordOfTheTemplates)
{
    CArrayCompleteMulti multis;
    // A door of each kind (their facings in turn, so that all eight appear)
    // and a sign: every part of the templates is written.
    Records components;
    const int doorBases[] = {1653, 1669, 1685, 1701, 1717, 1733, 1749, 1765, 2084, 2105, 2124, 2150};
    // Twelve kinds and eight facings: k % 8 starts the facings over at the ninth kind. At k = 9
    // the number is 2105 + 2 * 1 = 2107.
    for (std::size_t k = 0; k < std::size(doorBases); ++k)
        components.push_back({static_cast<std::uint16_t>(doorBases[k] + 2 * static_cast<int>(k % 8)), 0, 0, 0, 0});
    // Comes after the twelve doors, so they keep the positions 0 to 11 and the last one is door11.
    components.push_back({3023, 1, 1, 0, 0});
    AddMulti(multis, "Q", 1, {{1, -1, -1, 0, 1}, {1, 2, 2, 0, 1}}, components);
    const RunUOScripts files = MakeRunUOScripts(multis);
    std::set<std::string> words;
    // The two files are split apart from each other, so the end of one cannot join a word at the
    // start of the next.
    for (const std::string &file : {files.house, files.deed}) {
        // The words of the code: a line comment's end ("//Unlocked (remove
        // above)") is prose, and the door line that the comments keep for
        // the unlocked door names what the code before it names.
        std::string text;
        for (std::size_t at = 0; at < file.size();) {
            const std::size_t comment = file.find("//", at);
            text += file.substr(at, comment == std::string::npos ? std::string::npos : comment - at);
            // Goes on at the line break, not after it, so the break still parts the words on
            // either side. A comment without one sets the position past the end, which stops the
            // loop.
            at = comment == std::string::npos ? file.size() : file.find('\n', comment);
        }
        std::string word;
        // The added blank ends a word that reaches the end of the text, which would otherwise not
        // be stored.
        for (char c : text + " ") {
            // The cast is needed because isalnum is undefined for negative values, which a plain
            // char may hold.
            if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') {
                word += c;
                continue;
            }
            // Numbers such as 0x1 or 425 cannot be class names and are dropped by their first
            // digit.
            if (!word.empty() && !std::isdigit(static_cast<unsigned char>(word[0]))) words.insert(word);
            word.clear();
        }
    }
    // Proves that the split found the base class, a facing, the last door and the sign. Without
    // it, a word list that came out too short would let the loop below pass while checking little.
    ASSERT_TRUE(words.count("BaseHouse") && words.count("WestCW") && words.count("door11") && words.count("SetSign"));
    for (const std::string &word : words) {
        // Leaves out the multi's own two classes and the keywords, which CSharpIdentifier hands
        // back changed.
        if (word == "Q" || word == "QDeed" || CSharpIdentifier(word) != word) continue;
        // A name that is taken comes back with a suffix, so getting the word back unchanged means
        // that it is missing from the list of taken names.
        EXPECT_NE(RunUOClassNames({word}).front(), word) << word;
        // For a word like HouseDeed, House must be refused as well, because its deed would get
        // that name. The length test keeps the word Deed itself from giving an empty house name.
        if (word.size() > 4 && word.ends_with("Deed")) {
            const std::string house = word.substr(0, word.size() - 4);
            EXPECT_NE(RunUOClassNames({house}).front(), house) << word;
        }
    }
}

TEST(RunUO, ComponentScriptCannotEndItsComment)
{
    EXPECT_EQ(CommentSafe("a */ b **/ c */*/"), "a * / b ** / c * /* /");
    EXPECT_EQ(CommentSafe("/* nested /* */"), "/* nested /* * /");
    EXPECT_EQ(CommentSafe("*"), "*");

    CArrayCompleteMulti multis;
    // The script ends the comment itself and opens another. Left as it is, the text between would
    // become code of the generated class.
    AddMulti(multis, "H", 1, {}, {}, "COMPONENT=01,0,0,0,1 */ evil(); /*\r\n");
    const std::string house = MakeRunUOScripts(multis).house;
    const std::size_t open = house.find("/*\r\n");
    // The first end mark in the whole file has to be the template's own: it is followed by a line
    // break and then by the brace that closes the constructor.
    const std::size_t close = house.find("*/");
    ASSERT_NE(open, std::string::npos);
    EXPECT_EQ(house.substr(close, 4), "*/\r\n");
    EXPECT_EQ(house.substr(close + 4, 5), "\t\t}\r\n");
    EXPECT_NE(house.find("COMPONENT=01,0,0,0,1 * / evil(); /*\r\n*/\r\n"), std::string::npos);
}

TEST(RunUO, SeveralMultisInListOrder)
{
    CArrayCompleteMulti multis;
    AddMulti(multis, "First", 1, {});
    AddMulti(multis, "Second", 2, {});
    const RunUOScripts files = MakeRunUOScripts(multis);
    // The blank after the name makes the search match the full class name and not a longer one
    // that starts the same way.
    EXPECT_LT(files.house.find("class First "), files.house.find("class Second "));
    EXPECT_LT(files.deed.find("class FirstDeed "), files.deed.find("class SecondDeed "));
    // The last nine characters are the class's closing line (4), an empty line (2) and the
    // namespace's brace (3), which is written once after all the classes.
    EXPECT_EQ(files.deed.substr(files.deed.size() - 9), "\t}\r\n\r\n}\r\n");
}

TEST(RunUO, WritesBothFilesOverOldOnes)
{
    TempDir dir;
    // The old file must be replaced as a whole. The comparison below would fail if the new text
    // were appended or any of this stayed.
    test::WriteFileText(dir / "MultiQN.cs", "old content that is longer than nothing");
    CArrayCompleteMulti multis;
    AddMulti(multis, "Tower", 100, {});
    ASSERT_TRUE(WriteRunUOScripts(dir.Path(), multis));
    // Generates the texts again from the same list, which gives the same result, so the files can
    // be compared with them byte for byte.
    const RunUOScripts files = MakeRunUOScripts(multis);
    EXPECT_EQ(test::ReadFileText(dir / "MultiQN.cs"), files.house);
    EXPECT_EQ(test::ReadFileText(dir / "DeedQN.cs"), files.deed);
    // Nothing but the two files is left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 2);
}

TEST(RunUO, MissingFolderFails)
{
    TempDir dir;
    CArrayCompleteMulti multis;
    // Two levels are missing. The writer does not create them; it returns a failure that carries a
    // message.
    const Status status = WriteRunUOScripts(dir / "no" / "such", multis);
    EXPECT_FALSE(status);
    EXPECT_FALSE(status.error().empty());
}

} // namespace
} // namespace quarnel
