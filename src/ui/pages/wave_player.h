#pragma once
// WavePlayer: plays a copy of a wave on the default sound output, through Qt
// Multimedia. Where there is no output device (or the program was built
// without Qt Multimedia) Play says so and nothing else happens.

#include "base/result.h"
#include "blocks/wave.h"

#include <QObject>

class QAudioSink;
class QBuffer;

namespace quarnel::ui {

class WavePlayer : public QObject {
    Q_OBJECT
public:
    explicit WavePlayer(QObject *parent = nullptr);
    ~WavePlayer() override;

    // Stops what plays, then plays wave from its start; fails with a message
    // for the author when it cannot.
    Status Play(const CWave &wave);
    void Stop();
    bool isPlaying() const;

    static constexpr const char *kNoDevice = "There is no sound output device on this computer; the sound cannot be "
                                             "played.";

private:
    QAudioSink *sink_ = nullptr;
    QBuffer *buffer_ = nullptr;
};

} // namespace quarnel::ui
