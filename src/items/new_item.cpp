/*
 * Fills a new project item, or changes an existing one, from optional settings, with the effects
 * the edit pages would have. AddNewItem and ChangeItem both run SetUp, which puts in a requested
 * client tiledata record and then calls the set-up of the item's kind; the fresh flag tells the
 * two apart. Within a kind the order matters: names and numbers are stored first, because scripts,
 * tiledata and animation ranges are derived from them. The first failure ends the work and is
 * returned as text. A table of kinds, names and runtime classes serves the lookups between them.
 */
#include "items/new_item.h"

#include "base/text.h"
#include "blocks/array_block_anim.h"
#include "blocks/block_multi.h"
#include "blocks/block_tiledata.h"
#include "gamefiles/anim_importer.h"
#include "gamefiles/original_anim.h"
#include "gamefiles/tiledata_record.h"
#include "items/complete_critter.h"
#include "items/complete_gear.h"
#include "items/complete_landtile.h"
#include "items/complete_multi.h"
#include "items/item_pages.h"
#include "items/multi_page.h"
#include "items/sphere_critter_multi.h"

namespace quarnel {

namespace {

// Success passes through unchanged. A bare failure such as "Unsupported Format!" for a.tga becomes
// "a.tga: Unsupported Format!", so that the message tells which of several given files was
// refused.
Status WithPath(const std::filesystem::path &path, Status status)
{
    if (status) return status;
    const std::string name = path.string();
    // File errors already name the file.
    if (status.error().find(name) != std::string::npos) return status;
    return Fail(name + ": " + status.error());
}

// The tiledata record as the pages leave it: the item's name copied in, then
// the fields given. A changed item keeps a tiledata name of its own unless
// it is renamed, and so does a record taken from the client.
Status ApplyTileData(CBlockTileData *tileData, const std::string &itemName, const NewItemSettings &o, bool fresh)
{
    // A missing record is no failure here; the tiledata settings then have no effect.
    if (!tileData) return {};
    if ((fresh && !o.tileFromClient) || o.name) CopyNameToTileData(tileData, itemName);
    // The general fields are copied first and the single settings laid over them, so tileName and
    // flags win over the same fields in tileFields. All of this follows the copied item name, so
    // an explicit tiledata name also beats that one.
    TileDataFieldValues values = o.tileFields;
    if (o.tileName) values.name = *o.tileName;
    if (o.flags) values.flags = *o.flags;
    if (!values.Any()) return {};
    if (auto set = SetTileDataFields(*tileData, values); !set) return Fail("tiledata record: " + set.error());
    return {};
}

// The client's record the item starts from, before the pages' reactions
// change it.
Status StartTileData(CFlashObj &item, const NewItemSettings &o)
{
    auto *artItem = dynamic_cast<CCompleteArtItem *>(&item);
    // An item without a tiledata record passes without an error even when a client record was
    // asked for.
    if (!o.tileFromClient || !artItem || !artItem->tileData) return {};
    // The number in the settings comes first because the item still holds its old one: the kind's
    // set-up, which stores the new number, runs later.
    auto record = ReadClientTileDataRecord(*o.tileFromClient, o.id ? *o.id : artItem->itemId);
    if (!record) return Fail(record.error());
    if (artItem->tileData->IsLocked()) artItem->tileData->Unlock();
    artItem->tileData->SetData(std::move(record->entry));
    return {};
}

// ">> As TYPE" of the body's entries, taken from a client folder, a patch
// file or a .uop file.
Status ImportAnims(CArrayBlockAnim *anims, const std::filesystem::path &from, const AnimEntryRange &entries,
                   std::int32_t body)
{
    // Unlike a missing tiledata record, a missing animation list is a failure, as there is nowhere
    // to put what was asked for.
    if (!anims) return Fail("the item has no animation list");
    AnimImporter importer(*anims);
    if (auto opened = importer.OpenSource(from, AnimIndexRangeHolding(entries)); !opened) return WithPath(from, opened);
    importer.RebuildList(entries.begin, entries.end, 1);
    // A source that opens but has nothing in the body's range is reported, so that an import of
    // nothing does not pass for success.
    if (importer.Rows().empty())
        return Fail(Format("%s holds no animation of body %d (entries %d to %d)", from.string().c_str(), body,
                           entries.begin, entries.end));
    return importer.AddAsType(entries.begin);
}

// Loads all page fields, overwrites those given and stores the whole set, so fields without a
// setting go back as they came. The store must precede ApplyTileData, which copies tile.name into
// the record.
Status SetUpLandTile(CCompleteLandTile &tile, const NewItemSettings &o, bool fresh)
{
    LandTilePageFields fields = LoadLandTilePage(tile);
    if (o.name) fields.name = *o.name;
    if (o.id) fields.itemId = Format("%d", *o.id);
    if (o.script) fields.script = *o.script;
    if (o.radar) fields.radarColor = *o.radar;
    StoreLandTilePage(fields, tile);
    if (o.art)
        if (auto loaded = WithPath(*o.art, LoadArtPicture(tile.art.get(), *o.art)); !loaded) return loaded;
    return ApplyTileData(tile.tileData.get(), tile.name, o, fresh);
}

// Loads art, male and female gump in that order and stops at the first failure; pictures loaded
// before it stay in their blocks.
template <class Gear> Status LoadGearPictures(Gear &gear, const NewItemSettings &o)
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

// The page fields hold numbers as decimal text, so the numeric settings are printed with "%d" for
// the store function to read back.
void SetGearFields(GearPageFields &fields, const NewItemSettings &o)
{
    if (o.name) fields.name = *o.name;
    if (o.id) fields.itemId = Format("%d", *o.id);
    if (o.gump) fields.gumpId = Format("%d", *o.gump);
    if (o.replacement) fields.replacementId = Format("%d", *o.replacement);
    if (o.script) fields.script = *o.script;
}

// The gear page's fields as a page would take them, the pictures and the
// tiledata record.
template <class Gear, class GumpTexts>
Status SetUpGearPage(Gear &gear, const NewItemSettings &o, bool fresh, GearPageFields (*load)(Gear &),
                     void (*store)(const GearPageFields &, Gear &), GumpTexts (*gumpChanged)(Gear &, std::string_view))
{
    GearPageFields fields = load(gear);
    SetGearFields(fields, o);
    store(fields, gear);
    // The page's reaction to the gump number; the texts it returns are for
    // the page's read-only fields.
    if (o.gump) gumpChanged(gear, fields.gumpId);
    // Pictures load after the gump reaction and before the tiledata, so a refused picture leaves
    // the given tiledata fields unapplied.
    if (auto loaded = LoadGearPictures(gear, o); !loaded) return loaded;
    // Comes after the gump reaction, which for gump 50123 sets the record's animation to 123;
    // tiledata fields given explicitly therefore have the last word.
    return ApplyTileData(gear.tileData.get(), gear.name, o, fresh);
}

Status SetUpGear(CCompleteGear &gear, const NewItemSettings &o, bool fresh)
{
    return SetUpGearPage(gear, o, fresh, LoadGearPage, StoreGearPage, GearGumpChanged);
}

Status SetUpGearAnim(CCompleteGearAnim &gear, const NewItemSettings &o, bool fresh)
{
    if (auto set = SetUpGearPage(gear, o, fresh, LoadGearAnimPage, StoreGearAnimPage, GearAnimGumpChanged); !set)
        return set;
    if (!o.animsFrom) return {};
    // Without a body setting the body follows from the gump number. It is read from the item after
    // the page fields were stored, so a gump number given in the same settings already counts.
    const std::int32_t body = o.body ? *o.body : static_cast<std::int32_t>(gear.gumpId - AnimNumbering::kGearGumpBase);
    // The range helper takes a gump number as hexadecimal text, so the body is turned back into
    // one: with a base of 50000, body 123 becomes 50123 and is passed as "C3CB".
    const AnimEntryRange entries =
        AnimRangeOfGearGump(Format("%llX", static_cast<long long>(body + AnimNumbering::kGearGumpBase)));
    return ImportAnims(gear.anims.get(), *o.animsFrom, entries, body);
}

// Writes the item's members directly instead of going through a page. A given script wins;
// otherwise one is generated once name and numbers are in place, so it carries the new values. A
// changed item that gets none of those three keeps its stored script, hand edits included.
Status SetUpCritter(CCompleteCritter &critter, const NewItemSettings &o, bool fresh)
{
    if (o.name) critter.name = *o.name;
    if (o.id) critter.itemId = *o.id;
    if (o.critter) critter.critterId = *o.critter;
    // The page rewrites the shrink script on every edit of these fields.
    if (o.script)
        critter.script = *o.script;
    else if (fresh || o.name || o.id || o.critter)
        critter.script = CritterShrinkScript(critter.itemId, critter.name, critter.critterId);
    if (o.npcScript) critter.npcScript = *o.npcScript;
    if (o.art)
        if (auto loaded = WithPath(*o.art, LoadArtPicture(critter.art.get(), *o.art)); !loaded) return loaded;
    if (auto applied = ApplyTileData(critter.tileData.get(), critter.name, o, fresh); !applied) return applied;
    if (!o.animsFrom) return {};
    const std::int32_t body = o.body ? *o.body : critter.critterId;
    const std::string bodyText = Format("%d", body);
    // The number of animation slots, not the ItemKind, decides between the high and low creature
    // ranges. Both helpers get the body in decimal, unlike the gear helper.
    const AnimEntryRange entries = critter.SlotCount() == CArrayBlockAnim::kHighCreature ? AnimRangeOfHighBody(bodyText)
                                                                                         : AnimRangeOfLowBody(bodyText);
    return ImportAnims(critter.anims.get(), *o.animsFrom, entries, body);
}

// The order of steps decides who wins. Loading house.txt names the multi "house", so an explicit
// name must follow it; the auto components move before the texts are generated; given scripts come
// last and replace generated ones.
Status SetUpMulti(CCompleteMulti &multi, const NewItemSettings &o, bool)
{
    if (o.components) {
        // The page takes any text; a new item from a text that gives no
        // components, or fewer than it announces, is refused.
        auto text = ReadComponentText(*o.components);
        if (!text) return WithPath(*o.components, Fail(text.error()));
        // Checked before the multi is touched, so a refused text adds no records and does not
        // rename it.
        if (auto checked = CheckMultiComponentText(*text); !checked) return WithPath(*o.components, checked);
        MultiPage::LoadTextFromString(multi, *text, Utf8ToCp1252(o.components->filename().string()));
    }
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
    return {};
}

// fresh: a new item, which takes what the pages do to a new one (the name
// into the tiledata record, the shrink script made).
Status SetUp(CFlashObj &item, ItemKind kind, const NewItemSettings &o, bool fresh)
{
    // Must run before the kind's set-up, so that the copied name, the gump's animation and the
    // given fields land on the client's record instead of being overwritten by it.
    if (auto started = StartTileData(item, o); !started) return started;
    // The casts are unchecked: kind must match the item's real class.
    switch (kind) {
    case ItemKind::LandTile:
        return SetUpLandTile(static_cast<CCompleteLandTile &>(item), o, fresh);
    case ItemKind::Gear:
        return SetUpGear(static_cast<CCompleteGear &>(item), o, fresh);
    case ItemKind::GearAnim:
        return SetUpGearAnim(static_cast<CCompleteGearAnim &>(item), o, fresh);
    case ItemKind::CritterHigh:
    case ItemKind::CritterLow:
        return SetUpCritter(static_cast<CCompleteCritter &>(item), o, fresh);
    case ItemKind::Multi:
        return SetUpMulti(static_cast<CCompleteMulti &>(item), o, fresh);
    }
    return Fail("unknown item kind");
}

} // namespace

const NumberRange &ItemNumberRange(ItemKind kind)
{
    return kind == ItemKind::LandTile ? kLandTileNumbers : kind == ItemKind::Multi ? kMultiNumbers : kItemNumbers;
}

// Kinds other than animated gear, even those without gumps, get the plain gear range.
const NumberRange &GearGumpRange(ItemKind kind)
{
    return kind == ItemKind::GearAnim ? kAnimatedGearGumpNumbers : kGearGumpNumbers;
}

// Both gear kinds, and any other kind that is not a creature, fall to the People group.
NumberRange AnimBodyRange(ItemKind kind)
{
    return AnimBodyNumbers(kind == ItemKind::CritterHigh  ? AnimBodyGroup::HighCreature
                           : kind == ItemKind::CritterLow ? AnimBodyGroup::LowCreature
                                                          : AnimBodyGroup::People);
}

// The list must be one that makes items of this kind, because SetUp casts the new element by kind
// without checking it.
Result<CComplete *> AddNewItem(CArrayComplete &list, ItemKind kind, const NewItemSettings &settings)
{
    CFlashObj *added = list.AddNew();
    if (!added) return Fail("the list makes no items");
    auto *item = static_cast<CComplete *>(added);
    if (auto status = SetUp(*item, kind, settings, true); !status) return Fail(status.error());
    if (settings.version) item->version = *settings.version;
    return item;
}

// The kind comes from the item's runtime class, so the casts in SetUp fit. The paperdoll check
// precedes every change, and a gump number in the same settings lifts it, since that number is
// stored before the pictures load.
Status ChangeItem(CComplete &item, const NewItemSettings &settings)
{
    const auto kind = ItemKindOf(item);
    if (!kind) return Fail("this is not an item of the project's six kinds");
    // A paperdoll picture of an item that never had a gump number would go
    // out as gump 0, over the client's.
    if (const auto *gear = dynamic_cast<const CCompleteGearBase *>(&item);
        gear && (settings.male || settings.female) && !settings.gump && !GearGumpRange(*kind).Contains(gear->gumpId))
        return Fail(Format("paperdoll pictures need %s; the item's gump number is %d",
                           GearGumpRange(*kind).Describe().c_str(), gear->gumpId));
    if (auto status = SetUp(item, *kind, settings, false); !status) return status;
    if (settings.version) item.version = *settings.version;
    return {};
}

std::vector<std::string> TileDataWarnings(const CComplete &item)
{
    std::vector<std::string> warnings;
    const auto *gear = dynamic_cast<const CCompleteGearBase *>(&item);
    if (!gear || !gear->tileData) return warnings;
    // The flags and quality are read under the lock; a block that cannot be locked gives no
    // warning.
    BlockLock lock(*gear->tileData);
    if (lock && gear->tileData->flagSet[TileFlag::Wearable] && gear->tileData->quality == 0)
        warnings.push_back(
            Format("%s 0x%X is flagged Wearable but has no layer: its tiledata field Quality/Layer/LightID is 0, "
                   "so it cannot be worn",
                   ItemKindName(ItemKindOf(item).value_or(ItemKind::Gear)), static_cast<unsigned>(gear->itemId)));
    return warnings;
}

namespace {

// Ties a kind to its name and runtime class for the three lookups below. A new kind needs a row
// here as well as a case in SetUp.
struct KindName {
    ItemKind kind;
    const char *name;
    const RuntimeClass *itemClass;
};
const KindName kKindNames[] = {
    {ItemKind::LandTile, "landtile", &CCompleteLandTile::kClass},
    {ItemKind::Gear, "gear", &CCompleteGear::kClass},
    {ItemKind::GearAnim, "gearanim", &CCompleteGearAnim::kClass},
    {ItemKind::CritterHigh, "critterhigh", &CCompleteCritterHigh::kClass},
    {ItemKind::CritterLow, "critterlow", &CCompleteCritterLow::kClass},
    {ItemKind::Multi, "multi", &CCompleteMulti::kClass},
};

} // namespace

// A kind without a row gives an empty text, not null, so the result can go straight into a "%s".
const char *ItemKindName(ItemKind kind)
{
    for (const KindName &k : kKindNames)
        if (k.kind == kind) return k.name;
    return "";
}

// The match is exact, including case: "gear" is found, "Gear" is not.
std::optional<ItemKind> ItemKindNamed(std::string_view name)
{
    for (const KindName &k : kKindNames)
        if (name == k.name) return k.kind;
    return std::nullopt;
}

// Compares the addresses of the class records, so only the exact class matches; an object of a
// class derived from a listed one has no kind unless it has its own row.
std::optional<ItemKind> ItemKindOf(const CFlashObj &object)
{
    for (const KindName &k : kKindNames)
        if (object.GetRuntimeClass() == k.itemClass) return k.kind;
    return std::nullopt;
}

} // namespace quarnel
