// The sound page: its entry exported to a WAV file and loaded back, other
// WAV formats converted, unreadable files refused, and "Play" on a machine
// with or without a sound output.
#include "blocks/block_sound.h"
#include "prompt_recorder.h"
#include "support/test_support.h"
#include "ui/pages/block_sound_page.h"
#include "ui/pages/wave_player.h"
#include "ui/shell/text_convert.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#if QUARNEL_HAVE_MULTIMEDIA
#include <QAudioDevice>
#include <QMediaDevices>
#endif

#include <cstring>
#include <memory>

namespace quarnel::test {
namespace {

// Builds a raw sound entry: a zeroed header with the name at its start, then the samples as 16-bit
// little-endian values. 12345 is 0x3039 and becomes 0x39, 0x30; -1 becomes 0xFF, 0xFF. The name
// has to fit into the header, as its length is not checked.
Bytes Entry(const char *name, std::initializer_list<std::int16_t> samples)
{
    Bytes entry(SoundEntry::kHeaderSize, 0);
    std::memcpy(entry.data(), name, std::strlen(name));
    for (std::int16_t s : samples) {
        entry.push_back(static_cast<std::uint8_t>(s & 0xFF));
        entry.push_back(static_cast<std::uint8_t>((s >> 8) & 0xFF));
    }
    return entry;
}

class PagesBlocksSound : public ::testing::Test {
protected:
    // Creates the page without loading it. The block is still empty at this point, so each test
    // calls LoadFromObject when its data is in place.
    void SetUp() override
    {
        page = std::make_unique<ui::CDialogBlockSound>();
        page->SetObject(&sound);
        page->Create(page->GetTemplateId(), nullptr);
    }
    void Click(const char *id)
    {
        auto *button = page->findChild<QPushButton *>(id);
        ASSERT_NE(button, nullptr) << id;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    QString Label(const char *id) { return page->findChild<QLabel *>(id)->text(); }

    TempDir dir;
    PromptRecorder prompts;
    // Declared before the page that points to it, so the page is destroyed first.
    CBlockSound sound;
    std::unique_ptr<ui::CDialogBlockSound> page;
};

TEST_F(PagesBlocksSound, SavedWaveLoadsBackToTheSameSamples)
{
    // Includes both ends of the 16-bit range and -1, where a mistake with the sign or the byte
    // order would show.
    const Bytes entry = Entry("thunder", {0, 12345, -32768, 32767, -1});
    sound.SetData(entry);
    page->LoadFromObject();
    EXPECT_EQ(Label("SoundName"), "Name: thunder");
    EXPECT_EQ(Label("SoundLength"), "5 samples, 0.00 seconds");

    // Chosen without an extension; the page has to add ".wav" itself, as the check for the file
    // shows.
    prompts.files.push_back({PathToQString(dir / "thunder")});
    Click("SaveWav");
    ASSERT_EQ(prompts.requests.size(), 1u);
    EXPECT_EQ(prompts.requests[0].start, "thunder.wav");
    ASSERT_TRUE(std::filesystem::exists(dir / "thunder.wav"));

    // Emptied under the same name, so the samples compared below can only come from the file.
    sound.SetData(Entry("thunder", {}));
    page->LoadFromObject();
    EXPECT_EQ(Label("SoundLength"), "0 samples, 0.00 seconds");
    prompts.files.push_back({PathToQString(dir / "thunder.wav")});
    Click("LoadWav");
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join("\n").toStdString();
    EXPECT_EQ(sound.Data(), entry);
    EXPECT_EQ(Label("SoundLength"), "5 samples, 0.00 seconds");
}

TEST_F(PagesBlocksSound, OtherWaveFormatsAreConvertedAndBadFilesRefused)
{
    sound.SetData(Entry("bell", {}));
    page->LoadFromObject();
    // 8-bit stereo at 44.1 kHz: every other frame, channels averaged.
    CWave wave;
    // The fields agree with each other: 2 channels of 8 bits make 2 bytes a frame, and 44100
    // frames make 88200 bytes a second.
    wave.SetFormat({1, 2, 44100, 88200, 2, 8});
    // Six frames, of which the first, third and fifth are kept. 8-bit samples are centred on 128:
    // (192 - 128) * 256 = 16384, (64 - 128) * 256 = -16384, and 192 with 64 averages to 128, which
    // is 0.
    wave.samples = {192, 192, 0, 0, 64, 64, 255, 255, 192, 64, 0, 0};
    ASSERT_TRUE(wave.SaveFile(dir / "stereo8.wav"));
    prompts.files.push_back({PathToQString(dir / "stereo8.wav")});
    Click("LoadWav");
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join("\n").toStdString();
    EXPECT_EQ(sound.Data(), Entry("bell", {16384, -16384, 0}));

    // The same sound as a sound editor writes it, with tags before the data
    // and a chunk after it.
    Bytes tagged = wave.ToBytes();
    // The size 15 is odd, so a padding byte follows that the size does not count. A reader that
    // ignores this rule looks for the next chunk one byte too early.
    const Bytes list = {'L', 'I', 'S', 'T', 15, 0, 0, 0, 'I', 'N', 'F', 'O',
                        'I', 'N', 'A', 'M', 3,  0, 0, 0, 'a', 'b', 'c', 0};
    // Byte 36 is where the data chunk begins: 12 bytes of RIFF header and 24 of format chunk come
    // before it.
    tagged.insert(tagged.begin() + 36, list.begin(), list.end());
    const Bytes fact = {'f', 'a', 'c', 't', 4, 0, 0, 0, 6, 0, 0, 0};
    tagged.insert(tagged.end(), fact.begin(), fact.end());
    // The RIFF size leaves out the first 8 bytes. Writing its lowest byte is enough because the
    // whole file stays well below 256 bytes.
    tagged[4] = static_cast<std::uint8_t>(tagged.size() - 8);
    WriteFileBytes(dir / "tagged.wav", tagged);
    sound.SetData(Entry("bell", {}));
    prompts.files.push_back({PathToQString(dir / "tagged.wav")});
    Click("LoadWav");
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join("\n").toStdString();
    EXPECT_EQ(sound.Data(), Entry("bell", {16384, -16384, 0}));

    // A RIFF header with no chunks after it: the message must name the file, and the block keeps
    // the sound loaded before.
    WriteFileBytes(dir / "notes.wav", {'R', 'I', 'F', 'F', 1, 0, 0, 0, 'W', 'A', 'V', 'E'});
    prompts.files.push_back({PathToQString(dir / "notes.wav")});
    Click("LoadWav");
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_TRUE(prompts.messages[0].contains("notes.wav")) << prompts.messages[0].toStdString();
    EXPECT_EQ(sound.Data(), Entry("bell", {16384, -16384, 0}));
}

TEST_F(PagesBlocksSound, PlayReportsAMissingDeviceAndAnEmptyEntry)
{
    page->LoadFromObject();
    Click("1181"); // no entry at all
    ASSERT_EQ(prompts.messages.size(), 1);

    prompts.messages.clear();
    sound.SetData(Entry("beep", {0, 1000, 0, -1000}));
    Click("1181");
#if QUARNEL_HAVE_MULTIMEDIA
    // Whether the machine has a sound output is found out at run time, and the test accepts either
    // outcome.
    const bool haveOutput = !QMediaDevices::defaultAudioOutput().isNull();
#else
    const bool haveOutput = false;
#endif
    if (haveOutput) {
        // Playing or refused by the device: either way the page goes on.
        Click("StopSound");
        EXPECT_FALSE(page->player()->isPlaying());
    } else {
        ASSERT_EQ(prompts.messages.size(), 1);
        EXPECT_EQ(prompts.messages[0], ui::WavePlayer::kNoDevice);
    }
}

} // namespace
} // namespace quarnel::test
