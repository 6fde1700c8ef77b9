/*
 * Tests for CPictureStatic, the fixed 88 by 31 picture widget. The first slot checks how decoded
 * pictures are placed on a white face. Later slots check the built-in banner and its link,
 * failures that must stay silent, undecodable data that must raise exactly one notice, and that
 * mouse input passes through to the parent. Helpers build the test data in memory: patterned
 * images, encoded bytes and hand-made PNG chunks. The slots share the process-wide set of
 * top-level message boxes, so they depend on the order in which they run.
 */
#include <sys/stat.h>
#include <unistd.h>
#include <QBuffer>
#include <QFile>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTemporaryDir>

#include "UiTestEnvironment.h"
#include "feeds/ServiceHosts.h"
#include "ticker/CPictureStatic.h"

namespace {

// Opaque white in ARGB; the comparisons below use the full value, so a see-through white pixel
// does not count as white.
constexpr QRgb kWhite = 0xFFFFFFFF;

// Every pixel differs from white; the top-left one may be see-through.
QImage Pattern(int width, int height, bool clearCorner) {
    // The blue channel stays between 0x40 and 0x7F, so no pixel can be white. Any white pixel on
    // the face must therefore come from the margin or from the cleared corner.
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb((x * 5) & 0xFF, (y * 8) & 0xFF, 0x40 + ((x + y) & 0x3F)));
    }
    // A fully transparent pixel, which the test expects to show as the white background.
    if (clearCorner) image.setPixel(0, 0, qRgba(0, 0, 0, 0));
    return image;
}

QImage Filled(int width, int height) {
    // A single flat colour keeps the encoded size small even for the large pictures used by the
    // size-limit cases.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    return image;
}

QByteArray Encode(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // JPEG is saved at quality 100 to keep its losses within the per-channel tolerance. Other
    // formats pass -1, which is Qt's default quality.
    image.save(&buffer, format, QByteArray(format) == "JPEG" ? 100 : -1);
    return bytes;
}

QByteArray BigEndian(quint32 value) {
    // Most significant byte first, as PNG requires for chunk lengths, dimensions and CRCs.
    const char bytes[] = {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
    return QByteArray(bytes, 4);
}

quint32 Crc32(const QByteArray& bytes) {
    // The bitwise reflected CRC-32 that PNG chunks carry. Each byte is folded in and then shifted
    // out eight times; the mask is all ones only when the low bit is set.
    quint32 crc = 0xFFFFFFFFu;
    for (char c : bytes) {
        crc ^= static_cast<quint8>(c);
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

QByteArray PngChunk(const char* type, const QByteArray& data) {
    // The CRC covers the four type bytes plus the data, while the length field counts the data
    // alone.
    const QByteArray body = QByteArray(type) + data;
    return BigEndian(data.size()) + body + BigEndian(Crc32(body));
}

// A well-formed PNG header announcing a huge RGB picture, with no pixel data.
QByteArray PngClaiming(quint32 width, quint32 height) {
    // The IHDR data is width, then height, then five fixed bytes. The IDAT chunk is left empty, so
    // no pixel data backs the claimed size.
    const QByteArray header =
        BigEndian(width) + BigEndian(height) + QByteArray("\x08\x02\0\0\0", 5);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + PngChunk("IHDR", header) + PngChunk("IDAT", {}) +
           PngChunk("IEND", {});
}

QByteArray BuiltInBannerBytes() {
    // Reads the banner from the Qt resource system under the same id the widget uses. An empty
    // array means the resource could not be opened.
    QFile resource(QStringLiteral(":/typegif/%1").arg(CPictureStatic::kBuiltInBannerId));
    return resource.open(QIODevice::ReadOnly) ? resource.readAll() : QByteArray();
}

bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // Counts as success only if every byte was written.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

bool AllWhite(const QImage& face) {
    for (int y = 0; y < face.height(); ++y) {
        for (int x = 0; x < face.width(); ++x) {
            if (face.pixel(x, y) != kWhite) return false;
        }
    }
    return true;
}

// Counts the open message boxes that carry the decode-failure text. Adding the bool adds one for
// each match.
int DecodeNotices() {
    int count = 0;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        count += box && box->text() == QStringLiteral("cant oleload pict");
    }
    return count;
}

// A stand-in for the strip: it counts the clicks that reach it.
class Strip : public QWidget {
public:
    // Press positions are kept in the strip's own coordinates.
    QList<QPoint> presses;
    int doubleClicks = 0;

protected:
    void mousePressEvent(QMouseEvent* event) override { presses << event->position().toPoint(); }
    void mouseDoubleClickEvent(QMouseEvent*) override { ++doubleClicks; }
};

class MouseCounter : public QObject {
public:
    int events = 0;

protected:
    // Counts every mouse and context-menu event that reaches the filtered object. It returns
    // false, so events still go on to their target.
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::ContextMenu:
                ++events;
                break;
            default:
                break;
        }
        return false;
    }
};

}  // namespace

