#pragma once
// CBlockSound: one entry of the client's Sound.mul: a 40-byte header whose
// first 32 bytes are the sound's name, then 16-bit mono PCM at 22050 Hz. The
// entry is carried as bytes; it changes only by loading a WAV file.

#include "blocks/block.h"
#include "blocks/wave.h"

#include <filesystem>
#include <string>

namespace quarnel {

namespace SoundEntry {
inline constexpr std::size_t kHeaderSize = 40;
inline constexpr std::size_t kNameSize = 32;
// Bounds what a loaded WAV may become (about twelve minutes of sound).
inline constexpr std::size_t kMaxSampleBytes = std::size_t{32} << 20;
// WAV files larger than this are refused before they are read.
inline constexpr std::uintmax_t kMaxWaveFileBytes = std::uintmax_t{512} << 20;
} // namespace SoundEntry

class CBlockSound : public CBlock {
    QUARNEL_DECLARE_CLASS(CBlockSound)
public:
    CBlockSound() = default;

    const char *TreeLabel() const override { return "Sound"; }
    const char *TitleName() const override { return "Sound"; }
    const char *TabLabel() const override { return "Sound"; }
    int GetImageIndex() const override { return Icon::Diamond; }
    const char *GetDialogClass() const override { return "CDialogBlockSound"; }
    // Unlocks and fails: there is no working form to encode, and the raw data
    // must survive.
    Status Commit() override;

    // The name in the entry's header, up to its first zero byte.
    Result<std::string> SoundName() const;
    // The entry's samples as a wave in the entry's format (a trailing odd
    // byte is dropped). Fails for an entry shorter than its header.
    Result<CWave> ToWave() const;
    Status SaveWaveFile(const std::filesystem::path &path) const;
    // Replaces the samples with those of a WAV file, converted to the
    // entry's format. The header is kept; an entry without one gets a header
    // named after the file. A file that cannot be read or converted changes
    // nothing.
    Status LoadWaveFile(const std::filesystem::path &path);
    // The same from a wave already read; name is used for a new header.
    Status SetWave(const CWave &wave, const std::string &name);
};

} // namespace quarnel
