#pragma once
// A new composite item made in one step, as a user would make it through its
// pages: the fields typed in, the pictures loaded, the tiledata record named,
// the multi records read and the animations imported. For the command line
// and for windows that add an item without opening its pages.

#include "base/number_range.h"
#include "base/result.h"
#include "blocks/tiledata_fields.h"
#include "items/complete.h"
#include "items/complete_lists.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quarnel {

enum class ItemKind { LandTile, Gear, GearAnim, CritterHigh, CritterLow, Multi };

// The kinds by the names the command line gives them ("landtile", "gear",
// "gearanim", "critterhigh", "critterlow", "multi").
const char *ItemKindName(ItemKind kind);
std::optional<ItemKind> ItemKindNamed(std::string_view name);
// The kind of an item of the project; none for anything else.
std::optional<ItemKind> ItemKindOf(const CFlashObj &object);

// What the new item is given; what is not set keeps the page's default.
// Texts are project text (Windows-1252, scripts with CR LF).
struct NewItemSettings {
    std::optional<std::string> name;
    std::optional<std::string> script;
    std::optional<std::int32_t> version;
    // The item number; the multi number for a multi.
    std::optional<std::int32_t> id;
    std::optional<std::filesystem::path> art;
    std::optional<std::string> tileName;
    std::optional<std::uint64_t> flags; // 32 to 63: the newer clients' flags
    // The tiledata record's other fields (its name and flags word are
    // tileName and flags), set after the item's own reactions (the gump
    // number's animation).
    TileDataFieldValues tileFields;
    // A client folder: the record starts from its TileData.mul's record of
    // the item's number (classic or newer layout), before anything else
    // changes it; its name stays unless the item is renamed.
    std::optional<std::filesystem::path> tileFromClient;
    std::optional<std::uint32_t> radar; // 0x00BBGGRR
    std::optional<std::int32_t> gump;
    std::optional<std::filesystem::path> male;
    std::optional<std::filesystem::path> female;
    std::optional<std::int32_t> replacement;
    std::optional<std::int32_t> critter;
    std::optional<std::string> npcScript;
    // A client folder, a patch file or a .uop file, and the body whose
    // animations are taken (by default the item's own).
    std::optional<std::filesystem::path> animsFrom;
    std::optional<std::int32_t> body;
    std::optional<std::filesystem::path> components;
    std::optional<std::string> componentScript;
    std::optional<std::string> deedScript;
    bool autoComponents = false;
    bool generate = false;
};

// The numbers a new item of kind takes: as its own number (the multi number
// for a multi), as its gear gump, and as the body whose animations it
// imports (the people's bodies for animated gear).
const NumberRange &ItemNumberRange(ItemKind kind);
const NumberRange &GearGumpRange(ItemKind kind);
NumberRange AnimBodyRange(ItemKind kind);

// Appends a new item of kind to list (the project's list of that kind) and
// sets it up. On failure the message names the file that could not be used;
// the item stays in the list half made, so the caller does not save.
Result<CComplete *> AddNewItem(CArrayComplete &list, ItemKind kind, const NewItemSettings &settings);

// Gives an item of the project what settings set, as AddNewItem gives a new
// one; the rest stays. The tiledata name follows the item's only when the
// item is renamed, the shrink script of a creature only when its name,
// number or body changes. Meant for a working copy: on failure the item is
// half changed.
Status ChangeItem(CComplete &item, const NewItemSettings &settings);

// What is wrong, though allowed, with an item's tiledata record: gear
// flagged Wearable whose layer (the quality field) is 0, which no one can
// wear.
std::vector<std::string> TileDataWarnings(const CComplete &item);

} // namespace quarnel
