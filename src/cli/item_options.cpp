/*
 * Turns the options given for an item into NewItemSettings, for an item being added or one being
 * changed. kOptions records which kinds take which option: AddItemOptionNames passes its names on
 * for ParseArgs, and ReadItemOptions refuses those that do not fit the kind before ReadOptions
 * converts the values. The tiledata options have their own reader, ReadTileDataOptions, which
 * separates land tiles from items. An optional setting stays empty when its option was not given,
 * which a change needs to know what to leave alone. Paths are stored here and not opened, and the
 * first problem found ends the reading.
 */
#include "cli/item_options.h"

#include "base/text.h"
#include "blocks/tiledata_fields.h"
#include "items/complete_gear.h"
#include "items/item_pages.h"

#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace quarnel::cli {

namespace {

// Which kinds take an option.
enum KindBit : unsigned {
    // Each kind has a bit of its own, so a mask can hold several kinds and one & tells whether a
    // given kind is among them.
    kLandTile = 1,
    kGear = 2,
    kGearAnim = 4,
    kCritterHigh = 8,
    kCritterLow = 16,
    kMulti = 32,
};
constexpr unsigned kAllKinds = kLandTile | kGear | kGearAnim | kCritterHigh | kCritterLow | kMulti;
constexpr unsigned kGears = kGear | kGearAnim;
constexpr unsigned kCritters = kCritterHigh | kCritterLow;
constexpr unsigned kWithArt = kLandTile | kGears | kCritters;
constexpr unsigned kWithAnims = kGearAnim | kCritters;
// Land tiles take their record's name and flags only.
constexpr unsigned kWithRecord = kGears | kCritters;

// Multi leaves the switch and is answered by the return after it, which also gives the function a
// result for a value outside the enum.
KindBit BitOf(ItemKind kind)
{
    switch (kind) {
    case ItemKind::LandTile:
        return kLandTile;
    case ItemKind::Gear:
        return kGear;
    case ItemKind::GearAnim:
        return kGearAnim;
    case ItemKind::CritterHigh:
        return kCritterHigh;
    case ItemKind::CritterLow:
        return kCritterLow;
    case ItemKind::Multi:
        break;
    }
    return kMulti;
}

// A row of kOptions. The table serves both the parsing, where flag decides which set the name goes
// into, and the check against the kind, which uses kinds.
struct ItemOption {
    const char *name;
    // True for an option that stands alone, false for one that takes a value.
    bool flag;
    // KindBit values joined with |.
    unsigned kinds;
};
// The item's number is not among them: its name depends on the command.
constexpr ItemOption kOptions[] = {
    {"--name", false, kAllKinds},
    {"--script", false, kAllKinds},
    {"--version", false, kAllKinds},
    {"--art", false, kWithArt},
    {"--tile-name", false, kWithArt},
    {"--flags", false, kWithArt},
    {"--flag", false, kWithArt},
    {"--preset", false, kWithArt},
    {"--weight", false, kWithRecord},
    {"--layer", false, kWithRecord},
    {"--quality", false, kWithRecord},
    {"--quantity", false, kWithRecord},
    {"--anim", false, kWithRecord},
    {"--hue", false, kWithRecord},
    {"--value", false, kWithRecord},
    {"--height", false, kWithRecord},
    {"--tile-from-client", true, kWithRecord},
    {"--originals", false, kWithRecord},
    {"--radar", false, kLandTile},
    {"--color", false, kLandTile},
    {"--gump", false, kGears},
    {"--male", false, kGears},
    {"--female", false, kGears},
    {"--replacement", false, kGearAnim},
    {"--critter", false, kCritters},
    {"--npc-script", false, kCritters},
    {"--anims-from", false, kWithAnims},
    {"--body", false, kWithAnims},
    {"--components", false, kMulti},
    {"--component-script", false, kMulti},
    {"--deed-script", false, kMulti},
    {"--auto", true, kMulti},
    {"--generate", true, kMulti},
};

// Kept apart from kDetails because adding and changing name this option differently;
// ItemOptionDetails puts the fitting line in front.
constexpr const char *kAddNumber = "  all kinds     --id N (needed: the item number; for multi the multi number)\n";
constexpr const char *kSetNumber = "  all kinds     --new-id N (the item's new number; for multi the multi\n"
                                   "                number)\n";

// Written by hand and not made from kOptions, so a new option, or one given to other kinds there,
// has to be entered here as well.
constexpr const char *kDetails = "                --name TEXT  --script TEXT\n"
                                 "                --version N (content version, -1 unassigned)\n"
                                 "  all but multi --art FILE (bmp, gif, jpg or png; black is see-through)\n"
                                 "                --tile-name TEXT (tiledata name; by default the first 20\n"
                                 "                characters of the name)\n"
                                 "                tiledata flags, below\n"
                                 "  all but multi and landtile\n"
                                 "                tiledata fields, below\n"
                                 "                --tile-from-client --originals DIR: the record starts as\n"
                                 "                the client's of the item's number (DIR/TileData.mul, either\n"
                                 "                layout; its name stays unless --name or --tile-name); the\n"
                                 "                fields given change it\n"
                                 "  landtile      --radar RRGGBB (radar colour)\n"
                                 "  gear, gearanim\n"
                                 "                --gump N (male paperdoll gump, 50000 to 55535; the female\n"
                                 "                one is N + 10000, the tiledata animation N - 50000)\n"
                                 "                --male FILE  --female FILE (paperdoll pictures; need --gump)\n"
                                 "  gearanim      --replacement N (body + 50000 of the body used instead)\n"
                                 "  critterhigh, critterlow\n"
                                 "                --critter N (body number)  --npc-script TEXT\n"
                                 "                --script TEXT replaces the shrink script made from number,\n"
                                 "                name and body\n"
                                 "  gearanim, critterhigh, critterlow\n"
                                 "                --anims-from DIR|FILE [--body N]: the animations of body N\n"
                                 "                (default: the item's own) from a client folder (Anim.mul,\n"
                                 "                Anim.idx), a patch file or a .uop file, laid out as the\n"
                                 "                item's action slots, empty where the source has none\n"
                                 "  multi         --components FILE (a component text, below; names the\n"
                                 "                multi after the file)\n"
                                 "                --auto (doors, signs and the like go to the components)\n"
                                 "                --generate (multi, component and deed scripts)\n"
                                 "                --script, --component-script TEXT, --deed-script TEXT win\n"
                                 "                over --generate\n";

// The sample has to agree with itself: the 2 on its fourth line is the number of component lines
// below it.
constexpr const char *kComponentText = "A component text has three header lines (not read), the number of components\n"
                                       "N on line 4, then N lines \"number x y z n\" in decimal (n is not used):\n"
                                       "  header 1\n"
                                       "  header 2\n"
                                       "  header 3\n"
                                       "  2\n"
                                       "  1653 0 0 0 1\n"
                                       "  256 -3 2 5 0\n"
                                       "A number another item of the project already writes is a warning, and so is\n"
                                       "wearable gear without a layer.\n";

// The fields of the record that are one byte.
struct ByteField {
    const char *option;
    const char *field; // in messages
    // Points to the member that takes the value, which lets one loop in ReadTileDataOptions fill
    // all these fields.
    std::optional<std::uint8_t> TileDataFieldValues::*member;
};
// --layer is not listed although it fills the quality byte, because it also takes names; --anim is
// not listed because its field is two bytes wide.
constexpr ByteField kByteFields[] = {
    {"--weight", "weight", &TileDataFieldValues::weight},       {"--quality", "quality", &TileDataFieldValues::quality},
    {"--quantity", "quantity", &TileDataFieldValues::quantity}, {"--hue", "hue", &TileDataFieldValues::hue},
    {"--value", "value", &TileDataFieldValues::value},          {"--height", "height", &TileDataFieldValues::height},
};

// A field's number, refused beyond what the field holds.
Result<long long> FieldNumber(const ParsedArgs &parsed, const char *option, const char *field, long long last,
                              const char *width)
{
    const std::string text = parsed.Option(option);
    auto n = ParseNumber(text);
    if (!n) return Fail(Format("%s takes a number (decimal or 0x hexadecimal), not \"%s\"", option, text.c_str()));
    // last is the largest value the field holds, and width says its size in words. "--weight 300"
    // gives "--weight 300 does not fit: the tiledata weight is one byte, 0 to 255". The text is
    // repeated as typed, so a hexadecimal number stays hexadecimal in the message.
    if (*n < 0 || *n > last)
        return Fail(
            Format("%s %s does not fit: the tiledata %s is %s, 0 to %lld", option, text.c_str(), field, width, last));
    return *n;
}

// A layer by number (0 for none) or by name.
Result<std::uint8_t> LayerOption(const std::string &text)
{
    // The upper limit is the size of the name table, so the numbers accepted and the range in the
    // message follow the table.
    constexpr auto kLayers = static_cast<long long>(kTileDataLayerNames.size());
    // The number is tried first and only a text that is not a number is looked up as a name: "22"
    // is read as a number, while "22-Torso" goes to TileDataLayerNamed.
    if (auto n = ParseNumber(text)) {
        if (*n < 0 || *n > kLayers)
            return Fail(Format("--layer %s is not a layer: the layers are 1 to %lld (0 for none); --quality N sets the "
                               "field to any byte",
                               text.c_str(), kLayers));
        return static_cast<std::uint8_t>(*n);
    }
    auto layer = TileDataLayerNamed(text);
    if (!layer) return Fail("--layer: " + layer.error());
    return static_cast<std::uint8_t>(*layer);
}

// "--version": a version, or -1 for none.
constexpr NumberRange kVersionOption{-1, std::numeric_limits<std::int32_t>::max(), "version"};

// A text that is no number and a number out of range give the same message. The cast relies on the
// range lying within 32 bits; kVersionOption ends exactly at the largest such number.
Result<std::int32_t> Number(const ParsedArgs &parsed, const std::string &name, const NumberRange &range)
{
    auto n = ParseNumber(parsed.Option(name));
    if (!n || !range.Contains(*n)) return Fail(name + " takes " + range.Describe());
    return static_cast<std::int32_t>(*n);
}

// Relies on ReadItemOptions having checked the options against the kind, for it asks for all of
// them whatever the kind is. Texts and paths are taken first, then come the numbers, the tiledata
// fields and the radar colour, so of several mistakes the one met first in that order is reported.
Result<NewItemSettings> ReadOptions(const ParsedArgs &parsed, ItemKind kind, ItemOptionsFor purpose)
{
    NewItemSettings o;
    auto text = [&](const char *name, std::optional<std::string> &out, bool script) {
        // A text given as empty sets out to an empty string, which differs from an option left
        // out, where out stays empty. Scripts go through ProjectScriptText; the other texts are
        // only converted to Windows-1252.
        if (parsed.Has(name)) out = script ? ProjectScriptText(parsed.Option(name)) : Utf8ToCp1252(parsed.Option(name));
    };
    auto path = [&](const char *name, std::optional<std::filesystem::path> &out) {
        if (parsed.Has(name)) out = std::filesystem::path(parsed.Option(name));
    };
    std::string problem;
    // Once problem is set, further calls return at once. This keeps the first failure and lets the
    // calls below stand in a row with one check after the last.
    auto number = [&](const char *name, std::optional<std::int32_t> &out, const NumberRange &range) {
        if (!parsed.Has(name) || !problem.empty()) return;
        auto n = Number(parsed, name, range);
        if (n)
            out = *n;
        else
            problem = n.error();
    };

    text("--name", o.name, false);
    text("--script", o.script, true);
    text("--tile-name", o.tileName, false);
    text("--npc-script", o.npcScript, true);
    text("--component-script", o.componentScript, true);
    text("--deed-script", o.deedScript, true);
    path("--art", o.art);
    path("--male", o.male);
    path("--female", o.female);
    path("--anims-from", o.animsFrom);
    path("--components", o.components);
    if (parsed.Has("--body") && !parsed.Has("--anims-from")) return Fail("--body needs --anims-from");
    const char *numberOption = NumberOption(purpose);
    // Without them a new item would take item 0 and gump 0, over the
    // client's; a changed one keeps its own.
    if (purpose == ItemOptionsFor::Add && !parsed.Has(numberOption))
        return Fail(std::string(numberOption) + " N is needed: the " + ItemNumberRange(kind).what +
                    " the item takes (" + ItemNumberRange(kind).Describe() + ")");
    // Asked only for a new item. For a change, --male or --female passes here without --gump.
    if (purpose == ItemOptionsFor::Add)
        for (const char *picture : {"--male", "--female"})
            if (parsed.Has(picture) && !parsed.Has("--gump"))
                return Fail(std::string(picture) + " needs --gump N, the male paperdoll gump number (" +
                            GearGumpRange(kind).Describe() + ")");
    number("--version", o.version, kVersionOption);
    // --id and --new-id end in the same setting; only the name looked up depends on the purpose.
    number(numberOption, o.id, ItemNumberRange(kind));
    number("--gump", o.gump, GearGumpRange(kind));
    number("--replacement", o.replacement, kReplacementNumbers);
    // --critter and --body are both body numbers and share the range for the kind.
    number("--critter", o.critter, AnimBodyRange(kind));
    number("--body", o.body, AnimBodyRange(kind));
    if (!problem.empty()) return Fail(problem);

    const bool landTile = kind == ItemKind::LandTile;
    auto fields = ReadTileDataOptions(parsed, landTile ? TileDataOptionsFor::LandTiles : TileDataOptionsFor::Items);
    if (!fields) return Fail(fields.error());
    // ReadTileDataOptions knows only land tiles and items and lets wearable through for all items,
    // so critters are refused here. Without --preset the option reads as an empty text and the
    // test does not apply.
    if (parsed.Option("--preset") == "wearable" && !(BitOf(kind) & kGears))
        return Fail("--preset wearable is for gear and gearanim");
    o.tileFields = *fields;
    // The two differ just when one is given without the other, and the message then names the
    // missing partner.
    if (parsed.Has("--tile-from-client") != parsed.Has("--originals"))
        return Fail(parsed.Has("--originals") ? "--originals DIR is for --tile-from-client"
                                              : "--tile-from-client needs --originals DIR, the client folder whose "
                                                "TileData.mul holds the record");
    // After the check above a folder here means that both options were given, so the path alone
    // stands for the wish to start from the client's record.
    path("--originals", o.tileFromClient);
    if (auto exclusive = ExclusiveOptions(parsed, {"--radar", "--color"}); !exclusive) return Fail(exclusive.error());
    // Both names set the same colour, and the exclusive check leaves at most one of them for this
    // loop.
    for (const char *radar : {"--radar", "--color"})
        if (parsed.Has(radar)) {
            // The result goes straight into the setting and is tested there; an unreadable colour
            // leaves it empty and ends the reading.
            o.radar = ParseRgbColour(parsed.Option(radar));
            if (!o.radar) return Fail(std::string(radar) + " takes a colour RRGGBB in hexadecimal");
        }
    o.autoComponents = parsed.Has("--auto");
    o.generate = parsed.Has("--generate");
    return o;
}

} // namespace

