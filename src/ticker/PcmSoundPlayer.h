#pragma once

#include <QAudio>
#include <QAudioFormat>
#include <QByteArray>
#include <memory>
#include <string>

#include "ticker/core/SoundPlayer.h"

class QAudioSink;
class QBuffer;

// Plays sound files as 16-bit PCM through a QAudioSink. Open() decodes the
// whole file into memory with libsndfile; no media player and no GStreamer
// plugin is involved. Without an audio output device, or when the device
// refuses the sound or fails, nothing plays and the player says so once on
// standard error.
class PcmSoundPlayer : public SoundPlayer {
public:
    // Decoding runs on the user-interface thread: longer sounds open nothing.
    static constexpr int kMaxSeconds = 60;
    static constexpr qsizetype kMaxBytes = 32 * 1024 * 1024;

    PcmSoundPlayer();
    ~PcmSoundPlayer() override;
    PcmSoundPlayer(const PcmSoundPlayer&) = delete;
    PcmSoundPlayer& operator=(const PcmSoundPlayer&) = delete;

    void Stop() override;
    // Also stops, and lets go of the decoded samples.
    void Close() override;
    // Decodes a sound file; false, with nothing open, when it is no readable
    // sound, holds no samples, or is longer than the limits above.
    bool Open(const std::string& path) override;
    // Starts the open sound on the default output device; returns at once.
    void Play() override;

    // What Open() decoded: interleaved samples in Format() (Int16).
    const QByteArray& Samples() const { return samples_; }
    const QAudioFormat& Format() const { return format_; }

private:
    void OnStateChanged(QAudio::State state);
    void SayNotPlayed(const char* why);

    QAudioFormat format_;
    QByteArray samples_;
    // The sink reads the buffer, so it is declared after it and goes first.
    std::unique_ptr<QBuffer> buffer_;
    std::unique_ptr<QAudioSink> sink_;
    bool saidNotPlayed_ = false;
};
