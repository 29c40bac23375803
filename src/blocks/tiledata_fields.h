#pragma once
// The fields of a tiledata item record as an author names them: the layers
// of the quality field and the flag bits by the texts of the tiledata page
// (its layer menu and flag boxes), the preset for wearable gear, and a set
// of field values given at once (by the command line or a batch import) and
// written into a record.

#include "base/result.h"
#include "blocks/block_tiledata.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quarnel {

// The layer (1 to 29) a name gives: the text of the layer menu ("22-Torso")
// or the same without its number ("Torso"), without regard to case, spaces,
// hyphens and underscores. A name not known, or one that two layers share
// ("Unused"), is the failure, listing the names.
Result<int> TileDataLayerNamed(std::string_view name);
// The bit (0 to 63) a flag name gives: the text of its flag box ("No
// Shoot"), or of bits 32 to 63 the newer clients' names, compared as layer
// names are; "Background" is taken for the box's "Backgound". A name not
// known is the failure, listing the names.
Result<int> TileDataFlagNamed(std::string_view name);

// The flags the client's own clothes and armour carry (the robe 0x1F03, the
// cloak, shirts, helmets): Weapon, Article A and Wearable. The layer is not
// a flag: it is the quality field.
inline constexpr TileDataPreset kWearablePreset = {"Wearable", (std::uint32_t{1} << TileFlag::Weapon) |
                                                                   (std::uint32_t{1} << TileFlag::ArticleA) |
                                                                   (std::uint32_t{1} << TileFlag::Wearable)};

// Field values to write into a record; what is not given stays.
struct TileDataFieldValues {
    std::optional<std::string> name; // cut to 20 characters
    std::optional<std::uint8_t> weight;
    std::optional<std::uint8_t> quality; // the layer of wearables
    std::optional<std::uint8_t> quantity;
    std::optional<std::uint16_t> animation;
    std::optional<std::uint8_t> hue;
    std::optional<std::uint8_t> value;
    std::optional<std::uint8_t> height;
    std::optional<std::uint64_t> flags; // the whole word; 32 to 63: the newer clients' flags
    std::uint64_t addedFlags = 0;       // set on top of the word (given or the record's own)

    bool Any() const;
};

// Writes the values into the record and commits it (unlocking it again when
// it was not locked before).
Status SetTileDataFields(CBlockTileData &record, const TileDataFieldValues &values);

} // namespace quarnel