const char *NumberOption(ItemOptionsFor purpose) { return purpose == ItemOptionsFor::Add ? "--id" : "--new-id"; }

// Adds to the sets without clearing them, so a command can have options of its own in them as
// well. ReadItemOptions has to get the same purpose, or it looks for a number option that was
// never accepted.
void AddItemOptionNames(ItemOptionsFor purpose, std::set<std::string> &valueOptions, std::set<std::string> &flagOptions,
                        std::set<std::string> &repeatable)
{
    for (const ItemOption &option : kOptions) (option.flag ? flagOptions : valueOptions).insert(option.name);
    valueOptions.insert(NumberOption(purpose));
    // Values reads only the repeated map, and ParseArgs fills that only for names in this set, so
    // without this line a given --flag would have no effect.
    repeatable.insert("--flag");
}

Result<NewItemSettings> ReadItemOptions(const ParsedArgs &parsed, ItemKind kind, ItemOptionsFor purpose)
{
    // Goes through the table and not through the arguments, so of several unfitting options the
    // first in the table is named. For example, --radar has mask 1 and gear has bit 2; 1 & 2 is 0,
    // so it is refused. The item number is not in the table and passes for every kind.
    for (const ItemOption &option : kOptions)
        if (parsed.Has(option.name) && !(option.kinds & BitOf(kind)))
            return Fail(std::string(option.name) + " does not apply to " + ItemKindName(kind));
    return ReadOptions(parsed, kind, purpose);
}