// The slots run in this order: the silent failures come before the first
// undecodable picture, which raises the once-per-run notice.
class PictureStaticTest : public QObject {
    Q_OBJECT

private slots:
    // Each case gives the expected top-left offset on the 88x31 face. A smaller picture is centred
    // with integer division: (88-40)/2=24 and (31-11)/2=10, while 41x12 gives 23 and 9 after
    // rounding down. An axis on which the picture is at least as large as the face gets offset 0
    // and is clipped to its top-left part.
    void placesThePictureOnWhite() {
        struct Case {
            const char* name;
            int width, height;
            const char* format;
            bool clearCorner;
            int left, top;  // where the picture's top-left lands
            int tolerance;  // per channel, for the lossy format
        } cases[] = {
            {"smaller: centred", 40, 11, "PNG", true, 24, 10, 0},
            {"odd margins round down", 41, 12, "BMP", false, 23, 9, 0},
            {"larger: top-left part", 200, 60, "PNG", false, 0, 0, 0},
            {"wider, shorter", 120, 11, "PNG", true, 0, 10, 0},
            {"narrower, taller", 10, 100, "BMP", false, 39, 0, 0},
            {"exact", 88, 31, "PNG", false, 0, 0, 0},
            {"JPEG", 40, 11, "JPEG", false, 24, 10, 48},
        };
        for (const Case& c : cases) {
            const QImage source = Pattern(c.width, c.height, c.clearCorner);
            CPictureStatic picture;
            // The decoded size must be the source size; any clipping happens only when the face is
            // drawn.
            QVERIFY2(picture.LoadFromMemory(Encode(source, c.format)), c.name);
            QCOMPARE(picture.Picture().Width(), c.width);
            QCOMPARE(picture.Picture().Height(), c.height);
            // Renders the widget off-screen, so no window has to be shown.
            const QImage face = picture.grab().toImage();
            QCOMPARE(face.size(), QSize(88, 31));
            for (int y = 0; y < 31; ++y) {
                for (int x = 0; x < 88; ++x) {
                    const int px = x - c.left;
                    const int py = y - c.top;
                    QRgb want = kWhite;
                    // Outside the picture, or on a transparent source pixel, the face must stay
                    // white.
                    if (px >= 0 && py >= 0 && px < c.width && py < c.height &&
                        qAlpha(source.pixel(px, py)) != 0) {
                        want = source.pixel(px, py);
                    }
                    const QRgb got = face.pixel(x, y);
                    // Only RGB is compared, so alpha differences on opaque pixels do not matter.
                    // The tolerance is 0 for the lossless formats.
                    const bool near = qAbs(qRed(got) - qRed(want)) <= c.tolerance &&
                                      qAbs(qGreen(got) - qGreen(want)) <= c.tolerance &&
                                      qAbs(qBlue(got) - qBlue(want)) <= c.tolerance;
                    if (!near) {
                        QFAIL(qPrintable(QStringLiteral("%1: pixel %2,%3 is %4, not %5")
                                             .arg(c.name)
                                             .arg(x)
                                             .arg(y)
                                             .arg(got, 8, 16)
                                             .arg(want, 8, 16)));
                    }
                }
            }
        }
    }

