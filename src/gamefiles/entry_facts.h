#pragma once
// What a viewer finds among a client file's entries (a filter's entries)
// and what the status bar says of one: its number in decimal and
// hexadecimal, the bytes it holds and, for a picture, its size.

#include "base/entry_filter.h"
#include "gamefiles/index_file.h"
#include "model/flash_obj.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quarnel {

class COriginalTileData;

// The positions of shown that filter keeps, in order: by number, or by the
// label the original gives an entry (its number as the kind writes it) or
// its name in names (indexed by entry number; art takes its items' names
// from the tiledata table).
EntryPositionList FilterEntries(const COriginalIndexed &original, const EntryPositionList &shown,
                                const EntryFilter &filter, const std::vector<std::string> &names = {});
// The item names of a tiledata table by item number (empty where an item
// has none). Sections are decoded for the call only and left as they were.
std::vector<std::string> ItemNames(COriginalTileData &table);
// The row of shown whose entry has number; -1 for none.
int RowOfEntryNumber(const COriginalIndexed &original, const EntryPositionList &shown, std::int64_t number);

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

// "Entry 7939 (0x1F03), 1,204 bytes, 44 x 44 pixels" (the label follows
// the numbers where it says more than they do).
std::string EntryFactsText(const EntryFacts &facts);

} // namespace quarnel