// Only prints and returns nothing, so these warnings cannot fail a command.
void WarnTileData(const CComplete &item, std::ostream &err)
{
    for (const std::string &warning : TileDataWarnings(item)) Warning(err, warning + " (give --layer)");
}

// One text serves all kinds, so it takes the tiledata part for items, which holds the fields as
// well as the flags.
std::string ItemOptionDetails(ItemOptionsFor purpose)
{
    return std::string("Numbers are decimal or 0x hexadecimal. Texts are UTF-8; line breaks in scripts\n"
                       "become CR LF.\n") +
           (purpose == ItemOptionsFor::Add ? kAddNumber : kSetNumber) + kDetails + "\n" +
           TileDataOptionDetails(TileDataOptionsFor::Items) + "\n" + kComponentText;
}

void AddTileDataOptionNames(TileDataOptionsFor purpose, std::set<std::string> &valueOptions,
                            std::set<std::string> &repeatable)
{
    valueOptions.insert({"--flags", "--flag", "--preset"});
    repeatable.insert("--flag");
    // Land tiles stop at the three flag options; the record fields below are offered for items
    // only.
    if (purpose == TileDataOptionsFor::LandTiles) return;
    for (const ByteField &field : kByteFields) valueOptions.insert(field.option);
    valueOptions.insert({"--layer", "--anim"});
}

