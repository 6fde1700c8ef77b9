/*
 * Forwards Play and Stop to SoundDecision with the owned player, which defaults to PcmSoundPlayer;
 * a null injected player turns both into no-ops.
 */
#include "ticker/NotificationSound.h"

#include "ticker/PcmSoundPlayer.h"
#include "ticker/core/SoundDecision.h"

NotificationSound::NotificationSound() : player_(std::make_unique<PcmSoundPlayer>()) {}

NotificationSound::NotificationSound(std::unique_ptr<SoundPlayer> player)
    : player_(std::move(player)) {}

NotificationSound::~NotificationSound() = default;

void NotificationSound::Play(const std::string& file) {
    if (player_) SoundDecision::Play(file, *player_);
}

void NotificationSound::Stop() {
    if (player_) SoundDecision::Stop(*player_);
}
