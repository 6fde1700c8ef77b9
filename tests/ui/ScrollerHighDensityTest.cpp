// The scroller on a screen with two device pixels per pixel: the application
// starts with QT_SCALE_FACTOR=2, so this is a test program of its own.
#include "UiTestEnvironment.h"
#include "ticker/CScrollStaticRev2.h"

namespace {

RssItem Item(const char* title) {
    RssItem item;
    item.title = title;
    item.feedUrl = "http://feed.example/";
    return item;
}

// Whether the 2 x 2 block of device pixels at pixel (x, y) is one colour.
bool OneColour(const PixelSurface& s, int x, int y) {
    const std::int32_t p = s.GetPixel(2 * x, 2 * y);
    return p == s.GetPixel(2 * x + 1, 2 * y) && p == s.GetPixel(2 * x, 2 * y + 1) &&
           p == s.GetPixel(2 * x + 1, 2 * y + 1);
}

}  // namespace

class ScrollerHighDensityTest : public QObject {
    Q_OBJECT

private slots:
    void drawsWithTheScreensDevicePixels() {
        CScrollStaticRev2 scroller;
        QCOMPARE(scroller.devicePixelRatioF(), 2.0);
        QCOMPARE(scroller.size(), QSize(317, 39));  // the layout stays in pixels of the widget
        QCOMPARE(scroller.ScaleFactor(), 2);
        QCOMPARE(scroller.Surface().Width(), 634);
        QCOMPARE(scroller.Surface().Height(), 78);

        const std::uint32_t blue = 0x1030E0;
        scroller.SetAntialiasLevel(0);  // text pixels are the colour or the background
        scroller.SetFeedItem(Item("Headline 日本語のニュース"), blue);
        QCOMPARE(scroller.Model().Width(), 317);
        const PixelSurface& picture = scroller.Surface();

        // The headline is rendered at the device resolution, not enlarged:
        // some block of the line's device pixels holds both ink and background.
        int ink = 0;
        int mixedBlocks = 0;
        for (int y = 22; y < 39; ++y) {
            for (int x = 61; x < 317 - 23; ++x) {
                ink += picture.GetPixel(2 * x, 2 * y) == int(blue);
                mixedBlocks += !OneColour(picture, x, y);
            }
        }
        QVERIFY(ink > 60);
        QVERIFY(mixedBlocks > 20);
        // The status glyph and the label (pixel art) are enlarged: whole blocks.
        int glyphPixels = 0;
        for (int y = 18; y < 37; ++y) {
            for (int x = 4; x < 61; ++x) {
                QVERIFY2(OneColour(picture, x, y), qPrintable(QString("%1,%2").arg(x).arg(y)));
                glyphPixels += picture.GetPixel(2 * x, 2 * y) != 0xEFEBEF;
            }
        }
        QVERIFY(glyphPixels > 20);

        // What reaches the screen is the surface, device pixel for device pixel.
        scroller.show();
        QVERIFY(QTest::qWaitForWindowExposed(&scroller));
        const QImage screen = scroller.grab().toImage();
        QCOMPARE(screen.size(), QSize(634, 78));
        int differing = 0;
        for (int y = 0; y < 78; ++y) {
            for (int x = 0; x < 634; ++x) {
                differing +=
                    (screen.pixel(x, y) & 0xFFFFFF) != std::uint32_t(picture.GetPixel(x, y));
            }
        }
        QCOMPARE(differing, 0);

        // Wide mode: the surface follows the widget.
        scroller.resize(377, 39);
        QCOMPARE(scroller.Surface().Width(), 754);
        QCOMPARE(scroller.Model().Width(), 377);
    }
};

int main(int argc, char** argv) {
    PrepareUiTestEnvironment();
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    ScrollerHighDensityTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ScrollerHighDensityTest.moc"
