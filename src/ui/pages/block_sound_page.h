#pragma once
// The sound page (CDialogBlockSound): the sound entry's name and length,
// "Play" and "Stop", and the entry exported to and replaced from WAV files.

#include "ui/pages/block_page.h"

class QLabel;

namespace quarnel {
class CBlockSound;
}

namespace quarnel::ui {

class WavePlayer;

class CDialogBlockSound : public PageOf<CDialogBlock, CBlockSound, 249> {
    Q_OBJECT
public:
    void LoadFromObject() override;
    // Nothing: the entry changes only by "Load WAV...", which sets its data.
    void StoreToObject() override {}

    WavePlayer *player() const { return player_; }

protected:
    void CreateControls() override;

private:
    void PlayClicked();
    void SaveClicked();
    void LoadClicked();

    QLabel *name_ = nullptr;
    QLabel *length_ = nullptr;
    WavePlayer *player_ = nullptr;
};

} // namespace quarnel::ui