    void loadsTheBuiltInBannerAndKeepsTheLink() {
        CPictureStatic picture;
        // A new widget already has the banner size and no link.
        QCOMPARE(picture.size(), QSize(88, 31));
        QCOMPARE(picture.GetLink(), std::string());
        // The link is set before the banner loads, so loading must not reset it.
        picture.SetLink("http://sponsor.example/");
        QVERIFY(picture.LoadBuiltInBanner());
        QCOMPARE(picture.GetLink(), std::string("http://sponsor.example/"));
        QCOMPARE(picture.Picture().Width(), 88);
        QCOMPARE(picture.Picture().Height(), 31);
        // Confirms the resource really is a GIF, which the format coverage relies on.
        QVERIFY(BuiltInBannerBytes().startsWith("GIF89a"));
        // Shown whole, pixel for pixel, and not blank.
        const QImage face = picture.grab().toImage();
        QVERIFY(!AllWhite(face));
        for (int y = 0; y < 31; ++y) {
            // The mask drops the face's alpha byte to match the value GetPixel is compared
            // against.
            for (int x = 0; x < 88; ++x)
                QCOMPARE(face.pixel(x, y) & 0xFFFFFFu, quint32(picture.Picture().GetPixel(x, y)));
        }
        // The built-in link is built from the shared host constant.
        QCOMPARE(CPictureStatic::BuiltInLink(),
                 std::string("http://") + ServiceHosts::kMakerWeb + "/");
    }

