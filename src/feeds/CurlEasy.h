#pragma once

// One HTTP request through libcurl; with CurlMulti, which runs several of
// them at once, the only place that talks to libcurl. Every request made here
// keeps these promises, also when it runs beside others:
//  - only http:// and https:// URLs, also as redirect targets; at most
//    HttpOptions::maxRedirects redirects;
//  - a connect time-out, an abort when the rate stays below a minimum for a
//    while, and a total time-out (HttpOptions, defaults in HttpLimits);
//  - a cap on the body, counted as it arrives after decompression, so neither
//    a chunked body nor a compressed bomb gets past it;
//  - the stop flag of HttpOptions ends the transfer within about 100 ms, also
//    while a server hangs;
//  - the system proxy settings (http_proxy, https_proxy, no_proxy) as libcurl
//    reads them; explicit ports in URLs are used;
//  - one connection per request, never kept for another;
//  - no signals (safe on worker threads), no cookies, no stored credentials;
//  - the caller's agent name ("RssScroda" when empty).
// The status is never taken for success: callers check it.

#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "HttpOptions.h"

// Why a transfer ended without a complete response.
struct TransferError {
    enum class Kind {
        None,        // a complete response arrived (whatever its status)
        BadAddress,  // not an http:// or https:// address
        Network,     // no connection, time-out, TLS, protocol or redirect failure
        TooLarge,    // the body passed its cap
        Stopped,     // the stop flag ended it
    };
    Kind kind = Kind::None;
    std::string text;  // what went wrong, in libcurl's words where it has some
};

class CurlEasy {
public:
    enum class Method { Get, Head };
    enum class Outcome {
        Complete,  // the final response arrived in full
        Declined,  // the headers handler chose not to read the body
        Failed,    // bad URL, network error, time-out, cap, stop, or a sink refused
    };

    // Called once the headers of the final response (after redirects) are in;
    // false ends the transfer there without reading the body.
    using HeadersHandler = std::function<bool(const CurlEasy&)>;
    // Receives the body as it arrives; false aborts the transfer.
    using BodySink = std::function<bool(std::string_view)>;

    CurlEasy(const HttpOptions& options, std::string_view agent);
    ~CurlEasy();
    CurlEasy(const CurlEasy&) = delete;
    CurlEasy& operator=(const CurlEasy&) = delete;

    // Prepares libcurl once, on the main thread before any worker runs.
    static void GlobalInit();

    // Runs the one request of this object. A GET body longer than
    // maxBodyBytes fails the transfer.
    Outcome Perform(const std::string& url, Method method, std::uint64_t maxBodyBytes,
                    HeadersHandler onHeaders = {}, BodySink onBody = {});

    // Perform in two halves, for a transfer that a CurlMulti runs beside
    // others. Begin prepares the request: nothing when it is ready to be
    // added, else the outcome (a bad address, or the stop flag already set).
    // Finish takes libcurl's result once the transfer left the multi handle;
    // CurlMulti::kAborted when the caller ended it for a stop.
    std::optional<Outcome> Begin(const std::string& url, Method method, std::uint64_t maxBodyBytes,
                                 HeadersHandler onHeaders = {}, BodySink onBody = {});
    Outcome Finish(int result);

    // The status of the final response; 0 before one arrived.
    long status() const { return status_; }
    // A header of the final response, its value without surrounding blanks.
    // Names compare case-insensitively.
    std::optional<std::string> Header(std::string_view name) const;
    // The Last-Modified header read as a calendar time (RFC 1123, RFC 850 or
    // asctime form); nothing when absent or unreadable.
    std::optional<std::time_t> LastModifiedTime() const;
    // Why Perform failed; Kind::None after a complete or declined transfer.
    const TransferError& Error() const { return error_; }

private:
    struct Callbacks;  // libcurl's entry points, in the source file
    friend struct Callbacks;
    friend class CurlMulti;  // drives easy_

    Outcome Fail(TransferError::Kind kind, std::string_view text);
    bool HeaderLine(std::string_view line);
    bool EndOfHeaders();
    bool BodyBytes(std::string_view bytes);
    bool StopRequested() const;
    int RunTransfer();  // a CURLcode, from a multi handle of its own

    void* easy_ = nullptr;  // CURL*
    const HttpOptions options_;
    std::string agent_;

    Method method_ = Method::Get;
    std::uint64_t maxBodyBytes_ = 0;
    HeadersHandler onHeaders_;
    BodySink onBody_;

    long status_ = 0;
    std::vector<std::pair<std::string, std::string>> headers_;  // lower-case names
    std::size_t headerBytes_ = 0;
    std::uint64_t bodyBytes_ = 0;
    bool configured_ = false;
    bool used_ = false;
    bool finalHeaders_ = false;
    bool declined_ = false;
    bool tooLarge_ = false;
    TransferError error_;
    char errorBuffer_[256] = {};  // CURLOPT_ERRORBUFFER
};
