/*
 * Picks out and describes entries of an indexed client file for a viewer. Three counts meet here:
 * a row of the shown list, the position in the original that the row holds, and the entry's own
 * number. ItemNames builds a list by item number that FilterEntries can search, and DescribeEntry
 * gathers the facts that EntryFactsText turns into one line.
 */
#include "gamefiles/entry_facts.h"

#include "base/text.h"
#include "blocks/block.h"
#include "blocks/block_tiledata.h"
#include "gamefiles/index_file.h"
#include "gamefiles/original_tiledata.h"

namespace quarnel {

EntryPositionList FilterEntries(const COriginalIndexed &original, const EntryPositionList &shown,
                                const EntryFilter &filter, const std::vector<std::string> &names)
{
    if (filter.KeepsAll()) return shown;
    std::vector<int> kept;
    if (filter.GetKind() == EntryFilter::Kind::Text) {
        for (int i = 0; i < shown.size(); ++i) {
            // Names go by entry number, not by row or position; a number outside the list leaves
            // the label to decide.
            const std::int32_t number = original.EntryNumber(shown[i]);
            const bool named = number >= 0 && static_cast<std::size_t>(number) < names.size() &&
                               filter.MatchesName(names[static_cast<std::size_t>(number)]);
            if (named || filter.MatchesName(original.EntryLabel(shown[i]))) kept.push_back(shown[i]);
        }
        return EntryPositionList(std::move(kept));
    }
    kept = filter.MatchingNumbers(shown.size(), [&original, &shown](int i) { return original.EntryNumber(shown[i]); });
    // The kept values are still rows here: with positions 4, 9 and 12 shown, a kept row 2 becomes
    // 12.
    for (int &row : kept) row = shown[row];
    return EntryPositionList(std::move(kept));
}

std::vector<std::string> ItemNames(COriginalTileData &table)
{
    std::vector<std::string> names;
    for (const auto &section : table.sections) {
        if (section->firstId < 0 || section->lastId < section->firstId) continue;
        // The names are copied while the lock holds the section decoded.
        BlockLock lock(*section);
        if (!lock.ok()) continue;
        for (int k = 0; k < TileDataLayout::kEntriesPerGroup; ++k) {
            const CBlockTileData *tile = section->Tile(k);
            // Added in 64 bits, as firstId + k could overflow 32 bits.
            const std::int64_t id = static_cast<std::int64_t>(section->firstId) + k;
            // A table read from the client numbers its items by place; ids
            // past its item count (a section stored with another number)
            // are not kept, so that no id sizes the list.
            if (!tile || tile->name.empty() || id > section->lastId || id >= table.ItemCount()) continue;
            // The list ends at the highest named item, so a lone name at id 5 gives six strings,
            // the first five empty.
            if (static_cast<std::size_t>(id) >= names.size()) names.resize(static_cast<std::size_t>(id) + 1);
            names[static_cast<std::size_t>(id)] = tile->name;
        }
    }
    return names;
}

int RowOfEntryNumber(const COriginalIndexed &original, const EntryPositionList &shown, std::int64_t number)
{
    // Where two rows have the same number, the first one wins.
    for (int row = 0; row < shown.size(); ++row)
        if (original.EntryNumber(shown[row]) == number) return row;
    return -1;
}

std::optional<EntryFacts> DescribeEntry(const COriginalIndexed &original, int pos, bool readPicture)
{
    if (pos < 0 || pos >= original.EntryCount()) return std::nullopt;
    EntryFacts facts;
    facts.number = original.EntryNumber(pos);
    facts.label = original.EntryLabel(pos);
    facts.bytes = original.EntryRecord(pos).length;
    if (!readPicture) return facts;
    auto block = original.ReadBlock(pos);
    // An entry that cannot be read still gives its number, label and indexed length.
    if (!block) return facts;
    if (auto *pictured = dynamic_cast<PictureBlock *>(block->get())) {
        // A block that does not decode has no size to show.
        if (BlockLock lock(*pictured); lock.ok() && pictured->picture)
            facts.picture = Size{pictured->picture->width(), pictured->picture->height()};
    }
    return facts;
}

std::string EntryFactsText(const EntryFacts &facts)
{
    std::string text = Format("Entry %lld (0x%llX)", static_cast<long long>(facts.number),
                              static_cast<unsigned long long>(facts.number));
    // A label that is the number again ("0x1F03") says nothing more.
    if (!facts.label.empty() && EntryFilter::ParseNumber(facts.label) != facts.number) text += " " + facts.label;
    text += ", " + CountText(facts.bytes, "byte", "bytes");
    if (facts.picture) text += Format(", %d x %d pixels", facts.picture->width, facts.picture->height);
    return text;
}

} // namespace quarnel
