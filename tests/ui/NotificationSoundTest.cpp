/*
 * Checks PcmSoundPlayer and NotificationSound on a machine that may have no audio device. The
 * helpers build their input without the decoder: Ramp makes distinct interleaved samples, Wav
 * wraps them in a 44-byte PCM header, and WriteMp3 encodes a sine tone through libsndfile.
 * StderrCapture points descriptor 2 at a temporary file so the test can count the lines the
 * players print. The decoding tests compare Format() and Samples() with what was written. The
 * failure test reopens a good file before each bad one, and the playing test runs a burst of Play
 * and Stop calls and then reads the captured output.
 */
#include <fcntl.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAudioDevice>
#include <QElapsedTimer>
#include <QFile>
#include <QMediaDevices>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <cmath>
#include <vector>

#include "UiTestEnvironment.h"
#include "ticker/NotificationSound.h"
#include "ticker/PcmSoundPlayer.h"

namespace {

// Interleaved 16-bit samples that differ from frame to frame and channel to
// channel, so a decoder that drops, repeats or swaps samples is caught.
std::vector<qint16> Ramp(int frames, int channels) {
    // One qint16 per channel per frame, interleaved, so 4410 stereo frames give 8820 samples.
    std::vector<qint16> samples(size_t(frames) * channels);
    // The value steps by 37 and wraps every 20000 steps, staying within -10000..9999: index 0
    // gives -10000, index 1 gives -9963, and index 541 gives (20017 % 20000) - 10000 = -9983. The
    // subtraction happens in size_t, and the cast to qint16 brings the wrapped difference back to
    // these signed values.
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = qint16((i * 37) % 20000 - 10000);
    return samples;
}

QByteArray Bytes(const std::vector<qint16>& samples) {
    // Raw bytes in host order, the form Samples() is compared against and the form the WAV data
    // chunk carries.
    return QByteArray(reinterpret_cast<const char*>(samples.data()),
                      qsizetype(samples.size() * sizeof(qint16)));
}

// A PCM WAV file, written by hand so the test does not trust the decoder's
// own library to produce its input.
QByteArray Wav(int rate, int channels, const std::vector<qint16>& samples) {
    // Two bytes per 16-bit sample.
    const quint32 dataBytes = quint32(samples.size() * 2);
    QByteArray wav;
    // Both writers emit the value lowest byte first, the little-endian order RIFF uses.
    auto put32 = [&wav](quint32 v) {
        for (int i = 0; i < 4; ++i) wav.append(char((v >> (8 * i)) & 0xFF));
    };
    auto put16 = [&wav](quint16 v) {
        wav.append(char(v & 0xFF));
        wav.append(char(v >> 8));
    };
    wav.append("RIFF");
    // The RIFF size counts everything after this field, the 36 remaining header bytes plus the
    // data: 1636 for 800 mono frames (1600 data bytes).
    put32(36 + dataBytes);
    wav.append("WAVEfmt ");
    // Length of the fmt chunk body: format tag, channels, rate, byte rate, block align and bits,
    // 16 bytes in all.
    put32(16);
    put16(1);  // PCM
    put16(quint16(channels));
    put32(quint32(rate));
    // Byte rate: 8000 Hz mono gives 16000, and 44100 Hz stereo gives 176400.
    put32(quint32(rate * channels * 2));
    // Block align, the bytes per frame: 2 for mono, 4 for stereo.
    put16(quint16(channels * 2));
    put16(16);
    wav.append("data");
    // With no samples the data chunk is empty but the header stays complete, which is how
    // silence.wav is built.
    put32(dataBytes);
    wav.append(Bytes(samples));
    return wav;
}

bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // WriteOnly truncates an existing file, so the same path can be rewritten for each case; a
    // short write counts as failure.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A half-second 440 Hz tone, encoded to MP3 by libsndfile (through LAME).
QString WriteMp3(const QString& path, int rate) {
    // Returns an empty string on success and a message otherwise, so callers can hand it straight
    // to QVERIFY2.
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 1;
    info.format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
    SNDFILE* file = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    // With a null handle, sf_strerror reports the error left by the failed sf_open.
    if (!file) return QString("cannot write MP3: ") + sf_strerror(nullptr);
    // rate / 2 mono frames is half a second: 11025 frames at 22050 Hz.
    std::vector<short> tone(size_t(rate / 2));
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = short(16000 * std::sin(2 * M_PI * 440 * double(i) / rate));
    const sf_count_t written = sf_writef_short(file, tone.data(), sf_count_t(tone.size()));
    sf_close(file);
    // A write that stores fewer frames than asked is reported here rather than surfacing later as
    // a decode mismatch.
    return written == sf_count_t(tone.size()) ? QString() : QString("short MP3 write");
}

// Sends this process's standard error to a file while it lives.
class StderrCapture {
public:
    StderrCapture() {
        // The temporary file has to be open before its handle can take the place of descriptor 2.
        file_.open();
        // Flushing first sends output that is already buffered to the real stderr, not into the
        // capture.
        std::fflush(stderr);
        // The duplicate keeps the original stderr alive so Restore can put it back.
        saved_ = ::dup(STDERR_FILENO);
        ::dup2(file_.handle(), STDERR_FILENO);
    }
    // Restoring on destruction gives stderr back even when a failing QVERIFY returns early.
    ~StderrCapture() { Restore(); }
    // Can be called more than once: only the first call restores the descriptor, and every call
    // returns all that was captured so far.
    QByteArray Restore() {
        if (saved_ >= 0) {
            // Flush before switching back, or lines still in the stdio buffer would reach the real
            // stderr after the capture ended.
            std::fflush(stderr);
            ::dup2(saved_, STDERR_FILENO);
            ::close(saved_);
            // Marks the descriptor as restored, so the destructor's call does not dup2 a closed
            // descriptor.
            saved_ = -1;
        }
        // Reads through a fresh QFile opened by name, so reading starts at the beginning of the
        // file whatever offset the writes left.
        QFile read(file_.fileName());
        read.open(QIODevice::ReadOnly);
        return read.readAll();
    }

private:
    QTemporaryFile file_;
    // -1 means there is nothing to restore.
    int saved_ = -1;
};

}  // namespace

