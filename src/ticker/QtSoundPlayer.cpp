/*
 * Wraps a QMediaPlayer and its QAudioOutput, both made on the first Open that finds a readable
 * file. Close clears the source, so Play does nothing until the next Open.
 */
#include "ticker/QtSoundPlayer.h"

#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QUrl>

QtSoundPlayer::QtSoundPlayer() = default;

QtSoundPlayer::~QtSoundPlayer() {
    if (player_) player_->stop();
}

void QtSoundPlayer::Stop() {
    if (player_) player_->stop();
}

void QtSoundPlayer::Close() {
    if (player_) player_->setSource(QUrl());
}

bool QtSoundPlayer::Open(const std::string& path) {
    const QFileInfo file(QString::fromStdString(path));
    // A missing or unreadable path fails before any media object is created.
    if (!file.isFile() || !file.isReadable()) return false;
    if (!player_) {
        output_ = std::make_unique<QAudioOutput>();
        player_ = std::make_unique<QMediaPlayer>();
        // The output is declared before the player, so the player is destroyed first, while its
        // output still exists.
        player_->setAudioOutput(output_.get());
    }
    player_->setSource(QUrl::fromLocalFile(file.absoluteFilePath()));
    return true;
}

void QtSoundPlayer::Play() {
    if (player_ && !player_->source().isEmpty()) player_->play();
}
