/*
 * Pins the 68-byte entry behind an art animation block in both directions: Commit packs the
 * members into bytes and Lock unpacks bytes given through SetData. The tests build their own
 * blocks, so nothing carries over between them. The text test skips the bytes altogether and
 * formats a line straight from the members.
 */
#include "blocks/block_artanim.h"

#include <gtest/gtest.h>

namespace quarnel {
namespace {

TEST(BlockArtAnim, EntryLayout)
{
    CBlockArtAnim anim;
    // Offsets are signed bytes, so -1 is stored as 0xFF and -128 as 0x80.
    anim.frames[0] = -1;
    anim.frames[1] = 2;
    anim.frames[63] = -128;
    anim.unknown = 9;
    anim.frameCount = 2;
    anim.interval = 3;
    // 200 does not fit a signed byte, so reading it back as 200 shows that start is unsigned.
    anim.start = 200;
    ASSERT_TRUE(anim.Commit());
    ASSERT_EQ(anim.size, 68);
    const Bytes &raw = anim.Data();
    ASSERT_EQ(raw.size(), 68u);
    EXPECT_EQ(raw[0], 0xFF);
    EXPECT_EQ(raw[1], 0x02);
    EXPECT_EQ(raw[63], 0x80);
    EXPECT_EQ(raw[64], 9);
    EXPECT_EQ(raw[65], 2);
    EXPECT_EQ(raw[66], 3);
    EXPECT_EQ(raw[67], 200);

    CBlockArtAnim back;
    back.SetData(raw);
    ASSERT_TRUE(back.Lock());
    EXPECT_EQ(back.frames, anim.frames);
    EXPECT_EQ(back.unknown, 9);
    EXPECT_EQ(back.frameCount, 2);
    EXPECT_EQ(back.interval, 3);
    EXPECT_EQ(back.start, 200);
}

TEST(BlockArtAnim, NewBlockIsZeroAndLocksWithoutData)
{
    CBlockArtAnim anim;
    ASSERT_TRUE(anim.Lock());
    EXPECT_EQ(anim.frameCount, 0);
    EXPECT_EQ(anim.number, 0);
    for (auto f : anim.frames) EXPECT_EQ(f, 0);
    ASSERT_TRUE(anim.Commit());
    EXPECT_EQ(anim.Data(), Bytes(68, 0));
}

TEST(BlockArtAnim, ShortDataReadsMissingBytesAsZero)
{
    // 66 bytes hold the 64 offsets, unknown at 64 and the count at 65.
    Bytes raw(66, 0);
    raw[0] = 5;
    raw[65] = 4; // count present, interval and start cut off
    CBlockArtAnim anim;
    // A leftover value that Lock must overwrite with 0, not leave in place.
    anim.interval = 7;
    anim.SetData(raw);
    anim.size = 68;
    ASSERT_TRUE(anim.Lock());
    EXPECT_EQ(anim.frames[0], 5);
    EXPECT_EQ(anim.frameCount, 4);
    EXPECT_EQ(anim.interval, 0);
    EXPECT_EQ(anim.start, 0);
}

TEST(BlockArtAnim, InfoLine)
{
    struct Case {
        std::int32_t number;
        std::uint8_t count, interval, start, unknown;
        std::array<std::int8_t, 6> frames;
        // The first value after Frm: is unknown, followed by six offsets. The number is padded to
        // six digits but not cut, so 61 gives #000061 and 1234567 keeps all seven.
        const char *line;
    } cases[] = {
        {5, 2, 3, 0, 0, {0, 1, 0, 0, 0, 0}, "#000005   Count: 002   Interval:003   Start:000   Frm:0/0/1/0/0/0/0"},
        {61, 2, 8, 0, 0, {0, -1, 0, 0, 0, 0}, "#000061   Count: 002   Interval:008   Start:000   Frm:0/0/-1/0/0/0/0"},
        {1234567,
         255,
         255,
         255,
         255,
         {-128, 127, 1, 2, 3, 4},
         "#1234567   Count: 255   Interval:255   Start:255   Frm:255/-128/127/1/2/3/4"},
    };
    for (const auto &c : cases) {
        CBlockArtAnim anim;
        anim.number = c.number;
        anim.frameCount = c.count;
        anim.interval = c.interval;
        anim.start = c.start;
        anim.unknown = c.unknown;
        std::copy(c.frames.begin(), c.frames.end(), anim.frames.begin());
        anim.frames[6] = 99; // only the first six offsets are shown
        EXPECT_EQ(anim.InfoLine(), c.line);
    }
}

} // namespace
} // namespace quarnel
