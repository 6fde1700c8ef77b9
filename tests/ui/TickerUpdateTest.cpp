// The strip's update cycle against a local feed server: what the feed line
// shows, in which colour and order, when the sound plays and when the timer
// starts a pass.
#include <QLoggingCategory>
#include <QMenu>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "LoopbackServer.h"
#include "UiTestEnvironment.h"
#include "storage/Clock.h"
#include "ticker/CScrollStaticRev2.h"
#include "ticker/CTickerWnd.h"
#include "ticker/NotificationSound.h"
#include "ticker/TickerMenu.h"
#include "ticker/core/SoundPlayer.h"

namespace {

// Counts the sounds started.
class CountingPlayer : public SoundPlayer {
public:
    // Stands in for the audio backend. Open always succeeds, so the notification sound stays
    // enabled, and each Play adds one to the fixture's counter.
    explicit CountingPlayer(int* plays) : plays_(plays) {}
    void Stop() override {}
    void Close() override {}
    bool Open(const std::string&) override { return true; }
    void Play() override { ++*plays_; }

private:
    int* plays_;
};

// Builds an RSS 2.0 document with one item per title and pubDate pair. The text is pasted in
// unescaped, so titles and dates must not contain markup characters.
std::string Rss(const std::vector<std::pair<std::string, std::string>>& items) {
    std::string doc = "<?xml version=\"1.0\"?><rss version=\"2.0\"><channel>";
    for (const auto& [title, date] : items)
        doc += "<item><title>" + title + "</title><pubDate>" + date + "</pubDate></item>";
    return doc + "</channel></rss>";
}

}  // namespace

class TickerUpdateTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<LoopbackServer> server_;
    std::unique_ptr<ScopedProxyEnvironment> proxy_;
    // Read afresh on every request for /a.xml, so a test can change site A's feed between passes.
    std::string feedA_;
    int plays_ = 0;

    std::unique_ptr<TickerSession> session_;

    // Builds a new session on the temporary folder, replacing any earlier one, so any ticker still
    // using the old session must be gone by then. Returns null if the strip window cannot be
    // created.
    std::unique_ptr<CTickerWnd> StartTicker() {
        const std::string folder = dir_->path().toStdString() + "/";
        session_ = std::make_unique<TickerSession>(TickerSession::Setup{
            DataFolders(folder, {}, /*programWritable=*/true),
            StartupEntry(folder + "autostart.desktop", "/usr/bin/rssscroda"), HttpOptions{}});
        auto ticker = std::make_unique<CTickerWnd>(*session_);
        ticker->SetNotificationSound(
            std::make_unique<NotificationSound>(std::make_unique<CountingPlayer>(&plays_)));
        if (!ticker->Create(StripGeometry::Initial(ticker->WorkArea()))) return nullptr;
        return ticker;
    }

    // A pass is over only when the session reports idle and its worker thread has stopped.
    // QTRY_VERIFY polls this while the event loop runs.
    static bool PassOver(const CTickerWnd& ticker) {
        return ticker.Session().Busy() == TickerSession::kIdle &&
               !ticker.Session().Worker().IsRunning();
    }

    // Emits the scroller's next-headline signal directly, moving the rotation on without waiting
    // for any scrolling.
    static void ShowNext(CTickerWnd& ticker) { emit ticker.Scroller()->tickerNextHeadline(); }

