// The sponsor cycle through the strip: the portal's sponsor list, the sponsor
// feeds with their channel images, the filtered info line beside the banner,
// and the two drop-down lists.
#include <QBuffer>
#include <QDesktopServices>
#include <QImage>
#include <QTemporaryDir>

#include "LoopbackServer.h"
#include "UiTestEnvironment.h"
#include "feeds/ServiceHosts.h"
#include "feeds/SponsorListWorker.h"
#include "storage/Clock.h"
#include "ticker/CFeedListBox.h"
#include "ticker/CFeedListWnd.h"
#include "ticker/CPictureStatic.h"
#include "ticker/CScrollStaticRev2.h"
#include "ticker/CTickerWnd.h"

namespace {

std::string Item(const std::string& title, const std::string& number) {
    return "<item><title>" + title + "</title><link>http://sponsor.example/" + number +
           "</link><description>" + number +
           "</description><pubDate>Tue, 01 Dec 2026 09:00:00 GMT</pubDate></item>";
}

std::string Feed(const std::string& items, const std::string& image) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><rss version=\"2.0\"><channel>"
           "<image><url>" +
           image + "</url><link>http://sponsor.example/home</link></image>" + items +
           "</channel></rss>";
}

std::string Png(QColor colour) {
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

}  // namespace

// Receives the links the strip opens instead of a browser.
class LinkCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened << url; }
};

class SponsorCycleTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<ScopedProxyEnvironment> proxy_;
    std::unique_ptr<LoopbackServer> server_;
    std::unique_ptr<TickerSession> session_;
    LinkCatcher links_;
    const DateTime start_ = DateTime::FromFields(2026, 12, 1, 12, 0, 0);

    std::unique_ptr<CTickerWnd> StartTicker() {
        const std::string folder = dir_->path().toStdString() + "/";
        session_ = std::make_unique<TickerSession>(
            TickerSession::Setup{DataFolders(folder, {}, true),
                                 StartupEntry(folder + "autostart.desktop", ""), HttpOptions{}});
        auto ticker = std::make_unique<CTickerWnd>(*session_);
        if (!ticker->Create(StripGeometry::Initial(ticker->WorkArea()))) return nullptr;
        return ticker;
    }

    static bool StartUpPassOver(const CTickerWnd& ticker) {
        return ticker.Session().Busy() == TickerSession::kIdle &&
               !ticker.Session().Worker().IsRunning();
    }

    // The periodic tick once the first sponsor fetch is due; waits for the
    // whole cycle: the list, then the info pass over the sponsor feeds.
    static bool RunSponsorCycle(CTickerWnd& ticker, const DateTime& at) {
        Clock::SetFakeNow(at);
        ticker.Tick();
        if (!ticker.Session().SponsorFetching()) return false;
        return QTest::qWaitFor([&] {
            return !ticker.Session().SponsorFetching() && !ticker.Session().InfoUpdating();
        });
    }

