// FetchFeed of a local 5,000-item RSS 2.0 document against a bare libxml2
// parse of the same bytes.
#include <benchmark/benchmark.h>
#include <libxml/parser.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "feeds/FeedParser.h"

namespace {

const std::string& Document() {
    static const std::string doc = [] {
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
    }();
    return doc;
}

std::string DocumentFile() {
    static const std::string path = [] {
        const auto p = std::filesystem::temp_directory_path() / "rssscroda-bench-5000.xml";
        std::ofstream(p, std::ios::binary) << Document();
        return p.string();
    }();
    return path;
}

void BM_BareLibxml2Parse(benchmark::State& state) {
    XmlDocument::InitializeLibrary();
    const std::string& doc = Document();
    for (auto _ : state) {
        xmlDocPtr parsed = xmlReadMemory(doc.data(), static_cast<int>(doc.size()), nullptr, nullptr,
                                         XML_PARSE_NONET);
        benchmark::DoNotOptimize(parsed);
        xmlFreeDoc(parsed);
    }
    state.counters["MB"] = doc.size() / 1e6;
}
BENCHMARK(BM_BareLibxml2Parse)->Unit(benchmark::kMillisecond);

void BM_FetchFeed5000Items(benchmark::State& state) {
    const std::string path = DocumentFile();
    FeedParser parser;
    for (auto _ : state) {
        RssSite site;
        site.name = "Bench";
        site.address = path;
        ItemList list;
        parser.FetchFeed(path, site, list, false);
        if (list.GetCount() != 5000) state.SkipWithError("items missing");
    }
}
BENCHMARK(BM_FetchFeed5000Items)->Unit(benchmark::kMillisecond);

}  // namespace
