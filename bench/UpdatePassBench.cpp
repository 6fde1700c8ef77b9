// A whole update pass over 200 favourites served on 127.0.0.1: the start-up
// pass that fetches every feed, against a periodic pass (CheckModified on)
// where no server date moved. The feeds are those of BenchFeeds::MixedFeed:
// 30 to 100 items, some in Shift_JIS or EUC-JP, two in three with a
// Last-Modified date. The server runs in this process (cpp-httplib); proxy
// variables are cleared so that nothing leaves the machine.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "BenchFeeds.h"
#include "DoneWaiter.h"
#include "feeds/HttpClient.h"
#include "feeds/MessageIds.h"
#include "feeds/PostTarget.h"
#include "feeds/UpdateWorker.h"
#include "feeds/XmlDocument.h"

namespace {

constexpr int kFeedCount = 200;

class FeedServer {
public:
    explicit FeedServer(const std::vector<BenchFeeds::Feed>& feeds) {
        for (const BenchFeeds::Feed& feed : feeds) {
            server_.Get("/" + feed.name,
                        [this, &feed](const httplib::Request&, httplib::Response& res) {
                            ++requests_;
                            if (!feed.lastModified.empty())
                                res.set_header("Last-Modified", feed.lastModified);
                            res.set_content(feed.body, "application/rss+xml");
                        });
        }
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        for (int i = 0; i < 2000 && !server_.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~FeedServer() {
        server_.stop();
        thread_.join();
    }
    std::string Url(const std::string& name) const {
        return "http://127.0.0.1:" + std::to_string(port_) + "/" + name;
    }
    // Every request answered so far, HEAD and GET.
    long Requests() const { return requests_.load(); }

private:
    std::atomic<long> requests_{0};
    httplib::Server server_;
    std::thread thread_;
    int port_ = -1;
};

struct Environment {
    std::vector<BenchFeeds::Feed> feeds = BenchFeeds::UpdatePassFeeds(kFeedCount);
    std::unique_ptr<FeedServer> server;
    int totalItems = 0;

    Environment() {
        for (const char* name :
             {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
            ::unsetenv(name);
        HttpClient::GlobalInit();
        XmlDocument::InitializeLibrary();
        server = std::make_unique<FeedServer>(feeds);
        for (const BenchFeeds::Feed& feed : feeds) totalItems += feed.items;
    }

    SiteList Favourites() const {
        SiteList sites("/nonexistent/");  // never loaded or saved here
        for (const BenchFeeds::Feed& feed : feeds) {
            RssSite site;
            site.name = feed.siteName;
            site.address = server->Url(feed.name);
            site.path = feed.siteName + ".rssitem";
            sites.Add(site);
        }
        return sites;
    }
};

Environment& Shared() {
    static Environment environment;
    return environment;
}

void RunPass(SiteList& sites, ItemList& items, bool checkModified) {
    DoneWaiter waiter(MessageIds::kWorkerDone);
    UpdateWorker worker;
    UpdateWorker::Pass pass;
    pass.siteList = &sites;
    pass.itemList = &items;
    pass.checkModified = checkModified;
    worker.Start(&waiter, pass);
    waiter.WaitFor(1);
}

// The first pass after start: every feed is asked for its date and fetched.
void BM_UpdatePass_StartUp(benchmark::State& state) {
    Environment& env = Shared();
    for (auto _ : state) {
        state.PauseTiming();
        SiteList sites = env.Favourites();
        ItemList items;
        const long requestsBefore = env.server->Requests();
        state.ResumeTiming();
        RunPass(sites, items, /*checkModified=*/false);
        state.PauseTiming();
        state.counters["requests_per_feed"] =
            double(env.server->Requests() - requestsBefore) / kFeedCount;
        if (items.GetCount() != env.totalItems) state.SkipWithError("items missing");
        state.counters["items"] = items.GetCount();
        sites = SiteList("/nonexistent/");
        items = ItemList();
        state.ResumeTiming();
    }
    state.counters["feeds"] = kFeedCount;
}
BENCHMARK(BM_UpdatePass_StartUp)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

// A later pass where nothing changed on the servers: one date request per
// feed, and a fetch of the feeds whose servers send no Last-Modified date.
void BM_UpdatePass_Periodic(benchmark::State& state) {
    Environment& env = Shared();
    SiteList sites = env.Favourites();
    ItemList items;
    RunPass(sites, items, false);
    long requests = 0;
    for (auto _ : state) {
        const long before = env.server->Requests();
        RunPass(sites, items, /*checkModified=*/true);
        requests += env.server->Requests() - before;
    }
    state.counters["requests_per_feed"] =
        double(requests) / double(state.iterations()) / kFeedCount;
    if (items.GetCount() != env.totalItems) state.SkipWithError("items missing");
    state.counters["items"] = items.GetCount();
    state.counters["feeds"] = kFeedCount;
}
BENCHMARK(BM_UpdatePass_Periodic)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

}  // namespace
