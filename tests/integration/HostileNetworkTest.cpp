// Whole update passes (the real worker, HTTP client and parser) against
// servers that misbehave in every way at once, mixed with good feeds. A pass
// must end within the sum of its transfer limits, keep the good feeds' items,
// write nothing outside the sponsor folder, stay within bounded memory and
// leave the settings files whole.

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "LoopbackServer.h"
#include "RecordingPostTarget.h"
#include "TestFolder.h"
#include "feeds/UpdateWorker.h"
#include "storage/SiteList.h"
#include "storage/TickerOption.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* kSecretMarker = "XXE-SECRET-7f3a9c";
constexpr std::uint64_t kHugeBodyBytes = 200ull << 20;
// The loopback server compresses other types on the fly, at great cost.
constexpr const char* kUncompressed = "application/octet-stream";

std::string Rss(const std::string& channelExtra, const std::string& items) {
    return "<?xml version=\"1.0\"?><rss version=\"2.0\"><channel><title>t</title>" + channelExtra +
           items + "</channel></rss>";
}

std::string Item(const std::string& title) {
    return "<item><title>" + title +
           "</title><link>http://example.jp/</link>"
           "<pubDate>Tue, 10 Jan 2006 09:00:00 GMT</pubDate></item>";
}

std::string ChannelImage(const std::string& url) {
    return "<image><url>" + url + "</url><link>http://example.jp/</link></image>";
}

std::string BillionLaughs() {
    std::string dtd = "<!DOCTYPE rss [<!ENTITY lol \"lol\">";
    std::string previous = "lol";
    for (int level = 1; level <= 9; ++level) {
        const std::string name = "lol" + std::to_string(level);
        dtd += "<!ENTITY " + name + " \"";
        for (int i = 0; i < 10; ++i) dtd += "&" + previous + ";";
        dtd += "\">";
        previous = name;
    }
    dtd += "]>";
    return "<?xml version=\"1.0\"?>" + dtd +
           "<rss version=\"2.0\"><channel><item><title>&lol9;</title>"
           "<description>&lol9;&lol9;</description></item></channel></rss>";
}

std::string DeepNesting(int levels) {
    std::string open, close;
    for (int i = 0; i < levels; ++i) {
        open += "<a>";
        close += "</a>";
    }
    return "<?xml version=\"1.0\"?><rss version=\"2.0\"><channel><item><title>deep</title>"
           "<description>" +
           open + "x" + close + "</description></item></channel></rss>";
}

// A feed start and 64 MB of filler, gzip-compressed to some 64 kB.
std::string GzipBomb() {
    std::string out;
    httplib::detail::gzip_compressor gzip;
    auto append = [&out](const char* data, std::size_t size) {
        out.append(data, size);
        return true;
    };
    const std::string prefix = Rss("", "<item><title>bomb");
    gzip.compress(prefix.data(), prefix.size(), false, append);
    const std::string filler(1 << 20, 'b');
    for (int i = 0; i < 64; ++i) gzip.compress(filler.data(), filler.size(), i == 63, append);
    return out;
}

// Answers every path with a few image bytes and notes the paths asked for, so
// that a cache path which escaped its folder would really be written.
class ImageHost {
public:
    ImageHost() {
        server_.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
            {
                std::lock_guard lock(mutex_);
                paths_.push_back(req.path);
            }
            res.set_content("GIF89a-image-bytes", "image/gif");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        for (int i = 0; i < 2000 && !server_.is_running(); ++i) std::this_thread::sleep_for(1ms);
    }
    ~ImageHost() {
        server_.stop();
        thread_.join();
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    std::string HostFolder() const { return "127.0.0.1:" + std::to_string(port_) + "/"; }
    std::vector<std::string> Paths() const {
        std::lock_guard lock(mutex_);
        return paths_;
    }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = -1;
    mutable std::mutex mutex_;
    std::vector<std::string> paths_;
};

// Every file and folder below `root` (except below `skip`) with its size and
// modification time.
std::map<std::string, std::string> Listing(const fs::path& root, const fs::path& skip) {
    std::map<std::string, std::string> out;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
         ++it) {
        if (it->path() == skip) {
            it.disable_recursion_pending();
            continue;
        }
        struct stat info {};
        ::lstat(it->path().c_str(), &info);
        out[fs::relative(it->path(), root).string()] =
            std::to_string(info.st_mode) + " " + std::to_string(info.st_size) + " " +
            std::to_string(info.st_mtim.tv_sec) + "." + std::to_string(info.st_mtim.tv_nsec);
    }
    return out;
}

