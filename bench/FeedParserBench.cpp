// FetchFeed of a local 5,000-item RSS 2.0 document against a bare libxml2
// parse of the same bytes.
#include <benchmark/benchmark.h>
#include <libxml/parser.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "BenchFeeds.h"
#include "feeds/FeedParser.h"

namespace {

const std::string& Document() {
    static const std::string doc = BenchFeeds::FiveThousandItemDocument();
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
