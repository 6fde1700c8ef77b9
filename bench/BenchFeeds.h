#pragma once

// The feed documents the benchmarks work on, made here so that every run sees
// the same bytes:
//  - FiveThousandItemDocument(): one large RSS 2.0 document (UTF-8), for
//    parsing against libxml2 alone and against another feed library;
//  - NewsRss20Document() / NewsRss10Document(): English news feeds of about
//    290 (RSS 2.0) and 410 (RSS 1.0 with dc:date) bytes an item, the shape
//    most sites publish; 200 items is a typical feed, 5,000 a large one;
//  - MixedFeed(): a feed as sites publish them: 30 to 100 items of Japanese
//    text, RSS 2.0 or RSS 1.0, in UTF-8, Shift_JIS or EUC-JP, with or without
//    a Last-Modified date on the server.
// Every item of every feed has its own date to the minute, so a list that
// takes all feeds keeps every item.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "storage/TextCodec.h"

namespace BenchFeeds {

inline std::string FiveThousandItemDocument() {
    std::string d =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rss version=\"2.0\"><channel>"
        "<title>Bench</title><link>http://example.jp/</link>\n";
    char buffer[1024];
    for (int i = 0; i < 5000; ++i) {
        std::snprintf(buffer, sizeof buffer,
                      "<item><title>見出し %d: 今日のできごと</title>"
                      "<link>http://example.jp/articles/%d.html</link>"
                      "<description><![CDATA[<p>本文 %d の要約です。%s</p>]]></description>"
                      "<category>ニュース</category><author>desk@example.jp</author>"
                      "<guid>http://example.jp/articles/%d.html</guid>"
                      "<pubDate>Tue, %02d Jan 2006 %02d:%02d:%02d +0900</pubDate></item>\n",
                      i, i, i, std::string(200, 'x').c_str(), i, 1 + i % 28, i % 24, i % 60,
                      (i * 7) % 60);
        d += buffer;
    }
    return d + "</channel></rss>\n";
}

namespace detail {

inline const char* const kNewsSections[] = {"World", "Business", "Science", "Sport", "Local"};

}  // namespace detail

// Item i is dated i minutes before 2026-03-31 23:59 (GMT in RSS 2.0, +09:00 in
// RSS 1.0), so every item of a document has its own minute and a list keeps
// all of them.
inline std::string NewsRss20Document(int items) {
    std::string d =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rss version=\"2.0\">\n<channel>\n"
        "<title>Example News</title>\n<link>https://news.example.com/</link>\n"
        "<description>Headlines from Example News</description>\n<language>en</language>\n";
    char buffer[1024];
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    for (int i = 0; i < items; ++i) {
        const int minutes = 59 * 24 * 60 - 1 - i;  // from 2026-02-01 00:00
        const int day = minutes / 1440;
        std::snprintf(buffer, sizeof buffer,
                      "<item>\n<title>Council approves budget of project %d</title>\n"
                      "<link>https://news.example.com/a/%d.html</link>\n"
                      "<description>Council voted on item %d; work starts in May &amp; ends "
                      "in June.</description>\n"
                      "<category>%s</category>\n"
                      "<pubDate>%s, %02d %s 2026 %02d:%02d:%02d GMT</pubDate>\n</item>\n",
                      i, i, i, detail::kNewsSections[i % 5], kDays[day % 7],
                      day < 28 ? day + 1 : day - 27, day < 28 ? "Feb" : "Mar", minutes / 60 % 24,
                      minutes % 60, i % 60);
        d += buffer;
    }
    return d + "</channel>\n</rss>\n";
}

inline std::string NewsRss10Document(int items) {
    std::string d =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<rdf:RDF xmlns=\"http://purl.org/rss/1.0/\"\n"
        " xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"\n"
        " xmlns:dc=\"http://purl.org/dc/elements/1.1/\">\n"
        "<channel rdf:about=\"https://news.example.com/\">\n<title>Example News</title>\n"
        "<link>https://news.example.com/</link>\n"
        "<description>Headlines from Example News</description>\n<items>\n<rdf:Seq>\n";
    char buffer[1024];
    for (int i = 0; i < items; ++i) {
        std::snprintf(buffer, sizeof buffer,
                      "<rdf:li rdf:resource=\"https://news.example.com/a/%d.html\"/>\n", i);
        d += buffer;
    }
    d += "</rdf:Seq>\n</items>\n</channel>\n";
    for (int i = 0; i < items; ++i) {
        const int minutes = 59 * 24 * 60 - 1 - i;
        const int day = minutes / 1440;
        std::snprintf(buffer, sizeof buffer,
                      "<item rdf:about=\"https://news.example.com/a/%d.html\">\n"
                      "<title>Council approves budget of project %d</title>\n"
                      "<link>https://news.example.com/a/%d.html</link>\n"
                      "<description>Council voted on item %d; work starts in May &amp; ends "
                      "in June.</description>\n"
                      "<dc:creator>Newsroom</dc:creator>\n"
                      "<dc:date>2026-%02d-%02dT%02d:%02d:%02d+09:00</dc:date>\n</item>\n",
                      i, i, i, i, day < 28 ? 2 : 3, day < 28 ? day + 1 : day - 27,
                      minutes / 60 % 24, minutes % 60, i % 60);
        d += buffer;
    }
    return d + "</rdf:RDF>\n";
}

enum class Encoding { kUtf8, kShiftJis, kEucJp };

struct Feed {
    std::string name;          // file name, e.g. "feed007.xml"
    std::string siteName;      // UTF-8
    std::string body;          // the document in its own encoding
    std::string lastModified;  // HTTP date, empty when the server sends none
    int items = 0;
};

namespace detail {

// A small deterministic generator: the same feeds on every machine.
class Sequence {
public:
    explicit Sequence(std::uint32_t seed) : state_(seed * 2654435761u + 1) {}
    std::uint32_t Next() {
        state_ = state_ * 1664525u + 1013904223u;
        return state_ >> 8;
    }
    template <std::size_t N>
    const char* Pick(const char* const (&words)[N]) {
        return words[Next() % N];
    }

private:
    std::uint32_t state_;
};

// Words that exist in CP932 and EUC-JP alike.
inline const char* const kPlaces[] = {
    "市役所", "商店街", "図書館", "駅前広場", "小学校", "公民館",   "川沿いの遊歩道", "港",
    "動物園", "美術館", "体育館", "郵便局",   "朝市",   "市民病院", "中央公園",       "県立高校"};
inline const char* const kEvents[] = {
    "で新しい催しが始まる", "の改修工事が終わる", "に長い行列ができる", "の開館時間が変わる",
    "で秋の祭りが開かれる", "が来月から休みに",   "の展示が入れ替わる", "で記念式典が行われる",
    "に新しい案内板が立つ", "の予約受付を始める", "で落とし物が相次ぐ", "の駐車場が広くなる"};
inline const char* const kWhen[] = {"今週末", "三年ぶりに", "来月から", "久しぶりに",
                                    "今年も", "初めて",     "週明けに", "春休みに"};
inline const char* const kSentences[] = {
    "地元の人たちが朝早くから準備を進めてきました。",
    "担当者によると、天気が良ければ例年より多くの人出が見込まれるということです。",
    "詳しい日程は市の広報と公式の案内で知らせるとしています。",
    "会場の近くには臨時の駐輪場が設けられます。",
    "訪れた親子連れは写真を撮るなどして楽しんでいました。",
    "関係者は安全に気を付けて参加してほしいと話しています。",
    "費用の一部は寄付によってまかなわれました。",
    "問い合わせは平日の午前九時から午後五時まで受け付けます。"};
inline const char* const kCategories[] = {"地域", "暮らし", "教育", "文化", "経済", "交通"};
inline const char* const kSiteWords[] = {"ひだまり", "さくら",   "みなと",     "やまびこ",
                                         "あおぞら", "こもれび", "かざぐるま", "ほしぞら"};
inline const char* const kSiteKinds[] = {"町ニュース", "通信", "日報", "だより", "新聞"};

inline const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

// Minutes since 2026-02-01 00:00 (up to the end of March) as date fields.
struct Moment {
    int year = 2026, month, day, hour, minute, weekday;
};
inline Moment MomentAt(int minutes) {
    const int days = minutes / 1440;
    Moment m;
    m.month = days < 28 ? 2 : 3;
    m.day = days < 28 ? days + 1 : days - 27;
    m.hour = minutes / 60 % 24;
    m.minute = minutes % 60;
    m.weekday = (0 + days) % 7;  // 2026-02-01 was a Sunday
    return m;
}

inline std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            out += c;
    }
    return out;
}

}  // namespace detail

