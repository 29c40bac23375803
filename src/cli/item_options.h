#pragma once
// The options that set an item's numbers, texts, pictures, tiledata and
// animations, shared by add (a new item) and set (a changed one): their
// names, which kinds take them, their help and their reading into the core's
// NewItemSettings.

#include "base/result.h"
#include "cli/command.h"
#include "items/new_item.h"

#include <iosfwd>
#include <set>
#include <string>

namespace quarnel::cli {

// add gives the item's number as --id (needed); set takes --id to find the
// item, so a new number is --new-id there.
enum class ItemOptionsFor { Add, Set };

// The option's name that gives the item's number.
const char *NumberOption(ItemOptionsFor purpose);
// Adds the item options' names to the sets ParseArgs takes.
void AddItemOptionNames(ItemOptionsFor purpose, std::set<std::string> &valueOptions, std::set<std::string> &flagOptions,
                        std::set<std::string> &repeatable);
// Refuses an option kind does not take, then reads them all.
Result<NewItemSettings> ReadItemOptions(const ParsedArgs &parsed, ItemKind kind, ItemOptionsFor purpose);
// Prints the warnings about the item's tiledata record (TileDataWarnings).
void WarnTileData(const CComplete &item, std::ostream &err);
// The options' help, for COMMAND --help.
std::string ItemOptionDetails(ItemOptionsFor purpose);

// The tiledata options of the imports: --flags HEX, --flag NAME (repeated),
// --preset NAME and, unless only land tiles are made, the fields --weight,
// --layer, --quality, --quantity, --anim, --hue, --value, --height.
enum class TileDataOptionsFor { LandTiles, Items };
void AddTileDataOptionNames(TileDataOptionsFor purpose, std::set<std::string> &valueOptions,
                            std::set<std::string> &repeatable);
Result<TileDataFieldValues> ReadTileDataOptions(const ParsedArgs &parsed, TileDataOptionsFor purpose);
// Their help, one option a line.
std::string TileDataOptionDetails(TileDataOptionsFor purpose);

} // namespace quarnel::cli
