#pragma once
// A zlib stream made of pieces that each repeat a pattern of 1 to 4 bytes: the
// rows of a picture that is almost all background. A piece costs time in
// proportion to its pattern and to its length / 258 (one copy instruction
// of the format covers 258 bytes), not to its bytes, so millions of
// background pixels are written in microseconds and take a few bytes per
// row. The stream is one block with code lengths fixed for such data (a
// 258-byte copy costs 2 bits); ordinary data compresses better with
// libdeflate (png_writer.cpp).

#include "base/byte_io.h"

#include <array>
#include <cstdint>
#include <span>

namespace quarnel {

class RepeatDeflate {
public:
    RepeatDeflate();

    // Appends count copies of pattern (1 to 4 bytes; an empty pattern or a
    // count of 0 adds nothing).
    void Add(std::span<const std::uint8_t> pattern, std::uint64_t count);
    void Add(std::uint8_t byte, std::uint64_t count = 1) { Add(std::span<const std::uint8_t>(&byte, 1), count); }

    // Ends the stream and gives it whole: header, block, Adler-32. The
    // object is spent.
    Bytes Finish();

private:
    void Flush();
    void PutBits(std::uint32_t value, int count);
    void PutLiteral(std::uint8_t byte);
    void PutCopy(int length, int distance);

    // The piece not yet written: consecutive pieces of one pattern join.
    std::array<std::uint8_t, 4> pattern_{};
    int patternLength_ = 0;
    std::uint64_t count_ = 0;
    // The last bytes written (the newest last), and how many there were.
    std::array<std::uint8_t, 4> last_{};
    std::uint64_t written_ = 0;
    // The Adler-32 sums of what was added.
    std::uint32_t a_ = 1;
    std::uint32_t b_ = 0;

    Bytes out_;
    std::uint64_t bits_ = 0;
    int bitCount_ = 0;
};

} // namespace quarnel
