/*
 * Reads, writes and converts WAV sound. There are two readers: FromBytes walks the chunks of a
 * file in whatever order they come and serves LoadFile, while ReadHeader accepts just the fixed
 * 44-byte header that ToBytes produces and serves Serialize. Both fill the same format fields and
 * reject a block align of 0, since frame counts divide by it. ConvertToMono16 takes such a wave
 * and builds a new 16-bit mono one at another rate, leaving its input unchanged.
 */
#include "blocks/wave.h"

#include "base/file_io.h"
#include "base/text.h"
#include "model/archive.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace quarnel {

namespace {

// Offsets of the layout's fixed parts.
constexpr std::size_t kRiffTagAt = 0;
constexpr std::size_t kWaveFmtTagAt = 8;
constexpr std::size_t kDataTagAt = 36;
// The RIFF size counts what follows its own field: 4 bytes of "WAVE", 24 of format chunk and 8 of
// data chunk header make 36, to which the samples are added.
constexpr std::uint32_t kRiffSizeBeyondData = 36;
constexpr std::uint32_t kFormatChunkSize = 16;
// Any file: chunks follow the "WAVE" tag, each an id and a size.
constexpr std::size_t kFirstChunkAt = 12;
constexpr std::size_t kChunkHeaderSize = 8;
// An extensible format chunk names the real format in the first two bytes of
// its sub-format at offset 24 of the chunk.
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
constexpr std::size_t kExtensibleSize = 40;
constexpr std::size_t kSubFormatAt = 24;

// The length is tested before the comparison, so a tag that would reach past the end is a mismatch
// and not a bad read.
bool HasTag(std::span<const std::uint8_t> bytes, std::size_t at, const char *tag)
{
    std::size_t n = std::strlen(tag);
    return at + n <= bytes.size() && std::memcmp(bytes.data() + at, tag, n) == 0;
}

Error InvalidFile(const std::string &name, const char *reason)
{
    return Fail(Format("%s is not a valid WAV file: %s.", name.c_str(), reason));
}

} // namespace

// Checks the fixed layout and returns the size of the sample data, which the caller must read
// itself. The members are assigned after the last check, so a rejected header leaves the wave as
// it was.
Result<std::uint32_t> CWave::ReadHeader(std::span<const std::uint8_t> header, const std::string &name)
{
    if (header.size() < kHeaderSize) return InvalidFile(name, "the file is shorter than a WAV header");
    if (!HasTag(header, kRiffTagAt, "RIFF")) return InvalidFile(name, "\"RIFF\" expected at offset 0");
    if (!HasTag(header, kWaveFmtTagAt, "WAVEfmt ")) return InvalidFile(name, "\"WAVEfmt \" expected at offset 8");
    if (!HasTag(header, kDataTagAt, "data"))
        return InvalidFile(name, "\"data\" expected at offset 36 (another chunk or a longer format chunk)");
    ByteReader reader(header);
    reader.Seek(20); // past the RIFF size and the format chunk size, which are not used
    const std::uint16_t tag = reader.U16();
    const std::uint16_t ch = reader.U16();
    const std::uint32_t rate = reader.U32();
    const std::uint32_t average = reader.U32();
    const std::uint16_t align = reader.U16();
    const std::uint16_t bits = reader.U16();
    // The format fields end at offset 36; this steps over the "data" tag to its size.
    reader.Seek(40);
    const std::uint32_t dataSize = reader.U32();
    // The frame count divides by the block align.
    if (align == 0) return InvalidFile(name, "the block align is 0");
    formatTag = tag;
    channels = ch;
    samplesPerSec = rate;
    avgBytesPerSec = average;
    blockAlign = align;
    bitsPerSample = bits;
    return dataSize;
}