// The peak resident size of this process so far, in kB.
long PeakResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    }
    return -1;
}

class HostileNetworkTest : public ::testing::TestWithParam<bool> {
protected:
    // Lowered time limits, so that the suite runs in seconds; the size caps
    // stay at their defaults. Without images the low-speed rule ends the
    // silent and the trickling servers; with images (up to nine requests to
    // each of them) the total time-out does, sooner.
    HostileNetworkTest() {
        http.connectTimeout = 250ms;
        http.lowSpeedTime = 1s;
        http.totalTimeout = GetParam() ? 800ms : 10'000ms;
    }

    void SetUp() override {
        fs::create_directories(root.path() + "data");
        fs::create_directories(root.path() + "settings");
        fs::create_directories(root.path() + "outside");
        root.Write("outside/canary.txt", "canary");
        root.Write("outside/secret.txt", std::string(kSecretMarker) + "\n");
        ::setenv("XDG_DATA_HOME", (root.path() + "data/").c_str(), 1);
        sponsorFolder = root.path() + "data/RssPartano/RSS_Sponsor/";
        fs::create_directories(sponsorFolder);  // its parents are not the pass's to create
        unreachable.Fill();
        ServeHostileFeeds();
    }
    void TearDown() override { ::unsetenv("XDG_DATA_HOME"); }

