#pragma once
// Builds Anim.mul entries from a description of their frames, for the
// animation tests of the blocks and game file modules.

#include "base/byte_io.h"
#include "blocks/block_anim.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace quarnel::test {

struct AnimRun {
    int x = 0;
    int y = 0;
    std::vector<std::uint8_t> pixels;
    // Written instead of the header made from x, y and the pixel count.
    std::optional<std::uint32_t> header;
};

struct AnimFrame {
    std::int16_t centerX = 0;
    std::int16_t centerY = 0;
    std::int16_t width = 0;
    std::int16_t height = 0;
    std::vector<AnimRun> runs;
    bool terminated = true; // ends with the 0x7FFF7FFF header
};

// Palette entry i is the colour word i * 0x0101 & 0x7FFF unless given.
inline std::vector<std::uint16_t> TestPalette()
{
    std::vector<std::uint16_t> palette(256);
    for (int i = 0; i < 256; ++i)
        palette[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>((i * 0x0101) & 0x7FFF);
    return palette;
}

inline void AppendFrame(ByteWriter &out, const AnimFrame &frame)
{
    out.I16(frame.centerX);
    out.I16(frame.centerY);
    out.I16(frame.width);
    out.I16(frame.height);
    for (const auto &run : frame.runs) {
        out.U32(run.header ? *run.header : EncodeRunHeader(static_cast<int>(run.pixels.size()), run.x, run.y));
        out.Append(run.pixels);
    }
    if (frame.terminated) out.U32(AnimLayout::kEndOfFrame);
}

// A whole entry: palette, frame count, offsets (from byte 512) and frames.
inline Bytes BuildAnimEntry(const std::vector<AnimFrame> &frames,
                            const std::vector<std::uint16_t> &palette = TestPalette())
{
    Bytes entry;
    ByteWriter out(entry);
    for (int i = 0; i < 256; ++i) out.U16(palette[static_cast<std::size_t>(i)]);
    out.U32(static_cast<std::uint32_t>(frames.size()));
    const std::size_t table = entry.size();
    out.Zeros(4 * frames.size());
    for (std::size_t k = 0; k < frames.size(); ++k) {
        out.PatchU32(table + 4 * k, static_cast<std::uint32_t>(entry.size() - AnimLayout::kFrameTableStart));
        AppendFrame(out, frames[k]);
    }
    return entry;
}

// A frame of w x h filled row by row with one colour index, centred on its
// bottom edge.
inline AnimFrame SolidFrame(std::int16_t w, std::int16_t h, std::uint8_t index)
{
    AnimFrame frame{static_cast<std::int16_t>(w / 2), 0, w, h, {}, true};
    for (int y = 0; y < h; ++y)
        frame.runs.push_back({-(w / 2), y - h, std::vector<std::uint8_t>(static_cast<std::size_t>(w), index), {}});
    return frame;
}

} // namespace quarnel::test
