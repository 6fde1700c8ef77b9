// The keyword search page against the portal played by a loopback server
// (through http_proxy): queries, EUC-JP result pages, further pages, the
// painted messages, the check boxes, adding, the preview and a hung portal.
#include <QAccessible>
#include <QComboBox>
#include <QDesktopServices>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "LoopbackServer.h"
#include "UiTestEnvironment.h"
#include "feeds/KeywordEncoding.h"
#include "feeds/ServiceHosts.h"
#include "settings/CKeywordPage.h"
#include "settings/COptionSheet.h"
#include "settings/CSearchListCtrl.h"
#include "settings/CSiteArrayDlg.h"
#include "storage/SiteList.h"
#include "storage/TextCodec.h"
#include "ticker/CFeedListBox.h"

namespace {

// The portal's search page as the proxied request names it: the full http URL, so the loopback
// server, reached through http_proxy, answers for the portal host.
const std::string kPortalPage = std::string("http://") + ServiceHosts::kFeedPortal + "/search.html";
const char* const kNothingFound = "該当サイトなし。。。";
const char* const kSearching = "現在キーワード検索中です。\nしばらくお待ちください。。。";

// Converts in two steps, UTF-8 to CP932 and then CP932 to EUC-JP, so titles and keywords reach the
// page in the bytes the portal sends.
std::string Euc(const std::string& utf8) {
    return Cp932ToEucJp(TextCodec::Utf8ToCp932(utf8));
}

// One feed as the portal lists it; the title is converted only when a page is built.
struct Site {
    std::string title;  // UTF-8; sent in EUC-JP
    std::string address;
};

// A result page of the portal as it sends it: EUC-JP, CR LF, alternate links
// in the head, a pager whose links carry the keyword, then an RSS block that
// ends what is read.
std::string ResultPage(const std::vector<Site>& sites, const std::string& encodedKeyword,
                       const std::vector<int>& pages, const std::vector<Site>& after = {}) {
    // Each line ends in CR LF, as the portal sends them, so the page's parser must cope with the
    // extra CR before each newline.
    std::string body = "<html><head><title>" + Euc("検索結果") + "</title>\r\n";
    // Sites before the pager become alternate links in the head; these are the rows the page is
    // expected to show.
    for (const Site& s : sites)
        body += "<link rel=\"alternate\" type=\"application/rss+xml\" title=\"" + Euc(s.title) +
                "\" href=\"" + s.address + "\">\r\n";
    // The pager div repeats the encoded keyword in data-q, and each page link below carries it
    // again in its query.
    body += "</head><body>\r\n<div class=\"pager\" data-q=\"kw=" + encodedKeyword + "\">\r\n";
    // Page numbers are written as given, duplicates included; for example {2, 3, 2} gives three
    // links, two of them to page 2.
    for (const int page : pages)
        body += "<a href=\"?ct=&kw=" + encodedKeyword + "&p=" + std::to_string(page) + "\">" +
                std::to_string(page) + "</a>\r\n";
    // Sites after the opening RDF tag are still alternate links but must be ignored, since the RSS
    // block ends what the page reads.
    body += "</div>\r\n<rdf:RDF>\r\n";
    for (const Site& s : after)
        body += "<link rel=\"alternate\" title=\"" + Euc(s.title) + "\" href=\"" + s.address +
                "\">\r\n";
    return body + "</rdf:RDF></body></html>\r\n";
}

// Builds one RSS 2.0 item with the title, link and publication date spliced in unescaped.
std::string Item(const char* title, const char* link, const char* date) {
    return std::string("<item><title>") + title + "</title><link>" + link + "</link><pubDate>" +
           date + "</pubDate></item>";
}

// Three items, not in date order.
const std::string kThreeItemFeed =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><rss version=\"2.0\"><channel><title>t</title>" +
    Item("二番目の記事", "http://feeds.example/2", "Tue, 01 Dec 2026 09:00:00 GMT") +
    Item("一番目の記事", "file:///etc/passwd", "Wed, 02 Dec 2026 09:00:00 GMT") +
    Item("三番目の記事", "https://feeds.example/3", "Mon, 30 Nov 2026 09:00:00 GMT") +
    "</channel></rss>";

// The pixels of a grabbed widget that are not white: their bounds and the
// darkest of them.
struct Ink {
    // Starts empty, so a grab with no non-white pixel leaves box empty and the caller's isEmpty
    // check fails.
    QRect box;
    // Starts at white so the first inked pixel always replaces it.
    QRgb darkest = qRgb(255, 255, 255);
};

Ink InkOf(QWidget* widget) {
    // Converted to RGB32 so each pixel compares exactly against qRgb values whatever format the
    // grab had.
    const QImage image = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    Ink ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (pixel == qRgb(255, 255, 255)) continue;
            // Grows the bounds by uniting one-pixel rectangles; the result is the smallest
            // rectangle around all non-white pixels.
            ink.box |= QRect(x, y, 1, 1);
            // Compares by qGray, so the darkest pixel is the one with the lowest grey level, not
            // the lowest raw value.
            if (qGray(pixel) < qGray(ink.darkest)) ink.darkest = pixel;
        }
    return ink;
}

