#include "gamefiles/entry_facts.h"

#include "base/text.h"
#include "blocks/block.h"
#include "gamefiles/index_file.h"

namespace quarnel {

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
    std::string text =
        Format("%lld (0x%llX)", static_cast<long long>(facts.number), static_cast<unsigned long long>(facts.number));
    if (!facts.label.empty() && facts.label != Format("%lld", static_cast<long long>(facts.number)))
        text += " " + facts.label;
    text += ", " + CountText(facts.bytes, "byte", "bytes");
    if (facts.picture) text += Format(", %d x %d pixels", facts.picture->width, facts.picture->height);
    return text;
}

} // namespace quarnel