private slots:
    void initTestCase() {
        // Feed dates are shown in the machine's local time; fix it to Japan's.
        qputenv("TZ", "JST-9");
        // tzset makes the C library read the new TZ now. "JST-9" in POSIX form means UTC+9.
        tzset();
    }

    void init() {
        // Every test starts at local noon on 1 December 2026. Feed dates and update timing are
        // judged against this clock.
        Clock::SetFakeNow(DateTime::FromFields(2026, 12, 1, 12, 0, 0));
        dir_ = std::make_unique<QTemporaryDir>();
        proxy_ = std::make_unique<ScopedProxyEnvironment>();
        server_ = std::make_unique<LoopbackServer>();
        // The feeds are reached directly; anything else (the portal's sponsor
        // list) goes to the loopback server, never outside.
        proxy_->SetHttpProxy(server_->Url(""));
        proxy_->SetNoProxy("127.0.0.1");
        plays_ = 0;
        // Site A: dates with offsets, site B: plain GMT dates.
        feedA_ = Rss({{"A morning", "Mon, 30 Nov 2026 09:00:00 +0900"},
                      {"A evening", "Mon, 30 Nov 2026 20:00:00 +0900"}});
        server_->On("/a.xml", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(feedA_, "text/xml");
        });
        // Site B's answer is fixed and carries a Last-Modified header. Site A's handler sends
        // none.
        server_->Answer("/b.xml", 200, {{"Last-Modified", "Mon, 30 Nov 2026 23:30:00 GMT"}},
                        Rss({{"B noon", "Mon, 30 Nov 2026 12:00:00 GMT"},
                             {"B night", "Mon, 30 Nov 2026 23:30:00 GMT"}}));
        QFile favourites(dir_->filePath("subscription.rsssite"));
        QVERIFY(favourites.open(QIODevice::WriteOnly));
        // Tab-separated lines ending in CRLF. The colour field is stored with its bytes in
        // reverse: be501e shows as 0x1E50BE and 28a050 as 0x50A028.
        const std::string lines =
            "0\tSite A\t" + server_->Url("/a.xml") + "\tSite A.rssitem\t\t\tbe501e\t-1\t0\t0\r\n" +
            "0\tSite B\t" + server_->Url("/b.xml") + "\tSite B.rssitem\t\t\t28a050\t-1\t1\t0\r\n";
        favourites.write(lines.data(), static_cast<qint64>(lines.size()));
        favourites.close();
        QFile options(dir_->filePath("ticker.option"));
        QVERIFY(options.open(QIODevice::WriteOnly));
        // Turns the notification sound on, so each qualifying pass reaches CountingPlayer::Play.
        options.write("<usesound>=\"1\"\r\n<sound>=\"/sounds/news.wav\"\r\n");
    }

    void cleanup() {
        session_.reset();
        server_.reset();
        proxy_.reset();
        Clock::ResetNow();
    }

    void showsTheNewestHeadlineFirstInItsSitesColour() {
        auto ticker = StartTicker();
        QVERIFY(ticker);
        QTRY_VERIFY(PassOver(*ticker));
        QCOMPARE(ticker->Session().Headlines().GetCount(), 4);
        // Dates in local (Japan) time: the +0900 ones as written, GMT ones 9 hours on.
        const char* order[] = {"B night", "B noon", "A evening", "A morning", "B night"};
        const std::uint32_t colours[] = {0x50A028, 0x50A028, 0x1E50BE, 0x1E50BE, 0x50A028};
        // The newest is on the line as soon as the pass ends; the rest follow.
        for (int i = 0; i < 5; ++i) {
            if (i > 0) ShowNext(*ticker);
            QCOMPARE(QString::fromStdString(ticker->Scroller()->GetFeedItem().title),
                     QString(order[i]));
            QCOMPARE(ticker->Scroller()->Model().FeedColour(), colours[i]);
        }
        // 23:30 GMT plus nine hours gives 08:30 the next day, so the newest stored date is in
        // local time.
        QCOMPARE(ticker->Session().Headlines().GetAt(0).date.Format(kSecondFormat),
                 std::string("2026/12/01 08:30:00"));
    }

    void playsTheSoundOncePerNewerNewestItem() {
        auto ticker = StartTicker();
        QVERIFY(ticker);
        QTRY_VERIFY(PassOver(*ticker));
        // The first pass finds a newest item where there was none before, so the sound plays
        // exactly once.
        QCOMPARE(plays_, 1);
        ShowNext(*ticker);
        ShowNext(*ticker);

        ticker->StartUpdate(false);  // nothing new
        QTRY_VERIFY(PassOver(*ticker));
        QCOMPARE(plays_, 1);
        // An update with no new items leaves the rotation where the two ShowNext calls put it
        // instead of starting over.
        QCOMPARE(ticker->Session().Rotation().Cursor(), 3);  // the rotation goes on

        // 11:00 on 1 December is later than B night's 08:30, so this item is the new newest. The
        // sound plays again and it is the next headline shown.
        feedA_ = Rss({{"A breaking", "Tue, 01 Dec 2026 11:00:00 +0900"}});
        ticker->StartUpdate(false);
        QTRY_VERIFY(PassOver(*ticker));
        QCOMPARE(plays_, 2);
        ShowNext(*ticker);
        QCOMPARE(ticker->Scroller()->GetFeedItem().title, std::string("A breaking"));
    }

    void timerStartsPassesOnlyWhenIdleAndDue() {
        auto ticker = StartTicker();
        QVERIFY(ticker);
        QTRY_VERIFY(PassOver(*ticker));
        const std::size_t requests = server_->RequestCount();

        // The sponsor cycle is not due in this test.
        ticker->Session().ScheduleFirstSponsorFetch(DateTime::FromFields(2030, 1, 1));
        // The clock still reads the time of the first pass, so no periodic pass is due.
        ticker->Tick();  // not due yet
        QVERIFY(PassOver(*ticker));

        Clock::SetFakeNow(DateTime::FromFields(2026, 12, 1, 12, 16, 0));
        bool startedWhileMenuOpen = true;
        // ShowMenu does not return until the menu closes, so this lambda runs while the menu is
        // open. A Tick there that is due must still start nothing, and the menu-open state must
        // stay.
        QTimer::singleShot(50, [&] {
            QCOMPARE(ticker->Session().Busy(), int(TickerSession::kMenuOpen));
            ticker->Tick();
            startedWhileMenuOpen = ticker->Session().Worker().IsRunning() ||
                                   ticker->Session().Busy() != TickerSession::kMenuOpen;
            ticker->Menu()->close();
        });
        ticker->ShowMenu(QPoint(10, 10));
        QVERIFY(!startedWhileMenuOpen);
        // The same request count proves that no feed was contacted while the menu was open.
        QCOMPARE(server_->RequestCount(), requests);

        // Idle and due: a periodic pass. B's server says it is unchanged; A's
        // sends no date, so A is fetched again (its items are known already).
        ticker->Tick();
        QTRY_VERIFY(PassOver(*ticker));
        const auto all = server_->Requests();
        std::vector<std::string> asked;
        for (std::size_t i = requests; i < all.size(); ++i)
            asked.push_back(all[i].method + " " + all[i].target.substr(all[i].target.rfind('/')));
        // The feeds are checked side by side, so only the set is fixed.
        std::sort(asked.begin(), asked.end());
        // Sorted order. B's Last-Modified lets a HEAD alone settle that B is unchanged. A's HEAD
        // gives no date, so a GET follows, and its two items are already known, which keeps the
        // count at four and the sound silent.
        const std::vector<std::string> want = {"GET /a.xml", "HEAD /a.xml", "HEAD /b.xml"};
        QCOMPARE(asked, want);
        QCOMPARE(ticker->Session().Headlines().GetCount(), 4);
        QCOMPARE(plays_, 1);
    }

    void logsEverySitesOutcomeOnlyWhenAskedTo() {
        // Static because the handler is a lambda with no captures, which is needed for it to
        // convert to the function pointer QtMessageHandler.
        static QStringList lines;
        lines.clear();
        const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext& context, const QString& text) {
                if (QByteArray(context.category) == "rssscroda.feeds") lines << text;
            });
        for (const bool on : {false, true}) {
            // Turns on debug output for every rssscroda category. An empty rule set goes back to
            // the default, in which these debug lines are not printed.
            QLoggingCategory::setFilterRules(on ? QStringLiteral("rssscroda.*.debug=true")
                                                : QString());
            lines.clear();
            auto ticker = StartTicker();
            QVERIFY(ticker);
            QTRY_VERIFY(PassOver(*ticker));
            if (!on) {
                QVERIFY2(lines.isEmpty(), qPrintable(lines.join('\n')));
                continue;
            }
            // One line per site, each reporting its two new items and the time the fetch took.
            QCOMPARE(lines.size(), 2);
            const QRegularExpression line(QStringLiteral(
                R"(^http://127\.0\.0\.1:\d+/(a|b)\.xml: fetched, 2 new items \(\d+ ms\)$)"));
            for (const QString& text : lines)
                QVERIFY2(line.match(text).hasMatch(), qPrintable(text));
        }
        QLoggingCategory::setFilterRules(QString());
        // Puts back the earlier rules and handler, so later tests log normally.
        qInstallMessageHandler(previous);
    }

    void firstHeadlineShowsAsSoonAsTheFirstPassEnds() {
        auto ticker = StartTicker();
        QVERIFY(ticker);
        // No frame timer runs before the first headline, so the end of the
        // first pass puts it on the line at once.
        QVERIFY(!ticker->Scroller()->IsAnimating());
        QTRY_VERIFY(PassOver(*ticker));
        QCOMPARE(ticker->Scroller()->GetFeedItem().title, std::string("B night"));
        QVERIFY(ticker->Scroller()->IsAnimating());
        QCOMPARE(ticker->Scroller()->Model().Speed(), 30);
        QCOMPARE(ticker->Scroller()->Model().Step(), 3);
    }

    void menuDuringAPassKeepsThePassPendingUntilItsDoneMessage() {
        std::atomic<bool> release{false};
        struct Release {
            std::atomic<bool>& flag;
            // Setting the flag in a destructor frees the blocked handler even when a failed check
            // leaves the test early, so the server's thread can finish when the server is
            // destroyed.
            ~Release() { flag = true; }
        } releaseAtEnd{release};
        server_->On("/a.xml", [this, &release](const httplib::Request&, httplib::Response& res) {
            while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            res.set_content(feedA_, "text/xml");
        });
        auto ticker = StartTicker();
        QVERIFY(ticker);
        int busyInMenu = -1;
        QTimer::singleShot(50, [&] {
            busyInMenu = ticker->Session().Busy();
            ticker->Menu()->close();
        });
        ticker->ShowMenu(QPoint(10, 10));
        // Opening the menu during a pass does not replace the running state, and closing it leaves
        // the pass running until the worker reports that it is done.
        QCOMPARE(busyInMenu, int(TickerSession::kUpdateRunning));
        QCOMPARE(ticker->Session().Busy(), int(TickerSession::kUpdateRunning));
        release = true;
        QTRY_VERIFY(PassOver(*ticker));
        QCOMPARE(ticker->Session().Headlines().GetCount(), 4);
    }
};

RSSSCRODA_UI_TEST_MAIN(TickerUpdateTest)
#include "TickerUpdateTest.moc"