// Notes, for the server's thread, whether the result list was painted with
// the waiting text while it had no rows.
class PaintWatch : public QObject {
public:
    // Filters the viewport, not the list itself, because paint events of a scrolling view go to
    // its viewport.
    explicit PaintWatch(CSearchListCtrl* list) : list_(list) {
        list->viewport()->installEventFilter(this);
    }
    // Atomic because the server's handler thread reads it while the GUI thread sets it.
    std::atomic<bool> waitingPainted{false};

protected:
    // Returns false every time, so painting goes on as usual; the filter only looks.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && list_->RowCount() == 0 &&
            list_->Message() == QString::fromUtf8(kSearching))
            waitingPainted = true;
        return false;
    }

private:
    CSearchListCtrl* list_;
};

}  // namespace

// Receives the links the page opens instead of a browser.
class LinkCatcher : public QObject {
    Q_OBJECT
public:
    // Every URL handed to QDesktopServices for the registered schemes ends up here in call order.
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened << url; }
};

class KeywordPageTest : public QObject {
    Q_OBJECT

private:
    // The three arguments of one call to the folder chooser, kept so tests can check who asked and
    // with which lists.
    struct ChooserCall {
        QWidget* parent;
        SiteList* favourites;
        SiteList* sites;
    };

    std::unique_ptr<ScopedProxyEnvironment> proxy_;
    std::unique_ptr<LoopbackServer> server_;
    SiteList favourites_;
    SiteList sites_;
    std::unique_ptr<CKeywordPage> page_;
    LinkCatcher links_;
    std::vector<ChooserCall> chooserCalls_;
    // What the chooser returns on its next call; reset to a default value before each test.
    CKeywordPage::ChosenFolder chooserAnswer_;

    // Short limits so a hung portal ends the search within about two seconds of total time; the
    // hung-portal test allows five.
    static HttpOptions Lowered() {
        HttpOptions http;
        http.connectTimeout = std::chrono::milliseconds(1000);
        http.lowSpeedTime = std::chrono::seconds(1);
        http.totalTimeout = std::chrono::milliseconds(2000);
        return http;
    }

    CSearchListCtrl* List() const { return page_->ResultList(); }

    // Sets the category and keyword, then starts the search by Return in the field or by a click
    // on the button; the search is expected to have finished once this returns, as the callers
    // check results right after.
    void Search(const char* keyword, int category = 0, bool withReturn = false) {
        page_->CategoryList()->setCurrentIndex(category);
        page_->KeywordField()->setText(QString::fromUtf8(keyword));
        if (withReturn)
            QTest::keyClick(page_->KeywordField(), Qt::Key_Return);
        else
            QTest::mouseClick(page_->SearchButton(), Qt::LeftButton);
    }

    // The portal: page 1 without "p=", further pages by number; others 404.
    void ServePortal(std::map<int, std::string> pages) {
        // The map is captured by value, so it must hold every page the test needs; later calls
        // replace the handler for the same page.
        server_->On(kPortalPage, [pages](const httplib::Request& req, httplib::Response& res) {
            // Reads the page number after "&p="; for example a target ending "kw=%61&p=3" gives 3,
            // one without "&p=" gives 1.
            const auto p = req.target.find("&p=");
            const int number = p == std::string::npos ? 1 : std::atoi(req.target.c_str() + p + 3);
            const auto page = pages.find(number);
            // An unknown page number gets 404 with no body.
            res.status = page == pages.end() ? 404 : 200;
            if (page != pages.end()) res.set_content(page->second, "text/html; charset=EUC-JP");
        });
    }

