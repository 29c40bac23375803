/*
 * Answers a list window's questions about a row by trying the element's class with dynamic casts.
 * A null element fails each cast, so it counts as a table row: its number comes from the first
 * cell and its name is empty.
 */
#include "items/list_entry.h"

#include "base/entry_filter.h"
#include "blocks/block_artanim.h"
#include "gamefiles/verdata.h"
#include "items/complete.h"

namespace quarnel {

std::optional<std::int64_t> ListEntryNumber(const CFlashObj *element, std::string_view firstCell)
{
    if (const auto *item = dynamic_cast<const CComplete *>(element)) return item->LabelNumber();
    if (const auto *entry = dynamic_cast<const CVerdata *>(element)) return entry->blockId;
    if (const auto *anim = dynamic_cast<const CBlockArtAnim *>(element)) return anim->number;
    // Rows of a table ("No" of the radar colours) count in decimal.
    const auto number = EntryFilter::ParseNumber(firstCell);
    // An x anywhere in the cell refuses the number: "12" may count as 12, but "0x12" gives none
    // whatever the parser read.
    const bool hex = firstCell.find_first_of("xX") != std::string_view::npos;
    return hex ? std::nullopt : number;
}

std::string_view ListEntryName(const CFlashObj *element)
{
    if (const auto *item = dynamic_cast<const CComplete *>(element)) return item->name;
    if (const auto *entry = dynamic_cast<const CVerdata *>(element)) return entry->name;
    return {};
}

} // namespace quarnel