private slots:
    void initTestCase() { QDesktopServices::setUrlHandler("http", &links_, "open"); }
    void cleanupTestCase() { QDesktopServices::unsetUrlHandler("http"); }

    void init() {
        Clock::SetFakeNow(start_);
        dir_ = std::make_unique<QTemporaryDir>();
        proxy_ = std::make_unique<ScopedProxyEnvironment>();
        server_ = std::make_unique<LoopbackServer>();
        // Feeds on 127.0.0.1 directly; the portal through the loopback server.
        proxy_->SetHttpProxy(server_->Url(""));
        proxy_->SetNoProxy("127.0.0.1");
        links_.opened.clear();

        const std::string list =
            "<html>\n<pre>\n; sponsors\n"
            "zidevu\t" +
            server_->Url("/weather.xml") +
            "\t2f6fb0\n"
            "ruvireva\t" +
            server_->Url("/fortune.xml") +
            "\tFF0000\n"
            "</pre>\nzidevu\thttp://never.example/\t0\n";
        const std::string portal = SponsorListUrl();
        server_->Answer(portal.substr(0, portal.find('?')), 200, {}, list);
        server_->Answer(
            "/weather.xml", 200, {},
            Feed(Item("東京 晴れ", "1") + Item("大阪 くもり", "1"), server_->Url("/weather.png")));
        server_->Answer("/fortune.xml", 200, {},
                        Feed(Item("おひつじ座 ★★★", "1") + Item("おうし座 ★☆☆", "1") +
                                 Item("ふたご座とかに座 ★★☆", "1"),
                             server_->Url("/fortune.png")));
        server_->Answer("/weather.png", 200, {}, Png(Qt::blue));
        server_->Answer("/fortune.png", 200, {}, Png(Qt::red));
        QFile options(dir_->filePath("ticker.option"));
        QVERIFY(options.open(QIODevice::WriteOnly));
        // Tokyo's weather only; the signs of bits 0 and 2 only.
        options.write("<weather-area>=\"東京\"\r\n<disp-fortune>=\"5\"\r\n");
    }

    void cleanup() {
        session_.reset();
        server_.reset();
        proxy_.reset();
        Clock::ResetNow();
    }

    void infoLineShowsTheFilteredSponsorEntriesBesideTheirChannelImages() {
        auto ticker = StartTicker();
        QVERIFY(ticker);
        QTRY_VERIFY(StartUpPassOver(*ticker));
        ticker->Tick();  // not due yet: the first fetch comes 30 s after start
        QVERIFY(!ticker->Session().SponsorFetching());
        QVERIFY(RunSponsorCycle(*ticker, start_.AddDays(31 / 86400.0)));

        // Osaka's weather and the sign of bit 1 are gone; the title with two
        // sign names (bits 2 and 3; 3 is clear) is gone once.
        const ItemList& info = ticker->Session().InfoList();
        QStringList titles;
        for (const RssItem& item : info.items()) titles << QString::fromStdString(item.title);
        titles.sort();
        QCOMPARE(titles, QStringList({"おひつじ座 ★★★", "東京 晴れ"}));
        QCOMPARE(info.GetImageCount(), 2);

        // The first entry is on the info line at once, in its sponsor's colour,
        // with its feed's channel image in the banner.
        const RssItem shown = ticker->Scroller()->Model().InfoLine().item;
        QVERIFY(!shown.title.empty());
        const bool weather = shown.title == "東京 晴れ";
        QCOMPARE(ticker->Scroller()->Model().InfoLine().colour, weather ? 0x2F6FB0u : 0xFF0000u);
        QVERIFY(!ticker->Banner()->Picture().Empty());
        const std::uint32_t picture = ticker->Banner()->Picture().Pixels()[0];
        QCOMPARE(picture, weather ? 0x0000FFu : 0xFF0000u);
        QCOMPARE(ticker->Banner()->GetLink(), std::string("http://sponsor.example/home"));

        // The rotation moves on to the other entry and its picture.
        emit ticker->Scroller()->tickerNextInfo();
        QVERIFY(ticker->Scroller()->Model().InfoLine().item.title != shown.title);
        QCOMPARE(ticker->Banner()->Picture().Pixels()[0], weather ? 0xFF0000u : 0x0000FFu);

        // Nothing after "</pre>" was read; the next cycle comes 5 minutes later.
        QCOMPARE(ticker->Session().SponsorSites().GetCount(), 2);
        ticker->Tick();
        QVERIFY(!ticker->Session().SponsorFetching());
        QVERIFY(RunSponsorCycle(*ticker, start_.AddDays((31 + 301) / 86400.0)));
    }

    void failedSponsorListIsTriedAgainAfterAPause() {
        const std::string portal = SponsorListUrl();
        server_->On(portal.substr(0, portal.find('?')),
                    [](const httplib::Request&, httplib::Response& res) {
                        res.set_content_provider(
                            100, "text/plain",
                            [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
                    });
        auto ticker = StartTicker();
        QVERIFY(ticker);
        QTRY_VERIFY(StartUpPassOver(*ticker));
        Clock::SetFakeNow(start_.AddDays(31 / 86400.0));
        ticker->Tick();
        QVERIFY(ticker->Session().SponsorFetching());
        QTRY_VERIFY(!ticker->Session().SponsorWorker().IsRunning());
        ticker->Tick();  // notices the failure
        QVERIFY(!ticker->Session().SponsorFetching());
        const std::size_t requests = server_->RequestCount();
        ticker->Tick();  // not on every tick ...
        QCOMPARE(server_->RequestCount(), requests);
        Clock::SetFakeNow(start_.AddDays((31 + 121) / 86400.0));
        ticker->Tick();  // ... but after the pause
        QVERIFY(ticker->Session().SponsorFetching());
    }

    void dropDownButtonsOpenAndCloseTheLists() {
        server_->Answer("/mine.xml", 200, {},
                        Feed(Item("私のニュース", "0") + Item("もうひとつ", "0"), ""));
        QFile favourites(dir_->filePath("subscription.rsssite"));
        QVERIFY(favourites.open(QIODevice::WriteOnly));
        favourites.write(("0\tMine\t" + server_->Url("/mine.xml") + "\tMine.rssitem\r\n").c_str());
        favourites.close();
        auto ticker = StartTicker();
        QVERIFY(ticker);
        QTRY_VERIFY(StartUpPassOver(*ticker));
        CScrollStaticRev2* scroller = ticker->Scroller();

        // No info entries yet: the info list opens nothing and its arrow stays closed.
        scroller->SetOpenList(1);
        emit scroller->tickerShowList(2);
        QVERIFY(!ticker->List());
        QCOMPARE(scroller->OpenList(), 0);

        // The feed list, named "feed_list", above the scroller.
        scroller->SetOpenList(2);
        emit scroller->tickerShowList(1);
        QPointer<CFeedListWnd> list = ticker->List();
        QVERIFY(list);
        QCOMPARE(list->Name(), QStringLiteral("feed_list"));
        QCOMPARE(list->ListBox()->count(), 2);
        const QRect scrollerOnScreen(ticker->mapToGlobal(scroller->geometry().topLeft()),
                                     scroller->size());
        QCOMPARE(list->geometry().bottom(), scrollerOnScreen.top());  // one pixel of overlap
        QCOMPARE(list->height(), 212);

        // It follows the strip.
        ticker->move(ticker->pos() - QPoint(30, 40));
        QTRY_COMPARE(list->geometry().left(),
                     ticker->mapToGlobal(scroller->geometry().topLeft()).x() + 1);

        // A second click on the same button closes it.
        emit scroller->tickerShowList(1);
        QVERIFY(!ticker->List());
        QTRY_VERIFY(!list);

        // A double click on a row opens its link through the strip and closes the list.
        scroller->SetOpenList(2);
        emit scroller->tickerShowList(1);
        list = ticker->List();
        QVERIFY(list);
        emit list->ListBox()->itemOpened(list->ListBox()->ItemAt(0));
        QCOMPARE(links_.opened.size(), 1);
        QCOMPARE(links_.opened[0].host(), QStringLiteral("sponsor.example"));
        QCOMPARE(scroller->OpenList(), 0);
        QTRY_VERIFY(!list);
    }
};

RSSSCRODA_UI_TEST_MAIN(SponsorCycleTest)
#include "SponsorCycleTest.moc"