    // The request targets in the order the server received them.
    std::vector<std::string> Targets() const {
        std::vector<std::string> out;
        for (const auto& r : server_->Requests()) out.push_back(r.target);
        return out;
    }

    // Row titles from top to bottom, for comparison in one step.
    QStringList RowNames() const {
        QStringList names;
        for (int row = 0; row < List()->RowCount(); ++row) names << List()->RowName(row);
        return names;
    }

    // Rows A, B and C from one page.
    void SearchThreeSites() {
        // The keyword "a" arrives percent-encoded as "%61", and the pager is empty, so no further
        // page is asked for.
        ServePortal({{1, ResultPage({{"A", "http://a.example/rss"},
                                     {"B", "http://b.example/rss"},
                                     {"C", "http://c.example/rss"}},
                                    "%61", {})}});
        Search("a");
        QCOMPARE(List()->RowCount(), 3);
    }

    // Each entry as "path|address", so folders and sites compare as plain strings.
    static std::vector<std::string> Paths(const SiteList& list) {
        std::vector<std::string> paths;
        for (const RssSite& s : list.entries()) paths.push_back(s.path + "|" + s.address);
        return paths;
    }

    // Checks that a one-line `message` is drawn in the empty list: message
    // grey, 10 points, centred across and from top to bottom.
    void VerifyPaintedMessage(const char* message) {
        // The message is only painted while the list has no rows.
        QCOMPARE(List()->RowCount(), 0);
        QCOMPARE(List()->Message(), QString::fromUtf8(message));
        QCOMPARE(List()->MessageFont().pointSize(), 10);
        QWidget* viewport = List()->viewport();
        const Ink ink = InkOf(viewport);
        QVERIFY(!ink.box.isEmpty());
        // The darkest pixel must be exactly this grey; antialiased edges are lighter, so this
        // checks the colour of the glyphs' cores.
        QCOMPARE(ink.darkest, qRgb(0x9C, 0x9A, 0x9C));
        const QFontMetrics metrics(List()->MessageFont());
        const int advance = metrics.horizontalAdvance(QString::fromUtf8(message));
        // Horizontal centring: with a viewport 740 wide and text 200 wide, left is 270 and the ink
        // must start between 268 and 272.
        const int left = (viewport->width() - advance) / 2;
        QVERIFY2(qAbs(ink.box.left() - left) <= 2,
                 qPrintable(QStringLiteral("%1 / %2").arg(ink.box.left()).arg(left)));
        // The ink may end at most one pixel past the text's advance.
        QVERIFY(ink.box.right() <= left + advance + 1);
        const int lineHeight = metrics.height();
        // Vertical centring: the line's top is half the spare height down, and the ink must start
        // in the upper half of that line and end inside it.
        const int top = (viewport->height() - lineHeight) / 2;
        QVERIFY(ink.box.top() >= top && ink.box.top() < top + lineHeight / 2);
        QVERIFY(ink.box.bottom() < top + lineHeight);
    }

private slots:
    // Routes http, https and file links to links_ so no browser opens and the test can see what
    // was asked.
    void initTestCase() {
        for (const char* scheme : {"http", "https", "file"})
            QDesktopServices::setUrlHandler(scheme, &links_, "open");
    }
    void cleanupTestCase() {
        for (const char* scheme : {"http", "https", "file"})
            QDesktopServices::unsetUrlHandler(scheme);
    }

    void init() {
        // The proxy environment and server are made anew each test, so every test starts with no
        // recorded requests.
        proxy_ = std::make_unique<ScopedProxyEnvironment>();
        server_ = std::make_unique<LoopbackServer>();
        // The empty path gives the server's base URL, used as the proxy every request goes
        // through.
        proxy_->SetHttpProxy(server_->Url(""));
        favourites_ = SiteList();
        sites_ = SiteList();
        links_.opened.clear();
        chooserCalls_.clear();
        chooserAnswer_ = {};
        // The page works on the test's own lists, so tests read additions from favourites_ and
        // sites_.
        page_ = std::make_unique<CKeywordPage>(&sites_, &favourites_);
        page_->SetHttpOptions(Lowered());
        // Replaces the folder dialog with a recorder that answers with chooserAnswer_, so adding
        // can be tested without a modal dialog.
        page_->SetFolderChooser([this](QWidget* parent, SiteList* favourites, SiteList* sites) {
            chooserCalls_.push_back({parent, favourites, sites});
            return chooserAnswer_;
        });
        page_->resize(760, 480);
        page_->show();
        // Activate is called after show, and the window must be exposed before tests grab pixels
        // or click.
        page_->Activate();
        QVERIFY(QTest::qWaitForWindowExposed(page_.get()));
    }

