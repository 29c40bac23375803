#include "edit/anim_frame_edits.h"

#include "base/text.h"
#include "blocks/array_block_anim.h"
#include "blocks/block_anim.h"
#include "edit/item_edits.h"
#include "edit/replace_content.h"
#include "items/complete_critter.h"
#include "items/complete_gear.h"

namespace quarnel {

std::optional<ItemAnimSlots> AnimSlotsOf(CComplete &item)
{
    if (auto *gear = dynamic_cast<CCompleteGearAnim *>(&item))
        return ItemAnimSlots{gear->anims.get(), AnimBodyGroup::People};
    if (auto *high = dynamic_cast<CCompleteCritterHigh *>(&item))
        return ItemAnimSlots{high->anims.get(), AnimBodyGroup::HighCreature};
    if (auto *low = dynamic_cast<CCompleteCritterLow *>(&item))
        return ItemAnimSlots{low->anims.get(), AnimBodyGroup::LowCreature};
    return std::nullopt;
}

Result<FramesImport> ImportFramesEdit(CComplete &item, const std::vector<AnimFrameSet> &sets,
                                      const AnimEncodeOptions &options)
{
    auto copy = WorkingCopy(item);
    auto *working = dynamic_cast<CComplete *>(copy.get());
    const auto slots = working ? AnimSlotsOf(*working) : std::nullopt;
    if (!slots || !slots->slots) return Fail(item.GetWindowTitle() + " has no animation slots.");
    const int actions = AnimActionsPerBody(slots->group);
    // A new item's list holds no slots yet; filling one lays out all of them.
    const int slotCount = AnimEntriesPerBody(slots->group);
    while (slots->slots->size() < slotCount) slots->slots->Add(nullptr);

    FramesImport out;
    for (const AnimFrameSet &set : sets) {
        if (set.action < 0 || set.action >= actions || set.direction < 0 || set.direction >= AnimNumbering::kDirections)
            return Fail(Format("action %d, direction %d is not a slot of %s (actions 0 to %d, directions 0 to 4)",
                               set.action, set.direction, item.GetWindowTitle().c_str(), actions - 1));
        const int slot = set.action * AnimNumbering::kDirections + set.direction;
        if (slot >= slots->slots->size())
            return Fail(Format("%s has %d animation slots; action %d, direction %d needs slot %d",
                               item.GetWindowTitle().c_str(), slots->slots->size(), set.action, set.direction, slot));
        std::vector<AnimFrameInput> frames;
        for (std::size_t k = 0; k < set.pictures.size(); ++k) frames.push_back({&set.pictures[k], set.names[k]});
        FilledSlot filled{slot, set.action, set.direction, {}};
        auto entry = EncodeAnimEntry(frames, options, &filled.report);
        if (!entry) return Fail(entry.error());
        auto block = std::make_unique<CBlockAnim>();
        block->SetData(std::move(*entry));
        slots->slots->TakeAt(slot);
        slots->slots->InsertAt(slot, std::move(block));
        out.filled.push_back(filled);
    }
    out.edit = ReplaceContent::Of(item, *working, "Import frames into " + item.GetWindowTitle());
    return out;
}

} // namespace quarnel
