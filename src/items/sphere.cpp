/*
 * Formats ITEMDEF headers and duplicate lines from bare numbers, and separately appends the
 * scripts stored in items to a growing output string. The list overloads only choose the item
 * class; AppendSphereItems walks the list and calls the matching single-item overload, then the
 * flush if one is given.
 */
#include "items/sphere.h"

#include "base/text.h"
#include "items/complete_gear.h"
#include "items/complete_landtile.h"
#include "items/complete_lists.h"

namespace quarnel {

namespace {
// The cast makes a negative number print as its 32-bit pattern: 0x1F2 gives "001F2", -1 gives
// "FFFFFFFF".
std::string Hex5(std::int32_t v) { return Format("%05X", static_cast<unsigned>(v)); }
} // namespace

std::string SphereItemDefHeader(std::int32_t itemId) { return "[ITEMDEF " + Hex5(itemId) + "]"; }

std::string SphereDupeItemLine(std::int32_t firstId) { return "DUPEITEM=" + Hex5(firstId); }

std::string SphereDupeListLine(std::int32_t firstId, int count)
{
    std::string line = "DUPELIST=";
    // Starts at 1 because the first item is not its own duplicate: 0x4000 with count 3 gives
    // "DUPELIST=04001,04002".
    for (int i = 1; i < count; ++i) {
        if (i > 1) line += ',';
        // Added as unsigned, since signed overflow would be undefined.
        line += Hex5(static_cast<std::int32_t>(static_cast<std::uint32_t>(firstId) + static_cast<std::uint32_t>(i)));
    }
    return line;
}

void AppendSphereText(std::string &out, const CCompleteLandTile &tile)
{
    out.append("\r\n\r\n");
    out.append(tile.script);
    out.append(kSphereSeparator);
}

void AppendSphereText(std::string &out, const CCompleteGear &gear)
{
    out.append(gear.script);
    out.append(kSphereSeparator);
}

void AppendSphereText(std::string &out, const CCompleteGearAnim &gear)
{
    out.append(gear.script);
    out.append(kSphereSeparator);
}

void AppendSphereTexts(std::string &out, const CArrayCompleteLandTile &list, const SphereTextFlush &flush)
{
    AppendSphereItems<CCompleteLandTile>(out, list, flush);
}
void AppendSphereTexts(std::string &out, const CArrayCompleteGear &list, const SphereTextFlush &flush)
{
    AppendSphereItems<CCompleteGear>(out, list, flush);
}
void AppendSphereTexts(std::string &out, const CArrayCompleteGearAnim &list, const SphereTextFlush &flush)
{
    AppendSphereItems<CCompleteGearAnim>(out, list, flush);
}

} // namespace quarnel
