#pragma once
// What a list window's filter and "Go to number" know of an element: the
// number it is found by and its name.

#include <cstdint>
#include <optional>
#include <string_view>

namespace quarnel {

class CFlashObj;

// An item's number (the one its tree label shows), a patch entry's block
// number, an item animation's entry number; for other rows the number their first cell shows, if it is one
// (decimal digits alone); none otherwise.
std::optional<std::int64_t> ListEntryNumber(const CFlashObj *element, std::string_view firstCell);
// An item's or a patch entry's name; empty for others.
std::string_view ListEntryName(const CFlashObj *element);

} // namespace quarnel
