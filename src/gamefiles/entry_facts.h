#pragma once
// What the status bar says of a client file's entry: its number in decimal
// and hexadecimal, the bytes it holds and, for a picture, its size.

#include "model/flash_obj.h"

#include <cstdint>
#include <optional>
#include <string>

namespace quarnel {

class COriginalIndexed;

struct EntryFacts {
    std::int64_t number = 0;
    std::string label; // how the original names the entry
    std::int64_t bytes = 0;
    std::optional<Size> picture;
};

// The facts of the entry at position pos; its picture is read and decoded
// when readPicture is set (one entry, not kept). Positions outside the
// original give nothing.
std::optional<EntryFacts> DescribeEntry(const COriginalIndexed &original, int pos, bool readPicture);

// "7939 (0x1F03), 1,204 bytes, 44 x 44 pixels" (the label follows the
// numbers where it says more than they do).
std::string EntryFactsText(const EntryFacts &facts);

} // namespace quarnel
