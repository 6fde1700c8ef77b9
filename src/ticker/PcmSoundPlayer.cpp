#include "ticker/PcmSoundPlayer.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>
#include <algorithm>
#include <cstdio>

#include "ticker/SoundFile.h"

PcmSoundPlayer::PcmSoundPlayer() = default;

PcmSoundPlayer::~PcmSoundPlayer() {
    Stop();
}

void PcmSoundPlayer::Stop() {
    // A sink that is being deleted still signals its stop: not to us.
    if (sink_) QObject::disconnect(sink_.get(), nullptr, nullptr, nullptr);
    sink_.reset();
    buffer_.reset();
}

void PcmSoundPlayer::Close() {
    Stop();
    samples_.clear();
    format_ = QAudioFormat();
}

bool PcmSoundPlayer::Open(const std::string& path) {
    Close();
    SoundFile file(path);
    if (!file.IsOpen()) return false;
    const int channels = file.Channels();
    const int rate = file.SampleRate();
    // Wider than any sound card, narrow enough that the sizes below cannot overflow.
    if (channels < 1 || channels > 8 || rate < 1000 || rate > 384000) return false;

    const qsizetype frameBytes = qsizetype(channels) * qsizetype(sizeof(qint16));
    const qsizetype maxFrames = std::min(qsizetype(rate) * kMaxSeconds, kMaxBytes / frameBytes);
    QByteArray pcm;
    if (file.Frames() > 0) pcm.reserve(std::min<qsizetype>(file.Frames(), maxFrames) * frameBytes);
    // Reads in chunks and at most one chunk past the limit, whatever length
    // the header claims, so an over-long or lying file costs bounded time.
    constexpr qsizetype kChunkFrames = 4096;
    qsizetype frames = 0;
    while (frames <= maxFrames) {
        pcm.resize((frames + kChunkFrames) * frameBytes);
        auto* out = reinterpret_cast<qint16*>(pcm.data() + frames * frameBytes);
        const auto got = file.ReadFrames(out, kChunkFrames);
        if (got <= 0) break;
        frames += qsizetype(got);
    }
    if (frames == 0 || frames > maxFrames) return false;
    pcm.resize(frames * frameBytes);
    pcm.squeeze();  // an MP3 of unknown length reserved the whole limit

    format_.setSampleRate(rate);
    format_.setChannelCount(channels);
    format_.setSampleFormat(QAudioFormat::Int16);
    samples_ = std::move(pcm);
    return true;
}

void PcmSoundPlayer::Play() {
    Stop();
    if (samples_.isEmpty()) return;
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) return SayNotPlayed("no audio output device");
    if (!device.isFormatSupported(format_))
        return SayNotPlayed("the audio output device cannot play the sound's format");

    buffer_ = std::make_unique<QBuffer>();
    buffer_->setData(samples_);  // shared with samples_, not copied
    buffer_->open(QIODevice::ReadOnly);
    sink_ = std::make_unique<QAudioSink>(device, format_);
    QObject::connect(sink_.get(), &QAudioSink::stateChanged, sink_.get(),
                     [this](QAudio::State state) { OnStateChanged(state); });
    sink_->start(buffer_.get());
    if (sink_->error() != QAudio::NoError) {
        Stop();
        SayNotPlayed("the audio output device failed");
    }
}

void PcmSoundPlayer::SayNotPlayed(const char* why) {
    // A machine without sound is common (servers, remote sessions): one line
    // is enough, not one per news pass. The program has one player.
    if (saidNotPlayed_) return;
    saidNotPlayed_ = true;
    std::fprintf(stderr, "rssscroda: %s; the news sound is not played\n", why);
    std::fflush(stderr);
}

void PcmSoundPlayer::OnStateChanged(QAudio::State state) {
    // Runs inside the sink's own signal: the sink may be stopped here, but
    // it is deleted only by the next Play(), Stop() or Close().
    if (!sink_) return;
    if (state == QAudio::IdleState) {
        sink_->stop();  // the whole sound was played
    } else if (state == QAudio::StoppedState && sink_->error() != QAudio::NoError &&
               sink_->error() != QAudio::UnderrunError) {
        SayNotPlayed("the audio output device failed");
    }
}