    void cleanup() {
        // Destroys in reverse order of creation: the page first, then the server it talks to, then
        // the proxy environment.
        page_.reset();
        server_.reset();
        proxy_.reset();
    }

    void controlsOfThePage() {
        const QStringList categories = {"すべてのカテゴリ",
                                        "ニュース・メディア",
                                        "コミュニティ",
                                        "コンピュータ・インターネット",
                                        "スポーツ",
                                        "趣味",
                                        "女性",
                                        "企業情報",
                                        "エンターテインメント",
                                        "ビジネス＆経済",
                                        "仕事＆就職",
                                        "有名人",
                                        "コラム",
                                        "ショッピング",
                                        "健康＆医学",
                                        "住まい・暮らし",
                                        "個人の日記",
                                        "その他"};
        QComboBox* list = page_->CategoryList();
        // Eighteen categories in a fixed order; the index chosen is what the query carries.
        QCOMPARE(list->count(), categories.size());
        for (int i = 0; i < categories.size(); ++i) QCOMPARE(list->itemText(i), categories[i]);
        QCOMPARE(list->currentIndex(), 0);
        QCOMPARE(page_->Caption(), QStringLiteral("キーワード検索"));

        // Fields are named by their labels.
        const struct {
            const char* label;
            QWidget* field;
        } labels[] = {{"カテゴリ", list}, {"キーワード", page_->KeywordField()}};
        for (const auto& l : labels) {
            QLabel* label = nullptr;
            // Finds the label by its text; if two labels share it, the last one found is checked.
            for (QLabel* candidate : page_->findChildren<QLabel*>())
                if (candidate->text() == QString::fromUtf8(l.label)) label = candidate;
            QVERIFY2(label, l.label);
            // The buddy ties the label to its field, and the accessible name must match the label.
            QCOMPARE(label->buddy(), l.field);
            QCOMPARE(l.field->accessibleName(), QString::fromUtf8(l.label));
        }
        // (A combo box tells its current entry as its name.)
        QCOMPARE(
            QAccessible::queryAccessibleInterface(page_->KeywordField())->text(QAccessible::Name),
            QStringLiteral("キーワード"));

        const QString instructions = QString::fromUtf8(
            "サイト名をダブるクリックすると詳細が表示されます。\n"
            "お気に入り・サイト一覧に追加する場合はサイト名にレマークを付けてから\n"
            "『追加』ボタンをクリックして下さい。");
        QCOMPARE(page_->Instructions()->text(), instructions);
        QCOMPARE(List()->toolTip(), instructions);
        QVERIFY(!page_->Picture()->pixmap().isNull());

        QCOMPARE(List()->headerItem()->text(0), QStringLiteral("検索結果サイト一覧"));
        QCOMPARE(List()->headerItem()->text(1), QStringLiteral("サイトアドレス"));
        QVERIFY(List()->isColumnHidden(1));
        // The title column takes 98% of the viewport width, within one pixel of rounding; the
        // address column stays hidden.
        QVERIFY(qAbs(List()->columnWidth(0) - List()->viewport()->width() * 98 / 100) <= 1);
        QCOMPARE(List()->selectionMode(), QAbstractItemView::SingleSelection);
        QCOMPARE(List()->selectionBehavior(), QAbstractItemView::SelectRows);
        QCOMPARE(List()->Message(), QString());

        QCOMPARE(page_->HeadlineList()->viewport()->palette().color(QPalette::Base),
                 QColor(Qt::white));

        const struct {
            QPushButton* button;
            const char* text;
        } buttons[] = {{page_->SearchButton(), "検索"},
                       {page_->CheckAllButton(), "すべて選択"},
                       {page_->UncheckAllButton(), "すべて解除"},
                       {page_->AddButton(), "追加"}};
        // All four buttons start disabled: there is no keyword, no result and no checked row yet.
        for (const auto& b : buttons) {
            QCOMPARE(b.button->text(), QString::fromUtf8(b.text));
            QVERIFY2(!b.button->isEnabled(), b.text);
        }

        // The search button follows the keyword field.
        QTest::keyClicks(page_->KeywordField(), QStringLiteral("x"));
        QVERIFY(page_->SearchButton()->isEnabled());
        QTest::keyClick(page_->KeywordField(), Qt::Key_Backspace);
        QVERIFY(!page_->SearchButton()->isEnabled());
        // An empty keyword asks nothing, even by Return.
        QTest::keyClick(page_->KeywordField(), Qt::Key_Return);
        // Return in an empty field must send no request at all.
        QCOMPARE(server_->RequestCount(), 0u);
    }

