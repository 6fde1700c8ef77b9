// Feed parsing against a bare libxml2 DOM parse of the same bytes:
//  - BM_ParseFeed/<doc>: LoadAndDetectBytes and MergeLoadedDocument into an
//    empty list, i.e. bytes in memory to items in a list, the list freed;
//  - BM_BareDom/<doc>: xmlReadMemory with the parser's options, then free;
// on the documents of ParseDocuments.h. Also FetchFeed of a local 5,000-item
// document (file read included) against a bare parse of the same bytes.
#include <benchmark/benchmark.h>
#include <libxml/parser.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "BenchFeeds.h"
#include "ParseDocuments.h"
#include "feeds/FeedParser.h"

namespace {

using ParseDocuments::Document;

const std::string& FetchDocument() {
    static const std::string doc = BenchFeeds::FiveThousandItemDocument();
    return doc;
}

std::string DocumentFile() {
    static const std::string path = [] {
        const auto p = std::filesystem::temp_directory_path() / "rssscroda-bench-5000.xml";
        std::ofstream(p, std::ios::binary) << FetchDocument();
        return p.string();
    }();
    return path;
}

void BareParse(benchmark::State& state, const std::string& bytes, int options) {
    XmlDocument::InitializeLibrary();
    for (auto _ : state) {
        xmlDocPtr parsed =
            xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr, options);
        if (!parsed) state.SkipWithError("not parsed");
        benchmark::DoNotOptimize(parsed);
        xmlFreeDoc(parsed);
    }
    state.counters["MB"] = bytes.size() / 1e6;
}

void BM_BareLibxml2Parse(benchmark::State& state) {
    BareParse(state, FetchDocument(), XML_PARSE_NONET);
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

void BM_BareDom(benchmark::State& state, const Document& (*document)()) {
    // The options XmlDocument::Load parses with.
    BareParse(state, document().bytes, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
}

void BM_ParseFeed(benchmark::State& state, const Document& (*document)()) {
    const Document& doc = document();
    FeedParser parser;
    RssSite site;
    site.name = "Bench";
    site.address = "http://bench.example/feed";
    for (auto _ : state) {
        ItemList list;
        if (!parser.LoadAndDetectBytes(doc.bytes)) state.SkipWithError("not recognised");
        parser.MergeLoadedDocument(site, list, false);
        if (list.GetCount() != doc.items) state.SkipWithError("items missing");
    }
    state.counters["MB"] = doc.bytes.size() / 1e6;
}

BENCHMARK_CAPTURE(BM_BareDom, rss20_5000, ParseDocuments::Rss20Large)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ParseFeed, rss20_5000, ParseDocuments::Rss20Large)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BareDom, rss10_5000, ParseDocuments::Rss10Large)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ParseFeed, rss10_5000, ParseDocuments::Rss10Large)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BareDom, rss20_200, ParseDocuments::Rss20Typical)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ParseFeed, rss20_200, ParseDocuments::Rss20Typical)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
