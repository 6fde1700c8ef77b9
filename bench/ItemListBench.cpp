// Merging a feed's items into a headline list that already holds many: the
// identity test must keep the whole merge linear in the number of items.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "storage/ItemList.h"

namespace {

// Distinct items: titles and dates (one minute apart) both differ.
std::vector<RssItem> MakeItems(int first, int count) {
    std::vector<RssItem> items;
    items.reserve(count);
    const DateTime start = DateTime::FromFields(2020, 1, 1);
    for (int i = first; i < first + count; ++i) {
        RssItem item;
        item.title = "Headline number " + std::to_string(i) + " of the morning edition";
        item.link = "http://example.com/news/" + std::to_string(i);
        item.description = "Text of the article";
        item.date = start.AddDays(i / 1440.0);
        items.push_back(std::move(item));
    }
    return items;
}

// Arg: the number of items present and, again, the number merged.
void BM_MergeIntoFullList(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    ItemList base;
    for (const RssItem& item : MakeItems(0, n)) base.AddUnlessPresent(item);
    const std::vector<RssItem> incoming = MakeItems(n, n);
    for (auto _ : state) {
        state.PauseTiming();
        ItemList list = base;
        state.ResumeTiming();
        for (const RssItem& item : incoming) {
            MergeFeedItem(list, item, "Site", "http://example.com/rss");
        }
        benchmark::DoNotOptimize(list.GetCount());
        state.PauseTiming();
        list = ItemList();  // freeing the copy is not part of the merge
        state.ResumeTiming();
    }
    state.SetComplexityN(n);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_MergeIntoFullList)
    ->Arg(50000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
