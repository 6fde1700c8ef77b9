#pragma once

#include <string>

class SoundPlayer;

// Decides what the notification sound does with a sound file setting and
// issues the calls on a player.
class SoundDecision {
public:
    enum class Kind { None, Other, Mp3, Wav };

    // None when the name holds no "."; otherwise the text after the last "."
    // decides, without regard to case.
    static Kind KindOf(const std::string& file);

    // A name without "." does nothing at all. Any other name stops and closes
    // the sound before; an MP3 or WAV file is then opened and played. A file
    // that cannot be opened stays silent.
    static void Play(const std::string& file, SoundPlayer& player);

    // Stops and closes the sound, as at shutdown.
    static void Stop(SoundPlayer& player);
};