    // Every bad path is tried right after a good load. This way an empty picture proves the
    // failure cleared it, and was not just the starting state.
    void filesThatCannotBeReadLeaveItEmptySilently() {
        QTemporaryDir dir;
        const QString good = dir.filePath("good.png");
        QVERIFY(WriteFile(good, Encode(Pattern(20, 10, false), "PNG")));
        const QString fifo = dir.filePath("fifo");
        // With no writer, a blocking open for reading would wait forever. The slot therefore also
        // checks that the call returns.
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);  // no writer
        const QString huge = dir.filePath("huge.png");
        QVERIFY(WriteFile(huge, Encode(Pattern(20, 10, false), "PNG")));
        // Extends the file to one byte past the size limit without writing pixel data.
        QVERIFY(::truncate(QFile::encodeName(huge).constData(),
                           off_t(CPictureStatic::kMaxFileBytes) + 1) == 0);
        // In order: a missing file, a directory, the FIFO, the oversized file and an empty path.
        const QString cases[] = {dir.filePath("missing.png"), dir.path(), fifo, huge, QString()};
        CPictureStatic picture;
        for (const QString& path : cases) {
            QVERIFY(picture.SetPictureFromFile(good.toStdString()));
            QVERIFY(!picture.Picture().Empty());
            QVERIFY2(!picture.SetPictureFromFile(path.toStdString()), qPrintable(path));
            QVERIFY2(picture.Picture().Empty(), qPrintable(path));
            QVERIFY2(AllWhite(picture.grab().toImage()), qPrintable(path));
        }
        // None of these failures may raise the decode notice.
        QCOMPARE(DecodeNotices(), 0);
    }

    // This must run after the silent-failure slot: the notice is raised once per run, so the count
    // of 1 covers every case below.
    void undecodablePicturesLeaveItEmptyAndAreReportedOnce() {
        const QByteArray banner = BuiltInBannerBytes();
        QVERIFY(!banner.isEmpty());
        const QByteArray jpeg = Encode(Pattern(40, 20, false), "JPEG");
        const QByteArray bmp = Encode(Pattern(40, 20, false), "BMP");
        const QByteArray png = Encode(Pattern(40, 20, false), "PNG");
        const QByteArray xpm = Encode(Pattern(8, 8, false), "XPM");
        // Checks that Qt could write XPM at all, so the case does not silently test empty input.
        QVERIFY(!xpm.isEmpty());  // a format Qt reads but the banner does not take
        struct Case {
            const char* name;
            QByteArray bytes;
        } cases[] = {
            {"text", "<html><body>not found</body></html>"},
            {"empty", ""},
            {"GIF cut after its header", banner.left(20)},
            {"GIF cut in its pixels", banner.left(banner.size() / 2)},
            {"JPEG cut short", jpeg.left(jpeg.size() * 3 / 4)},
            {"BMP cut short", bmp.left(bmp.size() - 1)},
            {"PNG cut short", png.left(png.size() * 3 / 4)},
            {"PNG claiming 100000 x 100000", PngClaiming(100000, 100000)},
            {"PNG wider than the limit", Encode(Filled(CPictureStatic::kMaxSide + 1, 2), "PNG")},
            {"PNG above the pixel limit", Encode(Filled(2100, 2100), "PNG")},
            {"XPM", xpm},
        };
        // Each case runs through the file path and then from memory, always starting from a loaded
        // picture.
        QTemporaryDir dir;
        const QString good = dir.filePath("good.bmp");
        QVERIFY(WriteFile(good, Encode(Pattern(20, 10, false), "BMP")));
        CPictureStatic picture;
        for (const Case& c : cases) {
            // Through a file and from memory alike.
            const QString path = dir.filePath("bad");
            // The same file name is overwritten for every case.
            QVERIFY(WriteFile(path, c.bytes));
            QVERIFY(picture.SetPictureFromFile(good.toStdString()));
            QVERIFY2(!picture.SetPictureFromFile(path.toStdString()), c.name);
            QVERIFY2(picture.Picture().Empty(), c.name);
            QVERIFY2(AllWhite(picture.grab().toImage()), c.name);
            // Refills the picture, so the Empty check after LoadFromMemory proves that this call
            // failed.
            QVERIFY(picture.LoadBuiltInBanner());
            QVERIFY2(!picture.LoadFromMemory(c.bytes), c.name);
            QVERIFY2(picture.Picture().Empty(), c.name);
        }
        // One modeless box for the whole run; nothing waited for it.
        QCOMPARE(DecodeNotices(), 1);
        // Checks the one notice and closes it, so it does not stay open after this slot.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(widget)) {
                QCOMPARE(box->windowTitle(), QStringLiteral("info"));
                QVERIFY(!box->isModal());
                box->close();
            }
        }
    }

    void clicksReachTheStrip() {
        Strip strip;
        strip.resize(200, 46);
        // The picture is a child placed at 5,7, so it covers strip points 5..92 by 7..37.
        auto* picture = new CPictureStatic(&strip);
        picture->move(5, 7);
        QVERIFY(picture->LoadBuiltInBanner());
        MouseCounter counter;
        // Counts events that reach the picture itself; the check expects none.
        picture->installEventFilter(&counter);
        strip.show();
        QVERIFY(QTest::qWaitForWindowExposed(&strip));

        const QPoint onPicture(40, 20);
        // childAt skips the picture even at a point it covers, which is what lets the clicks reach
        // the strip.
        QCOMPARE(strip.childAt(onPicture), nullptr);
        QTest::mouseClick(strip.windowHandle(), Qt::LeftButton, {}, onPicture);
        QTest::mouseDClick(strip.windowHandle(), Qt::LeftButton, {}, onPicture);
        QVERIFY(!strip.presses.isEmpty());
        // The press arrives in strip coordinates at the clicked point, with no offset added by the
        // picture.
        QCOMPARE(strip.presses.first(), onPicture);
        QCOMPARE(strip.doubleClicks, 1);
        QCOMPARE(counter.events, 0);
    }
};

// Expands to the test program's entry point for this class.
RSSSCRODA_UI_TEST_MAIN(PictureStaticTest)
#include "PictureStaticTest.moc"
