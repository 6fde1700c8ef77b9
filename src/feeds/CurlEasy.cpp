/*
 * Wraps one libcurl easy handle for a single HTTP or HTTPS transfer. The constructor sets every
 * fixed option, Begin checks the address and sets the method, RunTransfer drives the handle
 * through its own CurlMulti while watching the stop flag, and Finish turns libcurl's result and
 * the flags set by the callbacks into an Outcome. Header and body data reach HeaderLine,
 * EndOfHeaders and BodyBytes through Callbacks. These keep the final response's headers, call the
 * caller's handlers and enforce the header and body caps. used_ lets a handle serve only one
 * request.
 */
#include "CurlEasy.h"

#include <curl/curl.h>

#include <algorithm>
#include <charconv>
#include <mutex>

#include "CurlMulti.h"
#include "storage/AsciiText.h"
#include "storage/WebAddress.h"

namespace {

constexpr std::string_view kBlanks = " \t\r\n";

// An all-blank text gives an empty view; "  200 OK\r\n" gives "200 OK".
std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

// http:// or https:// only (libcurl would guess a scheme for "host/path"),
// and no control characters: a NUL would cut the URL short.
bool IsAllowedUrl(std::string_view url) {
    if (!IsWebAddress(url)) return false;
    return std::none_of(url.begin(), url.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
    });
}

}  // namespace

// libcurl's C entry points. An exception never crosses them: it aborts the transfer.
struct CurlEasy::Callbacks {
    // Any return other than size * count makes libcurl abort the transfer; 0 is used for that.
    static std::size_t Header(char* data, std::size_t size, std::size_t count, void* self) {
        try {
            return static_cast<CurlEasy*>(self)->HeaderLine({data, size * count}) ? size * count
                                                                                  : 0;
        } catch (...) {
            return 0;
        }
    }
    static std::size_t Body(char* data, std::size_t size, std::size_t count, void* self) {
        try {
            return static_cast<CurlEasy*>(self)->BodyBytes({data, size * count})
                       ? size * count
                       : CURL_WRITEFUNC_ERROR;
        } catch (...) {
            return CURL_WRITEFUNC_ERROR;
        }
    }
    // A nonzero return aborts the transfer with CURLE_ABORTED_BY_CALLBACK, which Finish reports as
    // stopped.
    static int Progress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
        return static_cast<CurlEasy*>(self)->StopRequested() ? 1 : 0;
    }
};

void CurlEasy::GlobalInit() {
    static std::once_flag once;
    // call_once makes concurrent first calls initialize libcurl only once.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

CurlEasy::CurlEasy(const HttpOptions& options, std::string_view agent)
    : easy_(curl_easy_init()),
      options_(options),
      agent_(agent.empty() ? HttpAgents::kApplication : agent) {
    // A null handle leaves configured_ false, so Begin refuses every request.
    if (!easy_) return;
    CURL* curl = easy_;
    bool ok = true;
    auto set = [&](CURLoption option, auto value) {
        // Once one option fails, the && skips every later setopt call.
        ok = ok && curl_easy_setopt(curl, option, value) == CURLE_OK;
    };
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_PROTOCOLS_STR, "http,https");
    set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    set(CURLOPT_FOLLOWLOCATION, 1L);
    set(CURLOPT_MAXREDIRS, options_.maxRedirects);
    set(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options_.connectTimeout.count()));
    set(CURLOPT_LOW_SPEED_LIMIT, options_.lowSpeedBytesPerSecond);
    set(CURLOPT_LOW_SPEED_TIME, static_cast<long>(options_.lowSpeedTime.count()));
    set(CURLOPT_TIMEOUT_MS, static_cast<long>(options_.totalTimeout.count()));
    set(CURLOPT_USERAGENT, agent_.c_str());
    set(CURLOPT_ACCEPT_ENCODING, "");  // every decoding libcurl knows
    set(CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    set(CURLOPT_HEADERFUNCTION, &Callbacks::Header);
    set(CURLOPT_HEADERDATA, static_cast<void*>(this));
    set(CURLOPT_WRITEFUNCTION, &Callbacks::Body);
    set(CURLOPT_WRITEDATA, static_cast<void*>(this));
    set(CURLOPT_XFERINFOFUNCTION, &Callbacks::Progress);
    set(CURLOPT_XFERINFODATA, static_cast<void*>(this));
    set(CURLOPT_NOPROGRESS, 0L);
    set(CURLOPT_ERRORBUFFER, errorBuffer_);
    set(CURLOPT_PRIVATE, static_cast<void*>(this));  // CurlMulti finds the request by it
    // A connection of its own, closed at the end, also beside other requests
    // in one CurlMulti: a connection kept for the next request meets servers
    // that hold back their second write (Nagle) until our delayed ACK, up to
    // 40 ms a request.
    set(CURLOPT_FORBID_REUSE, 1L);
    // True only if every option was accepted.
    configured_ = ok;
}