    void ServeHostileFeeds() {
        const std::string good1Images =
            ChannelImage(images.Url("/img/good.gif")) +
            ChannelImage(images.Url("/img/../../../../../outside/dots.gif")) +
            ChannelImage(images.Url("/img/%2e%2e/%2e%2e/%2e%2e/%2e%2e/%2e%2e/outside/pct.gif")) +
            ChannelImage(images.Url("/img/..%2f..%2f..%2f..%2f..%2foutside/pct2.gif")) +
            ChannelImage(images.Url("/img\\..\\..\\..\\..\\..\\outside\\backslash.gif")) +
            ChannelImage(images.Url("/img/./../outside/dot.gif")) +
            ChannelImage(root.path() + "outside/absolute.gif") +
            ChannelImage("file://" + root.path() + "outside/file.gif") +
            ChannelImage("http://" + root.path() + "outside/hostless.gif") +
            ChannelImage(images.Url("/" + root.path() + "outside/rooted.gif")) +
            ChannelImage(images.Url("/img/" + std::string(300, 'n') + ".gif")) +
            ChannelImage(images.Url("/img/"));
        server.Answer("/good1.xml", 200, {{"Last-Modified", "Tue, 10 Jan 2006 11:00:00 GMT"}},
                      Rss(good1Images, Item("good one A") + Item("good one B")));
        server.Answer("/500.xml", 500, {}, "oops");
        server.Answer("/loop-a.xml", 301, {{"Location", server.Url("/loop-b.xml")}});
        server.Answer("/loop-b.xml", 301, {{"Location", server.Url("/loop-a.xml")}});
        server.Answer("/no-last-modified.xml", 200, {}, Rss("", Item("good without date")));
        server.Answer("/bad-last-modified.xml", 200, {{"Last-Modified", "\x01yesterday\t\xff"}},
                      Rss("", Item("good with garbage date")));
        server.Answer("/html.xml", 200, {{"Content-Type", "text/html"}},
                      "<!DOCTYPE html><html><head><title>Not a feed</title></head><body>"
                      "<item><title>html item</title></item></body></html>");
        server.Answer("/malformed.xml", 200, {},
                      "<?xml version=\"1.0\"?><rss version=\"2.0\"><channel><item><title>broken"
                      "</description></item><item><title>&undefined;</title></channel>");
        server.Answer("/laughs.xml", 200, {}, BillionLaughs());
        server.Answer("/xxe.xml", 200, {},
                      "<?xml version=\"1.0\"?><!DOCTYPE rss [<!ENTITY xxe SYSTEM \"file://" +
                          root.path() +
                          "outside/secret.txt\">]><rss version=\"2.0\"><channel>"
                          "<item><title>xxe &xxe;</title><description>&xxe;</description>"
                          "<link>&xxe;</link></item></channel></rss>");
        server.Answer("/xxe-parameter.xml", 200, {},
                      "<?xml version=\"1.0\"?><!DOCTYPE rss [<!ENTITY % p SYSTEM \"file://" +
                          root.path() +
                          "outside/secret.txt\"> %p;]><rss version=\"2.0\"><channel>"
                          "<item><title>parameter</title></item></channel></rss>");
        server.Answer("/xxe-dtd.xml", 200, {},
                      "<?xml version=\"1.0\"?><!DOCTYPE rss SYSTEM \"file://" + root.path() +
                          "outside/secret.txt\"><rss version=\"2.0\"><channel>"
                          "<item><title>external dtd</title></item></channel></rss>");
        server.Answer("/deep.xml", 200, {}, DeepNesting(10'000));
        server.Answer("/good2.rdf", 200, {{"Last-Modified", "Tue, 10 Jan 2006 12:00:00 GMT"}},
                      "<?xml version=\"1.0\"?><rdf:RDF "
                      "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\" "
                      "xmlns=\"http://purl.org/rss/1.0/\"><channel><title>t</title></channel>"
                      "<item><title>good two</title></item></rdf:RDF>");

        // A byte a second, for ever: only the low-speed limit ends it.
        server.On("/trickle.xml", [this](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider(
                kUncompressed, [this](std::size_t offset, httplib::DataSink& sink) {
                    const std::string prefix = Rss("", "<item><title>");
                    const char byte = offset < prefix.size() ? prefix[offset] : 'x';
                    if (!sink.write(&byte, 1)) return false;
                    server.Wait(1s);
                    return !server.Stopping();
                });
        });
        // 200 MB produced on demand, announced by Content-Length or not.
        auto hugeBody = [this](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
            static const std::string prefix = Rss("", "<item><title>huge");
            static const std::string filler(64 << 10, 'h');
            const std::string& source = offset < prefix.size() ? prefix : filler;
            const std::size_t start = offset < prefix.size() ? offset : 0;
            const std::size_t n = std::min(length, source.size() - start);
            return !server.Stopping() && sink.write(source.data() + start, n);
        };
        server.On("/huge.xml", [hugeBody](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(kHugeBodyBytes, kUncompressed, hugeBody);
        });
        server.On("/huge-chunked.xml", [hugeBody](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider(
                kUncompressed, [hugeBody](std::size_t offset, httplib::DataSink& sink) {
                    if (offset >= kHugeBodyBytes) {
                        sink.done();
                        return true;
                    }
                    return hugeBody(offset, 64 << 10, sink);
                });
        });
        // A small gzip body that inflates far beyond the cap.
        server.Answer("/bomb.xml", 200, {{"Content-Encoding", "gzip"}}, GzipBomb());
    }

    // Good feeds between the hostile ones, so that each bad one is followed
    // by work that must still be done.
    void AddSites() {
        const std::vector<std::pair<std::string, std::string>> sites = {
            {"good1", server.Url("/good1.xml")},
            {"404", server.Url("/missing.xml")},
            {"500", server.Url("/500.xml")},
            {"loop", server.Url("/loop-a.xml")},
            {"silent", silent.Url("/silent.xml")},
            {"unreachable", unreachable.Url("/unreachable.xml")},
            {"no-last-modified", server.Url("/no-last-modified.xml")},
            {"trickle", server.Url("/trickle.xml")},
            {"huge", server.Url("/huge.xml")},
            {"huge-chunked", server.Url("/huge-chunked.xml")},
            {"bomb", server.Url("/bomb.xml")},
            {"bad-last-modified", server.Url("/bad-last-modified.xml")},
            {"html", server.Url("/html.xml")},
            {"malformed", server.Url("/malformed.xml")},
            {"laughs", server.Url("/laughs.xml")},
            {"xxe", server.Url("/xxe.xml")},
            {"xxe-parameter", server.Url("/xxe-parameter.xml")},
            {"xxe-dtd", server.Url("/xxe-dtd.xml")},
            {"deep", server.Url("/deep.xml")},
            {"good2", server.Url("/good2.rdf")},
        };
        for (const auto& [name, url] : sites) {
            RssSite site;
            site.name = name;
            site.address = url;
            site.path = "Hostile\\" + name + ".rssitem";
            site.lastModified = DateTime::FromFields(2006, 1, 10, 10, 0, 0);
            favourites.Add(site);
        }
    }

    // Requests that may each last up to a transfer limit: a Last-Modified
    // request by the pass, one by the fetch, and the fetch itself (with
    // images, up to four fetches of two requests each).
    std::chrono::milliseconds PassBound(bool withImages) const {
        const int perFeed = withImages ? 1 + 2 * UpdateWorker::kImageFeedAttempts : 3;
        // The low-speed rule looks once a second.
        const auto slowest = std::min<std::chrono::milliseconds>(http.lowSpeedTime + 1500ms,
                                                                 http.totalTimeout + 500ms);
        return perFeed * (2 * slowest + http.connectTimeout + 200ms) + 4s;
    }

    HttpOptions http;
    TestFolder root;
    std::string sponsorFolder;
    ScopedProxyEnvironment noProxy;
    LoopbackServer server;
    ImageHost images;
    SilentListener silent;          // accepts, never answers
    SilentListener unreachable{0};  // its queue filled: connections are never accepted
    SiteList favourites{root.path() + "settings/"};
};

TEST_P(HostileNetworkTest, WholePassEndsInTimeKeepsGoodItemsAndTouchesNothingElse) {
    const bool withImages = GetParam();
    AddSites();

    // Settings as the program keeps them beside the worker's lists.
    SiteList siteList(root.path() + "settings/");
    for (const char* name : {"alpha", "beta"}) {
        RssSite site;
        site.name = name;
        site.address = std::string("http://example.jp/") + name + ".xml";
        site.path = std::string(name) + ".rssitem";
        siteList.Add(site);
    }
    TickerOption option;
    option.font = "Hostile Sans";
    option.interval = 30;
    ASSERT_TRUE(favourites.Save(kFavouritesFile));
    ASSERT_TRUE(siteList.Save(kSiteListFile));
    ASSERT_TRUE(option.Save(kTickerOptionFile, root.path() + "settings/"));
    const std::string favouritesBefore = root.Read(std::string("settings/") + kFavouritesFile);
    const std::string siteListBefore = root.Read(std::string("settings/") + kSiteListFile);
    const std::string optionBefore = root.Read(std::string("settings/") + kTickerOptionFile);
    const auto listingBefore =
        Listing(root.path(), sponsorFolder.substr(0, sponsorFolder.size() - 1));

    ItemList items;
    RecordingPostTarget target;
    UpdateWorker worker(http);
    worker.SetDoneMessage(MessageIds::kUpdateDone);
    UpdateWorker::Pass pass;
    pass.siteList = &favourites;
    pass.itemList = &items;
    pass.withImages = withImages;
    pass.checkModified = false;  // the start-up pass: every feed is fetched

    const auto bound = PassBound(withImages);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(worker.Start(&target, pass));
    const bool done = target.WaitFor(MessageIds::kUpdateDone, 1, bound);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    worker.Stop();
    ASSERT_TRUE(done) << "the pass did not end within " << bound.count() << " ms";
    std::printf("[ pass    ] %s images: %lld ms (bound %lld ms), peak RSS %ld kB\n",
                withImages ? "with" : "without",
                static_cast<long long>(
                    std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count()),
                static_cast<long long>(bound.count()), PeakResidentKb());

    // The good feeds' items arrived, each once; nothing of the secret did.
    std::multiset<std::string> titles;
    for (const RssItem& item : items.items()) {
        titles.insert(item.title);
        for (const std::string* field : {&item.title, &item.description, &item.link, &item.genre,
                                         &item.author, &item.siteName}) {
            EXPECT_EQ(field->find(kSecretMarker), std::string::npos) << item.siteName;
            EXPECT_LT(field->size(), 64u << 10) << item.siteName;  // no entity blow-up
        }
    }
    for (const char* title :
         {"good one A", "good one B", "good without date", "good with garbage date", "good two"})
        EXPECT_EQ(titles.count(title), 1u) << title;
    for (int i = 0; i < items.GetImageCount(); ++i) {
        const FeedImage image = items.GetImageAt(i);
        EXPECT_EQ(image.localFile.find(kSecretMarker), std::string::npos);
        if (!image.localFile.empty()) {
            EXPECT_EQ(image.localFile.rfind(sponsorFolder, 0), 0u) << image.localFile;
        }
    }

    // Nothing outside the sponsor folder changed; with images the good one is
    // in it, and whatever else is there lies inside it.
    EXPECT_EQ(Listing(root.path(), sponsorFolder.substr(0, sponsorFolder.size() - 1)),
              listingBefore);
    if (withImages) {
        EXPECT_EQ(root.Read("data/RssPartano/RSS_Sponsor/" + images.HostFolder() + "img/good.gif"),
                  "GIF89a-image-bytes");
        const std::string canonicalSponsor = fs::canonical(sponsorFolder).string() + "/";
        for (const auto& entry : fs::recursive_directory_iterator(sponsorFolder)) {
            EXPECT_EQ(fs::weakly_canonical(entry.path()).string().rfind(canonicalSponsor, 0), 0u)
                << entry.path();
            EXPECT_FALSE(entry.is_symlink()) << entry.path();
        }
    } else {
        EXPECT_TRUE(fs::is_empty(sponsorFolder));
        EXPECT_TRUE(images.Paths().empty());
    }

    // The pass never read or wrote the settings; saved again with what the
    // pass stored (dates from hostile headers included) they load unchanged.
    EXPECT_EQ(root.Read(std::string("settings/") + kFavouritesFile), favouritesBefore);
    EXPECT_EQ(root.Read(std::string("settings/") + kSiteListFile), siteListBefore);
    EXPECT_EQ(root.Read(std::string("settings/") + kTickerOptionFile), optionBefore);
    ASSERT_TRUE(favourites.Save(kFavouritesFile));
    SiteList favouritesAgain(root.path() + "settings/");
    ASSERT_TRUE(favouritesAgain.Load(kFavouritesFile));
    EXPECT_EQ(favouritesAgain.FormatLines(), favourites.FormatLines());
    SiteList siteListAgain(root.path() + "settings/");
    ASSERT_TRUE(siteListAgain.Load(kSiteListFile));
    EXPECT_EQ(siteListAgain.FormatLines(), siteList.FormatLines());
    TickerOption optionAgain;
    ASSERT_TRUE(optionAgain.Load(kTickerOptionFile, root.path() + "settings/"));
    EXPECT_EQ(optionAgain.font, "Hostile Sans");
    EXPECT_EQ(optionAgain.interval, 30);

    // A 200 MB body was never held, nor an expanded entity.
    EXPECT_LT(PeakResidentKb(), 300L << 10);
}

INSTANTIATE_TEST_SUITE_P(Images, HostileNetworkTest, ::testing::Bool(), [](const auto& info) {
    return info.param ? "WithImages" : "WithoutImages";
});

}  // namespace
