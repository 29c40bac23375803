// quarnel-cli add: one new composite item with its numbers, texts, pictures,
// tiledata, multi records and animations, set through the same functions the
// item pages use. The project is written only when every step succeeded.

#include "base/file_io.h"
#include "base/text.h"
#include "blocks/array_block_anim.h"
#include "blocks/block_tiledata.h"
#include "cli/command.h"
#include "gamefiles/anim_importer.h"
#include "items/complete_critter.h"
#include "items/complete_gear.h"
#include "items/complete_landtile.h"
#include "items/complete_lists.h"
#include "items/complete_multi.h"
#include "items/item_pages.h"
#include "items/multi_page.h"
#include "items/sphere_critter_multi.h"
#include "project/library_doc.h"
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
};
constexpr KindName kKinds[] = {
    {"landtile", kLandTile},     {"gear", kGear},   {"gearanim", kGearAnim}, {"critterhigh", kCritterHigh},
    {"critterlow", kCritterLow}, {"multi", kMulti},
};

struct OptionSpec {
    const char *name;
    bool flag;
    unsigned kinds;
};
constexpr OptionSpec kOptions[] = {
    {"--name", false, kAllKinds},
    {"--script", false, kAllKinds},
    {"--version", false, kAllKinds},
    {"--id", false, kAllKinds},
    {"--art", false, kWithArt},
    {"--tile-name", false, kWithArt},
    {"--flags", false, kWithArt},
    {"--preset", false, kWithArt},
    {"--radar", false, kLandTile},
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

constexpr const char *kDetails =
    "Options (numbers in decimal or 0x hexadecimal; texts are UTF-8, line breaks in scripts\n"
    "become CR LF):\n"
    "  all kinds      --name TEXT  --script TEXT  --version N (content version, -1 unassigned)\n"
    "                 --id N (item number; the multi number for multi)\n"
    "  all but multi  --art FILE (bmp, gif, jpg or png)\n"
    "                 --tile-name TEXT (tiledata name; by default the first 20 characters of the name)\n"
    "                 --flags HEX | --preset wall|floor|tree|stainglass (tiledata flags)\n"
    "  landtile       --radar RRGGBB (radar colour)\n"
    "  gear, gearanim --gump N (male gump; female is N + 10000; also sets the tiledata animation)\n"
    "                 --male FILE  --female FILE (paperdoll pictures)\n"
    "  gearanim       --replacement N (body + 50000 of the body used instead)\n"
    "  critterhigh, critterlow\n"
    "                 --critter N (body number)  --npc-script TEXT\n"
    "                 --script TEXT replaces the shrink script made from number, name and body\n"
    "  gearanim, critterhigh, critterlow\n"
    "                 --anims-from DIR|FILE [--body N]: the animations of body N (default: the item's\n"
    "                 own body) from a client folder (Anim.mul, Anim.idx), a patch file or a .uop\n"
    "                 file, laid out as the item's action slots, empty where the source has none\n"
    "  multi          --components FILE (component text; names the multi after the file)\n"
    "                 --auto (doors, signs and the like go to the components)\n"
    "                 --generate (multi, component and deed scripts)\n"
    "                 --script, --component-script TEXT, --deed-script TEXT win over --generate\n";

// ---------------------------------------------------------------- option values

// The values of the options, checked before the project is read.
struct AddOptions {
    std::optional<std::string> name;
    std::optional<std::string> script;
    std::optional<std::int32_t> version;
    std::optional<std::int32_t> id;
    std::optional<std::filesystem::path> art;
    std::optional<std::string> tileName;
    std::optional<std::uint32_t> flags; // from --flags or --preset
    std::optional<std::uint32_t> radar; // 0x00BBGGRR
    std::optional<std::int32_t> gump;
    std::optional<std::filesystem::path> male;
    std::optional<std::filesystem::path> female;
    std::optional<std::int32_t> replacement;
    std::optional<std::int32_t> critter;
    std::optional<std::string> npcScript;
    std::optional<std::filesystem::path> animsFrom;
    std::optional<std::int32_t> body;
    std::optional<std::filesystem::path> components;
    std::optional<std::string> componentScript;
    std::optional<std::string> deedScript;
    bool autoComponents = false;
    bool generate = false;
};

// Text of the command line as the project keeps it.
std::string ProjectText(const std::string &utf8) { return Utf8ToCp1252(utf8); }

std::string ScriptText(const std::string &utf8) { return ToCrLf(ProjectText(utf8)); }

// "--version": a version, or -1 for none.
constexpr NumberRange kVersionOption{-1, std::numeric_limits<std::int32_t>::max(), "version"};

// What the number options of a kind name, for their ranges.
const NumberRange &IdRange(KindBit kind)
{
    return kind == kLandTile ? kLandTileNumbers : kind == kMulti ? kMultiNumbers : kItemNumbers;
}

NumberRange BodyRange(KindBit kind)
{
    return AnimBodyNumbers(kind == kCritterHigh  ? AnimBodyGroup::HighCreature
                           : kind == kCritterLow ? AnimBodyGroup::LowCreature
                                                 : AnimBodyGroup::People);
}

Result<std::int32_t> Number(const ParsedArgs &parsed, const std::string &name, const NumberRange &range)
{
    auto n = ParseNumber(parsed.option(name));
    if (!n || !range.Contains(*n)) return Fail(name + " takes " + range.Describe());
    return static_cast<std::int32_t>(*n);
}

Result<AddOptions> ReadOptions(const ParsedArgs &parsed, KindBit kind)
{
    AddOptions o;
    auto text = [&](const char *name, std::optional<std::string> &out, bool script) {
        if (parsed.has(name)) out = script ? ScriptText(parsed.option(name)) : ProjectText(parsed.option(name));
    };
    auto path = [&](const char *name, std::optional<std::filesystem::path> &out) {
        if (parsed.has(name)) out = std::filesystem::path(parsed.option(name));
    };
    std::string problem;
    auto number = [&](const char *name, std::optional<std::int32_t> &out, const NumberRange &range) {
        if (!parsed.has(name) || !problem.empty()) return;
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
    if (parsed.has("--body") && !parsed.has("--anims-from")) return Fail("--body needs --anims-from");
    number("--version", o.version, kVersionOption);
    number("--id", o.id, IdRange(kind));
    number("--gump", o.gump, kind == kGearAnim ? kAnimatedGearGumpNumbers : kGearGumpNumbers);
    number("--replacement", o.replacement, kReplacementNumbers);
    number("--critter", o.critter, BodyRange(kind));
    number("--body", o.body, BodyRange(kind));
    if (!problem.empty()) return Fail(problem);

    if (auto exclusive = ExclusiveOptions(parsed, {"--flags", "--preset"}); !exclusive) return Fail(exclusive.error());
    if (parsed.has("--flags")) {
        o.flags = ParseHexWord(parsed.option("--flags"), 8);
        if (!o.flags) return Fail("--flags takes a hexadecimal word (up to 8 digits)");
    }
    if (parsed.has("--preset")) {
        o.flags = PresetFlags(parsed.option("--preset"));
        if (!o.flags) return Fail("--preset is one of wall, floor, tree, stainglass");
    }
    if (parsed.has("--radar")) {
        o.radar = ParseRgbColour(parsed.option("--radar"));
        if (!o.radar) return Fail("--radar takes a colour RRGGBB in hexadecimal");
    }
    o.autoComponents = parsed.has("--auto");
    o.generate = parsed.has("--generate");
    return o;
}

// ---------------------------------------------------------------- steps

Status WithPath(const std::filesystem::path &path, Status status)
{
    if (status) return status;
    const std::string name = path.string();
    // File errors already name the file.
    if (status.error().find(name) != std::string::npos) return status;
    return Fail(name + ": " + status.error());
}

// The tiledata record as the pages leave it: the item's name copied in, then
// the explicit tiledata name and flags.
void ApplyTileData(CBlockTileData *tileData, const std::string &itemName, const AddOptions &o)
{
    if (!tileData) return;
    CopyNameToTileData(tileData, itemName);
    if (!o.tileName && !o.flags) return;
    if (!tileData->EnsureLocked()) return;
    if (o.tileName) tileData->SetName(*o.tileName);
    if (o.flags) tileData->SetFlags(*o.flags);
    if (!tileData->Commit()) tileData->Unlock();
}

// ">> As TYPE" of the body's entries, taken from a client folder, a patch
// file or a .uop file.
Status ImportAnims(CArrayBlockAnim *anims, const std::filesystem::path &from, const AnimEntryRange &entries,
                   std::int32_t body)
{
    if (!anims) return Fail("the item has no animation list");
    AnimImporter importer(*anims);
    if (auto opened = importer.OpenSource(from, AnimIndexRangeHolding(entries)); !opened) return WithPath(from, opened);
    importer.RebuildList(entries.begin, entries.end, 1);
    if (importer.rows().empty())
        return Fail(Format("%s holds no animation of body %d (entries %d to %d)", from.string().c_str(), body,
                           entries.begin, entries.end));
    return importer.AddAsType(entries.begin);
}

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

// Each Add* fills a new item of the project; summary gets what the success
// line adds after the item's label.

Status AddLandTile(CLibraryDoc &project, const AddOptions &o, CComplete *&item, std::string &)
{
    auto &tile = *static_cast<CCompleteLandTile *>(project.landTiles->AddNew());
    item = &tile;
    LandTilePageFields fields = LoadLandTilePage(tile);
    if (o.name) fields.name = *o.name;
    if (o.id) fields.itemId = Format("%d", *o.id);
    if (o.script) fields.script = *o.script;
    if (o.radar) fields.radarColor = *o.radar;
    StoreLandTilePage(fields, tile);
    if (o.art)
        if (auto loaded = WithPath(*o.art, LoadArtPicture(tile.art.get(), *o.art)); !loaded) return loaded;
    ApplyTileData(tile.tileData.get(), tile.name, o);
    return {};
}

template <class Gear> Status LoadGearPictures(Gear &gear, const AddOptions &o)
{
    if (o.art)
        if (auto loaded = WithPath(*o.art, LoadArtPicture(gear.art.get(), *o.art)); !loaded) return loaded;
    if (o.male)
        if (auto loaded = WithPath(*o.male, LoadGumpPicture(gear.maleGump.get(), *o.male)); !loaded) return loaded;
    if (o.female)
        if (auto loaded = WithPath(*o.female, LoadGumpPicture(gear.femaleGump.get(), *o.female)); !loaded)
            return loaded;
    return {};
}

void SetGearFields(GearPageFields &fields, const AddOptions &o)
{
    if (o.name) fields.name = *o.name;
    if (o.id) fields.itemId = Format("%d", *o.id);
    if (o.gump) fields.gumpId = Format("%d", *o.gump);
    if (o.replacement) fields.replacementId = Format("%d", *o.replacement);
    if (o.script) fields.script = *o.script;
}

Status AddGear(CLibraryDoc &project, const AddOptions &o, CComplete *&item, std::string &)
{
    auto &gear = *static_cast<CCompleteGear *>(project.gears->AddNew());
    item = &gear;
    GearPageFields fields = LoadGearPage(gear);
    SetGearFields(fields, o);
    StoreGearPage(fields, gear);
    if (o.gump) (void)GearGumpChanged(gear, fields.gumpId);
    if (auto loaded = LoadGearPictures(gear, o); !loaded) return loaded;
    ApplyTileData(gear.tileData.get(), gear.name, o);
    return {};
}

Status AddGearAnim(CLibraryDoc &project, const AddOptions &o, CComplete *&item, std::string &summary)
{
    auto &gear = *static_cast<CCompleteGearAnim *>(project.gearAnims->AddNew());
    item = &gear;
    GearPageFields fields = LoadGearAnimPage(gear);
    SetGearFields(fields, o);
    StoreGearAnimPage(fields, gear);
    if (o.gump) (void)GearAnimGumpChanged(gear, fields.gumpId);
    if (auto loaded = LoadGearPictures(gear, o); !loaded) return loaded;
    ApplyTileData(gear.tileData.get(), gear.name, o);
    if (o.animsFrom) {
        const std::int32_t body =
            o.body ? *o.body : static_cast<std::int32_t>(gear.gumpId - AnimNumbering::kGearGumpBase);
        const AnimEntryRange entries =
            AnimRangeOfGearGump(Format("%llX", static_cast<long long>(body + AnimNumbering::kGearGumpBase)));
        if (auto imported = ImportAnims(gear.anims.get(), *o.animsFrom, entries, body); !imported) return imported;
    }
    summary = AnimSummary(gear.anims.get());
    return {};
}

Status AddCritter(CCompleteCritter &critter, const AddOptions &o, std::string &summary)
{
    if (o.name) critter.name = *o.name;
    if (o.id) critter.itemId = *o.id;
    if (o.critter) critter.critterId = *o.critter;
    // The page rewrites the shrink script on every edit of these fields.
    critter.script = o.script ? *o.script : CritterShrinkScript(critter.itemId, critter.name, critter.critterId);
    if (o.npcScript) critter.npcScript = *o.npcScript;
    if (o.art)
        if (auto loaded = WithPath(*o.art, LoadArtPicture(critter.art.get(), *o.art)); !loaded) return loaded;
    ApplyTileData(critter.tileData.get(), critter.name, o);
    if (o.animsFrom) {
        const std::int32_t body = o.body ? *o.body : critter.critterId;
        const std::string bodyText = Format("%d", body);
        const AnimEntryRange entries = critter.SlotCount() == CArrayBlockAnim::kHighCreature
                                           ? AnimRangeOfHighBody(bodyText)
                                           : AnimRangeOfLowBody(bodyText);
        if (auto imported = ImportAnims(critter.anims.get(), *o.animsFrom, entries, body); !imported) return imported;
    }
    summary = AnimSummary(critter.anims.get());
    return {};
}

Status AddCritterHigh(CLibraryDoc &project, const AddOptions &o, CComplete *&item, std::string &summary)
{
    auto &critter = *static_cast<CCompleteCritterHigh *>(project.critterHighs->AddNew());
    item = &critter;
    return AddCritter(critter, o, summary);
}

Status AddCritterLow(CLibraryDoc &project, const AddOptions &o, CComplete *&item, std::string &summary)
{
    auto &critter = *static_cast<CCompleteCritterLow *>(project.critterLows->AddNew());
    item = &critter;
    return AddCritter(critter, o, summary);
}

Status AddMulti(CLibraryDoc &project, const AddOptions &o, CComplete *&item, std::string &summary)
{
    auto &multi = *static_cast<CCompleteMulti *>(project.multis->AddNew());
    item = &multi;
    if (o.components)
        if (auto loaded = WithPath(*o.components, MultiPage::LoadText(multi, *o.components)); !loaded) return loaded;
    if (o.name) multi.name = *o.name;
    if (o.id) multi.multiId = *o.id;
    if (o.autoComponents) MultiPage::AutoComponents(multi);
    if (o.generate) {
        MultiPage::GenerateComponents(multi);
        MultiPage::GenerateMulti(multi);
        MultiPage::GenerateDeed(multi);
    }
    if (o.script) multi.script = *o.script;
    if (o.componentScript) multi.componentScript = *o.componentScript;
    if (o.deedScript) multi.deedScript = *o.deedScript;
    summary = Format(" (%zu blocks, %zu components)", RecordsOf(multi.blocks.get()).size(),
                     RecordsOf(multi.components.get()).size());
    return {};
}

using AddFunction = Status (*)(CLibraryDoc &, const AddOptions &, CComplete *&, std::string &);

AddFunction AddFunctionOf(KindBit kind)
{
    switch (kind) {
    case kLandTile:
        return AddLandTile;
    case kGear:
        return AddGear;
    case kGearAnim:
        return AddGearAnim;
    case kCritterHigh:
        return AddCritterHigh;
    case kCritterLow:
        return AddCritterLow;
    case kMulti:
        return AddMulti;
    }
    return nullptr;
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
        if (parsed->has(spec.name) && !(spec.kinds & kind->kind))
            return UsageFailure(err, kCommand, std::string(spec.name) + " does not apply to " + kind->name);
    auto options = ReadOptions(*parsed, kind->kind);
    if (!options) return UsageFailure(err, kCommand, options.error());

    const std::string &path = parsed->positional[1];
    auto lock = ProjectLock::Acquire(path, kProjectLockWait);
    if (!lock) return Failure(err, lock.error());
    auto project = ReadProject(path);
    if (!project) return Failure(err, project.error());

    CComplete *item = nullptr;
    std::string summary;
    if (auto added = AddFunctionOf(kind->kind)(**project, *options, item, summary); !added)
        return Failure(err, added.error());
    if (options->version) item->version = *options->version;

    if (auto saved = WriteProject(path, **project); !saved) return Failure(err, saved.error());
    out << "added " << kind->name << " " << TerminalText(item->TreeLabel()) << summary << "\n";
    return 0;
}

} // namespace

QUARNEL_CLI_COMMAND({"add", "add landtile|gear|gearanim|critterhigh|critterlow|multi PROJECT.qnl [OPTIONS]",
                     "add one item with its numbers, texts, pictures and animations (see add --help)", RunAdd,
                     kDetails});

} // namespace quarnel::cli
