#include "edit/anim_frame_edits.h"

#include "base/text.h"
#include "blocks/array_block_anim.h"
#include "blocks/block_anim.h"
#include "edit/item_edits.h"
#include "edit/replace_content.h"
#include "items/complete_critter.h"
#include "items/complete_gear.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace quarnel {

std::optional<ItemAnimSlots> AnimSlotsOf(CComplete &item)
{
    if (auto *gear = dynamic_cast<CCompleteGearAnim *>(&item))
        return ItemAnimSlots{gear->anims.get(), AnimBodyGroup::People, gear->AnimBase()};
    if (auto *high = dynamic_cast<CCompleteCritterHigh *>(&item))
        return ItemAnimSlots{high->anims.get(), AnimBodyGroup::HighCreature, high->AnimBase()};
    if (auto *low = dynamic_cast<CCompleteCritterLow *>(&item))
        return ItemAnimSlots{low->anims.get(), AnimBodyGroup::LowCreature, low->AnimBase()};
    return std::nullopt;
}

namespace {

struct EncodedSet {
    Result<Bytes> entry = Bytes{};
    AnimEncodeReport report;
};

// The entries of the sets that have a slot, each set on its own and several
// at once: a whole body's 175 entries are independent of one another.
std::vector<EncodedSet> EncodeSets(const std::vector<AnimFrameSet> &sets, const std::vector<Result<int>> &slotOf,
                                   const AnimEncodeOptions &options)
{
    std::vector<EncodedSet> encoded(sets.size());
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i = next++; i < sets.size(); i = next++) {
            if (!slotOf[i]) continue;
            const AnimFrameSet &set = sets[i];
            std::vector<AnimFrameInput> frames;
            for (std::size_t k = 0; k < set.pictures.size(); ++k) frames.push_back({&set.pictures[k], set.names[k]});
            encoded[i].entry = EncodeAnimEntry(frames, options, &encoded[i].report);
        }
    };
    const unsigned helpers =
        static_cast<unsigned>(std::min<std::size_t>(std::max(1u, std::thread::hardware_concurrency()), sets.size())) -
        (sets.empty() ? 0 : 1);
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < helpers; ++t) threads.emplace_back(work);
    work();
    for (std::thread &thread : threads) thread.join();
    return encoded;
}

} // namespace

Result<FramesImport> ImportFramesEdit(CComplete &item, const std::vector<AnimFrameSet> &sets,
                                      const AnimEncodeOptions &options)
{
    auto copy = WorkingCopy(item);
    auto *working = dynamic_cast<CComplete *>(copy.get());
    const auto slots = working ? AnimSlotsOf(*working) : std::nullopt;
    if (!slots || !slots->list) return Fail(item.GetWindowTitle() + " has no animation slots.");
    const int actions = AnimActionsPerBody(slots->group);
    // A new item's list holds no slots yet; filling one lays out all of them.
    const int slotCount = AnimEntriesPerBody(slots->group);
    while (slots->list->size() < slotCount) slots->list->Add(nullptr);

    // Every set's slot, or why it has none.
    std::vector<Result<int>> slotOf;
    for (const AnimFrameSet &set : sets) {
        if (set.action < 0 || set.action >= actions || set.direction < 0 || set.direction >= AnimNumbering::kDirections)
            slotOf.push_back(
                Fail(Format("action %d, direction %d is not a slot of %s (actions 0 to %d, directions 0 to 4)",
                            set.action, set.direction, item.GetWindowTitle().c_str(), actions - 1)));
        else if (const int slot = set.action * AnimNumbering::kDirections + set.direction; slot >= slots->list->size())
            slotOf.push_back(
                Fail(Format("%s has %d animation slots; action %d, direction %d needs slot %d",
                            item.GetWindowTitle().c_str(), slots->list->size(), set.action, set.direction, slot)));
        else
            slotOf.push_back(slot);
    }
    const auto encoded = EncodeSets(sets, slotOf, options);

    FramesImport out;
    for (std::size_t i = 0; i < sets.size(); ++i) {
        if (!slotOf[i]) return Fail(slotOf[i].error());
        const AnimFrameSet &set = sets[i];
        const int slot = *slotOf[i];
        FilledSlot filled{slot, set.action, set.direction, encoded[i].report};
        Result<Bytes> entry = std::move(encoded[i].entry);
        if (!entry) return Fail(entry.error());
        auto block = std::make_unique<CBlockAnim>();
        block->SetData(std::move(*entry));
        slots->list->TakeAt(slot);
        slots->list->InsertAt(slot, std::move(block));
        out.filled.push_back(filled);
    }
    out.edit = ReplaceContent::Of(item, *working, "Import frames into " + item.GetWindowTitle());
    return out;
}

std::vector<Picture> FrameSetCanvases(const AnimFrameSet &set)
{
    int width = 0;
    int height = 0;
    for (const Picture &picture : set.pictures) {
        width = std::max(width, picture.width());
        height = std::max(height, picture.height());
    }
    std::vector<Picture> canvases;
    for (const Picture &picture : set.pictures) {
        Picture canvas(width, height);
        canvas.CreateAlpha();
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                if (!IsDrawnPixel(picture, x, y)) continue;
                canvas.SetPixel(x, y, picture.GetPixel(x, y));
                canvas.SetAlpha(x, y, 255);
            }
        canvases.push_back(std::move(canvas));
    }
    return canvases;
}

Result<EncodedFrames> EncodeFrameSet(const AnimFrameSet &set, const AnimEncodeOptions &options)
{
    std::vector<AnimFrameInput> frames;
    for (std::size_t k = 0; k < set.pictures.size(); ++k)
        frames.push_back({&set.pictures[k], k < set.names.size() ? set.names[k] : Format("frame %zu", k + 1)});
    EncodedFrames out;
    auto bytes = EncodeAnimEntry(frames, options, &out.report);
    if (!bytes) return Fail(bytes.error());
    out.entry = std::make_unique<CBlockAnim>();
    out.entry->SetData(std::move(*bytes));
    if (Status locked = out.entry->Lock(); !locked) return Fail(locked.error());
    return out;
}

std::vector<AnimFrameSet> FrameSetsToImport(const std::vector<AnimFrameSet> &found, bool allFound, std::size_t chosen,
                                            int action, int direction)
{
    if (allFound) return found;
    if (chosen >= found.size()) return {};
    AnimFrameSet set = found[chosen];
    set.action = action;
    set.direction = direction;
    return {std::move(set)};
}

} // namespace quarnel
