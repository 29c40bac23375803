// The animated GIF reader on arbitrary bytes, and its frames built into an
// animation entry that the entry's decoder reads back.

#include "blocks/anim_encoder.h"
#include "blocks/block_anim.h"
#include "imaging/gif_file.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace quarnel;
    const auto frames = DecodeGifFrames({data, size}, std::uint64_t{1} << 20);
    if (frames.ok() == !frames.error().empty()) std::abort();
    if (!frames.ok()) return 0;
    std::vector<AnimFrameInput> inputs;
    for (const Picture &frame : *frames) {
        if (frame.width() != frames->front().width() || frame.height() != frames->front().height()) std::abort();
        inputs.push_back({&frame, "frame"});
    }
    AnimEncodeReport report;
    const auto entry = EncodeAnimEntry(inputs, {}, &report);
    if (!entry.ok()) return 0;
    if (report.paletteSize > 255) std::abort();
    CBlockAnim block;
    block.SetData(*entry);
    if (!block.Lock() || block.FrameCount() != static_cast<int>(frames->size())) std::abort();
    block.Unlock();
    return 0;
}