// Feed number `index` (0, 1, 2, ...) with `items` items. Every third feed has
// no Last-Modified date; every fifth is in Shift_JIS and every fifth (offset)
// in EUC-JP; every fourth is RSS 1.0.
inline Feed MixedFeed(int index, int items) {
    using namespace detail;
    Sequence random(static_cast<std::uint32_t>(index) + 17);
    const Encoding encoding = index % 5 == 1   ? Encoding::kShiftJis
                              : index % 5 == 3 ? Encoding::kEucJp
                                               : Encoding::kUtf8;
    const bool rss10 = index % 4 == 2;
    const char* const declared = encoding == Encoding::kShiftJis ? "Shift_JIS"
                                 : encoding == Encoding::kEucJp  ? "EUC-JP"
                                                                 : "UTF-8";
    char buffer[512];
    Feed feed;
    std::snprintf(buffer, sizeof buffer, "feed%03d.%s", index, rss10 ? "rdf" : "xml");
    feed.name = buffer;
    feed.siteName = std::string(random.Pick(kSiteWords)) + random.Pick(kSiteKinds) + " " +
                    std::to_string(index);
    feed.items = items;
    std::snprintf(buffer, sizeof buffer, "http://site%03d.example.jp/", index);
    const std::string home = buffer;

    std::string d = "<?xml version=\"1.0\" encoding=\"" + std::string(declared) + "\"?>\n";
    if (rss10) {
        d += "<rdf:RDF xmlns=\"http://purl.org/rss/1.0/\"\n"
             "  xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"\n"
             "  xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xml:lang=\"ja\">\n"
             "<channel rdf:about=\"" +
             home + "\">\n  <title>" + feed.siteName + "</title>\n  <link>" + home +
             "</link>\n  <description>" + feed.siteName +
             "の新着記事</description>\n  <items><rdf:Seq>\n";
        for (int i = 0; i < items; ++i)
            d += "    <rdf:li rdf:resource=\"" + home + "entry/" + std::to_string(i) + "\"/>\n";
        d += "  </rdf:Seq></items>\n</channel>\n";
    } else {
        d += "<rss version=\"2.0\">\n<channel>\n  <title>" + feed.siteName + "</title>\n  <link>" +
             home + "</link>\n  <description>" + feed.siteName +
             "の新着記事</description>\n  <language>ja</language>\n";
    }

    for (int i = 0; i < items; ++i) {
        // Newest first, a different minute for every item of every feed.
        const Moment m = MomentAt(84000 - (index * 101 + i) * 3);
        const std::string link = home + "entry/" + std::to_string(i);
        std::string title =
            std::string(random.Pick(kWhen)) + random.Pick(kPlaces) + random.Pick(kEvents);
        if (random.Next() % 3 == 0)
            title += "、" + std::to_string(2 + random.Next() % 40) + "日まで";
        std::string text;
        const int sentences = 2 + static_cast<int>(random.Next() % 5);
        for (int s = 0; s < sentences; ++s) text += random.Pick(kSentences);
        const char* category = random.Pick(kCategories);
        if (rss10) {
            std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:00+09:00", m.year,
                          m.month, m.day, m.hour, m.minute);
            d += "<item rdf:about=\"" + link + "\">\n  <title>" + Escape(title) +
                 "</title>\n  <link>" + link + "</link>\n  <description>" + Escape(text) +
                 "</description>\n  <dc:subject>" + category +
                 "</dc:subject>\n  <dc:creator>編集部</dc:creator>\n  <dc:date>" + buffer +
                 "</dc:date>\n</item>\n";
        } else {
            std::snprintf(buffer, sizeof buffer, "%s, %02d %s %04d %02d:%02d:00 +0900",
                          kDays[m.weekday], m.day, m.month == 2 ? "Feb" : "Mar", m.year, m.hour,
                          m.minute);
            // Some sites put markup into the description, some escape it.
            const std::string description = i % 2 == 0
                                                ? "<![CDATA[<p>" + text + "</p><p><a href=\"" +
                                                      link + "\">続きを読む</a></p>]]>"
                                                : Escape("<p>" + text + "</p>");
            d += "<item>\n  <title>" + Escape(title) + "</title>\n  <link>" + link +
                 "</link>\n  <description>" + description + "</description>\n  <category>" +
                 category + "</category>\n  <guid isPermaLink=\"true\">" + link +
                 "</guid>\n  <pubDate>" + buffer + "</pubDate>\n</item>\n";
        }
    }
    d += rss10 ? "</rdf:RDF>\n" : "</channel>\n</rss>\n";

    if (encoding == Encoding::kShiftJis)
        feed.body = TextCodec::Convert(d, "UTF-8", "CP932");
    else if (encoding == Encoding::kEucJp)
        feed.body = TextCodec::Convert(d, "UTF-8", "EUC-JP");
    else
        feed.body = std::move(d);

    if (index % 3 != 0) {
        const Moment m = MomentAt(84000 - index * 101 * 3);
        std::snprintf(buffer, sizeof buffer, "%s, %02d %s %04d %02d:%02d:00 GMT", kDays[m.weekday],
                      m.day, m.month == 2 ? "Feb" : "Mar", m.year, m.hour, m.minute);
        feed.lastModified = buffer;
    }
    return feed;
}

// The favourites of the update-pass benchmark: `count` feeds of 30 to 100 items.
inline std::vector<Feed> UpdatePassFeeds(int count) {
    std::vector<Feed> feeds;
    for (int i = 0; i < count; ++i) feeds.push_back(MixedFeed(i, 30 + (i * 37) % 71));
    return feeds;
}

}  // namespace BenchFeeds
