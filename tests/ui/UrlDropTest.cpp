// Drops onto a window with the URL drop target, delivered as the platform
// delivers them (drag enter, drag move, drop), against a local feed server:
// what is reported, what is warned about, what is fetched and what is not.
#include <QMessageBox>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

#include "LoopbackServer.h"
#include "UiTestEnvironment.h"
#include "ticker/CUrlDropTarget.h"

namespace {

const std::string kFeed =
    "<?xml version=\"1.0\"?><rss version=\"2.0\"><channel><title>T</title>"
    "<item><title>見出し</title></item></channel></rss>";

// "text/x-moz-url" as browsers write it: UTF-16 in host order, zero-terminated.
QByteArray MozUrl(const QString& text) {
    // The terminating zero is appended as a character, so the bytes end with a two-byte zero:
    // "a\nB" becomes four characters and eight bytes.
    const QString terminated = text + QChar(0);
    return QByteArray(reinterpret_cast<const char*>(terminated.utf16()), terminated.size() * 2);
}

// kNotDelivered means the counter never saw the drop, kIgnored that the drop arrived but was
// turned down, kAccepted that it was taken.
enum class Dropped { kNotDelivered, kIgnored, kAccepted };

// Counts the drops that reach a widget; installed after the drop target, it
// sees them before the target does.
class DropCounter : public QObject {
public:
    int count = 0;

protected:
    // Returns false so each drop still goes on to the drop target after being counted.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Drop) ++count;
        return false;
    }
};

// One warning as the target's hook hands it over, kept so a test can check its owner, caption and
// text instead of a shown box.
struct Warning {
    QWidget* owner;
    QString caption;
    QString text;
};

}  // namespace

class UrlDropTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    // Each feed URL below points at this local server, so its request count tells whether a drop
    // led to a fetch.
    std::unique_ptr<LoopbackServer> server_;
    std::unique_ptr<ScopedProxyEnvironment> proxy_;
    QString feedUrl_, pageUrl_, missingUrl_, localFeed_;

    std::unique_ptr<QWidget> window_;
    CUrlDropTarget* target_ = nullptr;
    // Made once for the whole class and installed again on each new window, so its count keeps
    // rising and Drop compares against the count before each drop.
    std::unique_ptr<DropCounter> drops_ = std::make_unique<DropCounter>();
    std::vector<Warning> warnings_;

    QString Path(const QString& name) const { return dir_.path() + "/" + name; }
    void WriteFile(const QString& name, const QByteArray& bytes) const {
        QFile file(Path(name));
        // A failed open makes the QVERIFY return from this helper, so the test fails without
        // writing anything.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // A drag entering and moving over the window; whether it was accepted.
    bool Drag(const QMimeData& mime, Qt::DropActions actions,
              Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QDragEnterEvent enter(QPoint(5, 5), actions, &mime, Qt::LeftButton, modifiers);
        QCoreApplication::sendEvent(window_.get(), &enter);
        QDragMoveEvent move(QPoint(6, 6), actions, &mime, Qt::LeftButton, modifiers);
        QCoreApplication::sendEvent(window_.get(), &move);
        // Both the enter and the move have to be accepted; a drag taken on enter but refused on
        // move would not be dropped.
        return enter.isAccepted() && move.isAccepted();
    }
    // The drop and the check that follows it. The window must have taken a
    // drag first, or Qt does not deliver the drop to it.
    Dropped Drop(const QMimeData& mime, Qt::DropActions actions,
                 Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        const int seen = drops_->count;
        QDropEvent drop(QPointF(6, 6), actions, &mime, Qt::LeftButton, modifiers);
        QCoreApplication::sendEvent(window_.get(), &drop);
        // Delivers any queued calls already posted to the target, so whatever the drop set off has
        // run before the checks that follow.
        QCoreApplication::sendPostedEvents(target_, QEvent::MetaCall);
        // An unchanged count means Qt never handed the drop to the window, which happens when no
        // drag was taken first.
        if (drops_->count == seen) return Dropped::kNotDelivered;
        return drop.isAccepted() ? Dropped::kAccepted : Dropped::kIgnored;
    }

    std::unique_ptr<QMimeData> FeedLink() const {
        auto mime = std::make_unique<QMimeData>();
        // The browser link format holds the address and the name on two lines.
        mime->setData("text/x-moz-url", MozUrl(feedUrl_ + "\nFeed"));
        return mime;
    }

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        // Clears the closed-port proxy set for every widget test, so requests reach the local
        // server.
        proxy_ = std::make_unique<ScopedProxyEnvironment>();  // the server is reached directly
        server_ = std::make_unique<LoopbackServer>();
        server_->Answer("/feed.xml", 200, {{"Content-Type", "application/rss+xml"}}, kFeed);
        server_->Answer("/page.html", 200, {{"Content-Type", "text/html"}},
                        "<!DOCTYPE html><html><head><title>Page</title></head><body/></html>");
        feedUrl_ = QString::fromStdString(server_->Url("/feed.xml"));
        pageUrl_ = QString::fromStdString(server_->Url("/page.html"));
        // No answer is registered for this path, so a request for it fails.
        missingUrl_ = QString::fromStdString(server_->Url("/missing.xml"));

        // A feed on disk: if a dropped path or file URL ever reached the
        // parser, it would be read and reported.
        localFeed_ = Path("feed.xml");
        WriteFile("feed.xml", QByteArray::fromStdString(kFeed));
        // A Windows-style Internet shortcut pointing at the served feed, read when its file URL is
        // dropped.
        WriteFile("News.url", "[InternetShortcut]\r\nURL=" + feedUrl_.toUtf8() + "\r\n");
        WriteFile("Link.desktop", "[Desktop Entry]\nType=Link\nName=デスクトップのリンク\nURL=" +
                                      feedUrl_.toUtf8() + "\n");
        // A shortcut to a local path instead of a web address; its row below expects a warning and
        // no request.
        WriteFile("Local.url", "[InternetShortcut]\r\nURL=" + localFeed_.toUtf8() + "\r\n");
    }
    void cleanupTestCase() {
        server_.reset();
        proxy_.reset();
    }

    void init() {
        window_ = std::make_unique<QWidget>();
        HttpOptions fast;
        // Short timeouts keep a failing fetch from holding a test for long.
        fast.connectTimeout = std::chrono::seconds(2);
        fast.lowSpeedTime = std::chrono::seconds(2);
        fast.totalTimeout = std::chrono::seconds(5);
        target_ = new CUrlDropTarget(window_.get(), fast);
        // Installed after the target is made, so this filter runs first and counts the drop before
        // the target handles it.
        window_->installEventFilter(drops_.get());
        warnings_.clear();
        // Each warning is recorded here and no message box opens, so the data-driven test runs
        // without a dialog.
        target_->SetWarningHook(
            [this](QWidget* owner, const QString& caption, const QString& text) {
                warnings_.push_back({owner, caption, text});
            });
    }
    void cleanup() { window_.reset(); }

    void reportsFeedsAndWarnsAboutTheRest_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QByteArray>("data");
        // For a feed, the address the signal carried and the name, which is empty when the drop
        // held none.
        QTest::addColumn<QStringList>("reported");  // address and name; empty: none
        // The other way round from reported: the name first, then the address, as they appear in
        // the warning text.
        QTest::addColumn<QStringList>("warned");    // name and address; empty: none
        // How many requests the local server got from this one drop.
        QTest::addColumn<int>("requests");

        const QString fileUrl = "file://" + localFeed_;
        const QStringList none;
        QTest::newRow("browser link with title")
            << "text/x-moz-url" << MozUrl(feedUrl_ + "\nニュースサイト")
            << QStringList{feedUrl_, "ニュースサイト"} << none << 1;
        QTest::newRow("plain link") << "text/uri-list" << (feedUrl_ + "\r\n").toUtf8()
                                    << QStringList{feedUrl_, ""} << none << 1;
        QTest::newRow("web address as text")
            << "text/plain" << feedUrl_.toUtf8() << QStringList{feedUrl_, ""} << none << 1;
        QTest::newRow("Internet shortcut")
            << "text/uri-list" << ("file://" + Path("News.url")).toUtf8()
            << QStringList{feedUrl_, "News"} << none << 1;
        QTest::newRow("desktop link")
            << "text/uri-list" << ("file://" + Path("Link.desktop")).toUtf8()
            << QStringList{feedUrl_, "デスクトップのリンク"} << none << 1;
        QTest::newRow("name and address cleaned")
            << "text/x-moz-url" << MozUrl(feedUrl_ + "?q=\"x\"\nA\tB \"C\"")
            << QStringList{feedUrl_ + "?q=%22x%22", "A B ＂C＂"} << none << 1;
        QTest::newRow("HTML page") << "text/x-moz-url" << MozUrl(pageUrl_ + "\nただのページ")
                                   << none << QStringList{"ただのページ", pageUrl_} << 1;
        // A failed request warns with an empty name.
        QTest::newRow("missing page")
            << "text/uri-list" << missingUrl_.toUtf8() << none << QStringList{"", missingUrl_} << 1;
        // Links that are no web addresses are never fetched nor read.
        QTest::newRow("script link") << "text/x-moz-url" << MozUrl("javascript:alert(1)\nBM")
                                     << none << QStringList{"BM", "javascript:alert(1)"} << 0;
        QTest::newRow("shortcut to a file")
            << "text/uri-list" << ("file://" + Path("Local.url")).toUtf8() << none
            << QStringList{"Local", localFeed_} << 0;
        QTest::newRow("browser link to a path") << "text/x-moz-url" << MozUrl(localFeed_ + "\nfeed")
                                                << none << QStringList{"feed", localFeed_} << 0;
        // Text and files are no links: nothing happens.
        QTest::newRow("path as text") << "text/plain" << localFeed_.toUtf8() << none << none << 0;
        QTest::newRow("file URL as text") << "text/plain" << fileUrl.toUtf8() << none << none << 0;
        QTest::newRow("script as text")
            << "text/plain" << QByteArray("javascript:alert(1)") << none << none << 0;
        QTest::newRow("dropped file") << "text/uri-list" << fileUrl.toUtf8() << none << none << 0;
        QTest::newRow("browser link to a file")
            << "text/x-moz-url" << MozUrl(fileUrl + "\nfeed.xml") << none << none << 0;
        QTest::newRow("no address")
            << "application/octet-stream" << feedUrl_.toUtf8() << none << none << 0;
    }
    void reportsFeedsAndWarnsAboutTheRest() {
        QFETCH(QString, format);
        QFETCH(QByteArray, data);
        QFETCH(QStringList, reported);
        QFETCH(QStringList, warned);
        QFETCH(int, requests);

        QMimeData mime;
        mime.setData(format, data);
        QSignalSpy spy(target_, &CUrlDropTarget::siteDropped);
        const std::size_t before = server_->RequestCount();

        // Every row's drag is taken, even one whose drop is then ignored: the content is judged
        // only at the drop.
        QVERIFY(Drag(mime, Qt::CopyAction));
        // A drop leading nowhere is ignored, so the source knows nothing was taken.
        const bool taken = !reported.isEmpty() || !warned.isEmpty();
        QVERIFY(Drop(mime, Qt::CopyAction) == (taken ? Dropped::kAccepted : Dropped::kIgnored));
        // The check is over by the time Drop returns, so the target is no longer busy.
        QVERIFY(!target_->Busy());

        // Counts only requests made since this row began, since the server's count keeps growing
        // across rows.
        QCOMPARE(server_->RequestCount() - before, static_cast<std::size_t>(requests));
        QCOMPARE(spy.size(), reported.isEmpty() ? 0 : 1);
        if (!reported.isEmpty()) {
            QCOMPARE(spy[0][0].toString(), reported[0]);
            QCOMPARE(spy[0][1].toString(), reported[1]);
        }
        // At most one warning per drop; the hook list is cleared before each test.
        QCOMPARE(warnings_.size(), std::size_t{warned.isEmpty() ? 0u : 1u});
        if (!warned.isEmpty()) {
            QCOMPARE(warnings_[0].owner, window_.get());
            QCOMPARE(warnings_[0].caption, QString("RssFlinderワーニング情報"));
            QCOMPARE(warnings_[0].text,
                     "ドラッグされたサイトはRSSサイトではありません\n\nサイト名：" + warned[0] +
                         "\nアドレス ：" + warned[1]);
        }
    }

    void takesOnlyCopyAndLinkDrops_data() {
        QTest::addColumn<int>("actions");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("proposed");
        QTest::addColumn<bool>("taken");
        // All three actions offered, so that the modifier alone picks which one Qt proposes.
        const int all = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
        QTest::newRow("copy") << int(Qt::CopyAction) << 0 << int(Qt::CopyAction) << true;
        QTest::newRow("link") << int(Qt::LinkAction) << 0 << int(Qt::LinkAction) << true;
        QTest::newRow("move") << int(Qt::MoveAction) << 0 << int(Qt::MoveAction) << false;
        QTest::newRow("move chosen with Shift")
            << all << int(Qt::ShiftModifier) << int(Qt::MoveAction) << false;
        QTest::newRow("copy chosen with Control")
            << all << int(Qt::ControlModifier) << int(Qt::CopyAction) << true;
    }
    void takesOnlyCopyAndLinkDrops() {
        QFETCH(int, actions);
        QFETCH(int, modifiers);
        QFETCH(int, proposed);
        QFETCH(bool, taken);
        const auto possible = Qt::DropActions(actions);
        const auto keys = Qt::KeyboardModifiers(modifiers);

        const auto mime = FeedLink();
        QDragEnterEvent probe(QPoint(5, 5), possible, mime.get(), Qt::LeftButton, keys);
        // Confirms that Qt proposes the action the row expects, so the rest of the test is about
        // the target and not about how Qt chose.
        QCOMPARE(int(probe.proposedAction()), proposed);

        QSignalSpy spy(target_, &CUrlDropTarget::siteDropped);
        const std::size_t before = server_->RequestCount();
        // A drag whose proposed action is a move is refused; copy and link are taken.
        QCOMPARE(Drag(*mime, possible, keys), taken);
        // A drag taken as a copy can still end in another action: a key
        // pressed at the last moment.
        QVERIFY(Drag(*mime, Qt::CopyAction));
        // The drop itself carries the row's actions and keys, so only its own proposed action
        // decides the outcome.
        QVERIFY(Drop(*mime, possible, keys) == (taken ? Dropped::kAccepted : Dropped::kIgnored));
        QCOMPARE(spy.size(), taken ? 1 : 0);
        // A refused drop makes no request at all.
        QCOMPARE(server_->RequestCount() - before, std::size_t{taken ? 1u : 0u});
    }

    // One check at a time: a drop while the warning is open is refused.
    void refusesDropsUntilTheCheckIsOver() {
        const auto feed = FeedLink();
        QMimeData page;
        page.setData("text/uri-list", pageUrl_.toUtf8());
        bool dragTakenDuringWarning = true;
        Dropped dropDuringWarning = Dropped::kAccepted;
        target_->SetWarningHook([&](QWidget*, const QString&, const QString&) {
            // Runs while the first check is still open, from inside the warning, so these calls
            // re-enter the target during its check.
            dragTakenDuringWarning = Drag(*feed, Qt::CopyAction);
            dropDuringWarning = Drop(*feed, Qt::CopyAction);
        });
        QSignalSpy spy(target_, &CUrlDropTarget::siteDropped);

        QVERIFY(Drag(page, Qt::CopyAction));
        QVERIFY(Drop(page, Qt::CopyAction) == Dropped::kAccepted);
        QVERIFY(!dragTakenDuringWarning);
        // Either outcome short of acceptance counts: the drop may never reach the target or reach
        // it and be ignored.
        QVERIFY(dropDuringWarning != Dropped::kAccepted);
        QCOMPARE(spy.size(), 0);

        // Once the warning is over the same feed is taken, so the refusal lasted only for the
        // check.
        QVERIFY(Drag(*feed, Qt::CopyAction));
        QVERIFY(Drop(*feed, Qt::CopyAction) == Dropped::kAccepted);
        QCOMPARE(spy.size(), 1);
    }

    void warnsWithAMessageBoxOwnedByTheWindow() {
        // Replaces the target made in init with one that has no hook, so the real message box
        // opens.
        delete target_;
        target_ = new CUrlDropTarget(window_.get());  // the default warning
        // The counter is removed and installed again so it runs ahead of the new target's
        // handling.
        window_->installEventFilter(drops_.get());    // in front again
        QMimeData page;
        page.setData("text/x-moz-url", MozUrl(pageUrl_ + "\nページ"));

        QString title, text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QWidget* owner = nullptr;
        QTimer poll;
        // The box is modal and opens inside Drop, so polling from this timer is the only way to
        // reach it and close it.
        connect(&poll, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            title = box->windowTitle();
            text = box->text();
            icon = box->icon();
            owner = box->parentWidget();
            box->accept();
        });
        poll.start(10);
        QVERIFY(Drag(page, Qt::LinkAction));
        QVERIFY(Drop(page, Qt::LinkAction) == Dropped::kAccepted);
        // Stopped before the comparisons, so no later poll changes the values read from the box.
        poll.stop();

        QCOMPARE(title, CUrlDropTarget::WarningCaption());
        QCOMPARE(text, CUrlDropTarget::WarningText("ページ", pageUrl_));
        QCOMPARE(icon, QMessageBox::Warning);
        QCOMPARE(owner, window_.get());
    }

    // Removing the target ends the window's drops.
    void deletingTheTargetEndsTheDrops() {
        const auto feed = FeedLink();
        delete target_;
        target_ = nullptr;
        // Deleting the target switches drops off on the window, so the next drag is refused
        // outright.
        QVERIFY(!window_->acceptDrops());
        QVERIFY(!Drag(*feed, Qt::CopyAction));
    }
};

RSSSCRODA_UI_TEST_MAIN(UrlDropTest)
#include "UrlDropTest.moc"
