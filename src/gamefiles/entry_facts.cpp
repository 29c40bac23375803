#include "gamefiles/entry_facts.h"

#include "base/text.h"
#include "blocks/block.h"
#include "gamefiles/index_file.h"

namespace quarnel {

EntryPositionList FilterEntries(const COriginalIndexed &original, const EntryPositionList &shown,
                                const EntryFilter &filter)
{
    if (filter.KeepsAll()) return shown;
    std::vector<int> kept;
    if (filter.GetKind() == EntryFilter::Kind::Text) {
        for (int i = 0; i < shown.size(); ++i)
            if (filter.MatchesName(original.EntryLabel(shown[i]))) kept.push_back(shown[i]);
        return EntryPositionList(std::move(kept));
    }
    kept = filter.MatchingNumbers(shown.size(), [&original, &shown](int i) { return original.EntryNumber(shown[i]); });
    for (int &row : kept) row = shown[row];
    return EntryPositionList(std::move(kept));
}

int RowOfEntryNumber(const COriginalIndexed &original, const EntryPositionList &shown, std::int64_t number)
{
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
