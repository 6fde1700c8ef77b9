// A strip left running over busy feeds: periodic passes through the session
// over 100 feeds of 100 items each, every item new at every pass (served on
// 127.0.0.1 by cpp-httplib). Prints, after each pass, the headlines held and
// the resident size of the process.
//
//   churn_headlines PASSES
//       "pass N headlines H rss_kb K" per pass; pass N has churned
//       (N - 1) × 10,000 items
#include <httplib.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

#include "DoneWaiter.h"
#include "feeds/MessageIds.h"
#include "feeds/PostTarget.h"
#include "session/TickerSession.h"

namespace {

// Together with kItems, this gives 100 × 100 = 10,000 items per pass, which is the figure behind
// the "(N - 1) × 10,000" in the usage line.
constexpr int kFeeds = 100;
constexpr int kItems = 100;

// Items of one feed at one pass: a minute apart, each pass an hour later
// than the last, with the title, link and description a news site sends.
std::string ChurnFeed(int feed, int pass) {
    // The channel header carries the feed number in both its title and its site address, so every
    // feed is told apart before its items are added.
    std::string d =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rss version=\"2.0\"><channel>"
        "<title>地域ニュース " +
        std::to_string(feed) + "</title><link>http://site" + std::to_string(feed) +
        ".example.jp/</link>\n";
    // snprintf writes at most this many bytes for each item, and the item text is appended only
    // after formatting.
    char buffer[768];
    for (int i = 0; i < kItems; ++i) {
        // Each pass moves forward by 1440 minutes, each feed by 13 and each item by 1. For
        // example, pass 2, feed 3, item 4 gives 2880 + 39 + 4 = 2923 minutes.
        const int minutes = pass * 60 * 24 + feed * 13 + i;  // from 2026-01-01 00:00 UTC
        // Continuing that example, 2923 gives day 1 + 2 % 28 = 3, hour 48 % 24 = 0 and minute 43.
        // The result is "03 Jan 2026 00:43:00 GMT", and the day wraps back every 28 passes.
        const int day = 1 + minutes / 1440 % 28, hour = minutes / 60 % 24, minute = minutes % 60;
        std::snprintf(buffer, sizeof buffer,
                      "<item><title>市役所の改修工事が終わる、第%d報（%d-%d）</title>"
                      "<link>http://site%d.example.jp/entry/%d/%d</link>"
                      "<description><![CDATA[<p>地元の人たちが朝早くから準備を進めてきました。"
                      "詳しい日程は市の広報と公式の案内で知らせるとしています。</p>]]>"
                      "</description><category>地域</category>"
                      "<pubDate>%02d Jan 2026 %02d:%02d:00 GMT</pubDate></item>\n",
                      i, pass, feed, feed, pass, i, day, hour, minute);
        // Each link holds the feed, the pass and the item number, so no link repeats across passes
        // even once the dates wrap.
        d += buffer;
    }
    return d + "</channel></rss>\n";
}

// Reads the process's resident size in kilobytes from the VmRSS line of /proc/self/status, and
// returns -1 when that line is absent or the file cannot be read.
long ResidentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // rfind at position 0 works as a prefix test. strtol then skips the spaces after "VmRSS:"
        // and stops at " kB".
        if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    // atoi gives 0 for text that is not a number, so such input ends at the usage message.
    const int passes = argc > 1 ? std::atoi(argv[1]) : 0;
    if (passes < 1) {
        std::fprintf(stderr, "usage: churn_headlines PASSES\n");
        return 2;
    }
    ::unsetenv("http_proxy");
    ::unsetenv("HTTP_PROXY");
    ::unsetenv("all_proxy");
    ::unsetenv("ALL_PROXY");

    // The current pass is shared between the server's handler threads and the main loop, and
    // passMutex guards every read and write of it.
    int pass = 0;
    std::mutex passMutex;
    httplib::Server server;
    server.Get(R"(/feed(\d+)\.xml)", [&](const httplib::Request& req, httplib::Response& res) {
        int current;
        {
            std::lock_guard lock(passMutex);
            // The pass is copied under the lock, so that the feed text is built after the lock is
            // released.
            current = pass;
        }
        res.set_content(ChurnFeed(std::stoi(req.matches[1]), current), "application/rss+xml");
    });
    // The server binds to a free port on loopback, and that port is written into every favourite's
    // address below.
    const int port = server.bind_to_any_port("127.0.0.1");
    // listen_after_bind blocks, so it runs on its own thread. The wait below makes sure the server
    // is running before the session fetches anything.
    std::thread serving([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

    // mkdtemp replaces the XXXXXX in place, so the template must be a writable array.
    char folderTemplate[] = "/tmp/churn_headlines.XXXXXX";
    const std::filesystem::path folder = ::mkdtemp(folderTemplate);
    {
        // The inner scope closes the stream, so the file is complete on disk before session.Load
        // reads it.
        std::ofstream favourites(folder / "subscription.rsssite", std::ios::binary);
        favourites << "1\tNews\t\tNews\\\t\t\t0\t-1\t0\t0\r\n";
        for (int f = 0; f < kFeeds; ++f) {
            // Each feed line points at /feedN.xml on the local server, and its second-to-last
            // field runs from 1 to kFeeds.
            favourites << "0\tfeed" << f << "\thttp://127.0.0.1:" << port << "/feed" << f
                       << ".xml\tNews\\feed" << f << ".rssitem\t\t\t808080\t-1\t" << f + 1
                       << "\t0\r\n";
        }
    }

    // The program exits with 0 on success, 1 when the favourites or an update fail, and 2 on a
    // usage error.
    int status = 0;
    {
        // The session lives in its own block, so it is destroyed before the server is stopped and
        // the folder removed.
        TickerSession session({DataFolders(folder.string() + "/", {}, true),
                               StartupEntry((folder / "autostart.desktop").string(), "/bin/true"),
                               HttpOptions{}});
        DoneWaiter waiter(MessageIds::kUpdateDone);
        session.SetPostTarget(&waiter);
        // Load warnings are printed but do not stop the run.
        for (const std::string& warning : session.Load())
            std::fprintf(stderr, "%s\n", warning.c_str());
        // The file holds one header line plus one line per feed, so a full read gives kFeeds + 1 =
        // 101 entries.
        if (session.Favourites().GetCount() != kFeeds + 1) {
            std::fprintf(stderr, "churn_headlines: %d favourites read\n",
                         session.Favourites().GetCount());
            status = 1;
        }
        for (int p = 1; p <= passes && status == 0; ++p) {
            {
                std::lock_guard lock(passMutex);
                // The pass is set before StartUpdate, so every fetch made in pass p is served pass
                // p's items.
                pass = p;
            }
            // Only the first pass is fetched without checkModified; every later pass sets it to
            // true.
            if (!session.StartUpdate(/*checkModified=*/p > 1)) {
                status = 1;
                break;
            }
            waiter.WaitFor(p);
            // OnUpdateDone is called on this thread only after the waiter has seen pass p's done
            // message.
            session.OnUpdateDone();
            std::printf("pass %d headlines %d rss_kb %ld\n", p, session.Headlines().GetCount(),
                        ResidentKilobytes());
            // Each line is flushed straight away, so the progress stays visible when the output is
            // piped.
            std::fflush(stdout);
        }
        // The workers are stopped before the session's block ends.
        session.StopWorkers();
    }
    server.stop();
    // Joining the serving thread requires the stop call on the line before it, because
    // listen_after_bind only returns after stop.
    serving.join();
    std::filesystem::remove_all(folder);
    return status;
}
