#pragma once

#include <string>

// The device that plays the notification sound, one file at a time. The
// program decodes the file and plays it through the audio output
// (PcmSoundPlayer); tests put a recording fake in its place.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;

    // Ends a sound that is playing.
    virtual void Stop() = 0;
    // Lets go of the open file.
    virtual void Close() = 0;
    // Opens a WAV or MP3 file; false when it cannot be opened.
    virtual bool Open(const std::string& path) = 0;
    // Starts the open file from its beginning.
    virtual void Play() = 0;
};
