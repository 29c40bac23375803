// WAV reader: any bytes end in a wave or an error; a wave read back from its
// own bytes is the same wave.
#include "blocks/wave.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace quarnel;
    auto wave = CWave::FromBytes({data, size}, "fuzz.wav");
    if (!wave) return 0;
    if (wave->ByteCount() != wave->samples.size()) std::abort();
    auto again = CWave::FromBytes(wave->ToBytes(), "again.wav");
    if (!again || !(again->GetFormat() == wave->GetFormat()) || again->samples != wave->samples) std::abort();
    auto frames = wave->Frames(1, wave->SampleFrameCount() / 2 + 1);
    volatile std::size_t sink = frames.size();
    (void)sink;
    return 0;
}
