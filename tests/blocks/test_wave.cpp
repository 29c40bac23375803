/*
 * Checks how CWave turns sound samples into a WAV file and back: the 44-byte header it writes, the
 * chunk walk it does when reading, and the frame ranges it hands out for playback. Most tests
 * start from StereoWave, whose bytes count upwards, so a wrong offset shows up as a wrong value.
 * The reading tests then damage, rebuild or extend the written bytes with Put32, Chunk and
 * RiffWave and pass them to FromBytes. Failures come back as an error text from FromBytes and
 * LoadFile, but as an ArchiveError from Serialize.
 */
#include "blocks/wave.h"

#include "model/archive.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cstring>

namespace quarnel {
namespace {

// Gives a 16-bit stereo wave at 22050 Hz. A frame is 2 channels x 2 bytes = 4 bytes, the block
// align passed to SetFormat, so 10 frames give 40 bytes holding 0 to 39. Beyond 64 frames the byte
// values start again at 0.
CWave StereoWave(std::uint32_t frames)
{
    CWave wave;
    wave.SetFormat({1, 2, 22050, 88200, 4, 16});
    wave.samples.resize(std::size_t{frames} * 4);
    for (std::size_t i = 0; i < wave.samples.size(); ++i) wave.samples[i] = static_cast<std::uint8_t>(i);
    return wave;
}

// Overwrites four bytes in place, lowest byte first, as RIFF stores its numbers. The vector must
// already reach at + 4, since it is not grown here.
void Put32(Bytes &bytes, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

TEST(Wave, WritesTheFixedLayout)
{
    Bytes file = StereoWave(10).ToBytes();
    ASSERT_EQ(file.size(), 84u);
    // The sizes follow from 10 frames: the data size is 40 and the RIFF size is 84 - 8 = 76, as it
    // leaves out its own field and the id before it. 22050 is 0x5622 and 88200 is 0x15888, both
    // written low byte first.
    const Bytes header = {'R',  'I',  'F', 'F', 76, 0, 0,   0,   'W', 'A',  'V',  'E', 'f', 'm',  't',
                          ' ',  16,   0,   0,   0,  1, 0,   2,   0,   0x22, 0x56, 0,   0,   0x88, 0x58,
                          0x01, 0x00, 4,   0,   16, 0, 'd', 'a', 't', 'a',  40,   0,   0,   0};
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 44), header);
    EXPECT_EQ(file[44], 0);
    EXPECT_EQ(file[83], 39);
}

TEST(Wave, ReadsBackWhatItWrites)
{
    test::TempDir dir;
    CWave wave = StereoWave(10);
    ASSERT_TRUE(wave.SaveFile(dir / "t.wav"));
    CWave loaded;
    ASSERT_TRUE(loaded.LoadFile(dir / "t.wav"));
    EXPECT_EQ(loaded.GetFormat(), wave.GetFormat());
    EXPECT_EQ(loaded.samples, wave.samples);
    EXPECT_EQ(loaded.SampleFrameCount(), 10u);
    EXPECT_EQ(loaded.ByteCount(), 40u);
}

TEST(Wave, NewWaveIsEmptyPcm)
{
    CWave wave;
    EXPECT_EQ(wave.formatTag, CWave::kFormatPcm);
    EXPECT_EQ(wave.SampleFrameCount(), 0u);
    EXPECT_TRUE(wave.Frames().empty());
    // With no samples the file is just the header.
    EXPECT_EQ(wave.ToBytes().size(), 44u);
}

// Cases of bytes that are not a WAV file this program reads, each built from
// a good file by one change.
struct InvalidCase {
    // The name also becomes the suffix of the test's name, so it must be unique and hold only
    // letters, digits and underscores.
    const char *name;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*spoil)(Bytes &);
    const char *reason;
};

class WaveInvalid : public testing::TestWithParam<InvalidCase> {};

