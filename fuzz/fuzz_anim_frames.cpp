// Animation frame container entries on arbitrary bytes: a damaged entry is
// refused with a reason; one that reads gives five classic entries that the
// animation block decodes, and that our writer turns back into an entry
// reading to the same five (where no direction had to be padded). The same
// bytes as an AnimationSequence.uop entry give a reason or replacements in
// range.

#include "blocks/block_anim.h"
#include "gamefiles/anim_frame_container.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace quarnel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::span<const std::uint8_t> bytes(data, size);
    if (auto sequence = ReadAnimSequenceEntry(bytes); !sequence) {
        if (sequence.error().empty()) std::abort();
    } else {
        for (const auto &[from, to] : sequence->replaced)
            if (from < 0 || to < 0 || from >= static_cast<int>(AnimFrameLayout::kMaxActions) ||
                to >= static_cast<int>(AnimFrameLayout::kMaxActions))
                std::abort();
    }

    auto directions = ClassicAnimEntriesFromFrames(bytes);
    if (!directions) {
        if (directions.error().empty()) std::abort();
        return 0;
    }
    std::uint32_t total = 0, most = 0;
    for (const Bytes &entry : *directions) {
        CBlockAnim block;
        block.SetData(entry);
        if (!block.Lock() || block.FrameCount() < 0) std::abort();
        const auto count = static_cast<std::uint32_t>(block.FrameCount());
        total += count;
        most = std::max(most, count);
    }
    auto again = AnimFramesFromClassicEntries(0, *directions);
    if (!again) std::abort();
    auto back = ClassicAnimEntriesFromFrames(*again);
    if (!back) std::abort();
    if ((total + 2) / AnimFrameLayout::kDirections == most && *back != *directions) std::abort();
    return 0;
}
