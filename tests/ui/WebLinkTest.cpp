// Which links of feeds the strip opens, and how it reads them.
#include "UiTestEnvironment.h"
#include "ticker/WebLink.h"

class WebLinkTest : public QObject {
    Q_OBJECT

private slots:
    // Each case pairs a feed link with the fully encoded URL WebLinkToOpen must return, or nullptr
    // when it must return an invalid QUrl. Only http and https links with a host open; their
    // scheme and host come back lower-cased while the path keeps its case, surrounding blanks are
    // dropped, and characters outside URL syntax are percent-encoded.
    void opensWebLinksReadTolerantlyAndNothingElse() {
        const struct {
            const char* link;
            const char* opened;  // the URL handed to the browser; nullptr: nothing opens
        } cases[] = {
            {"http://news.example/a?b=1", "http://news.example/a?b=1"},
            {"https://news.example/", "https://news.example/"},
            {"HTTP://News.Example/Path", "http://news.example/Path"},
            {"  http://news.example/padded  ", "http://news.example/padded"},
            {"http://news.example/a b", "http://news.example/a%20b"},
            {"http://news.example/a|b", "http://news.example/a%7Cb"},
            {"http://news.example/{x}", "http://news.example/%7Bx%7D"},
            {"http://news.example/a^b", "http://news.example/a%5Eb"},
            {"http://news.example/100%", "http://news.example/100%25"},
            {"file:///etc/passwd", nullptr},
            {"javascript:alert(1)", nullptr},
            {"ftp://files.example/x", nullptr},
            {"news.example/no-scheme", nullptr},
            {"http://", nullptr},
            {"", nullptr},
        };
        for (const auto& c : cases) {
            const QUrl url = WebLinkToOpen(c.link);
            if (!c.opened) {
                // The link itself is the failure message, so a broken case names itself.
                QVERIFY2(!url.isValid(), c.link);
                continue;
            }
            QVERIFY2(url.isValid(), c.link);
            // FullyEncoded compares the percent-encoded form, so "a b" must come out as "a%20b"
            // and a lone "%" as "%25".
            QCOMPARE(url.toString(QUrl::FullyEncoded), QString::fromLatin1(c.opened));
        }
    }
};

RSSSCRODA_UI_TEST_MAIN(WebLinkTest)
#include "WebLinkTest.moc"
