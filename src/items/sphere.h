#pragma once
// Sphere server texts of land tiles and gear: the numbered ITEMDEF headers and
// duplicate lines that the batch imports write, and what each item adds to
// the server script of a compile. Texts use CR LF line ends and are written
// exactly as stored: nothing is added at their end.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace quarnel {

class CCompleteLandTile;
class CCompleteGear;
class CCompleteGearAnim;
class CArrayCompleteLandTile;
class CArrayCompleteGear;
class CArrayCompleteGearAnim;

// Two line breaks, two slashes and 33 hyphens, a line break: written after
// every item text.
inline constexpr std::string_view kSphereSeparator = "\r\n\r\n//---------------------------------\r\n";

// "[ITEMDEF %05X]": the number in at least five uppercase hexadecimal digits.
std::string SphereItemDefHeader(std::int32_t itemId);
// "DUPEITEM=%05X" naming the first of a group of duplicates.
std::string SphereDupeItemLine(std::int32_t firstId);
// "DUPELIST=" then firstId + 1 .. firstId + count - 1 as "%05X", separated by
// ","; "DUPELIST=" alone for a group of one (or none).
std::string SphereDupeListLine(std::int32_t firstId, int count);

// What one item adds to its section of the server script:
// land tile: two line breaks, script, separator; gear and animated gear:
// script, separator.
void AppendSphereText(std::string &out, const CCompleteLandTile &tile);
void AppendSphereText(std::string &out, const CCompleteGear &gear);
void AppendSphereText(std::string &out, const CCompleteGearAnim &gear);

// Called after each item's text with the text so far, which it may hand on
// and clear: a large script is written in pieces rather than held whole.
using SphereTextFlush = std::function<void(std::string &)>;

// The text of each element of list that is an Item, in list order.
template <class Item, class List>
void AppendSphereItems(std::string &out, const List &list, const SphereTextFlush &flush)
{
    for (const auto *element : list)
        if (const auto *item = dynamic_cast<const Item *>(element)) {
            AppendSphereText(out, *item);
            if (flush) flush(out);
        }
}

// Every item of a list, in list order (missing elements add nothing).
void AppendSphereTexts(std::string &out, const CArrayCompleteLandTile &list, const SphereTextFlush &flush = {});
void AppendSphereTexts(std::string &out, const CArrayCompleteGear &list, const SphereTextFlush &flush = {});
void AppendSphereTexts(std::string &out, const CArrayCompleteGearAnim &list, const SphereTextFlush &flush = {});

} // namespace quarnel
