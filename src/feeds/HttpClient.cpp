#include "HttpClient.h"

#include <sys/stat.h>

#include "CurlEasy.h"
#include "storage/AtomicFile.h"
#include "storage/FileSystem.h"

namespace {

// A download in progress is written to "<file>.part-XXXXXX" beside its file.
constexpr std::string_view kPartInfix = ".part-";

bool FileExists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

// Lines end at a line feed, which is dropped; a carriage return stays.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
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
    CurlEasy request(options_, HttpAgents::kApplication);
    if (request.Perform(url, CurlEasy::Method::Head, 0) != CurlEasy::Outcome::Complete)
        return DateTime::Invalid();
    if (request.status() < 200 || request.status() > 299) return DateTime::Invalid();
    const auto time = request.LastModifiedTime();
    return time ? DateTime::FromUtcTime(*time) : DateTime::Invalid();
}

bool HttpClient::FoldLastModified(DateTime& stored, const DateTime& server) {
    if (stored.IsValid() && server.IsValid() && stored > server) return false;
    if (stored == server) return false;  // never true when either is invalid
    stored = server;
    return true;
}

bool HttpClient::DownloadFile(const std::string& path, const std::string& url,
                              std::string& lastModified) const {
    if (path.empty() || url.empty()) return false;

    std::string newLastModified;
    std::optional<AtomicFile> part;
    bool fileFailed = false;
    auto onHeaders = [&](const CurlEasy& response) {
        if (response.status() != 200) return false;
        newLastModified = response.Header("last-modified").value_or("");
        if (newLastModified == lastModified && FileExists(path)) return false;  // current
        if (!CreateDirectoriesFor(path) || !part.emplace(path, kPartInfix).IsOpen()) {
            fileFailed = true;
            return false;
        }
        return true;
    };
    auto onBody = [&](std::string_view bytes) { return part && part->Write(bytes); };

    CurlEasy request(options_, HttpAgents::kDownload);
    switch (
        request.Perform(url, CurlEasy::Method::Get, options_.maxImageBytes, onHeaders, onBody)) {
        case CurlEasy::Outcome::Declined:
            // Another status, or the copy is current; either way nothing of
            // an earlier download killed half-way is needed any more.
            if (!fileFailed) RemoveStaleTempFiles(path, kPartInfix);
            return !fileFailed;
        case CurlEasy::Outcome::Failed:
            return false;
        case CurlEasy::Outcome::Complete:
            break;
    }
    if (!part || !part->Commit()) return false;
    lastModified = newLastModified;
    return true;
}

std::optional<UrlLines> HttpClient::ReadUrlLines(const std::string& url, std::string_view agent,
                                                 TransferError* error) const {
    std::string body;
    CurlEasy request(options_, agent);
    const auto outcome = request.Perform(
        url, CurlEasy::Method::Get, options_.maxTextBytes,
        [](const CurlEasy& response) { return response.status() == 200; },
        [&body](std::string_view bytes) {
            body.append(bytes);
            return true;
        });
    if (error) *error = request.Error();
    if (outcome == CurlEasy::Outcome::Failed) return std::nullopt;
    UrlLines result{request.status(), {}};
    if (outcome == CurlEasy::Outcome::Complete) result.lines = SplitLines(body);
    return result;
}

std::optional<HttpResponse> HttpClient::FetchUrl(const std::string& url, std::string_view agent,
                                                 TransferError* error) const {
    std::string body;
    CurlEasy request(options_, agent);
    const auto outcome = request.Perform(url, CurlEasy::Method::Get, options_.maxDocumentBytes, {},
                                         [&body](std::string_view bytes) {
                                             body.append(bytes);
                                             return true;
                                         });
    if (error) *error = request.Error();
    if (outcome != CurlEasy::Outcome::Complete) return std::nullopt;
    return HttpResponse{request.status(), std::move(body)};
}