// The machines that run the tests have no sound device and no GStreamer
// plugins: decoding must work anyway, and playing must neither crash nor block.
class NotificationSoundTest : public QObject {
    Q_OBJECT

private slots:
    void decodesWavToTheSamplesItHolds() {
        struct Case {
            const char* name;
            int rate;
            int channels;
            int frames;
        };
        // The third case holds exactly kMaxSeconds at 8000 Hz, the largest sound Open accepts;
        // long.wav in the failure test has one frame more.
        const Case cases[] = {
            {"mono 8 kHz", 8000, 1, 800},
            {"stereo 44.1 kHz", 44100, 2, 4410},
            {"the longest sound that opens", 8000, 1, 8000 * PcmSoundPlayer::kMaxSeconds},
        };
        // Every case writes the same file name in one directory, and each write replaces the file.
        QTemporaryDir dir;
        for (const Case& c : cases) {
            const QString path = dir.filePath("chime.wav");
            const auto samples = Ramp(c.frames, c.channels);
            QVERIFY(WriteFile(path, Wav(c.rate, c.channels, samples)));
            // A fresh player per case, so no state carries over between cases.
            PcmSoundPlayer player;
            QVERIFY2(player.Open(path.toStdString()), c.name);
            QVERIFY2(player.Format().sampleRate() == c.rate, c.name);
            QVERIFY2(player.Format().channelCount() == c.channels, c.name);
            QVERIFY2(player.Format().sampleFormat() == QAudioFormat::Int16, c.name);
            // Sample-for-sample equality with the input, in the same interleaved order.
            QVERIFY2(player.Samples() == Bytes(samples), c.name);
            player.Close();
            // Close must drop the decoded data, not just the file.
            QVERIFY2(player.Samples().isEmpty(), c.name);
        }
    }

    void decodesAnMp3OfItsOwn() {
        QTemporaryDir dir;
        // The upper-case suffix has to be accepted as well.
        const QString path = dir.filePath("chime.MP3");
        const QString written = WriteMp3(path, 22050);
        QVERIFY2(written.isEmpty(), qPrintable(written));

        PcmSoundPlayer player;
        QVERIFY(player.Open(path.toStdString()));
        QCOMPARE(player.Format().sampleRate(), 22050);
        QCOMPARE(player.Format().channelCount(), 1);
        // Mono Int16, so each frame is one qint16 and half the byte count is the frame count.
        const auto* pcm = reinterpret_cast<const qint16*>(player.Samples().constData());
        const qsizetype frames = player.Samples().size() / 2;
        // The encoder adds some padding; the tone itself must come back.
        QVERIFY2(frames >= 22050 / 4 && frames <= 22050, qPrintable(QString::number(frames)));
        int peak = 0;
        for (qsizetype i = 0; i < frames; ++i) peak = std::max(peak, std::abs(int(pcm[i])));
        // Half the written amplitude of 16000; a silent or badly scaled decode stays below it.
        QVERIFY2(peak > 8000, qPrintable(QString::number(peak)));
    }

