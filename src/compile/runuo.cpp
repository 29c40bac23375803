#include "compile/runuo.h"

#include "base/file_io.h"
#include "base/text.h"
#include "items/complete_multi.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <optional>
#include <set>
#include <span>
#include <string_view>
#include <vector>

namespace quarnel {

namespace {

// RunUO door classes: each kind covers the eight item numbers base + 2k, k
// giving the facing.
struct DoorKind {
    int base;
    const char *className;
};
constexpr std::array<DoorKind, 12> kDoorKinds = {{
    {1653, "MetalDoor"},
    {1669, "BarredMetalDoor"},
    {1685, "RattanDoor"},
    {1701, "DarkWoodDoor"},
    {1717, "MediumWoodDoor"},
    {1733, "MetalDoor2"},
    {1749, "LightWoodDoor"},
    {1765, "StrongWoodDoor"},
    {2084, "IronGate"},
    {2105, "LightWoodGate"},
    {2124, "IronGateShort"},
    {2150, "DarkWoodGate"},
}};
constexpr std::array<const char *, 8> kDoorFacings = {
    "DoorFacing.WestCW",  "DoorFacing.EastCCW",  "DoorFacing.WestCCW",  "DoorFacing.EastCW",
    "DoorFacing.SouthCW", "DoorFacing.NorthCCW", "DoorFacing.SouthCCW", "DoorFacing.NorthCW",
};
constexpr std::array<int, 8> kSignIds = {3023, 3024, 3025, 3026, 7976, 7977, 15330, 15331};

constexpr std::array<std::string_view, 77> kCSharpKeywords = {
    "abstract", "as",      "base",    "bool",       "break",    "byte",     "case",      "catch",     "char",
    "checked",  "class",   "const",   "continue",   "decimal",  "default",  "delegate",  "do",        "double",
    "else",     "enum",    "event",   "explicit",   "extern",   "false",    "finally",   "fixed",     "float",
    "for",      "foreach", "goto",    "if",         "implicit", "in",       "int",       "interface", "internal",
    "is",       "lock",    "long",    "namespace",  "new",      "null",     "object",    "operator",  "out",
    "override", "params",  "private", "protected",  "public",   "readonly", "ref",       "return",    "sbyte",
    "sealed",   "short",   "sizeof",  "stackalloc", "static",   "string",   "struct",    "switch",    "this",
    "throw",    "true",    "try",     "typeof",     "uint",     "ulong",    "unchecked", "unsafe",    "ushort",
    "using",    "virtual", "void",    "volatile",   "while",
};

// Names a generated class cannot take: every other word of the generated
// files. These are the files' namespaces (a class beside a namespace of its
// name does not compile), the server's classes they name and the bases those
// derive from (BaseMulti, Item, BaseDoor: a class of that name in
// Server.Multis would shadow the server's own there), and the members,
// parameters and locals of the generated classes (a class cannot have a
// member of its own name, and "new GetDeed()" inside the house would name
// its method). The door classes and facings of kDoorKinds and kDoorFacings
// and the doors' variables door0, door1... are taken too; keywords are
// CSharpIdentifier's.
// Namespaces.
constexpr std::string_view kNamespaces[] = {"System", "Collections", "Server", "Items", "Multis", "Deeds", "Targeting"};
// Classes, structs, enums and attributes.
constexpr std::string_view kServerClasses[] = {
    "BaseHouse",   "HouseDeed", "BaseMulti", "Item",          "BaseDoor",      "Mobile",
    "Rectangle2D", "Point3D",   "Serial",    "GenericWriter", "GenericReader", "Key",
    "KeyType",     "LootType",  "Container", "DoorFacing",    "Constructable", "ConstructableAttribute"};
// Members the generated classes declare or use.
constexpr std::string_view kMembers[] = {
    "Area",        "GetDeed",        "GetHouse", "LabelNumber", "Serialize", "Deserialize", "AddDoor",  "SetSign",
    "BanLocation", "ChangeSignType", "KeyValue", "RandomValue", "Locked",    "BankBox",     "Backpack", "TryDropItem",
    "MoveToWorld", "Location",       "Map",      "Gold",        "Newbied",   "ReadInt",     "Write",    "get"};
constexpr std::string_view kParametersAndLocals[] = {"owner",   "id", "serial", "writer", "reader",
                                                     "version", "k1", "k2",     "pack"};

template <std::size_t N> bool Holds(const std::string_view (&names)[N], std::string_view name)
{
    return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

bool IsTemplateWord(std::string_view name)
{
    if (Holds(kNamespaces, name) || Holds(kServerClasses, name) || Holds(kMembers, name) ||
        Holds(kParametersAndLocals, name))
        return true;
    if (std::any_of(kDoorKinds.begin(), kDoorKinds.end(), [&](const DoorKind &kind) { return name == kind.className; }))
        return true;
    constexpr std::string_view kFacing = "DoorFacing.";
    if (std::any_of(kDoorFacings.begin(), kDoorFacings.end(),
                    [&](std::string_view facing) { return name == facing.substr(kFacing.size()); }))
        return true;
    constexpr std::string_view kDoor = "door";
    return name.size() > kDoor.size() && name.substr(0, kDoor.size()) == kDoor &&
           std::all_of(name.begin() + kDoor.size(), name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

struct Door {
    const char *className;
    const char *facing;
};

std::optional<Door> DoorOf(int id)
{
    for (const DoorKind &kind : kDoorKinds) {
        const int k2 = id - kind.base;
        if (k2 >= 0 && k2 < 16 && k2 % 2 == 0)
            return Door{kind.className, kDoorFacings[static_cast<std::size_t>(k2 / 2)]};
    }
    return std::nullopt;
}

bool IsSign(int id) { return std::find(kSignIds.begin(), kSignIds.end(), id) != kSignIds.end(); }

bool IsIdentifierChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Appends template text with every line feed written as CR LF.
void Put(std::string &out, std::string_view text)
{
    for (char c : text) {
        if (c == '\n') out.push_back('\r');
        out.push_back(c);
    }
}

// The Serialize and Deserialize overrides of a generated class (version 0);
// the house and the deed write the version with different comments.
void PutSerializers(std::string &out, const char *writeVersion)
{
    Put(out, "\t\tpublic override void Serialize( GenericWriter writer )\n"
             "\t\t{\n"
             "\t\t\tbase.Serialize( writer );\n");
    Put(out, writeVersion);
    Put(out, "\t\t}\n"
             "\t\tpublic override void Deserialize( GenericReader reader )\n"
             "\t\t{\n"
             "\t\t\tbase.Deserialize( reader );\n"
             "\t\t\tint version = reader.ReadInt();\n"
             "\t\t}\n");
}

void PutHouse(std::string &out, const CCompleteMulti &multi, const std::string &house, const std::string &deed)
{
    const std::vector<MultiComponent> blocks = RecordsOf(multi.blocks.get());
    const std::vector<MultiComponent> components = RecordsOf(multi.components.get());

    Put(out, "\tpublic class " + house + " : BaseHouse\n");
    Put(out, "\t{\n");
    const MultiArea area = ComputeMultiArea(blocks);
    Put(out, Format("\t\tpublic static Rectangle2D[] Area = new Rectangle2D[]{ new Rectangle2D(%d, %d, %d, %d ) };\n",
                    area.minX, area.minY, area.maxX, area.maxY));
    Put(out, "\n");
    Put(out, "\t\tpublic " + house + "( Mobile owner, int id ) : base( id, owner, Area, 425, 3 )\n");
    Put(out, "\n");
    Put(out, "\t\t{\n");
    Put(out, "/*\n");
    out.append(CommentSafe(multi.componentScript));
    Put(out, "*/\n");

    bool keysWritten = false;
    for (std::size_t i = components.size(); i-- > 0;) {
        const MultiComponent &c = components[i];
        const auto door = DoorOf(c.id);
        if (!door) continue;
        if (!keysWritten) {
            Put(out, "\t\t\tKey k1 = new Key( KeyType.Gold ), k2 = new Key( KeyType.Gold );\n"
                     "\t\t\tk1.KeyValue = k2.KeyValue = Key.RandomValue();\n"
                     "\t\t\tk1.LootType = LootType.Newbied;\n"
                     "\t\t\tk2.LootType = LootType.Newbied;\n"
                     "\t\t\towner.BankBox.TryDropItem( owner, k2, false );\n"
                     "\t\t\tContainer pack = owner.Backpack;\n"
                     "\t\t\tif ( pack == null || !pack.TryDropItem( owner, k1, true ) )\n"
                     "\t\t\t{\n"
                     "\t\t\t\tk1.MoveToWorld( owner.Location, owner.Map );\n"
                     "\t\t\t}\n"
                     "\t\t\t\n\n\n");
            keysWritten = true;
        }
        const std::string variable = Format("door%zu", i);
        Put(out,
            Format("\t\t\t%s %s = new %s( %s );\n", door->className, variable.c_str(), door->className, door->facing));
        Put(out, Format("\t\t\tAddDoor( %s, %d, %d, %d );\n", variable.c_str(), c.x, c.y, c.z));
        Put(out, Format("\t\t\t%s.Locked = true;\n", variable.c_str()));
        Put(out, Format("\t\t\t%s.KeyValue = k1.KeyValue;\n", variable.c_str()));
        Put(out, Format("\t\t\t//AddDoor( new %s( %s ), %d, %d, %d ); //Unlocked (remove above)\n", door->className,
                        door->facing, c.x, c.y, c.z));
        Put(out, "\n");
    }

    for (std::size_t i = components.size(); i-- > 0;) {
        const MultiComponent &c = components[i];
        if (!IsSign(c.id)) continue;
        Put(out, Format("\t\t\tSetSign( %d, %d, %d );\n", c.x, c.y, c.z));
        Put(out, Format("\t\t\tBanLocation = new Point3D( %d, %d, 0 );\n", c.x, c.y));
        Put(out, Format("\t\t\tChangeSignType( %d );\n", c.id));
        Put(out, "\n");
        break;
    }

    Put(out, "\t\t}\n");
    Put(out, "\t\tpublic " + house + "( Serial serial ) : base( serial )\n");
    Put(out, "\t\t{\n"
             "\t\t}\n"
             "\t\tpublic override HouseDeed GetDeed()"
             "\t\t{\n");
    Put(out, "\t\t\treturn new " + deed + "();\n");
    Put(out, "\t\t}\n");
    PutSerializers(out, "\t\t\twriter.Write( (int)0 );//version\n");
    Put(out, "\t}\n");
}

void PutDeed(std::string &out, const CCompleteMulti &multi, const std::string &house, const std::string &deed)
{
    const std::string number = Format("0x%x", static_cast<unsigned>(multi.multiId));
    Put(out, "\tpublic class " + deed + " : HouseDeed\n");
    Put(out, "\t{\n"
             "\t\t[Constructable]\n");
    Put(out, "\t\tpublic " + deed + "() : base( " + number + ", new Point3D( -1, 4, 0 ) )\n");
    Put(out, "\t\t{\n"
             "\t\t}\n");
    Put(out, "\t\tpublic " + deed + "( Serial serial ) : base( serial )\n");
    Put(out, "\t\t{\n"
             "\t\t}\n"
             "\t\tpublic override BaseHouse GetHouse( Mobile owner )\n"
             "\t\t{\n");
    Put(out, "\t\t\treturn new " + house + "( owner, " + number + " );\n");
    Put(out, "\t\t}\n"
             "\t\tpublic override int LabelNumber{ get{ return 1041242; } }\n");
    Put(out, "\t\tpublic override Rectangle2D[] Area{ get{ return " + house + ".Area; } }\n");
    PutSerializers(out, "\t\t\twriter.Write( (int) 0 ); // version\n");
    Put(out, "\t}\n"
             "\n");
}

std::span<const std::uint8_t> AsBytes(const std::string &text)
{
    return {reinterpret_cast<const std::uint8_t *>(text.data()), text.size()};
}

} // namespace

std::string CSharpIdentifier(std::string_view name)
{
    std::string id(name);
    std::replace_if(
        id.begin(), id.end(), [](char c) { return !IsIdentifierChar(c); }, '_');
    const bool keyword = std::find(kCSharpKeywords.begin(), kCSharpKeywords.end(), id) != kCSharpKeywords.end();
    if (id.empty() || (id[0] >= '0' && id[0] <= '9') || keyword) id.insert(id.begin(), '_');
    return id;
}

std::string CommentSafe(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        out.push_back(text[i]);
        if (text[i] == '*' && i + 1 < text.size() && text[i + 1] == '/') out.push_back(' ');
    }
    return out;
}

std::vector<std::string> RunUOClassNames(const std::vector<std::string_view> &names)
{
    // House and deed classes share one set of names: the deed namespace sits
    // inside the house namespace, so a house named like another's deed
    // would be shadowed there.
    std::set<std::string> taken;
    // The server's names are taken from the start: a multi named BaseHouse
    // becomes BaseHouse_2, as a second multi of a name does, and one named
    // House becomes House_2, whose deed is not the server's HouseDeed.
    auto free = [&](const std::string &house) {
        return !taken.count(house) && !taken.count(house + "Deed") && !IsTemplateWord(house) &&
               !IsTemplateWord(house + "Deed");
    };
    auto take = [&](std::string &slot, std::string house) {
        taken.insert(house + "Deed");
        taken.insert(house);
        slot = std::move(house);
    };
    std::vector<std::string> classes(names.size());
    // Names that are valid identifiers come first, so that they stay as they
    // are wherever they stand in the list.
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string id = CSharpIdentifier(names[i]);
        if (id == names[i] && free(id)) take(classes[i], id);
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (!classes[i].empty()) continue;
        const std::string id = CSharpIdentifier(names[i]);
        std::string candidate = id;
        for (int n = 2; !free(candidate); ++n) candidate = id + "_" + std::to_string(n);
        take(classes[i], candidate);
    }
    return classes;
}

RunUOScripts MakeRunUOScripts(const CArrayFlashObj &multis)
{
    RunUOScripts files;
    Put(files.house, "using System;\n"
                     "using System.Collections;\n"
                     "using Server;\n"
                     "using Server.Items;\n"
                     "using Server.Multis.Deeds;\n"
                     "\n\n\n"
                     "namespace Server.Multis\n"
                     "{\n");
    Put(files.deed, "using Server;\n"
                    "using System;\n"
                    "using System.Collections;\n"
                    "using Server.Multis;\n"
                    "using Server.Targeting;\n"
                    "using Server.Items;\n"
                    "namespace Server.Multis.Deeds\n"
                    "{\n");
    std::vector<const CCompleteMulti *> list;
    std::vector<std::string_view> names;
    for (const CFlashObj *element : multis) {
        if (const auto *multi = dynamic_cast<const CCompleteMulti *>(element)) {
            list.push_back(multi);
            names.push_back(multi->name);
        }
    }
    const std::vector<std::string> classes = RunUOClassNames(names);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string &house = classes[i];
        const std::string deed = house + "Deed";
        PutHouse(files.house, *list[i], house, deed);
        PutDeed(files.deed, *list[i], house, deed);
    }
    Put(files.deed, "}\n");
    Put(files.house, "}\n");
    return files;
}

Status WriteRunUOScripts(const std::filesystem::path &folder, const CArrayFlashObj &multis)
{
    const RunUOScripts files = MakeRunUOScripts(multis);
    if (auto status = WriteFileAtomic(folder / kRunUOHouseFileName, AsBytes(files.house)); !status) return status;
    return WriteFileAtomic(folder / kRunUODeedFileName, AsBytes(files.deed));
}

} // namespace quarnel