// What is not given stays empty in the result. For land tiles the field options are not looked at,
// in step with AddTileDataOptionNames, which does not offer them.
Result<TileDataFieldValues> ReadTileDataOptions(const ParsedArgs &parsed, TileDataOptionsFor purpose)
{
    TileDataFieldValues values;
    if (purpose == TileDataOptionsFor::Items) {
        // Both options write the quality byte, so if they were allowed together the layer would
        // silently replace the number.
        if (auto exclusive = ExclusiveOptions(parsed, {"--layer", "--quality"}); !exclusive)
            return Fail(exclusive.error());
        for (const ByteField &field : kByteFields) {
            if (!parsed.Has(field.option)) continue;
            auto n = FieldNumber(parsed, field.option, field.field, 0xFF, "one byte");
            if (!n) return Fail(n.error());
            // field.member selects the byte of this row. FieldNumber has refused anything above
            // 255, so the cast loses nothing.
            values.*field.member = static_cast<std::uint8_t>(*n);
        }
        if (parsed.Has("--layer")) {
            auto layer = LayerOption(parsed.Option("--layer"));
            if (!layer) return Fail(layer.error());
            // A layer has no member of its own: "--layer 6" and "--quality 6" store the same
            // value.
            values.quality = *layer;
        }
        if (parsed.Has("--anim")) {
            // This field is two bytes wide, so 65535 is accepted and 65536 refused.
            auto n = FieldNumber(parsed, "--anim", "animation", 0xFFFF, "two bytes");
            if (!n) return Fail(n.error());
            values.animation = static_cast<std::uint16_t>(*n);
        }
    }
    // Each of these sets the whole flags word. --flag is not in the list because it adds single
    // flags and may go with either.
    if (auto exclusive = ExclusiveOptions(parsed, {"--flags", "--preset"}); !exclusive) return Fail(exclusive.error());
    if (parsed.Has("--flags")) {
        // Flags 32 to 63 are those of newer clients: the record takes their
        // layout.
        values.flags = ParseHexWord(parsed.Option("--flags"), 16);
        // The 16 digits are counted without a leading "0x", which ParseHexWord removes.
        if (!values.flags) return Fail("--flags takes a hexadecimal word (up to 16 digits)");
    }
    if (parsed.Has("--preset")) {
        const std::string preset = parsed.Option("--preset");
        const bool forGear = preset == "wearable";
        values.flags = PresetFlags(preset);
        // An unknown name and wearable for a land tile end in the same message, whose list names
        // wearable only where it is allowed.
        if (!values.flags || (forGear && purpose == TileDataOptionsFor::LandTiles))
            return Fail(std::string("--preset is one of wall, floor, tree, stainglass") +
                        (purpose == TileDataOptionsFor::Items ? ", wearable" : ""));
    }
    for (const std::string &given : parsed.Values("--flag")) {
        // "Wearable,Armor", as show prints the flags, is a list too.
        std::string_view rest = given;
        // Takes one name a round. For "Wearable,Armor" the comma is at 8: the first round looks up
        // the 8 characters before it and drops 9, the second finds no comma, looks up "Armor" and
        // ends the loop. rest only views given, which outlives it.
        for (;;) {
            const std::size_t comma = rest.find(',');
            auto bit = TileDataFlagNamed(rest.substr(0, comma));
            if (!bit) return Fail("--flag: " + bit.error());
            // The 1 is 64 bits wide because flags go up to 63, and shifting a plain int that far
            // is undefined. A flag named twice sets the same bit again. The bits are collected
            // apart from values.flags, which stays empty when only --flag is given.
            values.addedFlags |= std::uint64_t{1} << *bit;
            if (comma == std::string_view::npos) break;
            rest.remove_prefix(comma + 1);
        }
    }
    return values;
}