    // The good file is reopened before each bad one, so every failed Open is also shown to drop
    // the sound held before it.
    void opensNothingThatIsNoPlayableSound() {
        QTemporaryDir dir;
        const QString good = dir.filePath("good.wav");
        QVERIFY(WriteFile(good, Wav(8000, 1, Ramp(800, 1))));
        // Text under an MP3 name.
        QVERIFY(WriteFile(dir.filePath("text.mp3"), "not an mp3 at all"));
        // 4000 bytes of 'x' with no RIFF header.
        QVERIFY(WriteFile(dir.filePath("text.wav"), QByteArray(4000, 'x')));
        QVERIFY(WriteFile(dir.filePath("empty.wav"), QByteArray()));
        // A complete header with an empty data chunk, so there is nothing to play.
        QVERIFY(WriteFile(dir.filePath("silence.wav"), Wav(8000, 1, {})));
        // One frame longer than the longest sound that opens.
        QVERIFY(WriteFile(dir.filePath("long.wav"),
                          Wav(8000, 1, Ramp(8000 * PcmSoundPlayer::kMaxSeconds + 1, 1))));
        // 30 bytes end inside the 44-byte header.
        QVERIFY(WriteFile(dir.filePath("truncated.wav"), Wav(8000, 1, Ramp(800, 1)).left(30)));
        QVERIFY(QDir(dir.path()).mkdir("folder.wav"));
        // A FIFO with no writer; opening it for reading in blocking mode would wait, which the
        // timer check below would catch.
        QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath("fifo.wav")).constData(), 0600), 0);

        // "missing.wav" is never created.
        const char* const names[] = {"missing.wav",   "text.mp3",    "text.wav",
                                     "empty.wav",     "silence.wav", "long.wav",
                                     "truncated.wav", "folder.wav",  "fifo.wav"};
        QElapsedTimer timer;
        timer.start();
        PcmSoundPlayer player;
        for (const char* name : names) {
            // Puts a sound in place so the next two checks can prove that the failed open cleared
            // it.
            QVERIFY2(player.Open(good.toStdString()), name);
            QVERIFY2(!player.Open(dir.filePath(name).toStdString()), name);
            QVERIFY2(player.Samples().isEmpty(), name);  // the sound before is gone too
        }
        QVERIFY2(timer.elapsed() < 30000, "opening blocked");  // a FIFO must not wait for a writer
    }

    // Plays good, broken and missing files and tears a player down mid-play, all with stderr
    // captured, then counts the prefixed lines the players wrote.
    void playsWithoutAnAudioDeviceAndSaysSoOnce() {
        QTemporaryDir dir;
        const QString wav = dir.filePath("chime.wav");
        const QString mp3 = dir.filePath("chime.mp3");
        QVERIFY(WriteFile(wav, Wav(8000, 1, Ramp(800, 1))));
        QVERIFY(WriteMp3(mp3, 22050).isEmpty());
        QVERIFY(WriteFile(dir.filePath("broken.mp3"), "not an mp3 at all"));

        QElapsedTimer timer;
        timer.start();
        // Captures from here on; the three scoped blocks end before Restore, so anything printed
        // while players are torn down is included.
        StderrCapture capture;
        {
            NotificationSound sound;
            sound.Play(wav.toStdString());
            // qWait runs the event loop, so playback that starts asynchronously has a chance to
            // start and to report.
            QTest::qWait(200);
            sound.Play(mp3.toStdString());
            QTest::qWait(200);
            // An undecodable file and a missing one come right after each other; neither may stop
            // the Play calls that follow from working.
            sound.Play(dir.filePath("broken.mp3").toStdString());
            sound.Play(dir.filePath("missing.wav").toStdString());
            sound.Play(wav.toStdString());
            // Two Stop calls in a row must be harmless.
            sound.Stop();
            sound.Stop();
            sound.Play(mp3.toStdString());  // torn down while it may be playing
        }
        {
            // A second player that tries to play; with no device it accounts for the second
            // expected line, however many Play calls it gets.
            PcmSoundPlayer player;
            player.Play();  // nothing open
            QVERIFY(player.Open(wav.toStdString()));
            player.Play();
            player.Play();
        }
        {
            NotificationSound idle;  // never played: nothing to tear down
            idle.Stop();
        }
        // Stderr is restored before checking, so the failure messages of QVERIFY2 reach the real
        // output.
        const QByteArray err = capture.Restore();
        QVERIFY2(timer.elapsed() < 30000, "the player blocked");

        QList<QByteArray> said;
        // Only lines with the players' prefix count, since other libraries may also write to
        // stderr.
        for (const QByteArray& line : err.split('\n'))
            if (line.startsWith("rssscroda:")) said.append(line);
        // One line per player that tried to play, however often it tried.
        if (QMediaDevices::defaultAudioOutput().isNull()) {
            // Two lines: one from the NotificationSound and one from the PcmSoundPlayer; the idle
            // sound, never played, adds none.
            QVERIFY2(said.size() == 2, err.constData());
            for (const QByteArray& line : said)
                QVERIFY2(line.startsWith("rssscroda: no audio output device;"), err.constData());
        } else {
            QVERIFY2(said.size() <= 2, err.constData());  // a machine with sound
        }
    }
};

RSSSCRODA_UI_TEST_MAIN(NotificationSoundTest)
#include "NotificationSoundTest.moc"