Result<CWave> CWave::FromBytes(std::span<const std::uint8_t> bytes, const std::string &name)
{
    if (bytes.size() < kFirstChunkAt) return InvalidFile(name, "the file is shorter than a WAV header");
    if (!HasTag(bytes, kRiffTagAt, "RIFF")) return InvalidFile(name, "\"RIFF\" expected at offset 0");
    if (!HasTag(bytes, kWaveFmtTagAt, "WAVE")) return InvalidFile(name, "\"WAVE\" expected at offset 8");
    // Chunks other than the format and the data (LIST, fact, cue ...) are
    // skipped, each padded to an even size; the walk ends at the data chunk
    // once the format is known.
    CWave wave;
    bool haveFormat = false;
    std::optional<std::span<const std::uint8_t>> data;
    std::size_t at = kFirstChunkAt;
    // The subtraction cannot wrap: at moves on only when the padded chunk fits, so it never passes
    // the end of the bytes. A data chunk found before the format is remembered and the walk goes
    // on.
    while (bytes.size() - at >= kChunkHeaderSize && !(haveFormat && data)) {
        ByteReader reader(bytes.subspan(at + 4, 4));
        // Held in 64 bits so that adding the pad byte to a size of 0xFFFFFFFF does not wrap to 0.
        const std::uint64_t size = reader.U32();
        const std::size_t body = at + kChunkHeaderSize;
        const std::size_t left = bytes.size() - body;
        if (HasTag(bytes, at, "data")) {
            if (size > left) return InvalidFile(name, "the data chunk runs past the end of the file");
            // This is a view into the caller's bytes; the samples are copied once the block align
            // is known.
            data = bytes.subspan(body, static_cast<std::size_t>(size));
        } else if (HasTag(bytes, at, "fmt ")) {
            if (size < kFormatChunkSize || size > left) return InvalidFile(name, "the format chunk is cut short");
            ByteReader format(bytes.subspan(body, static_cast<std::size_t>(size)));
            wave.formatTag = format.U16();
            wave.channels = format.U16();
            wave.samplesPerSec = format.U32();
            wave.avgBytesPerSec = format.U32();
            wave.blockAlign = format.U16();
            wave.bitsPerSample = format.U16();
            // The real tag replaces 0xFFFE so that later code sees plain PCM or float. A shorter
            // chunk keeps 0xFFFE, which ConvertToMono16 refuses.
            if (wave.formatTag == kFormatExtensible && size >= kExtensibleSize) {
                format.Seek(kSubFormatAt);
                wave.formatTag = format.U16();
            }
            haveFormat = true;
        }
        // An odd chunk takes one pad byte: a size of 3 advances by 8 + 4 = 12. An odd data chunk
        // at the very end without its pad byte also stops here, but its samples have already been
        // taken.
        if (size + (size & 1) > left) break; // a chunk cut short ends the walk
        at = body + static_cast<std::size_t>(size + (size & 1));
    }
    if (!haveFormat) return InvalidFile(name, "it holds no \"fmt \" chunk");
    if (!data) return InvalidFile(name, "it holds no \"data\" chunk");
    // The frame count divides by the block align.
    if (wave.blockAlign == 0) return InvalidFile(name, "the block align is 0");
    // Whole sample frames only; a partial frame at the end is dropped.
    const std::size_t kept = (data->size() / wave.blockAlign) * std::size_t{wave.blockAlign};
    // Rounding down to frames means that 10 data bytes with a block align of 4 leave 8.
    wave.samples.assign(data->begin(), data->begin() + static_cast<std::ptrdiff_t>(kept));
    return wave;
}

// Writes the layout ReadHeader expects, with "data" at offset 36. For 1000 sample bytes the RIFF
// size is 1036 and the result is 1044 bytes long.
Bytes CWave::ToBytes() const
{
    Bytes out;
    out.reserve(kHeaderSize + samples.size());
    ByteWriter writer(out);
    const auto dataSize = static_cast<std::uint32_t>(samples.size());
    writer.Append({reinterpret_cast<const std::uint8_t *>("RIFF"), 4});
    writer.U32(dataSize + kRiffSizeBeyondData);
    writer.Append({reinterpret_cast<const std::uint8_t *>("WAVEfmt "), 8});
    writer.U32(kFormatChunkSize);
    writer.U16(formatTag);
    writer.U16(channels);
    writer.U32(samplesPerSec);
    writer.U32(avgBytesPerSec);
    writer.U16(blockAlign);
    writer.U16(bitsPerSample);
    writer.Append({reinterpret_cast<const std::uint8_t *>("data"), 4});
    writer.U32(dataSize);
    writer.Append(samples);
    return out;
}

