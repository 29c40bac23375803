#pragma once
// Sphere server texts of creatures and multis: the generators that fill them
// in from an item's fields, and what each item contributes to the server
// script of a compile. Texts use CR LF line ends and are written as stored.

#include "blocks/block_multi.h"
#include "items/complete_critter.h"
#include "items/complete_lists.h"
#include "items/complete_multi.h"
#include "items/sphere.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quarnel {

// The figurine's definition ("[ITEMDEF %x]" of the item number, TYPE=T_FIGURINE,
// TDATA3 the body number in hexadecimal); no line break after the last line.
std::string CritterShrinkScript(std::int32_t itemId, std::string_view name, std::int32_t critterId);

// The multi's definition "[ITEMDEF 04%03X]" named "i_" + name, with the
// region the records cover.
std::string MultiItemScript(std::int32_t multiId, std::string_view name, const MultiArea &region);
// The deed "i_deed_" + name that creates the multi "i_" + name.
std::string MultiDeedScript(std::string_view name);
// One "COMPONENT=0%x,%d,%d,%d,%d" line per record.
std::string MultiComponentScript(const std::vector<MultiComponent> &components);

// What one item adds to the creature and multi sections of the server script
// (the separator is kSphereSeparator of items/sphere.h):
// creature: npcScript, two line breaks, script, separator;
// multi: script, componentScript, separator, deedScript, separator.
void AppendSphereText(std::string &out, const CCompleteCritter &critter);
void AppendSphereText(std::string &out, const CCompleteMulti &multi);

// Every item of a list, in list order (elements of another class add
// nothing). The creature section holds the high list, then the low list.
void AppendSphereTexts(std::string &out, const CArrayCompleteCritterHigh &list, const SphereTextFlush &flush = {});
void AppendSphereTexts(std::string &out, const CArrayCompleteCritterLow &list, const SphereTextFlush &flush = {});
void AppendSphereTexts(std::string &out, const CArrayCompleteMulti &list, const SphereTextFlush &flush = {});

} // namespace quarnel
