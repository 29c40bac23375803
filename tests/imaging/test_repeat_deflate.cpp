#include "imaging/repeat_deflate.h"

#include "base/result.h"

#include <gtest/gtest.h>
#include <libdeflate.h>

#include <memory>
#include <vector>

namespace quarnel {
namespace {

struct Piece {
    Bytes pattern;
    std::uint64_t count;
};

// What a decoder gets back from the stream; it checks the Adler-32 sum too.
Result<Bytes> Inflate(const Bytes &stream, std::size_t size)
{
    struct Free {
        void operator()(libdeflate_decompressor *d) const { libdeflate_free_decompressor(d); }
    };
    std::unique_ptr<libdeflate_decompressor, Free> decompressor(libdeflate_alloc_decompressor());
    Bytes out(size + 1);
    std::size_t actual = 0;
    if (libdeflate_zlib_decompress(decompressor.get(), stream.data(), stream.size(), out.data(), out.size(), &actual) !=
        LIBDEFLATE_SUCCESS)
        return Fail("the stream does not decode");
    out.resize(actual);
    return out;
}

// Pieces in, the same bytes out: patterns of every length, counts around
// the longest copy (258) and the shortest (3), pieces that continue the
// bytes before them, patterns that repeat a shorter one.
TEST(RepeatDeflate, GivesBackTheBytesOfItsPieces)
{
    const std::vector<std::vector<Piece>> cases = {
        {},
        {{{7}, 1}},
        {{{7}, 2}},
        {{{0}, 3}},
        {{{1, 2}, 1}},
        {{{1, 2, 3}, 2}, {{4}, 1}},
        {{{0}, 258}, {{0}, 1}},
        {{{0}, 259}},
        {{{0}, 260}},
        {{{0}, 261}},
        {{{9, 8, 7, 6}, 1000}},
        {{{1, 2}, 5}, {{1, 2}, 5}, {{2, 1}, 3}, {{1}, 1}},
        {{{5, 5, 5, 5}, 10}, {{5}, 7}, {{5, 5}, 1}},
        {{{1, 2, 1, 2}, 3}, {{3, 4, 5}, 1}, {{}, 9}, {{6}, 0}, {{4, 5, 3}, 2}},
        {{{0}, 1}, {{255, 255}, 65535 * 4}, {{0}, 1}, {{17, 34, 51}, 100001}},
    };
    for (std::size_t c = 0; c < cases.size(); ++c) {
        SCOPED_TRACE(c);
        RepeatDeflate stream;
        Bytes expected;
        for (const Piece &piece : cases[c]) {
            stream.Add(piece.pattern, piece.count);
            for (std::uint64_t k = 0; k < piece.count; ++k)
                expected.insert(expected.end(), piece.pattern.begin(), piece.pattern.end());
        }
        const Bytes compressed = stream.Finish();
        const auto inflated = Inflate(compressed, expected.size());
        ASSERT_TRUE(inflated) << inflated.error();
        EXPECT_EQ(*inflated, expected);
    }
}

// Two million zero bytes, the rows of an empty 65535 x 256 picture, take a
// few kilobytes: a copy of 258 bytes costs 2 bits.
TEST(RepeatDeflate, LongRepeatsTakeAFewBitsPerCopy)
{
    RepeatDeflate stream;
    for (int row = 0; row < 256; ++row) {
        stream.Add(0);
        stream.Add(0, 8192);
    }
    const Bytes compressed = stream.Finish();
    EXPECT_LT(compressed.size(), 2300u);
    const auto inflated = Inflate(compressed, 256 * 8193);
    ASSERT_TRUE(inflated);
    EXPECT_EQ(*inflated, Bytes(256 * 8193, 0));
}

} // namespace
} // namespace quarnel