Status CWave::LoadFile(const std::filesystem::path &path)
{
    auto bytes = ReadWholeFile(path);
    if (!bytes) return Fail(bytes.error());
    // Parsed into a separate wave first, so a file that fails to parse leaves this one untouched.
    auto wave = FromBytes(*bytes, path.string());
    if (!wave) return Fail(wave.error());
    *this = std::move(*wave);
    return {};
}

Status CWave::SaveFile(const std::filesystem::path &path) const { return WriteFileAtomic(path, ToBytes()); }

// The archive holds the same bytes as a WAV file, with no length in front: the header is read
// first and tells how many sample bytes follow.
void CWave::Serialize(Archive &ar)
{
    if (ar.IsStoring()) {
        ar.WriteBytes(ToBytes());
        return;
    }
    Bytes header = ar.ReadBytes(kHeaderSize);
    CWave wave;
    auto dataSize = wave.ReadHeader(header, "The archive");
    // The lines below use *dataSize and divide by wave.blockAlign, so they rely on Fail not
    // returning.
    if (!dataSize) ar.Fail(dataSize.error());
    // ReadBytes checks that the bytes exist before allocating.
    Bytes body = ar.ReadBytes(*dataSize);
    // A partial last frame is dropped after the full size has been read, so that the archive
    // stands at the next item.
    body.resize((*dataSize / wave.blockAlign) * std::size_t{wave.blockAlign});
    wave.samples = std::move(body);
    *this = std::move(wave);
}

WaveFormat CWave::GetFormat() const
{
    return {formatTag, channels, samplesPerSec, avgBytesPerSec, blockAlign, bitsPerSample};
}

void CWave::SetFormat(const WaveFormat &format)
{
    formatTag = format.formatTag;
    channels = format.channels;
    samplesPerSec = format.samplesPerSec;
    avgBytesPerSec = format.avgBytesPerSec;
    blockAlign = format.blockAlign;
    bitsPerSample = format.bitsPerSample;
}

std::uint32_t CWave::SampleFrameCount() const
{
    // A block align of 0 counts as no frames, which also spares the division.
    return blockAlign == 0 ? 0 : static_cast<std::uint32_t>(samples.size() / blockAlign);
}

std::size_t CWave::ByteCount() const { return std::size_t{SampleFrameCount()} * blockAlign; }

// Returns frames start up to but not including end. With 100 frames, 90 to 200 gives the last 10;
// a start at or past the end gives an empty span. The span points into samples and is valid until
// they change.
std::span<const std::uint8_t> CWave::Frames(std::optional<std::uint32_t> start, std::optional<std::uint32_t> end) const
{
    const std::uint32_t frames = SampleFrameCount();
    const std::uint32_t first = start.value_or(0);
    const std::uint32_t last = std::min(end.value_or(frames), frames);
    if (first >= last) return {};
    return std::span<const std::uint8_t>(samples).subspan(std::size_t{first} * blockAlign,
                                                          std::size_t{last - first} * blockAlign);
}

namespace {

constexpr std::uint16_t kFormatFloat = 3;

// One sample of the given width at p as a value in [-1, 1).
double SampleValue(const std::uint8_t *p, unsigned bytes, bool isFloat)
{
    switch (bytes) {
    case 1:
        // 8-bit samples are unsigned with silence at 128: 0 becomes -1 and 192 becomes 0.5.
        return (static_cast<int>(p[0]) - 128) / 128.0;
    case 2:
        return static_cast<std::int16_t>(p[0] | p[1] << 8) / 32768.0;
    case 3: {
        // Shifted to the top of a 32-bit word so the sign comes along.
        const auto word = static_cast<std::uint32_t>(p[0]) << 8 | static_cast<std::uint32_t>(p[1]) << 16 |
                          static_cast<std::uint32_t>(p[2]) << 24;
        return static_cast<std::int32_t>(word) / 2147483648.0;
    }
    default: {
        const std::uint32_t word = static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
                                   static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
        if (!isFloat) return static_cast<std::int32_t>(word) / 2147483648.0;
        float value;
        std::memcpy(&value, &word, sizeof value);
        // Infinities and NaN become silence, since rounding them to an integer has no defined
        // result.
        return std::isfinite(value) ? value : 0.0;
    }
    }
}

// Scales to 16 bits and clamps: 0.5 gives 16384, while 1.0 would give 32768 and is held at 32767.
std::int16_t ToInt16(double value)
{
    return static_cast<std::int16_t>(std::clamp(std::lround(value * 32768.0), -32768L, 32767L));
}

} // namespace

