/*
 * Tests for KeywordQueryUrl, which turns a keyword and an engine number into a search URL. The
 * keyword is converted to the encoding that engine uses and then percent-encoded, and spaces are
 * handled in an engine-specific way. No URL comes back for an unknown engine, an empty keyword, or
 * a keyword that has nothing encodable. The file also pins the byte conversion between Shift-JIS
 * and EUC-JP in both directions, the trip back to UTF-8, and PercentEncode on very long and
 * arbitrary input.
 */
#include "feeds/KeywordEncoding.h"

#include <gtest/gtest.h>

#include "feeds/ServiceHosts.h"
#include "storage/TextCodec.h"

namespace {

// The query part after the engine's fixed text, for compact expectations.
std::string Query(const std::string& keyword, int engine, int category = 0) {
    const auto url = KeywordQueryUrl(keyword, engine, category);
    return url ? *url : "<none>";
}

TEST(KeywordEncoding, EncodesKeywordsPerEngine) {
    const std::string goo =
        std::string("http://") + ServiceHosts::kGooBlogSearch +
        "/search/search.php?status=select&tg=all&st=time&dc=30&dp=all&bu=&ts=all&MT=";
    const std::string portal =
        std::string("http://") + ServiceHosts::kFeedPortal + "/rss/?k=srch_headline&";
    struct Case {
        std::string keyword;
        int engine;
        int category;
        std::string want;
    } cases[] = {
        {"ab", 1, 0, goo + "%61%62&da=all&rss=1"},
        {"日本　語", 1, 0, goo + "%C6%FC%CB%DC+%B8%EC&da=all&rss=1"},
        {"日本　語", 0, 0, portal + "n=30&kw=%C6%FC%CB%DC%A1%A1%B8%EC"},
        {"a b", 0, 0, portal + "n=30&kw=%61%20%62"},
        {"a b", 0, 99, portal + "c=99&n=30&kw=%61%20%62"},
        {"a b", 5, 0,
         std::string("http://") + ServiceHosts::kBulkfeedsSearch + "/app/search2.rdf?q=%61+%62"},
        {"\tx", 6, 0,
         std::string("http://") + ServiceHosts::kBulknewsSearch + "/search.cgi?text=%9%78&t=rss"},
        {"ｱ", 4, 0,
         std::string("http://") + ServiceHosts::kLoveLogSearch +
             "/search?os=rss&q=%8E%B1&sf=&start=0"},
        {"日 本", 7, 0,
         std::string("http://") + ServiceHosts::kWebSearch +
             "/results.aspx?q=%E6%97%A5+%E6%9C%AC+site%3a" + ServiceHosts::kEngine7BlogHost +
             "&format=rss&FORM=RSRE"},
        {"ab", 8, 0, "<none>"},
        {"ab", -1, 0, "<none>"},
        {"", 1, 0, "<none>"},
        {"😀", 1, 0, "<none>"},  // nothing CP932 can hold
        {"😀x", 1, 0, goo + "%78&da=all&rss=1"},
    };
    // Spaces become + or %20 depending on the engine. The full-width space stays as its own
    // encoded bytes for engine 0 but becomes + for engine 1. A character CP932 cannot hold is
    // dropped, and the rest is kept.
    for (const Case& c : cases)
        EXPECT_EQ(Query(c.keyword, c.engine, c.category), c.want) << c.keyword << " / " << c.engine;
}

TEST(KeywordEncoding, ShiftJisToEucJpArithmetic) {
    struct Case {
        std::string sjis;
        std::string euc;
        bool reversible = true;
    } cases[] = {
        {"\x82\xA0", "\xA4\xA2"},
        {"\x88\x9F", "\xB0\xA1"},
        {"\xE0\x40", "\xDF\xA1"},
        {"\x81\x40", "\xA1\xA1"},  // full-width space
        {"\x81\x80", "\xA1\xE0"},  // second byte above 0x7F
        {"a\xB1z", "a\x8E\xB1z"},
        {"ab\x82", "ab", false},  // lone lead byte at the end is dropped
        {"", ""},
    };
    // Each case converts forward. Reversible cases must also convert back exactly. A trailing lone
    // lead byte is lost, so that case only goes one way. A single high byte between letters gains
    // a 0x8E prefix.
    for (const Case& c : cases) {
        EXPECT_EQ(Cp932ToEucJp(c.sjis), c.euc);
        if (c.reversible) {
            EXPECT_EQ(EucJpToCp932(c.euc), c.sjis);
        }
    }
}

TEST(KeywordEncoding, EucJpBackToUtf8) {
    const std::string text = "日本語のﾃｽﾄ、ＡＢＣ①";
    EXPECT_EQ(EucJpToUtf8(Cp932ToEucJp(TextCodec::Utf8ToCp932(text))), text);
    // A sequence starting with 0x8F and a trailing cut byte are both dropped, leaving only "a".
    EXPECT_EQ(EucJpToUtf8("\x8F\xA2\xAF"
                          "a\xA4"),
              "a");  // JIS X 0212 and a cut character
}

TEST(KeywordEncoding, LongKeywordsAndAnyBytes) {
    const std::string longKeyword(10000, 'k');
    // The 10000-byte keyword must appear in full, percent-encoded, inside the URL.
    const auto url = KeywordQueryUrl(longKeyword, 2, 0);
    ASSERT_TRUE(url);
    EXPECT_NE(url->find(PercentEncode(longKeyword)), std::string::npos);
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    // Every engine gets all 256 byte values, only to check that building the URL does not fail.
    for (int engine = 0; engine < kKeywordEngineCount; ++engine) KeywordQueryUrl(all, engine, 0);
    // Bytes below 0x10 are written with a single hex digit, as %0 here and the tab's %9 above
    // show.
    EXPECT_EQ(PercentEncode(std::string("\0\xff", 2)), "%0%FF");
}

}  // namespace
