#pragma once
// CWave: a PCM sound in memory with its format. It writes the plain WAV
// layout (a RIFF header, a 16-byte format chunk, then the data chunk) and
// reads any RIFF WAVE file, skipping the chunks it does not use. The desktop
// program plays it; the core hands over the format and the sample bytes.

#include "base/byte_io.h"
#include "base/result.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace quarnel {

class Archive;

// The six format fields as the platform's wave output takes them.
struct WaveFormat {
    std::uint16_t formatTag = 1;
    std::uint16_t channels = 0;
    std::uint32_t samplesPerSec = 0;
    std::uint32_t avgBytesPerSec = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bitsPerSample = 0;
    friend bool operator==(const WaveFormat &, const WaveFormat &) = default;
};

// The format of the client's sound entries: 16-bit mono PCM at 22050 Hz.
inline constexpr WaveFormat kSoundEntryFormat{1, 1, 22050, 44100, 2, 16};

class CWave;

// Converts a PCM wave of 8 (unsigned), 16, 24 or 32 bits, or of 32-bit
// floats, with any number of channels and any rate, to 16-bit mono at rate:
// the channels are averaged and the samples linearly interpolated. A wave of
// another format fails with a message naming it; so does a result of more
// than maxBytes sample bytes (checked before anything is allocated).
Result<CWave> ConvertToMono16(const CWave &wave, std::uint32_t rate, std::size_t maxBytes);

class CWave {
public:
    // Not a project object; the name and schema are those of its archive
    // record.
    static constexpr const char *kClassName = "CWave";
    static constexpr std::uint16_t kSchema = 1;
    static constexpr std::size_t kHeaderSize = 44;
    static constexpr std::uint16_t kFormatPcm = 1;

    // Reads a WAV file; name is the file name used in the error message.
    static Result<CWave> FromBytes(std::span<const std::uint8_t> bytes, const std::string &name);
    Bytes ToBytes() const;

    Status LoadFile(const std::filesystem::path &path);
    // Writes through a temporary file, so an old file survives a failure.
    Status SaveFile(const std::filesystem::path &path) const;
    // Storing writes the plain WAV layout; loading reads exactly that layout
    // (anything else fails the archive).
    void Serialize(Archive &ar);

    WaveFormat GetFormat() const;
    void SetFormat(const WaveFormat &format);
    std::uint32_t SampleFrameCount() const;
    std::size_t ByteCount() const;
    // The sample bytes of frames start (inclusive) to end (exclusive); no
    // start is the beginning, no end the last frame; end is limited to the
    // wave's length, and a start at or past the end gives nothing.
    std::span<const std::uint8_t> Frames(std::optional<std::uint32_t> start = std::nullopt,
                                         std::optional<std::uint32_t> end = std::nullopt) const;

    std::uint16_t formatTag = kFormatPcm;
    std::uint16_t channels = 0;
    std::uint32_t samplesPerSec = 0;
    std::uint32_t avgBytesPerSec = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bitsPerSample = 0;
    // Sample-frame count × block align bytes.
    Bytes samples;

private:
    // Reads the 44-byte header into the format fields; returns the data size.
    Result<std::uint32_t> ReadHeader(std::span<const std::uint8_t> header, const std::string &name);
};

} // namespace quarnel