TEST_P(WaveInvalid, IsRefusedNamingTheFile)
{
    // Four frames give 44 + 16 = 60 bytes. The format chunk's id is at 12 and its size at 16, and
    // the data size is at 40, so a data size of 17 is one byte more than the file holds.
    Bytes file = StereoWave(4).ToBytes();
    GetParam().spoil(file);
    auto wave = CWave::FromBytes(file, "song.wav");
    ASSERT_FALSE(wave);
    EXPECT_NE(wave.error().find("song.wav"), std::string::npos) << wave.error();
    EXPECT_NE(wave.error().find(GetParam().reason), std::string::npos) << wave.error();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WaveInvalid,
    testing::Values(InvalidCase{"NotRiff", [](Bytes &b) { std::memcpy(b.data(), "RIFX", 4); }, "\"RIFF\""},
                    InvalidCase{"NotWave", [](Bytes &b) { std::memcpy(b.data() + 8, "AVI LIST", 8); }, "\"WAVE\""},
                    InvalidCase{"NoFormatChunk", [](Bytes &b) { std::memcpy(b.data() + 12, "junk", 4); },
                                "no \"fmt \" chunk"},
                    InvalidCase{"FormatChunkCutShort", [](Bytes &b) { Put32(b, 16, 14); }, "format chunk is cut short"},
                    InvalidCase{"DataHeaderCutShort", [](Bytes &b) { b.resize(43); }, "no \"data\" chunk"},
                    InvalidCase{"ShorterThanHeader", [](Bytes &b) { b.resize(11); }, "shorter than a WAV header"},
                    InvalidCase{"Empty", [](Bytes &b) { b.clear(); }, "shorter than a WAV header"},
                    InvalidCase{"DataPastEnd", [](Bytes &b) { Put32(b, 40, 17); }, "past the end"},
                    InvalidCase{"HugeDataSize", [](Bytes &b) { Put32(b, 40, 0xFFFFFFFF); }, "past the end"},
                    InvalidCase{"BlockAlignZero",
                                [](Bytes &b) {
                                    // Block align is the 16-bit field at 32. Frames are counted by
                                    // dividing by it, so 0 has to be refused.
                                    b[32] = 0;
                                    b[33] = 0;
                                },
                                "block align is 0"}),
    [](const testing::TestParamInfo<InvalidCase> &param) { return std::string(param.param.name); });

// Chunks of the plain layout rearranged or joined by others the reader
// skips; every case reads the same four stereo frames.
Bytes Chunk(const char *id, Bytes body)
{
    Bytes chunk(id, id + 4);
    chunk.resize(8);
    // The size field is set before padding and so leaves the pad byte out. The 15-byte LIST body
    // below is stored as size 15 but takes 8 + 16 bytes, and a reader that forgets the pad lands
    // one byte early on the next chunk.
    Put32(chunk, 4, static_cast<std::uint32_t>(body.size()));
    if (body.size() % 2 != 0) body.push_back(0); // the pad byte
    chunk.resize(8 + body.size());
    std::copy(body.begin(), body.end(), chunk.begin() + 8);
    return chunk;
}

Bytes RiffWave(std::initializer_list<Bytes> chunks)
{
    Bytes file = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
    for (const Bytes &chunk : chunks) file.insert(file.end(), chunk.begin(), chunk.end());
    // Filled in last, when the total length is known.
    Put32(file, 4, static_cast<std::uint32_t>(file.size() - 8));
    return file;
}

TEST(Wave, ChunksItDoesNotUseAreSkipped)
{
    const CWave plain = StereoWave(4);
    const Bytes bytes = plain.ToBytes();
    // The body of the format chunk, 16 bytes after its 8-byte head; the samples start behind the
    // data chunk's head at 44.
    const Bytes format(bytes.begin() + 20, bytes.begin() + 36);
    const Bytes samples(bytes.begin() + 44, bytes.end());
    Bytes longFormat = format; // with the extension size word of 0
    longFormat.insert(longFormat.end(), {0, 0});
    Bytes extensible = format; // tag 0xFFFE; the sub-format names PCM
    extensible[0] = 0xFE;
    extensible[1] = 0xFF;
    extensible.insert(extensible.end(), {22, 0, 16, 0, 3, 0, 0, 0, 1, 0});
    // Fills the rest of the 40-byte body. The format read back must equal the plain one, so the
    // tag has to come from the sub-format and not stay 0xFFFE.
    extensible.resize(40, 0x11);
    const Bytes list = Chunk("LIST", {'I', 'N', 'F', 'O', 'I', 'N', 'A', 'M', 3, 0, 0, 0, 'a', 'b', 'c'});
    const struct {
        const char *name;
        Bytes file;
    } cases[] = {
        {"LIST with an odd size before data", RiffWave({Chunk("fmt ", format), list, Chunk("data", samples)})},
        {"fact, cue and bext around data",
         RiffWave({Chunk("fact", {4, 0, 0, 0}), Chunk("fmt ", format), Chunk("cue ", Bytes(28, 7)),
                   Chunk("data", samples), Chunk("bext", Bytes(601, 1)), list})},
        {"a format chunk of 18 bytes", RiffWave({Chunk("fmt ", longFormat), Chunk("data", samples)})},
        {"an extensible format", RiffWave({Chunk("fmt ", extensible), Chunk("data", samples)})},
        {"data before the format", RiffWave({Chunk("data", samples), list, Chunk("fmt ", format)})},
        {"a chunk cut short after data",
         [&] {
             Bytes file = RiffWave({Chunk("fmt ", format), Chunk("data", samples), Chunk("junk", Bytes(8))});
             // The last chunk is 16 bytes long, so its size field is 12 bytes before the end. The
             // claimed size would wrap a 32-bit position.
             Put32(file, file.size() - 12, 0xFFFFFFF0u);
             return file;
         }()},
    };
    for (const auto &c : cases) {
        auto wave = CWave::FromBytes(c.file, "w.wav");
        ASSERT_TRUE(wave) << c.name << ": " << wave.error();
        EXPECT_EQ(wave->GetFormat(), plain.GetFormat()) << c.name;
        EXPECT_EQ(wave->samples, plain.samples) << c.name;
    }

    // A chunk that claims more than the file holds hides the data behind it.
    Bytes hidden = RiffWave({Chunk("fmt ", format), list, Chunk("data", samples)});
    // LIST starts at 12 + 24 = 36, behind the RIFF head and the format chunk, so its size field is
    // at 40.
    Put32(hidden, 40, 0x7FFFFFFF);
    auto wave = CWave::FromBytes(hidden, "w.wav");
    ASSERT_FALSE(wave);
    EXPECT_NE(wave.error().find("no \"data\" chunk"), std::string::npos) << wave.error();
}

