/*
 * Checks conversions between 15-bit colour words, Rgb triples and packed 32-bit colour values. A
 * word holds red in bits 10 to 14, green in bits 5 to 9 and blue in bits 0 to 4; bit 15 carries no
 * colour. The early tests pin down single channels, edge words and byte orders, and the last one
 * joins expansion and reduction over all 65,536 words. No state is shared, so the tests can run in
 * any order.
 */
#include "imaging/color16.h"

#include <gtest/gtest.h>

#include <array>

namespace quarnel {
namespace {

// Entry v is v * 255 / 31 with the fraction dropped: 12 gives 98.7, stored as 98. Copying the top
// bits into the low ones would give 99 instead, so the two methods are not interchangeable.
constexpr std::array<int, 32> kExpanded = {0,   8,   16,  24,  32,  41,  49,  57,  65,  74,  82,
                                           90,  98,  106, 115, 123, 131, 139, 148, 156, 164, 172,
                                           180, 189, 197, 205, 213, 222, 230, 238, 246, 255};

TEST(Color16, ExpandsEachChannelByTheTable)
{
    for (int v = 0; v < 32; ++v) {
        const auto e = static_cast<std::uint8_t>(kExpanded[static_cast<std::size_t>(v)]);
        const auto u = static_cast<std::uint16_t>(v);
        EXPECT_EQ(Color16::FromWord(static_cast<std::uint16_t>(u << 10)).ToRgb(), (Rgb{e, 0, 0})) << v;
        EXPECT_EQ(Color16::FromWord(static_cast<std::uint16_t>(u << 5)).ToRgb(), (Rgb{0, e, 0})) << v;
        EXPECT_EQ(Color16::FromWord(u).ToRgb(), (Rgb{0, 0, e})) << v;
    }
}

TEST(Color16, EdgeWords)
{
    EXPECT_EQ(Color16::FromWord(0x7FFF).ToRgb(), (Rgb{255, 255, 255}));
    EXPECT_EQ(Color16::FromWord(0x8000).ToRgb(), (Rgb{0, 0, 0}));
    EXPECT_TRUE(Color16::FromWord(0x8000).IsBlack());
    EXPECT_EQ(Color16::FromWord(0x0421).ToRgb(), (Rgb{8, 8, 8}));
    EXPECT_EQ(Color16::FromWord(0x0421).ToColorRef(), 0x080808u);
    // Equality for run building ignores bit 15.
    EXPECT_EQ(Color16::FromWord(0x8421), Color16::FromWord(0x0421));
    EXPECT_FALSE(Color16::FromWord(0x0421) == Color16::FromWord(0x0420));
}

TEST(Color16, ReducesWithoutRounding)
{
    EXPECT_EQ(Color16::FromRgb({7, 7, 7}).word(), 0);
    EXPECT_TRUE(Color16::FromRgb({7, 7, 7}).IsBlack());
    // 8 is the smallest channel value that survives: 8 / 8 is 1, and 1 shifted to bit 10 is
    // 0x0400.
    EXPECT_EQ(Color16::FromRgb({8, 0, 0}).word(), 0x0400);
    EXPECT_EQ(Color16::FromRgb({255, 255, 255}).word(), 0x7FFF);
    // Reduce then expand loses precision.
    EXPECT_EQ(Color16::FromRgb({100, 100, 100}).red5(), 12);
    EXPECT_EQ(Color16::FromRgb({100, 100, 100}).ToRgb(), (Rgb{98, 98, 98}));
    EXPECT_EQ(Color16::FromRgb({128, 128, 128}).red5(), 16);
    EXPECT_EQ(Color16::FromRgb({128, 128, 128}).ToRgb(), (Rgb{131, 131, 131}));
}

TEST(Color16, ByteOrdersOfTheSources)
{
    // Colour value: red in the low byte.
    EXPECT_EQ(Color16::FromColorRef(0x0000FF).word(), 0x7C00);
    EXPECT_EQ(Color16::FromColorRef(0xFF0000).word(), 0x001F);
    // Picture pixel: blue in the low byte, the top byte ignored.
    EXPECT_EQ(Color16::FromBgr(0x00FF0000).word(), 0x7C00);
    EXPECT_EQ(Color16::FromBgr(0xAB0000FF).word(), 0x001F);
    EXPECT_EQ(Color16::FromBgr(0x0000FF00).word(), 0x03E0);
    // File bytes: low byte first.
    EXPECT_EQ(Color16::FromBytes(0x21, 0x04).word(), 0x0421);
    EXPECT_EQ(Rgb::FromColorRef(0x563412), (Rgb{0x12, 0x34, 0x56}));
    EXPECT_EQ((Rgb{0x12, 0x34, 0x56}).ToColorRef(), 0x563412u);
}

// This holds because each table entry for v lies between 8v and 8v + 7, so dropping three bits
// returns v: 12 expands to 98, and 98 / 8 is 12 again. Bit 15 is masked off because the way
// through Rgb loses it.
TEST(Color16, ExpandThenReduceGivesTheWordBack)
{
    for (unsigned word = 0; word < 0x10000; ++word) {
        const auto c = Color16::FromWord(static_cast<std::uint16_t>(word));
        ASSERT_EQ(Color16::FromRgb(c.ToRgb()).word(), word & 0x7FFF) << word;
    }
}

} // namespace
} // namespace quarnel
