// The scroller with the system's real fonts (run with QT_QPA_PLATFORM=offscreen):
// one frame from kept coverage masks against one that renders both lines
// afresh, and the CPU share of the widget animating at 60 frames per second.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>
#include <ctime>
#include <memory>

#include "ticker/CScrollStaticRev2.h"
#include "ticker/SystemFontMeasurer.h"
#include "ticker/SystemFontRasterizer.h"
#include "ticker/core/ScrollerFonts.h"
#include "ticker/core/ScrollerModel.h"
#include "ticker/core/ScrollerPainter.h"
#include "ticker/core/SteadyTickSource.h"

namespace {

// Every test item shares the same site name and feed address and differs only in its title.
RssItem Item(const char* title) {
    RssItem item;
    item.title = title;
    item.siteName = "ニュースサイト";
    item.feedUrl = "http://feed.example/";
    return item;
}

// The text mixes Japanese and Latin so that both scripts reach the rasterizer.
const char* const kFeedTitle = "新しいニュースのヘッドラインです The quick brown fox jumps over";
const char* const kInfoTitle = "明日の天気は晴れ時々くもり、降水確率は二十パーセントです";

// The rasterizers are built at DrawnTenths of each line's size, while the measurers take the sizes
// unchanged. The model measures the text and the painter draws it, and both use the same face.
void FrameWithBothLines(benchmark::State& state, bool keepMasks) {
    const QString face = QStringLiteral("MS UI Gothic");
    SystemFontRasterizer lower(face, ScrollerFonts::DrawnTenths(ScrollerFonts::kLowerLineTenths));
    SystemFontRasterizer upper(face, ScrollerFonts::DrawnTenths(ScrollerFonts::kUpperLineTenths));
    SystemFontRasterizer site(face, ScrollerFonts::DrawnTenths(ScrollerFonts::kSiteNameTenths));
    SystemFontMeasurer lowerSize(face, ScrollerFonts::kLowerLineTenths);
    SystemFontMeasurer upperSize(face, ScrollerFonts::kUpperLineTenths);
    SystemFontMeasurer siteSize(face, ScrollerFonts::kSiteNameTenths);
    SteadyTickSource ticks;
    ScrollerModel model(ticks);
    model.SetMeasurers(&lowerSize, &upperSize, &siteSize);
    model.SetAntialiasLevel(3);
    model.SetEffectStyle(-1);
    model.SetFeedItem(Item(kFeedTitle), 0x2040C0);
    model.SetInfoItem(Item(kInfoTitle), 0x404040);
    ScrollerPainter painter;
    painter.SetRasterizers(&lower, &upper, &site);
    // This flag is the only difference between the two benchmarks: coverage masks are either kept
    // or rendered again for each frame.
    painter.SetMaskCaching(keepMasks);
    PixelSurface surface(ScrollerGeometry::kWideWidth, ScrollerGeometry::kHeight);
    // An untimed first frame, so the loop times repeated frames of an unchanged model.
    painter.PaintFrame(surface, model);
    for (auto _ : state) {
        painter.PaintFrame(surface, model);
        // DoNotOptimize keeps the painted pixels alive, so the painting cannot be dropped as
        // unused work.
        benchmark::DoNotOptimize(surface.Pixels());
    }
}

void BM_RealFontFrame_KeptMasks(benchmark::State& state) {
    FrameWithBothLines(state, true);
}
BENCHMARK(BM_RealFontFrame_KeptMasks)->Unit(benchmark::kMicrosecond);

void BM_RealFontFrame_RenderedAfresh(benchmark::State& state) {
    FrameWithBothLines(state, false);
}
BENCHMARK(BM_RealFontFrame_RenderedAfresh)->Unit(benchmark::kMicrosecond);

// Counts the paint events a widget receives: the frames that reached the screen.
class PaintCounter : public QObject {
public:
    // Counts the paint events seen since the filter was installed.
    int count = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        // The comparison adds 1 for a paint event and 0 for any other event.
        count += event->type() == QEvent::Paint;
        // Returning false passes every event on, so the widget still paints normally.
        return false;
    }
};

// Reads the CPU time used by every thread of the process, in seconds, with tv_nsec converted
// through 1e9.
double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec / 1e9;
}

// The shown widget sliding both lines at 60 frames per second, step 3, with
// the next headline and entry handed over whenever it asks. The share is the
// process's CPU time over the wall time (1.0 = one core busy).
void BM_WidgetAnimating60Fps(benchmark::State& state) {
    // The number of seconds comes from Arg(10) below.
    const int seconds = static_cast<int>(state.range(0));
    for (auto _ : state) {
        CScrollStaticRev2 scroller;
        scroller.resize(ScrollerGeometry::kWideWidth, ScrollerGeometry::kHeight);
        scroller.SetSiteNameDisplay(true);
        scroller.SetAntialiasLevel(3);
        scroller.SetEffectStyle(0);
        scroller.SetScrollSpeed(60);
        scroller.SetScrollStep(3);
        // One counter serves both signals, and its parity chooses the next title. For example, the
        // first request makes it 1, which is odd, so the feed line receives kInfoTitle; the texts
        // keep alternating this way.
        int requests = 0;
        QObject::connect(&scroller, &CScrollStaticRev2::tickerNextHeadline, [&] {
            ++requests;
            scroller.SetFeedItem(Item(requests % 2 ? kInfoTitle : kFeedTitle), 0x2040C0);
        });
        QObject::connect(&scroller, &CScrollStaticRev2::tickerNextInfo, [&] {
            ++requests;
            scroller.SetInfoItem(Item(requests % 2 ? kFeedTitle : kInfoTitle), 0x404040);
        });
        scroller.SetFeedItem(Item(kFeedTitle), 0x2040C0);
        scroller.SetInfoItem(Item(kInfoTitle), 0x404040);
        scroller.show();
        PaintCounter paints;
        scroller.installEventFilter(&paints);
        // Both clocks start just before the animation, so the widget's setup and show are left out
        // of the measurement.
        const double cpuStart = ProcessCpuSeconds();
        QElapsedTimer wall;
        wall.start();
        scroller.StartAnimation(true);
        QEventLoop loop;
        // The single-shot timer ends the local event loop after seconds × 1000 ms. Until then,
        // loop.exec runs the events that drive the animation.
        QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
        loop.exec();
        scroller.StopAnimation();
        // The CPU time is read after StopAnimation, so it covers the full run.
        const double cpu = ProcessCpuSeconds() - cpuStart;
        const double elapsed = wall.elapsed() / 1000.0;
        // With UseManualTime, the reported time is this wall time rather than the library's own
        // clock.
        state.SetIterationTime(elapsed);
        // For example, 1.5 CPU seconds over 10 wall seconds reports 15 percent.
        state.counters["cpu_share_percent"] = 100.0 * cpu / elapsed;
        state.counters["requests"] = requests;
        // Paints per second show how many of the 60 requested frames actually reached the widget.
        state.counters["paints_per_second"] = paints.count / elapsed;
    }
}
// One ten-second run, timed manually and reported in milliseconds.
BENCHMARK(BM_WidgetAnimating60Fps)
    ->Arg(10)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The QApplication must exist before any widget is built, which is why it is created ahead of
    // the benchmarks.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Arguments the benchmark library does not recognise end the run with 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
