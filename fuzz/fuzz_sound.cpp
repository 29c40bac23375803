// Sound conversion: any WAV bytes end in a converted sound or an error, the
// result holds exactly its frames, and any bytes as a sound entry give a wave
// or an error.
#include "blocks/block_sound.h"
#include "blocks/wave.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace quarnel;
    constexpr std::size_t kMaxBytes = 1 << 20;
    if (auto wave = CWave::FromBytes({data, size}, "fuzz.wav")) {
        for (std::uint32_t rate : {22050u, 8000u, 44100u}) {
            auto converted = ConvertToMono16(*wave, rate, kMaxBytes);
            if (!converted) continue;
            if (converted->samples.size() > kMaxBytes || converted->samples.size() % 2 != 0 ||
                converted->channels != 1 || converted->bitsPerSample != 16 || converted->samplesPerSec != rate)
                std::abort();
        }
        CBlockSound sound;
        if (sound.SetWave(*wave, "fuzz")) {
            auto back = sound.ToWave();
            if (!back || back->samples.size() + SoundEntry::kHeaderSize != sound.Data().size()) std::abort();
        }
    }
    CBlockSound entry;
    entry.SetData(Bytes(data, data + size));
    auto name = entry.SoundName();
    auto wave = entry.ToWave();
    if (size >= SoundEntry::kHeaderSize && (!name || !wave || name->size() > SoundEntry::kNameSize)) std::abort();
    return 0;
}
