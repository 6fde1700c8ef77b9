/*
 * Builds each HTTP request the client makes as a TransferPool::Request (URL, method, agent, body
 * cap, and the onHeaders, onBody and ended handlers) once, then runs it either at once through
 * RunNow on a CurlEasy transfer of its own or queued on a pool. State one transfer needs across
 * its handlers lives in a shared_ptr captured by each lambda, so it outlives the builder whichever
 * way the request runs. The synchronous wrappers capture their results by reference, which holds
 * because RunNow calls ended before it returns. NewRequest gives every request a copy of options_,
 * stop flag pointer included.
 */
#include "HttpClient.h"

#include <sys/stat.h>

#include <memory>
#include <utility>

#include "CurlEasy.h"
#include "storage/AtomicFile.h"
#include "storage/FileSystem.h"

namespace {

// A download in progress is written to "<file>.part-XXXXXX" beside its file.
constexpr std::string_view kPartInfix = ".part-";

// True for any path stat can describe, a directory included.
bool FileExists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

// Lines end at a line feed, which is dropped; a carriage return stays.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Traced: "a\r\nb\n" gives "a\r" and "b" with no empty last line; "\n\n" gives two empty
    // lines; empty text gives none.
    while (start < text.size()) {
        const auto feed = text.find('\n', start);
        if (feed == std::string::npos) {
            lines.emplace_back(text, start);
            break;
        }
        lines.emplace_back(text, start, feed - start);
        start = feed + 1;
    }
    return lines;
}

}  // namespace

void HttpClient::GlobalInit() {
    CurlEasy::GlobalInit();
}

DateTime HttpClient::QueryLastModified(const std::string& url) const {
    // RunNow always calls ended, so the callback overwrites this start value.
    DateTime result = DateTime::Invalid();
    RunNow(LastModifiedRequest(url, [&result](const DateTime& date) { result = date; }));
    return result;
}

void HttpClient::QueryLastModified(TransferPool& pool, TransferPool::Rank rank,
                                   const std::string& url,
                                   std::function<void(const DateTime&)> done,
                                   std::function<void()> started) const {
    TransferPool::Request request = LastModifiedRequest(url, std::move(done));
    request.started = std::move(started);
    pool.Add(rank, std::move(request));
}

TransferPool::Request HttpClient::LastModifiedRequest(
    const std::string& url, std::function<void(const DateTime&)> done) const {
    TransferPool::Request request =
        NewRequest(url, CurlEasy::Method::Head, HttpAgents::kApplication, 0);
    // A HEAD with body cap 0; the date is kept only for a completed transfer with a 2xx status and
    // a readable header, otherwise done still runs, once, with an invalid date.
    request.ended = [done = std::move(done)](const CurlEasy& response, CurlEasy::Outcome outcome) {
        DateTime date = DateTime::Invalid();
        if (outcome == CurlEasy::Outcome::Complete && response.status() >= 200 &&
            response.status() <= 299) {
            if (const auto time = response.LastModifiedTime()) date = DateTime::FromUtcTime(*time);
        }
        done(date);
    };
    return request;
}

// Traced: a stored date later than the server's stays and gives false; equal dates give false; an
// earlier stored date takes the server's and gives true; a valid stored date with an invalid
// server date passes both checks and becomes invalid, giving true.
bool HttpClient::FoldLastModified(DateTime& stored, const DateTime& server) {
    if (stored.IsValid() && server.IsValid() && stored > server) return false;
    if (stored == server) return false;  // never true when either is invalid
    stored = server;
    return true;
}

bool HttpClient::DownloadFile(const std::string& path, const std::string& url,
                              std::string& lastModified) const {
    // Bad arguments return false without a transfer and leave lastModified as it was.
    if (path.empty() || url.empty()) return false;
    bool result = false;
    // DownloadRequest keeps its own copy of the stored text, and the callback then overwrites
    // lastModified: the old text on every path except a committed download.
    RunNow(DownloadRequest(path, url, lastModified, [&](bool ok, const std::string& text) {
        result = ok;
        lastModified = text;
    }));
    return result;
}

void HttpClient::DownloadFile(TransferPool& pool, TransferPool::Rank rank, const std::string& path,
                              const std::string& url, const std::string& lastModified,
                              std::function<void(bool, const std::string&)> done) const {
    if (path.empty() || url.empty()) {
        done(false, lastModified);
        return;
    }
    pool.Add(rank, DownloadRequest(path, url, lastModified, std::move(done)));
}

TransferPool::Request HttpClient::DownloadRequest(
    const std::string& path, const std::string& url, const std::string& lastModified,
    std::function<void(bool, const std::string&)> done) const {
    TransferPool::Request request =
        NewRequest(url, CurlEasy::Method::Get, HttpAgents::kDownload, options_.maxImageBytes);
    // Shared by the handlers of the one transfer.
    struct Download {
        std::string path;
        std::string lastModified;
        std::string newLastModified;
        std::optional<AtomicFile> part;
        bool fileFailed = false;
    };
    auto download = std::make_shared<Download>();
    download->path = path;
    download->lastModified = lastModified;

    request.onHeaders = [download](const CurlEasy& response) {
        // Only exactly 200 is read; any other status, a 304 for one, declines and later reports
        // true with the old text.
        if (response.status() != 200) return false;
        download->newLastModified = response.Header("last-modified").value_or("");
        // A missing header reads as empty, so an empty stored text and an existing file also count
        // as current.
        if (download->newLastModified == download->lastModified && FileExists(download->path))
            return false;  // current
        if (!CreateDirectoriesFor(download->path) ||
            !download->part.emplace(download->path, kPartInfix).IsOpen()) {
            download->fileFailed = true;
            return false;
        }
        return true;
    };
    request.onBody = [download](std::string_view bytes) {
        // False to CurlEasy when no part file is open or a write fails.
        return download->part && download->part->Write(bytes);
    };
    request.ended = [download, done = std::move(done)](const CurlEasy&, CurlEasy::Outcome outcome) {
        switch (outcome) {
            case CurlEasy::Outcome::Declined:
                // Another status, or the copy is current; either way nothing of
                // an earlier download killed half-way is needed any more.
                if (!download->fileFailed) RemoveStaleTempFiles(download->path, kPartInfix);
                // A file error reports false and leaves older part files in place.
                done(!download->fileFailed, download->lastModified);
                return;
            case CurlEasy::Outcome::Failed:
                // The part file is never committed, and the old text stays.
                done(false, download->lastModified);
                return;
            case CurlEasy::Outcome::Complete:
                break;
        }
        // Commit replaces the file at path; only after it does the new Last-Modified text go back
        // to the caller.
        if (!download->part || !download->part->Commit()) {
            done(false, download->lastModified);
            return;
        }
        done(true, download->newLastModified);
    };
    return request;
}