// Returns before the fields for land tiles, matching the names that AddTileDataOptionNames offers;
// a change to either function has to be made in both.
std::string TileDataOptionDetails(TileDataOptionsFor purpose)
{
    std::string text = "Tiledata flags:\n"
                       "  --flags HEX     the whole flags word (more than 8 digits: flags 32 to 63 of\n"
                       "                  newer clients, a record of their layout)\n";
    text += purpose == TileDataOptionsFor::Items
                ? "  --preset NAME   wall, floor, tree, stainglass, or for gear wearable (Weapon,\n"
                  "                  Article A, Wearable; give the layer with --layer)\n"
                : "  --preset NAME   wall, floor, tree or stainglass\n";
    text += "  --flag NAME     sets one flag more, by the name the tiledata page shows\n"
            "                  (\"No Shoot\", Wearable; case and spaces do not matter);\n"
            "                  repeated or NAME,NAME for several\n";
    if (purpose == TileDataOptionsFor::LandTiles) return text;
    return text + "Tiledata fields (decimal or 0x hexadecimal, each within its field):\n"
                  "  --weight N      0 to 255 (255: cannot be lifted)\n"
                  "  --layer LAYER   the layer a wearable goes to: 1 to 29, or its name in the\n"
                  "                  layer menu (Torso, \"22-Torso\", \"Helm/Hat\"; case does not\n"
                  "                  matter); the quality field\n"
                  "  --quality N     0 to 255, the same field as a number (a light's id)\n"
                  "  --quantity N  --hue N  --value N  --height N   0 to 255 each\n"
                  "  --anim N        0 to 65535, the gump or body animation (gear: set from\n"
                  "                  --gump unless given)\n";
}

} // namespace quarnel::cli
