#pragma once

#include <memory>
#include <string>

#include "ticker/core/SoundPlayer.h"

class QAudioOutput;
class QMediaPlayer;

// Plays sound files through Qt Multimedia. The media player is made on the
// first Open(), so a program that never plays a sound never touches the
// audio system; without an audio device the sound is silently lost.
class QtSoundPlayer : public SoundPlayer {
public:
    QtSoundPlayer();
    ~QtSoundPlayer() override;
    QtSoundPlayer(const QtSoundPlayer&) = delete;
    QtSoundPlayer& operator=(const QtSoundPlayer&) = delete;

    void Stop() override;
    void Close() override;
    bool Open(const std::string& path) override;
    void Play() override;

private:
    std::unique_ptr<QAudioOutput> output_;
    std::unique_ptr<QMediaPlayer> player_;
};