CurlEasy::~CurlEasy() {
    if (easy_) curl_easy_cleanup(easy_);
}

CurlEasy::Outcome CurlEasy::Perform(const std::string& url, Method method,
                                    std::uint64_t maxBodyBytes, HeadersHandler onHeaders,
                                    BodySink onBody) {
    // Begin returns an Outcome only when it refuses. Otherwise the transfer runs.
    if (const auto refused =
            Begin(url, method, maxBodyBytes, std::move(onHeaders), std::move(onBody)))
        return *refused;
    return Finish(RunTransfer());
}

std::optional<CurlEasy::Outcome> CurlEasy::Begin(const std::string& url, Method method,
                                                 std::uint64_t maxBodyBytes,
                                                 HeadersHandler onHeaders, BodySink onBody) {
    // A handle that was already used, or whose setup failed, is refused.
    if (!configured_ || used_) return Fail(TransferError::Kind::Network, "no transfer handle");
    if (!IsAllowedUrl(url))
        return Fail(TransferError::Kind::BadAddress, "not an http or https address");
    // A stop requested before the start fails without touching the network.
    if (StopRequested()) return Fail(TransferError::Kind::Stopped, "stopped");
    used_ = true;
    method_ = method;
    maxBodyBytes_ = maxBodyBytes;
    onHeaders_ = std::move(onHeaders);
    onBody_ = std::move(onBody);

    CURL* curl = easy_;
    if (curl_easy_setopt(curl, CURLOPT_URL, url.c_str()) != CURLE_OK)
        return Fail(TransferError::Kind::BadAddress, "the address cannot be used");
    // HEAD is set as NOBODY. HTTPGET resets the handle to a plain GET.
    const CURLcode verb = method == Method::Head ? curl_easy_setopt(curl, CURLOPT_NOBODY, 1L)
                                                 : curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    if (verb != CURLE_OK) return Fail(TransferError::Kind::Network, curl_easy_strerror(verb));
    return std::nullopt;
}

CurlEasy::Outcome CurlEasy::Finish(int result) {
    if (result == CURLE_OK) {
        // Success without a final header block, as when only interim or redirect headers came, is
        // a network failure.
        return finalHeaders_ ? Outcome::Complete
                             : Fail(TransferError::Kind::Network, "no response arrived");
    }
    // Checked before the libcurl code because the callbacks' aborts also end in an error code. A
    // declined response wins over a size cap, and both win over a stop.
    if (declined_) return Outcome::Declined;
    if (tooLarge_) return Fail(TransferError::Kind::TooLarge, "the body passed its size cap");
    if (StopRequested()) return Fail(TransferError::Kind::Stopped, "stopped");
    const auto code = static_cast<CURLcode>(result);
    // Prefers the detailed message libcurl wrote into errorBuffer_, if any.
    return Fail(TransferError::Kind::Network,
                errorBuffer_[0] != '\0' ? errorBuffer_ : curl_easy_strerror(code));
}

CurlEasy::Outcome CurlEasy::Fail(TransferError::Kind kind, std::string_view text) {
    error_.kind = kind;
    error_.text = std::string(text);
    return Outcome::Failed;
}

// Drives the transfer through a multi handle so that the stop flag is looked
// at every kStopCheckInterval even while nothing arrives.
int CurlEasy::RunTransfer() {
    CurlMulti multi;
    if (!multi.Add(*this)) return CURLE_FAILED_INIT;
    int result = CURLE_FAILED_INIT;
    bool done = false;
    for (;;) {
        // Called when the transfer completes, with its libcurl result code.
        const int running = multi.Perform([&](CurlEasy&, int code) {
            result = code;
            done = true;
        });
        // If nothing is running and no completion was reported, result stays CURLE_FAILED_INIT,
        // which Finish reports as a network failure.
        if (done || running <= 0) break;
        if (StopRequested()) {
            result = CURLE_ABORTED_BY_CALLBACK;
            break;
        }
        // Waits at most kStopCheckInterval. A failed poll ends the loop with the result unchanged.
        if (!multi.Poll(HttpLimits::kStopCheckInterval)) break;
    }
    // The handle leaves the multi before the multi is destroyed.
    multi.Remove(*this);
    return result;
}

