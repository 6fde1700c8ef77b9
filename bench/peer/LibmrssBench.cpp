// libmrss (a C feed library on libnxml) as a peer: mrss_parse_buffer of the
// typical 200-item document, every item counted, then mrss_free. Built into
// `benchmarks` when libmrss0-dev is installed.
#include <benchmark/benchmark.h>
#include <mrss.h>

#include <vector>

#include "ParseDocuments.h"

namespace {

void BM_LibmrssParse(benchmark::State& state, const ParseDocuments::Document& (*document)()) {
    const ParseDocuments::Document& doc = document();
    // The library takes a mutable buffer; every round gets the same bytes.
    std::vector<char> buffer(doc.bytes.begin(), doc.bytes.end());
    for (auto _ : state) {
        mrss_t* feed = nullptr;
        if (mrss_parse_buffer(buffer.data(), buffer.size(), &feed) != MRSS_OK || !feed) {
            state.SkipWithError("not parsed");
            break;
        }
        int items = 0;
        for (const mrss_item_t* item = feed->item; item; item = item->next) {
            if (!item->title || !item->link) break;
            ++items;
        }
        mrss_free(feed);
        if (items != doc.items) state.SkipWithError("items missing");
    }
}

BENCHMARK_CAPTURE(BM_LibmrssParse, rss20_200, ParseDocuments::Rss20Typical)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LibmrssParse, rss20_5000, ParseDocuments::Rss20Large)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LibmrssParse, rss10_5000, ParseDocuments::Rss10Large)
    ->Unit(benchmark::kMillisecond);

}  // namespace
