/*
 * Tests HttpClient against a loopback server and silent listeners. It covers reading Last-Modified
 * with HEAD, folding that date into a stored one, and downloading images only when a complete new
 * copy arrives. It also covers reading text lines, fetching documents with gzip decoding, and the
 * limits, stop flag and proxy that bound each transfer. The fixture's members hold the proxy
 * environment, run the server whose logged requests the tests inspect, and provide a scratch
 * folder. Each test builds its own client from HttpOptions, and GlobalInit runs once for the suite
 * before any of them.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <set>
#include <thread>

#include "LoopbackServer.h"
#include "TestFolder.h"
#include "feeds/HttpClient.h"
#include "storage/FileSystem.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A Last-Modified value in the HTTP date form; its clock time is what the tests expect back.
const std::string kDate = "Tue, 15 Nov 1994 08:12:31 GMT";
const std::string kDateText = "1994/11/15 08:12:31";  // the GMT clock time, unconverted
const std::string kInvalid = "Invalid DateTime";

// Limits low enough that every hostile case ends within a few seconds.
HttpOptions FastOptions() {
    HttpOptions options;
    // A 300 ms connect limit ends unanswered connects, a rate under 100 bytes per second held for
    // 1 s ends a trickle, and 5 s caps any transfer.
    options.connectTimeout = 300ms;
    options.lowSpeedBytesPerSecond = 100;
    options.lowSpeedTime = 1s;
    options.totalTimeout = 5s;
    return options;
}

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Compresses with cpp-httplib's own gzip compressor, finishing the stream in one call, so the
// served bodies decode as a real gzip answer would.
std::string Gzip(const std::string& data) {
    httplib::detail::gzip_compressor compressor;
    std::string out;
    compressor.compress(data.data(), data.size(), true, [&out](const char* bytes, size_t size) {
        out.append(bytes, size);
        return true;
    });
    return out;
}

// Every file and folder below the given folder, as paths relative to it, so a test can show that
// nothing stray was left behind.
std::set<std::string> FilesIn(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        names.insert(std::filesystem::relative(entry.path(), folder).string());
    return names;
}

class HttpTest : public ::testing::Test {
protected:
    // Runs once before the suite's first test, ahead of any client.
    static void SetUpTestSuite() { HttpClient::GlobalInit(); }

    // Counts logged requests whose target matches exactly, whatever their method.
    std::size_t CountRequests(const std::string& target) const {
        std::size_t count = 0;
        for (const auto& request : server_.Requests()) count += request.target == target;
        return count;
    }

    ScopedProxyEnvironment proxyEnvironment_;
    LoopbackServer server_;
    TestFolder folder_;
};

TEST_F(HttpTest, QueryLastModifiedReadsTheHeaderOfA2xxAnswer) {
    server_.Answer("/dated", 200, {{"Last-Modified", kDate}}, "<rss/>");
    server_.Answer("/undated", 200, {}, "<rss/>");
    server_.Answer("/no-content", 204, {{"Last-Modified", kDate}});
    server_.Answer("/missing", 404, {{"Last-Modified", kDate}});
    server_.Answer("/failing", 500, {{"Last-Modified", kDate}});
    server_.Answer("/unreadable", 200, {{"Last-Modified", "yesterday"}});
    server_.Answer("/moved", 301, {{"Location", "/dated"}});
    server_.Answer("/loop", 301, {{"Location", "/loop"}});
    const std::string port = std::to_string(server_.port());

    // The date is the server's GMT clock time whatever the local zone is.
    const char* oldZone = std::getenv("TZ");
    // The old TZ is copied out because setenv may invalidate the pointer getenv returned.
    const std::string savedZone = oldZone ? oldZone : "";
    ::setenv("TZ", "JST-9", 1);
    ::tzset();

    // Accepted: an upper-case scheme, a 204, and a redirect to /dated. Refused with an invalid
    // date: no header, 404 and 500 answers, an unreadable date, a redirect loop, no scheme,
    // another scheme, a trailing newline, and an empty URL.
    struct Case {
        std::string url;
        std::string want;
    } cases[] = {
        {server_.Url("/dated"), kDateText},
        {"HTTP://127.0.0.1:" + port + "/dated", kDateText},
        {server_.Url("/no-content"), kDateText},
        {server_.Url("/moved"), kDateText},
        {server_.Url("/undated"), kInvalid},
        {server_.Url("/missing"), kInvalid},
        {server_.Url("/failing"), kInvalid},
        {server_.Url("/unreadable"), kInvalid},
        {server_.Url("/loop"), kInvalid},
        {"127.0.0.1:" + port + "/dated", kInvalid},        // no scheme
        {"ftp://127.0.0.1:" + port + "/dated", kInvalid},  // not HTTP
        {"http://127.0.0.1:" + port + "/dated\n", kInvalid},
        {"", kInvalid},
    };
    const HttpClient client(FastOptions());
    for (const auto& c : cases)
        EXPECT_EQ(client.QueryLastModified(c.url).Format(kSecondFormat), c.want) << c.url;

    // TZ is restored, or removed if it was unset, so later tests run in the original zone.
    if (oldZone)
        ::setenv("TZ", savedZone.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();

    // Every request was a HEAD with the application's agent, sent to the port
    // named in the URL; a redirect loop ends after the allowed redirects, and
    // the refused URLs never reached the server.
    for (const auto& request : server_.Requests()) {
        EXPECT_EQ(request.method, "HEAD") << request.target;
        EXPECT_EQ(request.agent, "RssScroda");
        EXPECT_EQ(request.host, "127.0.0.1:" + port);
    }
    // The loop target is asked once, then once more after each allowed redirect.
    EXPECT_EQ(CountRequests("/loop"), static_cast<std::size_t>(HttpLimits::kMaxRedirects + 1));
    // /dated is reached by the plain URL, the upper-case one and the redirect from /moved; the
    // URLs without a scheme, with ftp and with a newline add nothing.
    EXPECT_EQ(CountRequests("/dated"), 3u);
}

// FoldLastModified replaces the stored date and returns true when the server's date is later or
// differs in status. An invalid date never equals another, while two null dates do.
TEST(HttpFoldLastModified, FollowsTheServerUnlessTheStoredDateIsLater) {
    const DateTime older = DateTime::FromFields(2024, 5, 1, 10, 0, 0);
    const DateTime newer = DateTime::FromFields(2024, 5, 2, 10, 0, 0);
    const DateTime invalid = DateTime::Invalid();
    const DateTime null = DateTime::Null();
    struct Case {
        const char* name;
        DateTime stored;
        DateTime server;
        bool replaced;
    } cases[] = {
        {"stored later stays", newer, older, false},
        {"server later replaces", older, newer, true},
        {"same date stays", older, older, false},
        {"server without date invalidates", newer, invalid, true},
        {"two invalid dates differ", invalid, invalid, true},
        {"invalid takes server date", invalid, newer, true},
        {"null takes server date", null, newer, true},
        {"null takes invalid", null, invalid, true},
        {"two null dates are equal", null, null, false},
    };
    for (const auto& c : cases) {
        DateTime stored = c.stored;
        EXPECT_EQ(HttpClient::FoldLastModified(stored, c.server), c.replaced) << c.name;
        // Replaced means the stored date becomes the server's, otherwise it is unchanged; the two
        // are compared by status and days().
        const DateTime want = c.replaced ? c.server : c.stored;
        EXPECT_EQ(stored.status(), want.status()) << c.name;
        EXPECT_EQ(stored.days(), want.days()) << c.name;
    }
}

TEST_F(HttpTest, DownloadFileSkipsACurrentCopyWithoutReadingItsBody) {
    // A 1 MiB body of bytes cycling from 0 to 250, so a truncated or shifted copy would not
    // compare equal.
    std::string image(1 << 20, '\0');
    for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<char>(i % 251);
    // Each call replaces the handler with a new Last-Modified text. The body follows a 200 ms
    // pause, so a client that decides from the headers alone can close before reading it.
    auto serve = [&](const std::string& lastModified) {
        server_.On("/logo.gif",
                   [this, image, lastModified](const httplib::Request&, httplib::Response& res) {
                       res.set_header("Last-Modified", lastModified);
                       server_.SendBodyAfterPause(res, image, 200ms);
                   });
    };
    const HttpClient client(FastOptions());
    const std::string url = server_.Url("/logo.gif");
    const std::string path = folder_ / "sponsor/images/logo.gif";  // folders created on the way
    // Holds the Last-Modified text of the copy on disk; it starts empty and DownloadFile writes
    // the header's text into it after a download.
    std::string stored;

    serve("A");
    ASSERT_TRUE(client.DownloadFile(path, url, stored));
    EXPECT_EQ(folder_.Read("sponsor/images/logo.gif"), image);
    EXPECT_EQ(stored, "A");

    // Unchanged and present: one GET, the body left unread, nothing touched.
    folder_.Write("sponsor/images/logo.gif", "cached copy");
    EXPECT_TRUE(client.DownloadFile(path, url, stored));
    EXPECT_EQ(folder_.Read("sponsor/images/logo.gif"), "cached copy");
    EXPECT_EQ(stored, "A");

    // Unchanged but deleted meanwhile: fetched again.
    std::filesystem::remove(path);
    EXPECT_TRUE(client.DownloadFile(path, url, stored));
    EXPECT_EQ(folder_.Read("sponsor/images/logo.gif"), image);

    // Changed: replaced, and the new text stored.
    folder_.Write("sponsor/images/logo.gif", "cached copy");
    serve("B");
    EXPECT_TRUE(client.DownloadFile(path, url, stored));
    EXPECT_EQ(folder_.Read("sponsor/images/logo.gif"), image);
    EXPECT_EQ(stored, "B");

    // Three bodies were sent in full; the one of the current copy was cut off.
    const auto ends = server_.BodyEnds(4);
    EXPECT_EQ(std::count(ends.begin(), ends.end(), true), 3);
    EXPECT_EQ(std::count(ends.begin(), ends.end(), false), 1);
    const auto requests = server_.Requests();
    ASSERT_EQ(requests.size(), 4u);
    // All four are GETs under the download agent: a current copy is recognised from the GET's own
    // headers, with no HEAD first.
    for (const auto& request : requests) {
        EXPECT_EQ(request.method, "GET");
        EXPECT_EQ(request.agent, "vududeriva1.1");
    }
    // No temporary file outlives either a download or a skipped one.
    EXPECT_EQ(FilesIn(folder_.path()),
              (std::set<std::string>{"sponsor", "sponsor/images", "sponsor/images/logo.gif"}));
}

// A non-2xx answer counts as success with nothing to do, 204 and 206 included. A redirect loop, a
// body over maxImageBytes, a dropped connection, no answer, a folder that cannot be made, or an
// empty path or URL give false. In every case the old copy and the stored text stay as they were.
TEST_F(HttpTest, DownloadFileTouchesNothingUnlessACompleteCopyArrived) {
    server_.Answer("/gone", 404, {{"Last-Modified", kDate}}, "not here");
    server_.Answer("/failing", 500, {}, "oops");
    server_.Answer("/empty", 204, {{"Last-Modified", kDate}});
    server_.Answer("/partial", 206, {{"Last-Modified", kDate}}, "part");
    server_.Answer("/loop", 301, {{"Location", "/loop"}});
    server_.Answer("/ok", 200, {{"Last-Modified", kDate}}, "GIF89a");
    server_.Answer("/large", 200, {{"Last-Modified", kDate}}, std::string(2000, 'x'));
    server_.On("/cut", [](const httplib::Request&, httplib::Response& res) {
        res.set_header("Last-Modified", kDate);
        // The declared length is 1000, but only six bytes are written before the provider returns
        // false.
        res.set_content_provider(1000, "application/octet-stream",
                                 [](size_t, size_t, httplib::DataSink& sink) {
                                     sink.write("GIF89a", 6);
                                     return false;  // the connection drops mid-body
                                 });
    });
    SilentListener closedPort;  // connections never answered
    // A file named blocker makes the folder blocker/ impossible to create.
    folder_.Write("blocker", "a file where a folder should be");

    HttpOptions options = FastOptions();
    // Below the 2000-byte body served at /large.
    options.maxImageBytes = 1000;
    const HttpClient client(options);
    const std::string path = folder_ / "logo.gif";
    struct Case {
        const char* name;
        std::string url;
        std::string path;
        bool want;
    } cases[] = {
        {"404 is no failure", server_.Url("/gone"), path, true},
        {"500 is no failure", server_.Url("/failing"), path, true},
        {"204 is no failure", server_.Url("/empty"), path, true},
        {"206 is no failure", server_.Url("/partial"), path, true},
        {"redirect loop", server_.Url("/loop"), path, false},
        {"body over the cap", server_.Url("/large"), path, false},
        {"connection drops mid-body", server_.Url("/cut"), path, false},
        {"server never answers", closedPort.Url("/logo.gif"), path, false},
        {"folder cannot be made", server_.Url("/ok"), folder_ / "blocker/logo.gif", false},
        {"no path", server_.Url("/ok"), "", false},
        {"no URL", "", path, false},
    };
    for (const auto& c : cases) {
        // Each case starts from the same old copy and stored text, so any change shows as a
        // failure.
        folder_.Write("logo.gif", "old copy");
        std::string stored = "stored text";
        EXPECT_EQ(client.DownloadFile(c.path, c.url, stored), c.want) << c.name;
        EXPECT_EQ(folder_.Read("logo.gif"), "old copy") << c.name;
        EXPECT_EQ(stored, "stored text") << c.name;
    }
    // No partial file and no new folder is left from any case.
    EXPECT_EQ(FilesIn(folder_.path()), (std::set<std::string>{"blocker", "logo.gif"}));
}

// Stale .part- files beside the target are removed, while a fresh one, which another run may still
// be writing, is kept.
TEST_F(HttpTest, DownloadFileClearsAwayDownloadsKilledHalfWay) {
    server_.Answer("/logo.gif", 200, {{"Last-Modified", kDate}}, "GIF89a");
    const HttpClient client(FastOptions());
    const std::string path = folder_ / "logo.gif";
    // Left by a program killed mid-download an hour ago, and by one that may
    // be downloading right now.
    folder_.Write("logo.gif.part-a1B2c3", "GIF8");
    folder_.Write("logo.gif.part-Zz9900", "GIF8");
    // Backdating by an hour marks a file as stale; the file left alone keeps its current time.
    const auto hourAgo = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    std::filesystem::last_write_time(folder_ / "logo.gif.part-a1B2c3", hourAgo);
    std::string stored;
    ASSERT_TRUE(client.DownloadFile(path, server_.Url("/logo.gif"), stored));
    EXPECT_EQ(FilesIn(folder_.path()), (std::set<std::string>{"logo.gif", "logo.gif.part-Zz9900"}));

    // The same when the copy is current and nothing is written.
    folder_.Write("logo.gif.part-x9Y8z7", "GIF8");
    std::filesystem::last_write_time(folder_ / "logo.gif.part-x9Y8z7", hourAgo);
    // stored now holds kDate from the first call and the file exists, so nothing is written, yet
    // the stale file is still removed.
    ASSERT_TRUE(client.DownloadFile(path, server_.Url("/logo.gif"), stored));
    EXPECT_EQ(FilesIn(folder_.path()), (std::set<std::string>{"logo.gif", "logo.gif.part-Zz9900"}));
}

// Lines split on line feeds only: a carriage return stays in its line, an empty line between feeds
// is kept, and a final feed adds no empty last line.
TEST_F(HttpTest, ReadUrlLinesDropsLineFeedsOnly) {
    server_.Answer("/list", 200, {}, "first\r\nsecond\n\nlast");
    server_.Answer("/ends-with-feed", 200, {}, "a\nb\n");
    server_.Answer("/empty", 200);
    server_.Answer("/gone", 404, {}, "not here");
    server_.Answer("/long", 200, {}, std::string(33, 'x'));
    server_.Answer("/fits", 200, {}, std::string(32, 'x'));
    HttpOptions options = FastOptions();
    // /fits is exactly 32 bytes and passes; /long is one byte more and gives no result.
    options.maxTextBytes = 32;
    const HttpClient client(options);

    // Each call sends a new request, so /list is fetched three times.
    auto read = [&](const std::string& path) {
        return client.ReadUrlLines(server_.Url(path), HttpAgents::kDownload);
    };
    using Lines = std::vector<std::string>;
    ASSERT_TRUE(read("/list"));
    EXPECT_EQ(read("/list")->status, 200);
    EXPECT_EQ(read("/list")->lines, (Lines{"first\r", "second", "", "last"}));
    EXPECT_EQ(read("/ends-with-feed")->lines, (Lines{"a", "b"}));
    EXPECT_EQ(read("/empty")->lines, Lines{});
    // A 404 is still a result, with its status and no lines.
    ASSERT_TRUE(read("/gone"));
    EXPECT_EQ(read("/gone")->status, 404);
    EXPECT_EQ(read("/gone")->lines, Lines{});
    EXPECT_EQ(read("/fits")->lines, Lines{std::string(32, 'x')});
    EXPECT_FALSE(read("/long"));
    SilentListener silent;
    // A listener that never answers gives no result.
    EXPECT_FALSE(client.ReadUrlLines(silent.Url("/list"), HttpAgents::kDownload));

    // HttpAgents::kDownload sends the download agent, and an empty agent falls back to the
    // application's.
    for (const auto& request : server_.Requests()) EXPECT_EQ(request.agent, "vududeriva1.1");
    client.ReadUrlLines(server_.Url("/list"), "");
    EXPECT_EQ(server_.Requests().back().agent, "RssScroda");
}

TEST_F(HttpTest, FetchUrlReturnsTheDecodedBodyAndAnyStatus) {
    // 8 MiB of zeros served gzipped; the result must be the decoded body, and the request must
    // have offered gzip in Accept-Encoding.
    const std::string zeros(8 << 20, '\0');
    server_.Answer("/feed", 200, {{"Content-Encoding", "gzip"}}, Gzip(zeros));
    server_.Answer("/gone", 404, {}, "not here");
    const HttpClient client(FastOptions());

    const auto feed = client.FetchUrl(server_.Url("/feed"), HttpAgents::kApplication);
    ASSERT_TRUE(feed);
    EXPECT_EQ(feed->status, 200);
    EXPECT_TRUE(feed->body == zeros);
    EXPECT_NE(server_.Requests().back().acceptEncoding.find("gzip"), std::string::npos);

    // A 404 is returned with its body, not as a failure.
    const auto gone = client.FetchUrl(server_.Url("/gone"), HttpAgents::kApplication);
    ASSERT_TRUE(gone);
    EXPECT_EQ(gone->status, 404);
    EXPECT_EQ(gone->body, "not here");
}

// Each case must give no result within its bound. Every bound is below the 5-second total
// time-out, so the connect, low-speed, redirect or size limits must end the transfer first.
TEST_F(HttpTest, HostileServersEndQuicklyAndQuietly) {
    server_.Answer("/loop", 301, {{"Location", "/loop"}});
    server_.On("/trickle", [this](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("application/octet-stream",
                                         [this](size_t, httplib::DataSink& sink) {
                                             // One byte per second, below the 100-bytes-per-second
                                             // floor; checking Stopping lets the handler end once
                                             // the server shuts down.
                                             server_.Wait(1s);
                                             return !server_.Stopping() && sink.write("x", 1);
                                         });
    });
    server_.On("/huge", [](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider(
            "application/octet-stream", [piece = std::string(64 << 10, 'h'), sent = std::size_t{0}](
                                            size_t, httplib::DataSink& sink) mutable {
                // Up to 1 GiB in 64 KiB pieces, far above the 1 MiB document cap set below.
                if (sent >= (std::size_t{1} << 30)) {
                    sink.done();
                    return true;
                }
                sent += piece.size();
                return sink.write(piece.data(), piece.size());
            });
    });
    // 8 MiB once decoded, against a 1 MiB cap, so the cap must be checked on decoded bytes.
    server_.Answer("/bomb", 200, {{"Content-Encoding", "gzip"}}, Gzip(std::string(8 << 20, '\0')));
    SilentListener ftpServer;
    // The redirect points at a listener that only records connections; the ftp scheme must not be
    // followed.
    server_.Answer("/to-ftp", 302,
                   {{"Location", "ftp://127.0.0.1:" + std::to_string(ftpServer.port()) + "/x"}});
    SilentListener silent;
    SilentListener full(0);
    full.Fill();  // its queue is taken: further connections are never accepted

    struct Case {
        const char* name;
        std::string url;
        double maxSeconds;
    } cases[] = {
        {"redirect loop", server_.Url("/loop"), 1.0},
        {"redirect to ftp", server_.Url("/to-ftp"), 1.0},
        {"accepts and never answers", silent.Url("/feed"), 3.0},
        {"connection never completes", full.Url("/feed"), 2.0},
        {"a byte every second", server_.Url("/trickle"), 4.0},
        {"endless chunked body", server_.Url("/huge"), 3.0},
        {"compressed bomb", server_.Url("/bomb"), 3.0},
    };
    HttpOptions options = FastOptions();
    options.maxDocumentBytes = 1 << 20;
    const HttpClient client(options);
    for (const auto& c : cases) {
        const auto start = Clock::now();
        EXPECT_FALSE(client.FetchUrl(c.url, HttpAgents::kApplication)) << c.name;
        EXPECT_LT(SecondsSince(start), c.maxSeconds) << c.name;
    }
    // The ftp redirect never led to a connection.
    EXPECT_FALSE(ftpServer.TakeConnection());
    EXPECT_EQ(CountRequests("/loop"), static_cast<std::size_t>(HttpLimits::kMaxRedirects + 1));
}

TEST_F(HttpTest, StopFlagEndsAHungTransferAtOnce) {
    SilentListener silent;
    std::atomic<bool> stop{false};
    HttpOptions options;  // the long default time-outs: only the flag can end it
    options.stop = &stop;
    const HttpClient client(options);

    Clock::time_point stoppedAt;
    // The flag is set from another thread after 300 ms. The fetch must not return before about
    // that time, and it must end within a second of the flag.
    std::thread stopper([&] {
        std::this_thread::sleep_for(300ms);
        stoppedAt = Clock::now();
        stop = true;
    });
    const auto start = Clock::now();
    const auto result = client.FetchUrl(silent.Url("/feed"), HttpAgents::kApplication);
    const auto end = Clock::now();
    stopper.join();
    EXPECT_FALSE(result);
    EXPECT_GE(end - start, 250ms);
    EXPECT_LT(end - stoppedAt, 1s);

    // Once stopped, nothing more is asked.
    server_.Answer("/dated", 200, {{"Last-Modified", kDate}});
    // With the flag still set, no request reaches the server at all.
    EXPECT_FALSE(client.QueryLastModified(server_.Url("/dated")).IsValid());
    EXPECT_EQ(server_.RequestCount(), 0u);
}

// The proxy points at the loopback server. The request target must be the full URL with its query,
// and the Host header must name the feed's host.
TEST_F(HttpTest, TheSystemHttpProxyIsUsed) {
    const std::string url = "http://feeds.unreachable.invalid/rss?x=1";
    // Registered under the absolute URL without its query, since a proxied request carries the
    // whole URL as its target.
    server_.Answer("http://feeds.unreachable.invalid/rss", 200, {{"Last-Modified", kDate}});
    proxyEnvironment_.SetHttpProxy(server_.Url(""));

    const HttpClient client(FastOptions());
    EXPECT_EQ(client.QueryLastModified(url).Format(kSecondFormat), kDateText);
    ASSERT_EQ(server_.RequestCount(), 1u);
    EXPECT_EQ(server_.Requests()[0].target, url);
    EXPECT_EQ(server_.Requests()[0].host, "feeds.unreachable.invalid");
}

// CreateDirectoriesFor makes the folders above a file path. Doubled slashes collapse, a trailing
// slash makes the last part a folder, and a file in the way gives false. A bare file name succeeds
// without creating anything.
TEST(HttpCreateDirectories, CreatesMissingFoldersOnly) {
    TestFolder folder;
    ::mkdir((folder / "A").c_str(), 0750);
    folder.Write("file", "x");
    struct Case {
        const char* name;
        std::string path;
        bool want;
        const char* created;  // a folder that exists afterwards, or nullptr
    } cases[] = {
        {"one level below an existing folder", folder / "A/B/c.gif", true, "A/B"},
        {"several levels, doubled slash", folder / "X//Y/Z/c.gif", true, "X/Y/Z"},
        {"trailing slash", folder / "T/", true, "T"},
        {"everything exists", folder / "A/c.gif", true, "A"},
        {"a file in the way", folder / "file/D/c.gif", false, nullptr},
        {"no folder part", "c.gif", true, nullptr},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CreateDirectoriesFor(c.path), c.want) << c.name;
        if (c.created) {
            EXPECT_TRUE(std::filesystem::is_directory(folder / c.created)) << c.name;
        }
    }
    // The bare name created nothing in the working folder.
    EXPECT_FALSE(std::filesystem::exists("c.gif"));
    struct stat info {};
    ASSERT_EQ(::stat((folder / "A").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0750u);  // existing folders are left alone
}

}  // namespace