bool CurlEasy::StopRequested() const {
    // Without a stop flag the transfer is never stopped.
    return options_.stop && options_.stop->load(std::memory_order_relaxed);
}

bool CurlEasy::HeaderLine(std::string_view line) {
    // Header bytes of redirects and interim responses also count toward the cap.
    headerBytes_ += line.size();
    if (headerBytes_ > HttpLimits::kMaxHeaderBytes) return false;
    // Lines after the final header block are counted but not stored.
    if (finalHeaders_) return true;  // trailers after a chunked body

    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    if (line.empty()) return EndOfHeaders();

    // "HTTP/1.1 301 Moved" yields 301, and "HTTP/2 200" yields 200. If no digits parse, status_
    // stays 0.
    if (line.starts_with("HTTP/")) {  // a new response: a redirect or an interim one came before
        headers_.clear();
        status_ = 0;
        const auto blank = line.find(' ');
        if (blank != std::string_view::npos) {
            const std::string_view code = Trim(line.substr(blank + 1)).substr(0, 3);
            std::from_chars(code.data(), code.data() + code.size(), status_);
        }
        return true;
    }
    // A folded line is joined to the previous value with one space.
    if ((line.front() == ' ' || line.front() == '\t') && !headers_.empty()) {
        headers_.back().second += ' ';  // a folded continuation line
        headers_.back().second += Trim(line);
        return true;
    }
    const auto colon = line.find(':');
    // Lines without a colon are ignored.
    if (colon == std::string_view::npos) return true;
    // Names are lowercased so lookups ignore case. Repeated names are all kept in order, and
    // Header returns the first.
    headers_.emplace_back(LowerAscii(Trim(line.substr(0, colon))),
                          std::string(Trim(line.substr(colon + 1))));
    return true;
}

bool CurlEasy::EndOfHeaders() {
    // 1xx is interim. Its headers are cleared by the next status line.
    if (status_ >= 100 && status_ < 200) return true;  // interim; the real answer follows
    // A 3xx without a Location header counts as the final answer.
    if (status_ >= 300 && status_ < 400) {
        const auto location = Header("location");
        if (location && !location->empty()) return true;  // libcurl follows it or fails
    }
    finalHeaders_ = true;
    // Returning false from the handler marks the response declined and aborts the transfer.
    if (onHeaders_ && !onHeaders_(*this)) {
        declined_ = true;
        return false;
    }
    // A HEAD response carries no body, so its length is not checked.
    if (method_ == Method::Get) {
        // Refuse early what cannot fit; the count in BodyBytes is what holds.
        if (const auto length = Header("content-length")) {
            std::uint64_t announced = 0;
            const auto [end, error] =
                std::from_chars(length->data(), length->data() + length->size(), announced);
            if (error == std::errc() && announced > maxBodyBytes_) {
                tooLarge_ = true;
                return false;
            }
        }
    }
    return true;
}

bool CurlEasy::BodyBytes(std::string_view bytes) {
    bodyBytes_ += bytes.size();
    // The running total holds even without Content-Length. With a cap of 1000, chunks of 600 and
    // 500 fail on the second one, and that chunk never reaches onBody_.
    if (bodyBytes_ > maxBodyBytes_) {
        tooLarge_ = true;
        return false;
    }
    // Without a sink the bytes are accepted and dropped.
    return !onBody_ || onBody_(bytes);
}

std::optional<std::string> CurlEasy::Header(std::string_view name) const {
    const std::string wanted = LowerAscii(name);
    for (const auto& [key, value] : headers_)
        if (key == wanted) return value;
    return std::nullopt;
}

// Parsed from our own copy of the header: libcurl's CURLINFO_FILETIME stays
// empty for some 2xx answers (204).
std::optional<std::time_t> CurlEasy::LastModifiedTime() const {
    const auto text = Header("last-modified");
    if (!text) return std::nullopt;
    // curl_getdate returns -1 for a date it cannot parse.
    const std::time_t time = curl_getdate(text->c_str(), nullptr);
    if (time == -1) return std::nullopt;
    return time;
}
