#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include "UiTestEnvironment.h"
#include "ticker/NotificationSound.h"

namespace {

// A 0.1 s silent mono 8 kHz 16-bit WAV file.
QByteArray SilentWav() {
    const quint32 samples = 800;
    const quint32 dataBytes = samples * 2;
    QByteArray wav;
    auto put32 = [&wav](quint32 v) {
        for (int i = 0; i < 4; ++i) wav.append(char((v >> (8 * i)) & 0xFF));
    };
    auto put16 = [&wav](quint16 v) {
        wav.append(char(v & 0xFF));
        wav.append(char(v >> 8));
    };
    wav.append("RIFF");
    put32(36 + dataBytes);
    wav.append("WAVEfmt ");
    put32(16);
    put16(1);  // PCM
    put16(1);  // mono
    put32(8000);
    put32(16000);
    put16(2);
    put16(16);
    wav.append("data");
    put32(dataBytes);
    wav.append(QByteArray(dataBytes, '\0'));
    return wav;
}

}  // namespace

// The machines that run the tests have no sound device: playing must neither
// crash nor block, whatever the file holds.
class NotificationSoundTest : public QObject {
    Q_OBJECT

private slots:
    void playsAndStopsWithoutAnAudioDevice() {
        QTemporaryDir dir;
        const QString wav = dir.filePath("chime.WAV");
        const QString mp3 = dir.filePath("broken.mp3");
        for (const auto& [path, bytes] :
             {std::pair{wav, SilentWav()}, std::pair{mp3, QByteArray("not an mp3 at all")}}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }

        QElapsedTimer timer;
        timer.start();
        {
            NotificationSound sound;
            sound.Play(wav.toStdString());
            QTest::qWait(200);
            sound.Play(mp3.toStdString());
            QTest::qWait(200);
            sound.Play(dir.filePath("missing.wav").toStdString());
            sound.Play(wav.toStdString());
            sound.Stop();
            sound.Stop();
        }
        {
            NotificationSound idle;  // never played: nothing to tear down
            idle.Stop();
        }
        QVERIFY2(timer.elapsed() < 10000, "the player blocked");
    }
};

RSSSCRODA_UI_TEST_MAIN(NotificationSoundTest)
#include "NotificationSoundTest.moc"