Result<CWave> ConvertToMono16(const CWave &wave, std::uint32_t rate, std::size_t maxBytes)
{
    const bool isFloat = wave.formatTag == kFormatFloat;
    if (wave.formatTag != CWave::kFormatPcm && !isFloat)
        return Fail(Format("The wave's format (tag %u) is not PCM; only PCM sounds can be converted.",
                           static_cast<unsigned>(wave.formatTag)));
    const unsigned bits = wave.bitsPerSample;
    const bool bitsOk = isFloat ? bits == 32 : (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    if (!bitsOk)
        return Fail(Format("Sounds of %u bits per sample cannot be converted (8, 16, 24 or 32 bits are read).", bits));
    const unsigned bytes = bits / 8;
    // Each frame is read as channels times bytes from its start, so the block align must cover
    // that: stereo 16-bit needs at least 4. A larger block align is accepted and its extra bytes
    // are skipped.
    if (wave.channels == 0 || std::size_t{wave.channels} * bytes > wave.blockAlign)
        return Fail(Format("The wave's block align (%u) does not hold %u channels of %u bits.",
                           static_cast<unsigned>(wave.blockAlign), static_cast<unsigned>(wave.channels), bits));
    if (wave.samplesPerSec == 0 || rate == 0) return Fail("The wave's sample rate is 0.");

    const std::uint64_t inFrames = wave.SampleFrameCount();
    // Both factors fit in 32 bits, so the product fits in 64. 44100 frames at 44100 Hz become
    // 22050 at a rate of 22050.
    std::uint64_t outFrames = inFrames * rate / wave.samplesPerSec;
    // A very short sound would otherwise round down to nothing: 1 frame at 44100 Hz comes to 0 at
    // 22050.
    if (inFrames > 0 && outFrames == 0) outFrames = 1;
    // Each output frame takes 2 bytes. The limit is tested before the output is allocated; 32 MiB
    // at 22050 Hz allows 760 whole seconds.
    if (outFrames > maxBytes / 2)
        return Fail(Format("The sound is too long: at most %zu seconds can be kept.", maxBytes / 2 / rate));

    // The input mixed to mono, one value per frame.
    auto mono = [&](std::uint64_t frame) {
        const std::uint8_t *p = wave.samples.data() + frame * wave.blockAlign;
        double sum = 0;
        for (unsigned c = 0; c < wave.channels; ++c) sum += SampleValue(p + c * bytes, bytes, isFloat);
        // Averaging instead of adding keeps the mix within the range of a single channel.
        return sum / wave.channels;
    };

    CWave out;
    out.SetFormat({CWave::kFormatPcm, 1, rate, rate * 2, 2, 16});
    out.samples.resize(static_cast<std::size_t>(outFrames) * 2);
    for (std::uint64_t i = 0; i < outFrames; ++i) {
        // Position in the input, as a whole frame and a fraction.
        const std::uint64_t scaled = i * wave.samplesPerSec;
        // Each position is worked out from i in whole numbers, so no rounding error builds up.
        // From 48000 to 22050 Hz, output 1 lies at 48000 / 22050: frame 2 with remainder 3900,
        // about 0.177 of the way to frame 3.
        const std::uint64_t at = scaled / rate;
        const double fraction = static_cast<double>(scaled % rate) / rate;
        // With no input frames outFrames is 0 and the loop does not run, so inFrames - 1 cannot
        // wrap.
        double value = mono(std::min(at, inFrames - 1));
        // The last input frame has no successor to blend with and is used as it is.
        if (fraction > 0 && at + 1 < inFrames) value += (mono(at + 1) - value) * fraction;
        // Made unsigned so that the shift yields the plain high byte; -2 is 0xFFFE and is stored
        // low byte first as FE FF.
        const auto sample = static_cast<std::uint16_t>(ToInt16(value));
        out.samples[static_cast<std::size_t>(i) * 2] = static_cast<std::uint8_t>(sample & 0xFF);
        out.samples[static_cast<std::size_t>(i) * 2 + 1] = static_cast<std::uint8_t>(sample >> 8);
    }
    return out;
}

} // namespace quarnel
