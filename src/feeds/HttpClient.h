#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "CurlEasy.h"
#include "HttpOptions.h"
#include "TransferPool.h"
#include "storage/DateTime.h"

// A response read into memory.
struct HttpResponse {
    long status = 0;
    std::string body;
};

// A response read as text lines: each line without its line feed, a carriage
// return before it kept. Lines are read only when the status is 200.
struct UrlLines {
    long status = 0;
    std::vector<std::string> lines;
};

// The requests the program makes itself (every transfer goes through CurlEasy,
// whose header lists the limits). One client per thread; failures are quiet
// results, never exceptions or messages. Each request can also be queued on a
// TransferPool, which runs it beside others: the same request with the same
// result, handed to `done` on the pool's thread when it ended.
class HttpClient {
public:
    // Call once on the main thread before any worker runs.
    static void GlobalInit();

    explicit HttpClient(HttpOptions options = {}) : options_(options) {}

    // The server's Last-Modified date by a HEAD request (agent "RssScroda"):
    // the header's calendar time in GMT, stored unchanged (these dates are only
    // compared with other Last-Modified dates of the same feed). Invalid unless
    // the status is 2xx and the header is present and readable.
    DateTime QueryLastModified(const std::string& url) const;

    // A stored date that is later than the server's stays (false). Otherwise it
    // takes the server's date when the two differ (true); two invalid dates
    // always differ, so an invalid stored date is "replaced" by an invalid one.
    static bool FoldLastModified(DateTime& stored, const DateTime& server);

    // Copies `url` into the file `path` (agent "vududeriva1.1") unless the copy
    // is current: the file exists and the response's Last-Modified text (empty
    // when absent) equals `lastModified`; then the body is not read. The body
    // streams into a new file beside `path` that replaces it only when the
    // transfer completed, and `lastModified` takes the new text only then.
    // True when the copy is current or was replaced, and for any status other
    // than 200 (nothing touched). False on bad arguments, a failed transfer
    // (network, time-out, size cap, stop) or a file that could not be written.
    bool DownloadFile(const std::string& path, const std::string& url,
                      std::string& lastModified) const;

    // A GET read as lines (size cap HttpOptions::maxTextBytes). Nothing when no
    // complete response arrived (`error` then says why); otherwise the status,
    // with the lines for 200.
    std::optional<UrlLines> ReadUrlLines(const std::string& url, std::string_view agent,
                                         TransferError* error = nullptr) const;

    // A GET read into memory whatever the status (size cap
    // HttpOptions::maxDocumentBytes). Nothing when no complete response
    // arrived (`error` then says why).
    std::optional<HttpResponse> FetchUrl(const std::string& url, std::string_view agent,
                                         TransferError* error = nullptr) const;

    // The requests above, queued on `pool` with `rank`.
    void QueryLastModified(TransferPool& pool, TransferPool::Rank rank, const std::string& url,
                           std::function<void(const DateTime&)> done,
                           std::function<void()> started = {}) const;
    // `done` gets the result and the stored text to keep (the new one only
    // after a completed download). Bad arguments end at once, without a request.
    void DownloadFile(TransferPool& pool, TransferPool::Rank rank, const std::string& path,
                      const std::string& url, const std::string& lastModified,
                      std::function<void(bool, const std::string&)> done) const;
    void ReadUrlLines(TransferPool& pool, TransferPool::Rank rank, const std::string& url,
                      std::string_view agent,
                      std::function<void(std::optional<UrlLines>, const TransferError&)> done,
                      std::function<void()> started = {}) const;
    void FetchUrl(TransferPool& pool, TransferPool::Rank rank, const std::string& url,
                  std::string_view agent,
                  std::function<void(std::optional<HttpResponse>, const TransferError&)> done,
                  std::function<void()> started = {}) const;

    const HttpOptions& options() const { return options_; }

private:
    // Each request is built once, for both ways of running it.
    TransferPool::Request LastModifiedRequest(const std::string& url,
                                              std::function<void(const DateTime&)> done) const;
    TransferPool::Request DownloadRequest(const std::string& path, const std::string& url,
                                          const std::string& lastModified,
                                          std::function<void(bool, const std::string&)> done) const;
    TransferPool::Request LinesRequest(
        const std::string& url, std::string_view agent,
        std::function<void(std::optional<UrlLines>, const TransferError&)> done) const;
    TransferPool::Request FetchRequest(
        const std::string& url, std::string_view agent,
        std::function<void(std::optional<HttpResponse>, const TransferError&)> done) const;
    TransferPool::Request NewRequest(const std::string& url, CurlEasy::Method method,
                                     std::string_view agent, std::uint64_t maxBodyBytes) const;
    // Runs a request here and now, on a transfer of its own.
    static void RunNow(TransferPool::Request request);

    HttpOptions options_;
};