    void queriesCarryTheEncodedKeywordAndTheCategory() {
        // No pages are registered, so every search gets 404; only the targets of the requests are
        // checked.
        ServePortal({});
        const struct {
            const char* keyword;
            int category;
            const char* query;
        } cases[] = {
            {"日本　語", 0, "ct=&kw=%C6%FC%CB%DC+%B8%EC"},
            {"a  b", 0, "ct=&kw=%61+%62"},
            {"a", 4, "ct=4&kw=%61"},
            {"a", 16, "ct=16&kw=%61"},
            {"a", 17, "ct=99&kw=%61"},  // その他
        };
        int row = 0;
        for (const auto& c : cases) {
            // The pre-increment makes the second and fourth searches use Return and the rest use
            // the button.
            Search(c.keyword, c.category, ++row % 2 == 0);
            const auto requests = server_->Requests();
            QVERIFY2(requests.size() == static_cast<std::size_t>(row), c.keyword);
            QCOMPARE(requests.back().target, kPortalPage + "?" + c.query);
            QCOMPARE(requests.back().agent, std::string("keywordsearch"));
        }
    }

    void resultsComeFromEucJpPagesAndTheFirstPagesLinks() {
        // The keyword as the portal expects it in a query: EUC-JP bytes, percent-encoded.
        const std::string enc = PercentEncode(Euc("日本"));
        // Page 1 links to 2, 3 and 2 again; page 2 links to 4, which must not be asked for, since
        // only the first page's links are followed.
        const std::map<int, std::string> pages = {
            {1, ResultPage({{"日本のニュース", "http://feeds.example/news.xml"},
                            {"スポーツ速報・ﾆｭｰｽ", "http://feeds.example/sports.xml"}},
                           enc, {2, 3, 2}, {{"隠れたサイト", "http://feeds.example/hidden"}})},
            {2, ResultPage({{"二頁目", "http://feeds.example/2"}}, enc, {4})},
            {3, ResultPage({{"三頁目", "http://feeds.example/3"}}, enc, {})},
            {4, ResultPage({{"四頁目", "http://feeds.example/4"}}, enc, {})},
        };
        // The waiting text reaches the screen before the network runs.
        PaintWatch watch(List());
        std::atomic<bool> paintedFirst{false};
        server_->On(kPortalPage, [&pages, &watch, &paintedFirst](const httplib::Request& req,
                                                                 httplib::Response& res) {
            const auto p = req.target.find("&p=");
            // Recorded only for the first request, the one without "&p=", to prove the waiting
            // text was painted before the network was used.
            if (p == std::string::npos) paintedFirst = watch.waitingPainted.load();
            const int number = p == std::string::npos ? 1 : std::atoi(req.target.c_str() + p + 3);
            const auto page = pages.find(number);
            res.status = page == pages.end() ? 404 : 200;
            // Sent without a charset, so the page must decode EUC-JP without one.
            if (page != pages.end()) res.set_content(page->second, "text/html");
        });
        Search("日本");
        QVERIFY(paintedFirst);

        const std::string first = kPortalPage + "?ct=&kw=" + enc;
        // Exactly three requests: the first page, then pages 2 and 3 once each, in link order; the
        // duplicate link and page 4 are not fetched.
        QCOMPARE(Targets(),
                 (std::vector<std::string>{first, kPortalPage + "?ct=&kw=" + enc + "&p=2",
                                           kPortalPage + "?ct=&kw=" + enc + "&p=3"}));
        // Rows keep page order; the hidden site after the RSS block is missing, and the half-width
        // katakana title survives the conversion.
        QCOMPARE(RowNames(),
                 (QStringList{"日本のニュース", "スポーツ速報・ﾆｭｰｽ", "二頁目", "三頁目"}));
        QCOMPARE(List()->RowAddress(0), QStringLiteral("http://feeds.example/news.xml"));
        QCOMPARE(List()->RowAddress(3), QStringLiteral("http://feeds.example/3"));
        // Results arrive unchecked, so adding stays disabled while checking and unchecking all are
        // enabled.
        QCOMPARE(List()->CheckedCount(), 0);
        QVERIFY(page_->CheckAllButton()->isEnabled());
        QVERIFY(page_->UncheckAllButton()->isEnabled());
        QVERIFY(!page_->AddButton()->isEnabled());

        // A screen reader reads each row, its check box and its address.
        QCoreApplication::processEvents();  // the view lays out its rows
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(List());
        QVERIFY(list);
        QCOMPARE(list->text(QAccessible::Name), QStringLiteral("検索結果サイト一覧"));
        QAccessibleInterface* cell = nullptr;
        // Searches all children for the cell named by the title, since child order of the
        // accessible table is not relied on.
        for (int i = 0; i < list->childCount(); ++i) {
            QAccessibleInterface* child = list->child(i);
            if (child && child->text(QAccessible::Name) == QStringLiteral("スポーツ速報・ﾆｭｰｽ"))
                cell = child;
        }
        QVERIFY(cell);
        QVERIFY(cell->state().checkable);
        QVERIFY(!cell->state().checked);
        // The hidden address column is offered as the cell's description.
        QCOMPARE(cell->text(QAccessible::Description),
                 QStringLiteral("http://feeds.example/sports.xml"));

        // A new search starts from an empty list.
        ServePortal({});
        Search("日本");
        QCOMPARE(List()->RowCount(), 0);
    }

