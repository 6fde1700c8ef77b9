#pragma once

#include <memory>
#include <string>

#include "ticker/core/SoundPlayer.h"

// The sound that announces newer headlines. Only MP3 and WAV files play; a
// new sound ends the one before, and a missing file is silent.
class NotificationSound {
public:
    // Plays through the default audio output (PcmSoundPlayer).
    NotificationSound();
    // Plays through `player` (tests).
    explicit NotificationSound(std::unique_ptr<SoundPlayer> player);
    ~NotificationSound();
    NotificationSound(const NotificationSound&) = delete;
    NotificationSound& operator=(const NotificationSound&) = delete;

    // Plays the sound file `file` (a UTF-8 path).
    void Play(const std::string& file);
    // Stops and closes the sound, as at shutdown.
    void Stop();

private:
    std::unique_ptr<SoundPlayer> player_;
};