TEST(Wave, SizesItDoesNotUseAreIgnoredAndPartialFramesDropped)
{
    Bytes file = StereoWave(4).ToBytes();
    Put32(file, 4, 12345); // RIFF size
    Put32(file, 40, 10);   // two frames and half of one
    file.push_back(0xAA);  // bytes after the data chunk
    auto wave = CWave::FromBytes(file, "w.wav");
    ASSERT_TRUE(wave) << wave.error();
    EXPECT_EQ(wave->SampleFrameCount(), 2u);
    // 10 / 4 gives 2 whole frames, so 8 bytes are kept, from 44 up to 52.
    EXPECT_EQ(wave->samples, Bytes(file.begin() + 44, file.begin() + 52));
}

TEST(Wave, LoadFileReportsMissingFileAndKeepsWave)
{
    test::TempDir dir;
    CWave wave = StereoWave(2);
    auto status = wave.LoadFile(dir / "none.wav");
    ASSERT_FALSE(status);
    EXPECT_NE(status.error().find("none.wav"), std::string::npos);
    // A failed load leaves the old samples in place.
    EXPECT_EQ(wave.SampleFrameCount(), 2u);
}

TEST(Wave, FramesForPlayback)
{
    CWave wave = StereoWave(10);
    // The end is exclusive and both bounds count frames. Start 2 and end 5 give offset 2 x 4 = 8
    // and 3 x 4 = 12 bytes. End 100 is cut to the 10 frames there are, and a start at or past the
    // end gives an empty range.
    struct Case {
        std::optional<std::uint32_t> start, end;
        std::size_t offset, bytes;
    } cases[] = {
        {std::nullopt, std::nullopt, 0, 40},
        {2, std::nullopt, 8, 32},
        {std::nullopt, 3, 0, 12},
        {2, 5, 8, 12},
        {8, 100, 32, 8},
        {5, 5, 0, 0},
        {7, 3, 0, 0},
        {10, std::nullopt, 0, 0},
    };
    for (const auto &c : cases) {
        auto frames = wave.Frames(c.start, c.end);
        EXPECT_EQ(frames.size(), c.bytes);
        if (c.bytes) {
            // Comparing addresses proves that the range points into the samples and is no copy. An
            // empty range promises no address, so it is left out.
            EXPECT_EQ(frames.data(), wave.samples.data() + c.offset);
        }
    }
}

TEST(Wave, SerializeWritesTheFileLayout)
{
    CWave wave = StereoWave(3);
    Archive out;
    wave.Serialize(out);
    EXPECT_EQ(out.Buffer(), wave.ToBytes());

    Archive in(out.Buffer());
    CWave loaded;
    loaded.Serialize(in);
    EXPECT_EQ(loaded.GetFormat(), wave.GetFormat());
    EXPECT_EQ(loaded.samples, wave.samples);

    Bytes bad = wave.ToBytes();
    // Claims 1000 bytes where 12 follow.
    Put32(bad, 40, 1000);
    Archive badIn(bad);
    CWave other;
    EXPECT_THROW(other.Serialize(badIn), ArchiveError);
}

} // namespace
} // namespace quarnel