std::optional<UrlLines> HttpClient::ReadUrlLines(const std::string& url, std::string_view agent,
                                                 TransferError* error) const {
    std::optional<UrlLines> result;
    RunNow(
        LinesRequest(url, agent, [&](std::optional<UrlLines> lines, const TransferError& failure) {
            result = std::move(lines);
            if (error) *error = failure;
        }));
    return result;
}

void HttpClient::ReadUrlLines(
    TransferPool& pool, TransferPool::Rank rank, const std::string& url, std::string_view agent,
    std::function<void(std::optional<UrlLines>, const TransferError&)> done,
    std::function<void()> started) const {
    TransferPool::Request request = LinesRequest(url, agent, std::move(done));
    request.started = std::move(started);
    pool.Add(rank, std::move(request));
}

TransferPool::Request HttpClient::LinesRequest(
    const std::string& url, std::string_view agent,
    std::function<void(std::optional<UrlLines>, const TransferError&)> done) const {
    TransferPool::Request request =
        NewRequest(url, CurlEasy::Method::Get, agent, options_.maxTextBytes);
    auto body = std::make_shared<std::string>();
    // Any status but 200 declines the body, so a 404 ends Declined and gives its status with no
    // lines.
    request.onHeaders = [](const CurlEasy& response) { return response.status() == 200; };
    request.onBody = [body](std::string_view bytes) {
        body->append(bytes);
        return true;
    };
    request.ended = [body, done = std::move(done)](const CurlEasy& response,
                                                   CurlEasy::Outcome outcome) {
        // Only a failed transfer gives nothing; the transfer's error is passed on every path.
        if (outcome == CurlEasy::Outcome::Failed) {
            done(std::nullopt, response.Error());
            return;
        }
        UrlLines result{response.status(), {}};
        // Lines are split only from a body read to its end.
        if (outcome == CurlEasy::Outcome::Complete) result.lines = SplitLines(*body);
        done(std::move(result), response.Error());
    };
    return request;
}

std::optional<HttpResponse> HttpClient::FetchUrl(const std::string& url, std::string_view agent,
                                                 TransferError* error) const {
    std::optional<HttpResponse> result;
    RunNow(FetchRequest(url, agent,
                        [&](std::optional<HttpResponse> response, const TransferError& failure) {
                            result = std::move(response);
                            if (error) *error = failure;
                        }));
    return result;
}

void HttpClient::FetchUrl(
    TransferPool& pool, TransferPool::Rank rank, const std::string& url, std::string_view agent,
    std::function<void(std::optional<HttpResponse>, const TransferError&)> done,
    std::function<void()> started) const {
    TransferPool::Request request = FetchRequest(url, agent, std::move(done));
    request.started = std::move(started);
    pool.Add(rank, std::move(request));
}

TransferPool::Request HttpClient::FetchRequest(
    const std::string& url, std::string_view agent,
    std::function<void(std::optional<HttpResponse>, const TransferError&)> done) const {
    // No onHeaders handler, so the body of any status is read.
    TransferPool::Request request =
        NewRequest(url, CurlEasy::Method::Get, agent, options_.maxDocumentBytes);
    auto body = std::make_shared<std::string>();
    request.onBody = [body](std::string_view bytes) {
        body->append(bytes);
        return true;
    };
    request.ended = [body, done = std::move(done)](const CurlEasy& response,
                                                   CurlEasy::Outcome outcome) {
        // Any outcome but Complete gives nothing, whatever part of the body had arrived.
        if (outcome != CurlEasy::Outcome::Complete) {
            done(std::nullopt, response.Error());
            return;
        }
        // The body is moved out of the shared string; ended runs once per transfer.
        done(HttpResponse{response.status(), std::move(*body)}, response.Error());
    };
    return request;
}

TransferPool::Request HttpClient::NewRequest(const std::string& url, CurlEasy::Method method,
                                             std::string_view agent,
                                             std::uint64_t maxBodyBytes) const {
    TransferPool::Request request;
    request.options = options_;
    request.agent = agent;
    request.url = url;
    request.method = method;
    request.maxBodyBytes = maxBodyBytes;
    return request;
}

// Runs on the caller's thread; the handlers are moved into Perform, and ended gets the transfer
// afterwards for its status and error.
void HttpClient::RunNow(TransferPool::Request request) {
    CurlEasy transfer(request.options, request.agent);
    const CurlEasy::Outcome outcome =
        transfer.Perform(request.url, request.method, request.maxBodyBytes,
                         std::move(request.onHeaders), std::move(request.onBody));
    request.ended(transfer, outcome);
}
