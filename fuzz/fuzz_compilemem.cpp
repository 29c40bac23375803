// The project file read for one pass (a compile) on arbitrary bytes: it must
// accept and refuse exactly what the whole read does, and its land tiles,
// read again one at a time, must be the ones the whole read holds.

#include "items/complete_landtile.h"
#include "items/complete_lists.h"
#include "project/project_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    auto whole = quarnel::ReadProjectFromBytes({data, size});
    auto streamed = quarnel::ReadProjectStreamedFromBytes({data, size});
    if (whole.ok() != streamed.ok() || (!whole && whole.error() != streamed.error())) std::abort();
    if (!whole) return 0;
    const auto &tiles = *(*whole)->landTiles;
    quarnel::ListReader &reader = *streamed->landTiles;
    if (streamed->project->landTiles->size() != 0 || reader.Count() != tiles.size()) std::abort();
    for (int pass = 0; pass < 2; ++pass) {
        reader.Rewind();
        for (int i = 0; i < tiles.size(); ++i) {
            auto element = reader.Next();
            if (!element || !*element) std::abort();
            const auto *tile = dynamic_cast<const quarnel::CCompleteLandTile *>(element->get());
            const auto *held = static_cast<const quarnel::CCompleteLandTile *>(tiles.at(i));
            if (!tile || tile->itemId != held->itemId || tile->name != held->name ||
                tile->radarColor != held->radarColor)
                std::abort();
            if (!tile->art != !held->art) std::abort();
            if (!tile->art) continue;
            auto art = tile->art->ReadBytes(), heldArt = held->art->ReadBytes();
            if (art.ok() != heldArt.ok() || (art && *art != *heldArt)) std::abort();
        }
        if (!reader.AtEnd()) std::abort();
    }
    return 0;
}
