/*
 * Builds a page that shows a sound entry's name and length and wires four buttons to it. Play,
 * Save and Load each fetch the edited part anew and do nothing when there is none, while Stop goes
 * straight to the player. Play turns the entry into a wave first, and results are handed to
 * ShowFailure. Loading a WAV file ends in LoadFromObject, so the labels follow the entry.
 */
#include "ui/pages/block_sound_page.h"

#include "blocks/block_sound.h"
#include "items/block_pages.h"
#include "ui/pages/wave_player.h"
#include "ui/shell/prompts.h"
#include "ui/shell/text_convert.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quarnel::ui {

namespace {

const QString kWaveFilter = QStringLiteral("Wave Files (*.wav);;All Files (*)");

} // namespace

void CDialogBlockSound::CreateControls()
{
    // Made first, because the Stop button is connected directly to it further down.
    player_ = new WavePlayer(this);
    auto *layout = new QVBoxLayout(this);
    name_ = new QLabel(this);
    name_->setObjectName(QStringLiteral("SoundName"));
    length_ = new QLabel(this);
    length_->setObjectName(QStringLiteral("SoundLength"));
    layout->addWidget(name_);
    layout->addWidget(length_);

    auto *buttons = new QHBoxLayout;
    QPushButton *play = MakeButton(this, QStringLiteral("Play"), "1181");
    QPushButton *stop = MakeButton(this, QStringLiteral("Stop"), "StopSound");
    QPushButton *save = MakeButton(this, QStringLiteral("Save WAV..."), "SaveWav");
    QPushButton *load = MakeButton(this, QStringLiteral("Load WAV..."), "LoadWav");
    for (QPushButton *button : {play, stop, save, load}) buttons->addWidget(button);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    layout->addStretch(1);

    connect(play, &QPushButton::clicked, this, &CDialogBlockSound::PlayClicked);
    connect(stop, &QPushButton::clicked, player_, &WavePlayer::Stop);
    connect(save, &QPushButton::clicked, this, &CDialogBlockSound::SaveClicked);
    connect(load, &QPushButton::clicked, this, &CDialogBlockSound::LoadClicked);
}

void CDialogBlockSound::LoadFromObject()
{
    auto *sound = EditedPart();
    // Both labels are null until CreateControls has run; they are made together, so testing one
    // covers both.
    if (!sound || !name_) return;
    const SoundPageTexts texts = SoundPageTextsOf(*sound);
    name_->setText(ToQString(texts.name));
    length_->setText(ToQString(texts.length));
}

void CDialogBlockSound::PlayClicked()
{
    auto *sound = EditedPart();
    if (!sound) return;
    auto wave = sound->ToWave();
    if (!wave) {
        ShowFailure(Fail(wave.error()));
        return;
    }
    ShowFailure(player_->Play(*wave));
}

void CDialogBlockSound::SaveClicked()
{
    auto *sound = EditedPart();
    if (!sound) return;
    auto name = sound->SoundName();
    // An entry whose name cannot be read or is empty is offered as "sound", which the next step
    // turns into "sound.wav".
    QString proposed = name && !name->empty() ? ToQString(*name) : QStringLiteral("sound");
    if (!proposed.endsWith(QStringLiteral(".wav"), Qt::CaseInsensitive)) proposed += QStringLiteral(".wav");
    // A name from the file must not lead elsewhere than the dialog's folder.
    proposed = QFileInfo(proposed).fileName();
    QString path = AskSaveFile(this, QStringLiteral("Save As"), proposed, kWaveFilter);
    if (path.isEmpty()) return;
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".wav");
    ShowFailure(sound->SaveWaveFile(QStringToPath(path)));
}

void CDialogBlockSound::LoadClicked()
{
    auto *sound = EditedPart();
    if (!sound) return;
    const QString path = AskOpenFile(this, QStringLiteral("Open"), QString(), kWaveFilter);
    if (path.isEmpty()) return;
    // Playback ends before the entry's data is replaced. This stands after the test for an empty
    // path, so cancelling the dialog leaves the sound playing.
    player_->Stop();
    ShowFailure(sound->LoadWaveFile(QStringToPath(path)));
    // Runs after a failed load too, so the labels show what the entry holds now.
    LoadFromObject();
}

QUARNEL_REGISTER_PAGE(CDialogBlockSound);

} // namespace quarnel::ui
