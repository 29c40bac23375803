#include "items/new_item.h"

#include "base/text.h"
#include "blocks/array_block_anim.h"
#include "blocks/block_multi.h"
#include "blocks/block_tiledata.h"
#include "gamefiles/anim_importer.h"
#include "gamefiles/original_anim.h"
#include "items/complete_critter.h"
#include "items/complete_gear.h"
#include "items/complete_landtile.h"
#include "items/complete_multi.h"
#include "items/item_pages.h"
#include "items/multi_page.h"
#include "items/sphere_critter_multi.h"

namespace quarnel {

namespace {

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
void ApplyTileData(CBlockTileData *tileData, const std::string &itemName, const NewItemSettings &o)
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
    if (importer.Rows().empty())
        return Fail(Format("%s holds no animation of body %d (entries %d to %d)", from.string().c_str(), body,
                           entries.begin, entries.end));
    return importer.AddAsType(entries.begin);
}

Status SetUpLandTile(CCompleteLandTile &tile, const NewItemSettings &o)
{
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
Status SetUpGearPage(Gear &gear, const NewItemSettings &o, GearPageFields (*load)(Gear &),
                     void (*store)(const GearPageFields &, Gear &), GumpTexts (*gumpChanged)(Gear &, std::string_view))
{
    GearPageFields fields = load(gear);
    SetGearFields(fields, o);
    store(fields, gear);
    // The page's reaction to the gump number; the texts it returns are for
    // the page's read-only fields.
    if (o.gump) gumpChanged(gear, fields.gumpId);
    if (auto loaded = LoadGearPictures(gear, o); !loaded) return loaded;
    ApplyTileData(gear.tileData.get(), gear.name, o);
    return {};
}

Status SetUpGear(CCompleteGear &gear, const NewItemSettings &o)
{
    return SetUpGearPage(gear, o, LoadGearPage, StoreGearPage, GearGumpChanged);
}

Status SetUpGearAnim(CCompleteGearAnim &gear, const NewItemSettings &o)
{
    if (auto set = SetUpGearPage(gear, o, LoadGearAnimPage, StoreGearAnimPage, GearAnimGumpChanged); !set) return set;
    if (!o.animsFrom) return {};
    const std::int32_t body = o.body ? *o.body : static_cast<std::int32_t>(gear.gumpId - AnimNumbering::kGearGumpBase);
    const AnimEntryRange entries =
        AnimRangeOfGearGump(Format("%llX", static_cast<long long>(body + AnimNumbering::kGearGumpBase)));
    return ImportAnims(gear.anims.get(), *o.animsFrom, entries, body);
}

Status SetUpCritter(CCompleteCritter &critter, const NewItemSettings &o)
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
    if (!o.animsFrom) return {};
    const std::int32_t body = o.body ? *o.body : critter.critterId;
    const std::string bodyText = Format("%d", body);
    const AnimEntryRange entries = critter.SlotCount() == CArrayBlockAnim::kHighCreature ? AnimRangeOfHighBody(bodyText)
                                                                                         : AnimRangeOfLowBody(bodyText);
    return ImportAnims(critter.anims.get(), *o.animsFrom, entries, body);
}

Status SetUpMulti(CCompleteMulti &multi, const NewItemSettings &o)
{
    if (o.components) {
        // The page takes any text; a new item from a text that gives no
        // components, or fewer than it announces, is refused.
        auto text = ReadComponentText(*o.components);
        if (!text) return WithPath(*o.components, Fail(text.error()));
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

Status SetUp(CFlashObj &item, ItemKind kind, const NewItemSettings &o)
{
    switch (kind) {
    case ItemKind::LandTile:
        return SetUpLandTile(static_cast<CCompleteLandTile &>(item), o);
    case ItemKind::Gear:
        return SetUpGear(static_cast<CCompleteGear &>(item), o);
    case ItemKind::GearAnim:
        return SetUpGearAnim(static_cast<CCompleteGearAnim &>(item), o);
    case ItemKind::CritterHigh:
    case ItemKind::CritterLow:
        return SetUpCritter(static_cast<CCompleteCritter &>(item), o);
    case ItemKind::Multi:
        return SetUpMulti(static_cast<CCompleteMulti &>(item), o);
    }
    return Fail("unknown item kind");
}

} // namespace

const NumberRange &ItemNumberRange(ItemKind kind)
{
    return kind == ItemKind::LandTile ? kLandTileNumbers : kind == ItemKind::Multi ? kMultiNumbers : kItemNumbers;
}

const NumberRange &GearGumpRange(ItemKind kind)
{
    return kind == ItemKind::GearAnim ? kAnimatedGearGumpNumbers : kGearGumpNumbers;
}

NumberRange AnimBodyRange(ItemKind kind)
{
    return AnimBodyNumbers(kind == ItemKind::CritterHigh  ? AnimBodyGroup::HighCreature
                           : kind == ItemKind::CritterLow ? AnimBodyGroup::LowCreature
                                                          : AnimBodyGroup::People);
}

Result<CComplete *> AddNewItem(CArrayComplete &list, ItemKind kind, const NewItemSettings &settings)
{
    CFlashObj *added = list.AddNew();
    if (!added) return Fail("the list makes no items");
    if (auto status = SetUp(*added, kind, settings); !status) return Fail(status.error());
    auto *item = static_cast<CComplete *>(added);
    if (settings.version) item->version = *settings.version;
    return item;
}

} // namespace quarnel