    void nothingFoundIsPaintedInTheEmptyList() {
        const struct {
            const char* name;
            int status;
            std::string body;
        } cases[] = {
            {"a page without sites", 200, ResultPage({}, "%61", {})},
            {"sites only after the RSS block", 200,
             ResultPage({}, "%61", {}, {{"X", "http://x.example/"}})},
            {"not found", 404, ""},
        };
        for (const auto& c : cases) {
            // Each case replaces the answer, and each search must end in the same painted message
            // with the buttons disabled.
            server_->Answer(kPortalPage, c.status, {}, c.body);
            Search("a");
            VerifyPaintedMessage(kNothingFound);
            QVERIFY2(!page_->CheckAllButton()->isEnabled(), c.name);
            QVERIFY2(!page_->AddButton()->isEnabled(), c.name);
        }
    }

    void addFollowsTheCheckBoxes() {
        SearchThreeSites();
        QVERIFY(!page_->AddButton()->isEnabled());
        // Checking one row enables adding; unchecking all disables it again.
        List()->SetRowChecked(1, true);
        QVERIFY(page_->AddButton()->isEnabled());
        QTest::mouseClick(page_->UncheckAllButton(), Qt::LeftButton);
        QCOMPARE(List()->CheckedCount(), 0);
        QVERIFY(!page_->AddButton()->isEnabled());
        QTest::mouseClick(page_->CheckAllButton(), Qt::LeftButton);
        QCOMPARE(List()->CheckedCount(), 3);
        QVERIFY(page_->AddButton()->isEnabled());

        // The space bar checks the current row.
        QTest::mouseClick(page_->UncheckAllButton(), Qt::LeftButton);
        List()->setFocus();
        List()->setCurrentItem(List()->topLevelItem(2));
        // Space toggles the check box of the current row, and the add button follows.
        QTest::keyClick(List(), Qt::Key_Space);
        QVERIFY(List()->IsRowChecked(2));
        QVERIFY(page_->AddButton()->isEnabled());

        // Without a checked row nothing is asked.
        QTest::mouseClick(page_->UncheckAllButton(), Qt::LeftButton);
        // Called directly, bypassing the disabled button, to show the method itself does nothing
        // without a checked row.
        page_->AddChecked();
        QVERIFY(chooserCalls_.empty());
    }

