#include "blocks/wave.h"

#include "base/file_io.h"
#include "base/text.h"
#include "model/archive.h"

#include <algorithm>
#include <cstring>

namespace quarnel {

namespace {

// Offsets of the layout's fixed parts.
constexpr std::size_t kRiffTagAt = 0;
constexpr std::size_t kWaveFmtTagAt = 8;
constexpr std::size_t kDataTagAt = 36;
constexpr std::uint32_t kRiffSizeBeyondData = 36;
constexpr std::uint32_t kFormatChunkSize = 16;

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

Result<std::uint32_t> CWave::ReadHeader(std::span<const std::uint8_t> header, const std::string &name)
{
    if (header.size() < kHeaderSize) return InvalidFile(name, "the file is shorter than a WAV header");
    if (!HasTag(header, kRiffTagAt, "RIFF")) return InvalidFile(name, "\"RIFF\" expected at offset 0");
    if (!HasTag(header, kWaveFmtTagAt, "WAVEfmt ")) return InvalidFile(name, "\"WAVEfmt \" expected at offset 8");
    if (!HasTag(header, kDataTagAt, "data"))
        return InvalidFile(name, "\"data\" expected at offset 36 (another chunk or a longer format chunk)");
    ByteReader reader(header);
    reader.seek(20); // past the RIFF size and the format chunk size, which are not used
    const std::uint16_t tag = reader.u16();
    const std::uint16_t ch = reader.u16();
    const std::uint32_t rate = reader.u32();
    const std::uint32_t average = reader.u32();
    const std::uint16_t align = reader.u16();
    const std::uint16_t bits = reader.u16();
    reader.seek(40);
    const std::uint32_t dataSize = reader.u32();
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
    CWave wave;
    auto dataSize = wave.ReadHeader(bytes.first(std::min(bytes.size(), kHeaderSize)), name);
    if (!dataSize) return Fail(dataSize.error());
    if (*dataSize > bytes.size() - kHeaderSize)
        return InvalidFile(name, "the data chunk runs past the end of the file");
    // Whole sample frames only; a partial frame at the end is dropped.
    std::size_t kept = (*dataSize / wave.blockAlign) * std::size_t{wave.blockAlign};
    auto body = bytes.subspan(kHeaderSize, kept);
    wave.samples.assign(body.begin(), body.end());
    return wave;
}

Bytes CWave::ToBytes() const
{
    Bytes out;
    out.reserve(kHeaderSize + samples.size());
    ByteWriter writer(out);
    const auto dataSize = static_cast<std::uint32_t>(samples.size());
    writer.bytes({reinterpret_cast<const std::uint8_t *>("RIFF"), 4});
    writer.u32(dataSize + kRiffSizeBeyondData);
    writer.bytes({reinterpret_cast<const std::uint8_t *>("WAVEfmt "), 8});
    writer.u32(kFormatChunkSize);
    writer.u16(formatTag);
    writer.u16(channels);
    writer.u32(samplesPerSec);
    writer.u32(avgBytesPerSec);
    writer.u16(blockAlign);
    writer.u16(bitsPerSample);
    writer.bytes({reinterpret_cast<const std::uint8_t *>("data"), 4});
    writer.u32(dataSize);
    writer.bytes(samples);
    return out;
}

Status CWave::LoadFile(const std::filesystem::path &path)
{
    auto bytes = ReadWholeFile(path);
    if (!bytes) return Fail(bytes.error());
    auto wave = FromBytes(*bytes, path.string());
    if (!wave) return Fail(wave.error());
    *this = std::move(*wave);
    return {};
}

Status CWave::SaveFile(const std::filesystem::path &path) const { return WriteFileAtomic(path, ToBytes()); }

void CWave::Serialize(Archive &ar)
{
    if (ar.IsStoring()) {
        ar.WriteBytes(ToBytes());
        return;
    }
    Bytes header = ar.ReadBytes(kHeaderSize);
    CWave wave;
    auto dataSize = wave.ReadHeader(header, "The archive");
    if (!dataSize) ar.Fail(dataSize.error());
    // ReadBytes checks that the bytes exist before allocating.
    Bytes body = ar.ReadBytes(*dataSize);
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
    return blockAlign == 0 ? 0 : static_cast<std::uint32_t>(samples.size() / blockAlign);
}

std::size_t CWave::ByteCount() const { return std::size_t{SampleFrameCount()} * blockAlign; }

std::span<const std::uint8_t> CWave::Frames(std::optional<std::uint32_t> start, std::optional<std::uint32_t> end) const
{
    const std::uint32_t frames = SampleFrameCount();
    const std::uint32_t first = start.value_or(0);
    const std::uint32_t last = std::min(end.value_or(frames), frames);
    if (first >= last) return {};
    return std::span<const std::uint8_t>(samples).subspan(std::size_t{first} * blockAlign,
                                                          std::size_t{last - first} * blockAlign);
}

} // namespace quarnel
