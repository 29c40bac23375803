// Sound entries as waves: converting WAV files of other formats to the
// entry's 16-bit mono 22050 Hz, and exporting and re-importing an entry.
#include "blocks/block_sound.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace quarnel {
namespace {

// Builds a wave in memory from a format and raw sample bytes. The two are not checked against each
// other, which lets the tests below describe formats that a converter must refuse.
CWave WaveOf(WaveFormat format, Bytes samples)
{
    CWave wave;
    wave.SetFormat(format);
    wave.samples = std::move(samples);
    return wave;
}

// Copies the bytes as they lie in memory, so the numbers are right only on a little-endian
// machine. An odd last byte is dropped by the division.
std::vector<std::int16_t> Samples16(const CWave &wave)
{
    std::vector<std::int16_t> out(wave.samples.size() / 2);
    std::memcpy(out.data(), wave.samples.data(), out.size() * 2);
    return out;
}

// Writes each value low byte first on any machine. For -5, which is 0xFFFB, the bytes are FB FF.
Bytes Le16(std::initializer_list<std::int16_t> values)
{
    Bytes out;
    for (std::int16_t v : values) {
        out.push_back(static_cast<std::uint8_t>(v & 0xFF));
        out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
    }
    return out;
}

TEST(SoundConversion, ConvertsEachFormatToSixteenBitMono)
{
    struct Case {
        const char *what;
        WaveFormat format;
        Bytes samples;
        std::vector<std::int16_t> expected;
    };
    // 8-bit samples are centred on 128, so 192 becomes (192 - 128) * 256 = 16384. Of the six
    // stereo frames at 44.1 kHz, frames 0, 2 and 4 are used; the last of them averages 192 and 64
    // to silence, and the 255 of a skipped frame never shows. When doubling 11025 Hz the last
    // sample has no successor and is repeated. 24-bit samples keep their upper 16 bits, and the
    // floats 0.5 and -1.0 scale to 16384 and -32768.
    const Case cases[] = {
        {"the entry's own format is kept sample for sample",
         kSoundEntryFormat,
         Le16({0, -32768, 32767, 1234, -5}),
         {0, -32768, 32767, 1234, -5}},
        // Every other frame of 44.1 kHz is taken; the channels are averaged.
        {"8-bit stereo at 44.1 kHz",
         {1, 2, 44100, 176400, 2, 8},
         {192, 192, 0, 0, 64, 64, 255, 255, 192, 64, 0, 0},
         {16384, -16384, 0}},
        {"16-bit stereo with opposite channels", {1, 2, 22050, 88200, 4, 16}, Le16({1000, -1000, 300, 100}), {0, 200}},
        // 11025 Hz doubled: the new samples lie halfway between the old.
        {"16-bit mono at 11025 Hz",
         {1, 1, 11025, 22050, 2, 16},
         Le16({0, 1000, 3000}),
         {0, 500, 1000, 2000, 3000, 3000}},
        {"24-bit mono", {1, 1, 22050, 66150, 3, 24}, {0x00, 0x00, 0x40, 0x00, 0x00, 0xC0}, {16384, -16384}},
        {"32-bit floats",
         {3, 1, 22050, 88200, 4, 32},
         {0x00, 0x00, 0x00, 0x3F, 0x00, 0x00, 0x80, 0xBF},
         {16384, -32768}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto converted = ConvertToMono16(WaveOf(c.format, c.samples), 22050, 1 << 20);
        ASSERT_TRUE(converted) << converted.error();
        EXPECT_EQ(converted->GetFormat(), kSoundEntryFormat);
        EXPECT_EQ(Samples16(*converted), c.expected);
    }
}

TEST(SoundConversion, RefusesWhatItCannotReadWithAReason)
{
    struct Case {
        WaveFormat format;
        std::size_t maxBytes;
        const char *message;
    };
    // The format fields run: tag, channels, rate, bytes per second, block align, bits. The block
    // align case gives 2 where 16-bit stereo needs 4.
    const Case cases[] = {
        {{2, 1, 22050, 11025, 1, 4}, 1 << 20, "not PCM"},
        {{1, 1, 22050, 33075, 2, 12}, 1 << 20, "12 bits"},
        {{1, 2, 22050, 44100, 2, 16}, 1 << 20, "block align"},
        {{1, 1, 0, 0, 2, 16}, 1 << 20, "rate is 0"},
        // One second at 1 Hz would become 22050 samples.
        {{1, 1, 1, 2, 2, 16}, 1000, "too long"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        // Eight zero bytes are four 16-bit mono samples. At 1 Hz they last four seconds, or 88200
        // samples after conversion, far beyond the 1000 bytes allowed.
        auto converted = ConvertToMono16(WaveOf(c.format, Bytes(8, 0)), 22050, c.maxBytes);
        ASSERT_FALSE(converted);
        EXPECT_NE(converted.error().find(c.message), std::string::npos) << converted.error();
    }
}

// Builds an entry of header plus samples. The buffer starts zeroed, so the name is zero-padded;
// the name's length is not checked and must fit the header.
Bytes SoundEntryBytes(const std::string &name, const Bytes &samples)
{
    Bytes entry(SoundEntry::kHeaderSize + samples.size(), 0);
    std::memcpy(entry.data(), name.data(), name.size());
    entry[36] = 0x7F; // header bytes after the name are carried along
    std::copy(samples.begin(), samples.end(), entry.begin() + SoundEntry::kHeaderSize);
    return entry;
}

TEST(BlockSound, ExportsAndReimportsTheSameEntry)
{
    test::TempDir dir;
    CBlockSound sound;
    const Bytes entry = SoundEntryBytes("door.wav", Le16({1, -2, 300, -32768, 32767}));
    sound.SetData(entry);
    EXPECT_EQ(*sound.SoundName(), "door.wav");
    ASSERT_TRUE(sound.SaveWaveFile(dir / "door.wav"));
    // Five samples of two bytes make the 10 bytes after the wave header.
    EXPECT_EQ(test::ReadFileBytes(dir / "door.wav").size(), CWave::kHeaderSize + 10);

    CBlockSound again;
    // This entry has a name but no samples. Loading a wave replaces the samples and keeps the name
    // already there, so the result is a 40-byte header plus 10 bytes.
    again.SetData(SoundEntryBytes("other", {}));
    ASSERT_TRUE(again.LoadWaveFile(dir / "door.wav"));
    EXPECT_EQ(*again.SoundName(), "other");
    EXPECT_EQ(Bytes(again.Data().begin() + 40, again.Data().end()), Le16({1, -2, 300, -32768, 32767}));
    EXPECT_EQ(again.size, 50);
}

TEST(BlockSound, ANewEntryIsNamedAfterItsFileAndBadFilesChangeNothing)
{
    test::TempDir dir;
    // Two stereo frames at 44.1 kHz. Halving the rate leaves the first, and its channels average
    // to (100 + 300) / 2 = 200, so a single sample is expected below.
    ASSERT_TRUE(WaveOf({1, 2, 44100, 176400, 4, 16}, Le16({100, 300, 0, 0})).SaveFile(dir / "Bell.wav"));
    test::WriteFileBytes(dir / "broken.wav", {'R', 'I', 'F', 'F', 0, 0});

    CBlockSound sound;
    ASSERT_TRUE(sound.LoadWaveFile(dir / "Bell.wav"));
    EXPECT_EQ(*sound.SoundName(), "Bell");
    EXPECT_EQ(Bytes(sound.Data().begin() + 40, sound.Data().end()), Le16({200}));

    // A copy, not a reference, so that the comparison after the failed load is with the earlier
    // bytes.
    const Bytes before = sound.Data();
    auto failed = sound.LoadWaveFile(dir / "broken.wav");
    ASSERT_FALSE(failed);
    EXPECT_NE(failed.error().find("broken.wav"), std::string::npos);
    EXPECT_EQ(sound.Data(), before);

    CBlockSound tooShort;
    // 12 bytes cannot hold the 40-byte header, so there is no wave to build and nothing to export.
    tooShort.SetData(Bytes(12, 0));
    EXPECT_FALSE(tooShort.ToWave());
    EXPECT_FALSE(tooShort.SaveWaveFile(dir / "short.wav"));
}

} // namespace
} // namespace quarnel