    void addingPutsTheCheckedRowsIntoTheChosenFolder() {
        SearchThreeSites();
        // Rows A and C stay checked across all cases below, since only the lists and chooser state
        // are reset.
        List()->SetRowChecked(0, true);
        List()->SetRowChecked(2, true);
        const struct {
            const char* name;
            // The answer's fields, in order: whether the choice was accepted, which list (0
            // favourites, 1 site list) and the folder path.
            CKeywordPage::ChosenFolder answer;
            std::vector<std::string> favourites;
            std::vector<std::string> sites;
        } cases[] = {
            {"favourites, folder News",
             {true, 0, "News\\"},
             {"News\\A.rssitem|http://a.example/rss", "News\\C.rssitem|http://c.example/rss"},
             {}},
            {"site list, top level",
             {true, 1, ""},
             {},
             {"A.rssitem|http://a.example/rss", "C.rssitem|http://c.example/rss"}},
            {"cancelled", {false, 0, "News\\"}, {}, {}},
            {"no such list", {true, 2, ""}, {}, {}},
        };
        for (const auto& c : cases) {
            favourites_ = SiteList();
            sites_ = SiteList();
            chooserCalls_.clear();
            chooserAnswer_ = c.answer;
            QTest::mouseClick(page_->AddButton(), Qt::LeftButton);
            // The chooser is asked once per click, with the page as parent and the page's own two
            // lists.
            QVERIFY2(chooserCalls_.size() == 1, c.name);
            QCOMPARE(chooserCalls_[0].parent, static_cast<QWidget*>(page_.get()));
            QCOMPARE(chooserCalls_[0].favourites, &favourites_);
            QCOMPARE(chooserCalls_[0].sites, &sites_);
            QVERIFY2(Paths(favourites_) == c.favourites, c.name);
            QVERIFY2(Paths(sites_) == c.sites, c.name);
        }
    }

    void previewShowsTheFeedsItemsInDocumentOrder() {
        // Served directly because the feed URL goes through the same proxy.
        server_->Answer("http://feeds.example/three.xml", 200, {}, kThreeItemFeed);
        // gone.xml has no answer registered, so previewing it gets no feed.
        ServePortal({{1, ResultPage({{"三件", "http://feeds.example/three.xml"},
                                     {"消えた", "http://feeds.example/gone.xml"}},
                                    "%61", {})}});
        Search("a");
        QCOMPARE(List()->RowCount(), 2);

        // Double-clicks the centre of a row's rectangle, which must be laid out and visible.
        const auto doubleClickRow = [&](int row) {
            const QRect rect = List()->visualItemRect(List()->topLevelItem(row));
            QTest::mouseDClick(List()->viewport(), Qt::LeftButton, {}, rect.center());
        };
        doubleClickRow(0);
        CFeedListBox* headlines = page_->HeadlineList();
        // Items keep document order, not date order: the feed lists the 1 Dec item before the 2
        // Dec item.
        QCOMPARE(headlines->count(), 3);
        const char* titles[] = {"二番目の記事", "一番目の記事", "三番目の記事"};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(headlines->ItemAt(i).title, std::string(titles[i]));
            QCOMPARE(headlines->ItemAt(i).siteName, std::string("三件"));
        }
        // One GET for the feed, no Last-Modified request; nothing subscribed.
        int feedRequests = 0;
        for (const auto& r : server_->Requests())
            if (r.target == "http://feeds.example/three.xml") {
                ++feedRequests;
                QCOMPARE(r.method, std::string("GET"));
            }
        QCOMPARE(feedRequests, 1);
        // Previewing does not add the site to either list.
        QCOMPARE(favourites_.GetCount() + sites_.GetCount(), 0);

        // Opening headlines: web links only.
        const struct {
            int row;
            const char* opened;  // nullptr: nothing opens
        } opens[] = {{0, "http://feeds.example/2"}, {1, nullptr}, {2, "https://feeds.example/3"}};
        for (const auto& o : opens) {
            links_.opened.clear();
            const QRect rect = headlines->visualItemRect(headlines->item(o.row));
            QTest::mouseDClick(headlines->viewport(), Qt::LeftButton, {}, rect.center());
            if (o.opened) {
                QCOMPARE(links_.opened, QList<QUrl>{QUrl(QString::fromUtf8(o.opened))});
            } else {
                QVERIFY(links_.opened.isEmpty());
            }
        }

