/*
 * Plays a wave by letting a QAudioSink pull bytes from a QBuffer that holds a copy of the samples.
 * Play first calls Stop, then creates both objects; Stop releases them and may be called at any
 * time, also when nothing plays. The sink's state signal leads back to Stop once the data runs
 * out. Without Qt Multimedia, Play just fails and the other two do nothing.
 */
#include "ui/pages/wave_player.h"

#include <QBuffer>

#if QUARNEL_HAVE_MULTIMEDIA
#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>
#endif

namespace quarnel::ui {

WavePlayer::WavePlayer(QObject *parent) : QObject(parent) {}

WavePlayer::~WavePlayer() { Stop(); }

#if QUARNEL_HAVE_MULTIMEDIA

namespace {

QAudioFormat::SampleFormat SampleFormatOf(const CWave &wave)
{
    // Unknown makes the format invalid, so Play reports an unplayable format instead of sending
    // bytes the device would misread.
    if (wave.formatTag != CWave::kFormatPcm) return QAudioFormat::Unknown;
    switch (wave.bitsPerSample) {
    case 8:
        return QAudioFormat::UInt8;
    case 16:
        return QAudioFormat::Int16;
    case 32:
        return QAudioFormat::Int32;
    default:
        return QAudioFormat::Unknown;
    }
}

} // namespace

Status WavePlayer::Play(const CWave &wave)
{
    // Runs before the checks, so the previous sound ends even when this wave is then refused.
    Stop();
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) return Fail(kNoDevice);
    QAudioFormat format;
    format.setSampleRate(static_cast<int>(wave.samplesPerSec));
    format.setChannelCount(wave.channels);
    format.setSampleFormat(SampleFormatOf(wave));
    if (!format.isValid() || !device.isFormatSupported(format))
        return Fail("The sound output device cannot play this sound's format.");
    // The player keeps its own copy: the page may change the block meanwhile.
    buffer_ = new QBuffer(this);
    buffer_->setData(
        QByteArray(reinterpret_cast<const char *>(wave.samples.data()), static_cast<qsizetype>(wave.samples.size())));
    buffer_->open(QIODevice::ReadOnly);
    sink_ = new QAudioSink(device, format, this);
    // The sink goes idle when the buffer has no more data, which marks the end of the sound.
    connect(sink_, &QAudioSink::stateChanged, this, [this](QAudio::State state) {
        if (state == QAudio::IdleState) Stop();
    });
    sink_->start(buffer_);
    if (sink_->error() != QAudio::NoError && sink_->error() != QAudio::UnderrunError) {
        Stop();
        return Fail("The sound output device could not be opened.");
    }
    return {};
}

void WavePlayer::Stop()
{
    if (sink_) {
        // Disconnecting first keeps state changes caused by stop() from reaching the handler.
        sink_->disconnect(this);
        sink_->stop();
        // Stop can run inside this sink's own stateChanged signal, where deleting the sender at
        // once would be unsafe; deletion waits for the event loop.
        sink_->deleteLater();
        sink_ = nullptr;
    }
    if (buffer_) {
        buffer_->deleteLater();
        buffer_ = nullptr;
    }
}

// False without a sink, and also while the sink is idle or suspended.
bool WavePlayer::isPlaying() const { return sink_ && sink_->state() == QAudio::ActiveState; }

#else

Status WavePlayer::Play(const CWave &) { return Fail(kNoDevice); }
void WavePlayer::Stop() {}
bool WavePlayer::isPlaying() const { return false; }

#endif

} // namespace quarnel::ui
