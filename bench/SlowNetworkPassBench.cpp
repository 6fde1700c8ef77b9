// The start-up pass over a slow network: 50 feeds on 10 hosts (cpp-httplib in
// this process, 127.0.0.1 on 10 ports), each request answered after 200 ms,
// and one more feed in the middle of the list whose server accepts and never
// answers. Its HEAD and its GET each last until the low-speed time-out,
// lowered here from 30 s to 3 s through HttpOptions. The pass runs twice:
// one transfer at a time (limits {1, 1}: the sites one after another, each
// request after the last, as the pass did before transfers overlapped) and
// with the default limits (8 transfers, 2 per host). The time is that of the
// whole pass, from Start to the done message: the strip shows the first
// headline then. The counter `slowest_feed_ms` is the longest time one site
// took; one at a time, that is the stalled feed on its own.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <algorithm>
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

using namespace std::chrono_literals;

constexpr int kFeedCount = 50;
constexpr int kHostCount = 10;
constexpr int kStalledPosition = kFeedCount / 2;
constexpr auto kLatency = 200ms;
constexpr auto kLowSpeedTime = 3s;

// One host: answers its feeds after kLatency; the stalled path never.
class SlowHost {
public:
    SlowHost() {
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        for (int i = 0; i < 2000 && !server_.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~SlowHost() {
        stopping_ = true;
        server_.stop();
        thread_.join();
    }

    void Serve(const BenchFeeds::Feed& feed) {
        server_.Get("/" + feed.name,
                    [this, &feed](const httplib::Request&, httplib::Response& res) {
                        ++requests_;
                        Sleep(kLatency);
                        if (!feed.lastModified.empty())
                            res.set_header("Last-Modified", feed.lastModified);
                        res.set_content(feed.body, "application/rss+xml");
                    });
    }
    // Accepts and answers nothing until the client has long given up.
    void Stall(const std::string& path) {
        server_.Get(path, [this](const httplib::Request&, httplib::Response& res) {
            ++requests_;
            Sleep(kLowSpeedTime + 3s);
            res.status = 503;
        });
    }

    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    long Requests() const { return requests_.load(); }

private:
    void Sleep(std::chrono::milliseconds span) const {
        const auto until = std::chrono::steady_clock::now() + span;
        while (!stopping_ && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::min<std::chrono::milliseconds>(span, 10ms));
    }

    httplib::Server server_;
    std::thread thread_;
    int port_ = -1;
    std::atomic<bool> stopping_{false};
    std::atomic<long> requests_{0};
};

struct SlowNetwork {
    std::vector<BenchFeeds::Feed> feeds = BenchFeeds::UpdatePassFeeds(kFeedCount);
    std::vector<std::unique_ptr<SlowHost>> hosts;
    std::vector<std::string> addresses;  // in list order, the stalled feed among them
    int totalItems = 0;

    SlowNetwork() {
        for (const char* name :
             {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
            ::unsetenv(name);
        HttpClient::GlobalInit();
        XmlDocument::InitializeLibrary();
        for (int h = 0; h < kHostCount; ++h) hosts.push_back(std::make_unique<SlowHost>());
        for (int i = 0; i < kFeedCount; ++i) {
            if (i == kStalledPosition) {
                hosts[0]->Stall("/stalled.xml");
                addresses.push_back(hosts[0]->Url("/stalled.xml"));
            }
            SlowHost& host = *hosts[i % kHostCount];
            host.Serve(feeds[i]);
            addresses.push_back(host.Url("/" + feeds[i].name));
            totalItems += feeds[i].items;
        }
    }

    long Requests() const {
        long n = 0;
        for (const auto& host : hosts) n += host->Requests();
        return n;
    }

    SiteList Favourites() const {
        SiteList sites("/nonexistent/");  // never loaded or saved here
        for (std::size_t i = 0; i < addresses.size(); ++i) {
            RssSite site;
            site.name = "site" + std::to_string(i);
            site.address = addresses[i];
            site.path = site.name + ".rssitem";
            sites.Add(site);
        }
        return sites;
    }
};

SlowNetwork& Shared() {
    static SlowNetwork network;
    return network;
}

void BM_SlowNetworkStartUpPass(benchmark::State& state, TransferPool::Limits limits) {
    SlowNetwork& network = Shared();
    HttpOptions http;
    http.lowSpeedTime = kLowSpeedTime;
    std::chrono::milliseconds slowest{0};
    long requests = 0;
    for (auto _ : state) {
        state.PauseTiming();
        SiteList sites = network.Favourites();
        ItemList items;
        std::vector<SiteOutcome> outcomes;
        UpdateWorker worker(http, limits);
        UpdateWorker::Pass pass;
        pass.siteList = &sites;
        pass.itemList = &items;
        pass.outcomes = &outcomes;
        pass.checkModified = false;
        DoneWaiter waiter(MessageIds::kWorkerDone);
        const long before = network.Requests();
        state.ResumeTiming();

        worker.Start(&waiter, pass);
        waiter.WaitFor(1);

        state.PauseTiming();
        requests += network.Requests() - before;
        for (const SiteOutcome& outcome : outcomes) slowest = std::max(slowest, outcome.took);
        if (items.GetCount() != network.totalItems) state.SkipWithError("items missing");
        state.counters["items"] = items.GetCount();
        state.ResumeTiming();
    }
    state.counters["slowest_feed_ms"] = static_cast<double>(slowest.count());
    state.counters["requests_per_feed"] =
        double(requests) / double(state.iterations()) / (kFeedCount + 1);
    state.counters["feeds"] = kFeedCount + 1;
    state.counters["max_transfers"] = limits.maxTransfers;
}
// Some 27 s a run that hardly vary (under 2 %): two runs give the median.
BENCHMARK_CAPTURE(BM_SlowNetworkStartUpPass, OneAtATime, TransferPool::Limits{1, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(2);
BENCHMARK_CAPTURE(BM_SlowNetworkStartUpPass, Concurrent, TransferPool::Limits{})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace
