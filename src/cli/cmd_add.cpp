// quarnel-cli add: one new composite item with its numbers, texts, pictures,
// tiledata, multi records and animations (the core's AddNewItem). The project
// is written only when every step succeeded.

#include "base/file_io.h"
#include "base/text.h"
#include "blocks/array_block_anim.h"
#include "cli/command.h"
#include "gamefiles/anim_importer.h"
#include "items/complete_critter.h"
#include "items/complete_gear.h"
#include "items/complete_landtile.h"
#include "items/complete_lists.h"
#include "items/complete_multi.h"
#include "items/item_pages.h"
#include "items/multi_page.h"
#include "items/new_item.h"
#include "project/library_doc.h"
#include "project/number_use.h"
#include "project/project_file.h"
#include "project/project_lock.h"

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <system_error>

namespace quarnel::cli {

namespace {

constexpr const char *kCommand = "add";

// Which kinds take an option.
enum KindBit : unsigned {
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

struct KindName {
    const char *name;
    KindBit kind;
    ItemKind item;
};
constexpr KindName kKinds[] = {
    {"landtile", kLandTile, ItemKind::LandTile},       {"gear", kGear, ItemKind::Gear},
    {"gearanim", kGearAnim, ItemKind::GearAnim},       {"critterhigh", kCritterHigh, ItemKind::CritterHigh},
    {"critterlow", kCritterLow, ItemKind::CritterLow}, {"multi", kMulti, ItemKind::Multi},
};

struct OptionSpec {
    const char *name;
    bool flag;
    unsigned kinds;
};
constexpr OptionSpec kOptions[] = {
    {"--name", false, kAllKinds},        {"--script", false, kAllKinds},
    {"--version", false, kAllKinds},     {"--id", false, kAllKinds},
    {"--art", false, kWithArt},          {"--tile-name", false, kWithArt},
    {"--flags", false, kWithArt},        {"--preset", false, kWithArt},
    {"--radar", false, kLandTile},       {"--color", false, kLandTile},
    {"--gump", false, kGears},           {"--male", false, kGears},
    {"--female", false, kGears},         {"--replacement", false, kGearAnim},
    {"--critter", false, kCritters},     {"--npc-script", false, kCritters},
    {"--anims-from", false, kWithAnims}, {"--body", false, kWithAnims},
    {"--components", false, kMulti},     {"--component-script", false, kMulti},
    {"--deed-script", false, kMulti},    {"--auto", true, kMulti},
    {"--generate", true, kMulti},
};

constexpr const char *kDetails = "Numbers are decimal or 0x hexadecimal. Texts are UTF-8; line breaks in scripts\n"
                                 "become CR LF.\n"
                                 "  all kinds     --id N (needed: the item number; for multi the multi number)\n"
                                 "                --name TEXT  --script TEXT\n"
                                 "                --version N (content version, -1 unassigned)\n"
                                 "  all but multi --art FILE (bmp, gif, jpg or png; black is see-through)\n"
                                 "                --tile-name TEXT (tiledata name; by default the first 20\n"
                                 "                characters of the name)\n"
                                 "                --flags HEX | --preset wall|floor|tree|stainglass\n"
                                 "                (tiledata flags; more than 8 digits: flags 32 to 63 of\n"
                                 "                newer clients, a record of their layout)\n"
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
                                 "                over --generate\n"
                                 "\n"
                                 "A component text has three header lines (not read), the number of components\n"
                                 "N on line 4, then N lines \"number x y z n\" in decimal (n is not used):\n"
                                 "  header 1\n"
                                 "  header 2\n"
                                 "  header 3\n"
                                 "  2\n"
                                 "  1653 0 0 0 1\n"
                                 "  256 -3 2 5 0\n"
                                 "A number another item of the project already writes is a warning.\n";

// ---------------------------------------------------------------- option values

using AddOptions = NewItemSettings;

// "--version": a version, or -1 for none.
constexpr NumberRange kVersionOption{-1, std::numeric_limits<std::int32_t>::max(), "version"};

Result<std::int32_t> Number(const ParsedArgs &parsed, const std::string &name, const NumberRange &range)
{
    auto n = ParseNumber(parsed.Option(name));
    if (!n || !range.Contains(*n)) return Fail(name + " takes " + range.Describe());
    return static_cast<std::int32_t>(*n);
}

Result<AddOptions> ReadOptions(const ParsedArgs &parsed, ItemKind kind)
{
    AddOptions o;
    auto text = [&](const char *name, std::optional<std::string> &out, bool script) {
        if (parsed.Has(name)) out = script ? ProjectScriptText(parsed.Option(name)) : Utf8ToCp1252(parsed.Option(name));
    };
    auto path = [&](const char *name, std::optional<std::filesystem::path> &out) {
        if (parsed.Has(name)) out = std::filesystem::path(parsed.Option(name));
    };
    std::string problem;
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
    // Without them the item would take item 0 and gump 0, over the client's.
    if (!parsed.Has("--id"))
        return Fail("--id N is needed: the " + std::string(ItemNumberRange(kind).what) + " the item takes (" +
                    ItemNumberRange(kind).Describe() + ")");
    for (const char *picture : {"--male", "--female"})
        if (parsed.Has(picture) && !parsed.Has("--gump"))
            return Fail(std::string(picture) + " needs --gump N, the male paperdoll gump number (" +
                        GearGumpRange(kind).Describe() + ")");
    number("--version", o.version, kVersionOption);
    number("--id", o.id, ItemNumberRange(kind));
    number("--gump", o.gump, GearGumpRange(kind));
    number("--replacement", o.replacement, kReplacementNumbers);
    number("--critter", o.critter, AnimBodyRange(kind));
    number("--body", o.body, AnimBodyRange(kind));
    if (!problem.empty()) return Fail(problem);

    if (auto exclusive = ExclusiveOptions(parsed, {"--flags", "--preset"}); !exclusive) return Fail(exclusive.error());
    if (parsed.Has("--flags")) {
        // Flags 32 to 63 are those of newer clients: the record takes their
        // layout.
        o.flags = ParseHexWord(parsed.Option("--flags"), 16);
        if (!o.flags) return Fail("--flags takes a hexadecimal word (up to 16 digits)");
    }
    if (parsed.Has("--preset")) {
        o.flags = PresetFlags(parsed.Option("--preset"));
        if (!o.flags) return Fail("--preset is one of wall, floor, tree, stainglass");
    }
    if (auto exclusive = ExclusiveOptions(parsed, {"--radar", "--color"}); !exclusive) return Fail(exclusive.error());
    for (const char *radar : {"--radar", "--color"})
        if (parsed.Has(radar)) {
            o.radar = ParseRgbColour(parsed.Option(radar));
            if (!o.radar) return Fail(std::string(radar) + " takes a colour RRGGBB in hexadecimal");
        }
    o.autoComponents = parsed.Has("--auto");
    o.generate = parsed.Has("--generate");
    return o;
}

// ---------------------------------------------------------------- output

int FilledSlots(const CArrayBlockAnim *anims)
{
    int filled = 0;
    if (anims)
        for (int i = 0; i < anims->size(); ++i) filled += anims->at(i) != nullptr;
    return filled;
}

std::string AnimSummary(const CArrayBlockAnim *anims)
{
    if (!anims || anims->size() == 0) return {};
    return Format(" (%d animation slots, %d filled)", anims->size(), FilledSlots(anims));
}

// What the success line adds after the item's label.
std::string Summary(const CComplete &item, KindBit kind)
{
    switch (kind) {
    case kGearAnim:
        return AnimSummary(static_cast<const CCompleteGearAnim &>(item).anims.get());
    case kCritterHigh:
    case kCritterLow:
        return AnimSummary(static_cast<const CCompleteCritter &>(item).anims.get());
    case kMulti: {
        const auto &multi = static_cast<const CCompleteMulti &>(item);
        return Format(" (%zu blocks, %zu components)", RecordsOf(multi.blocks.get()).size(),
                      RecordsOf(multi.components.get()).size());
    }
    default:
        return {};
    }
}

// ---------------------------------------------------------------- command

int RunAdd(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    std::set<std::string> valueOptions, flagOptions;
    for (const OptionSpec &spec : kOptions) (spec.flag ? flagOptions : valueOptions).insert(spec.name);
    auto parsed = ParseArgs(args, valueOptions, flagOptions);
    if (!parsed) return UsageFailure(err, kCommand, parsed.error());
    if (parsed->positional.size() != 2) return UsageFailure(err, kCommand, "a kind and a project file are needed");

    const std::string &kindName = parsed->positional[0];
    const KindName *kind = nullptr;
    for (const KindName &k : kKinds)
        if (kindName == k.name) kind = &k;
    if (!kind) return UsageFailure(err, kCommand, "unknown kind \"" + kindName + "\"");
    for (const OptionSpec &spec : kOptions)
        if (parsed->Has(spec.name) && !(spec.kinds & kind->kind))
            return UsageFailure(err, kCommand, std::string(spec.name) + " does not apply to " + kind->name);
    auto options = ReadOptions(*parsed, kind->item);
    if (!options) return UsageFailure(err, kCommand, options.error());

    const std::string &path = parsed->positional[1];
    auto opened = OpenProjectToEdit(path);
    if (!opened) return Failure(err, opened.error());
    CLibraryDoc &project = *opened->project;

    auto item = AddNewItem(project.ItemList(kind->item), kind->item, *options);
    if (!item) return Failure(err, item.error());
    for (const std::string &shared : SharedNumberWarnings(project, {*item})) Warning(err, Cp1252ToUtf8(shared));

    if (auto saved = WriteProject(path, project); !saved) return Failure(err, saved.error());
    // The number as it was typed, then the name.
    std::string line = "added " + std::string(kind->name) + " " + parsed->Option("--id");
    if (!(*item)->name.empty()) line += ", " + Cp1252ToUtf8((*item)->name);
    PrintLine(out, line + Summary(**item, kind->kind));
    return 0;
}

} // namespace

QUARNEL_CLI_COMMAND({"add", "add landtile|gear|gearanim|critterhigh|critterlow|multi PROJECT.qnl [OPTIONS]",
                     "add one item with its numbers, texts, pictures and animations", RunAdd, kDetails});

} // namespace quarnel::cli