        // A feed that cannot be had leaves the headline list empty.
        doubleClickRow(1);
        // The earlier headlines are cleared even though the new feed fails.
        QCOMPARE(headlines->count(), 0);
        // Return on a row previews it too.
        List()->setFocus();
        List()->setCurrentItem(List()->topLevelItem(0));
        QTest::keyClick(List(), Qt::Key_Return);
        QCOMPARE(headlines->count(), 3);
    }

    void aHungPortalEndsWithinTheTimeOuts() {
        // A listener that accepts connections and never answers, standing in for a hung portal.
        SilentListener hung;
        proxy_->SetHttpProxy(hung.Url(""));
        const auto start = std::chrono::steady_clock::now();
        Search("a");
        const auto spent = std::chrono::steady_clock::now() - start;
        // The message shows how many milliseconds the search took if it ran too long.
        QVERIFY2(spent < std::chrono::seconds(5),
                 qPrintable(QString::number(
                     std::chrono::duration_cast<std::chrono::milliseconds>(spent).count())));
        // Proves the page really connected and then gave up, rather than failing before
        // connecting.
        QVERIFY(hung.TakeConnection());
        // A timed-out search ends the same way as an empty result.
        VerifyPaintedMessage(kNothingFound);
    }

    void returnInTheKeywordFieldSearchesAndKeepsTheSheetOpen() {
        ServePortal({{1, ResultPage({{"A", "http://a.example/rss"}}, "%61", {})}});
        TickerOption options;
        // The page inside a real option sheet, to check that Return is not taken as the sheet's
        // default button.
        COptionSheet sheet(&favourites_, &sites_, &options);
        sheet.show();
        sheet.Tabs()->setCurrentIndex(COptionSheet::kKeywordTab);
        CKeywordPage* page = sheet.KeywordPage();
        // Set after the sheet builds the page, before any search.
        page->SetHttpOptions(Lowered());
        // Switching to the keyword tab must have set the page up.
        QVERIFY(page->IsInitialised());
        page->KeywordField()->setFocus();
        QTest::keyClicks(page->KeywordField(), QStringLiteral("a"));
        QTest::keyClick(page->KeywordField(), Qt::Key_Return);
        // Return in the keyword field searched and left the sheet visible.
        QVERIFY(sheet.isVisible());
        QCOMPARE(page->ResultList()->RowCount(), 1);
        // Return on a result row previews; it does not close the sheet either.
        page->ResultList()->setFocus();
        page->ResultList()->setCurrentItem(page->ResultList()->topLevelItem(0));
        QTest::keyClick(page->ResultList(), Qt::Key_Return);
        QVERIFY(sheet.isVisible());
        // Closes the sheet without accepting before the next test.
        sheet.reject();
    }

    // Needs the real site selection dialog.
    void addingAsksTheSiteSelectionDialog() {
        SearchThreeSites();
        List()->SetRowChecked(1, true);
        // A folder entry with no address; it appears in Paths as "News\|".
        RssSite folder;
        folder.kind = RssSite::kFolder;
        folder.name = "News";
        folder.path = "News\\";
        sites_.Add(folder);
        // An empty chooser makes the page open the site selection dialog itself.
        page_->SetFolderChooser(nullptr);  // the real dialog

        QString title, ok;
        int mode = 0, kinds = 0;
        bool seen = false;
        // A zero timer fires inside the modal dialog's own event loop, which runs while the click
        // below has not yet returned.
        QTimer::singleShot(0, this, [&] {
            auto* dialog = qobject_cast<CSiteArrayDlg*>(QApplication::activeModalWidget());
            // If no site selection dialog is the active modal one, nothing is recorded and seen
            // stays false, failing the test.
            if (!dialog) return;
            seen = true;
            title = dialog->windowTitle();
            ok = dialog->OkButton()->text();
            mode = dialog->GetMode();
            kinds = dialog->KindList()->count();
            // Index 1 picks the site list; with no folder selected the site goes to the top level.
            dialog->KindList()->setCurrentIndex(1);  // サイト一覧, nothing selected: the top level
            // Accepting ends the dialog's loop, and the click then returns.
            dialog->accept();
        });
        QTest::mouseClick(page_->AddButton(), Qt::LeftButton);
        QVERIFY(seen);
        QCOMPARE(title, QStringLiteral("キーワード検索結果の追加"));
        QCOMPARE(ok, QStringLiteral("追加"));
        QCOMPARE(mode, 5);
        // The dialog offers two lists, the favourites and the site list.
        QCOMPARE(kinds, 2);
        QCOMPARE(favourites_.GetCount(), 0);
        // B is added after the existing folder, at the top level of the site list.
        QCOMPARE(Paths(sites_),
                 (std::vector<std::string>{"News\\|", "B.rssitem|http://b.example/rss"}));
    }
};

RSSSCRODA_UI_TEST_MAIN(KeywordPageTest)
#include "KeywordPageTest.moc"
