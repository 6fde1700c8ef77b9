/*
 * Sorts a sound setting by its extension and drives the player: every dotted name stops and closes
 * the old sound first, and only MP3 or WAV names are then opened and played.
 */
#include "ticker/core/SoundDecision.h"

#include "storage/AsciiText.h"
#include "ticker/core/SoundPlayer.h"

SoundDecision::Kind SoundDecision::KindOf(const std::string& file) {
    const auto dot = file.rfind('.');
    if (dot == std::string::npos) return Kind::None;
    // A trailing dot gives an empty extension, so "tone." counts as Other.
    const std::string extension = LowerAscii(std::string_view(file).substr(dot + 1));
    if (extension == "mp3") return Kind::Mp3;
    if (extension == "wav") return Kind::Wav;
    return Kind::Other;
}

void SoundDecision::Play(const std::string& file, SoundPlayer& player) {
    const Kind kind = KindOf(file);
    if (kind == Kind::None) return;
    Stop(player);
    if (kind == Kind::Other) return;
    if (player.Open(file)) player.Play();
}

void SoundDecision::Stop(SoundPlayer& player) {
    player.Stop();
    player.Close();
}
