/*
 * Turns a raw sound entry into a wave and back. Reads fetch the bytes, check that the header is
 * present, then take the name or the samples. Writes run from LoadWaveFile through SetWave and
 * ConvertToMono16 to SetData, which is reached only after a successful conversion, so a failed
 * load leaves the old entry in place.
 */
#include "blocks/block_sound.h"

#include "base/text.h"

#include <algorithm>
#include <cstring>
#include <system_error>

namespace quarnel {

QUARNEL_IMPLEMENT_CLASS(CBlockSound, CBlock, 0);

Status CBlockSound::Commit()
{
    Unlock();
    return Fail("A sound block cannot be edited; its data is kept unchanged.");
}

namespace {

Error TooShort() { return Fail("The sound entry is shorter than its 40-byte header."); }

} // namespace

Result<std::string> CBlockSound::SoundName() const
{
    auto raw = ReadBytes();
    if (!raw) return Fail(raw.error());
    if (raw->size() < SoundEntry::kHeaderSize) return TooShort();
    const auto *name = reinterpret_cast<const char *>(raw->data());
    // strnlen stops after 32 bytes, so a name that fills the field without a zero byte does not
    // run on into the rest of the header.
    return std::string(name, strnlen(name, SoundEntry::kNameSize));
}

Result<CWave> CBlockSound::ToWave() const
{
    auto raw = ReadBytes();
    if (!raw) return Fail(raw.error());
    if (raw->size() < SoundEntry::kHeaderSize) return TooShort();
    CWave wave;
    wave.SetFormat(kSoundEntryFormat);
    // Rounds down to whole samples: a 45-byte entry has 5 bytes after the header, of which 4 are
    // kept.
    const std::size_t count =
        (raw->size() - SoundEntry::kHeaderSize) / kSoundEntryFormat.blockAlign * kSoundEntryFormat.blockAlign;
    const auto first = raw->begin() + static_cast<std::ptrdiff_t>(SoundEntry::kHeaderSize);
    wave.samples.assign(first, first + static_cast<std::ptrdiff_t>(count));
    return wave;
}

Status CBlockSound::SaveWaveFile(const std::filesystem::path &path) const
{
    auto wave = ToWave();
    if (!wave) return Fail(wave.error());
    return wave->SaveFile(path);
}

Status CBlockSound::LoadWaveFile(const std::filesystem::path &path)
{
    std::error_code error;
    const std::uintmax_t length = std::filesystem::file_size(path, error);
    // An unreadable size is not reported here; LoadFile then tries the path and returns its own
    // error.
    if (!error && length > SoundEntry::kMaxWaveFileBytes)
        return Fail(Format("%s is too large for a sound.", path.string().c_str()));
    CWave wave;
    if (auto loaded = wave.LoadFile(path); !loaded) return loaded;
    return SetWave(wave, Utf8ToCp1252(path.stem().string()));
}

Status CBlockSound::SetWave(const CWave &wave, const std::string &name)
{
    auto converted = ConvertToMono16(wave, kSoundEntryFormat.samplesPerSec, SoundEntry::kMaxSampleBytes);
    if (!converted) return Fail(converted.error());
    Bytes header(SoundEntry::kHeaderSize, 0);
    // An existing header is copied whole, including the 8 bytes after the name, and the name
    // argument is then ignored.
    if (auto raw = ReadBytes(); raw && raw->size() >= SoundEntry::kHeaderSize)
        std::copy_n(raw->begin(), SoundEntry::kHeaderSize, header.begin());
    else
        // The name keeps a terminating zero within its 32 bytes.
        std::copy_n(name.begin(), std::min(name.size(), SoundEntry::kNameSize - 1), header.begin());
    Bytes entry;
    entry.reserve(header.size() + converted->samples.size());
    entry.insert(entry.end(), header.begin(), header.end());
    entry.insert(entry.end(), converted->samples.begin(), converted->samples.end());
    SetData(std::move(entry));
    return {};
}

} // namespace quarnel
