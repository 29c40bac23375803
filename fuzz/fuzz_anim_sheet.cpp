// The sprite sheet description reader on arbitrary text, over a small sheet
// picture, and the frames it cuts built into animation entries.

#include "blocks/anim_encoder.h"
#include "gamefiles/anim_sheet.h"

#include <cstdlib>
#include <string_view>

// Reads the input as a sheet description twice, without a body group and with People, and encodes
// each frame set that comes out. Both steps may refuse, but success must come with an empty error
// and failure with a reason; anything else aborts. A set also needs at least one picture and one
// name for each.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace quarnel;
    static const Picture sheet = [] {
        Picture p(16, 16);
        p.CreateAlpha();
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                p.SetPixel(x, y, {static_cast<std::uint8_t>(x * 16), static_cast<std::uint8_t>(y * 16), 0});
                // A checkerboard: (0, 0) is see-through and (1, 0) opaque, so cut frames of two or
                // more pixels mix both.
                p.SetAlpha(x, y, static_cast<std::uint8_t>((x + y) % 2 ? 255 : 0));
            }
        return p;
    }();
    const std::string_view json(reinterpret_cast<const char *>(data), size);
    const std::uint64_t budget = std::uint64_t{1} << 16;
    for (auto group : {std::optional<AnimBodyGroup>(), std::optional(AnimBodyGroup::People)}) {
        const auto read = ReadAnimSheet(json, sheet, group, budget);
        if (read.ok() == !read.error().empty()) std::abort();
        if (!read.ok()) continue;
        for (const AnimFrameSet &set : read->sets) {
            if (set.pictures.empty() || set.pictures.size() != set.names.size()) std::abort();
            std::vector<AnimFrameInput> frames;
            // Holds a pointer into the set, so read has to outlive the encoding.
            for (std::size_t k = 0; k < set.pictures.size(); ++k) frames.push_back({&set.pictures[k], set.names[k]});
            const auto entry = EncodeAnimEntry(frames);
            if (entry.ok() == !entry.error().empty()) std::abort();
        }
    }
    return 0;
}
