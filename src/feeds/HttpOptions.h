#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string_view>

// The limits every HTTP transfer obeys, in one place. A hung or hostile server
// can delay an update pass by at most these amounts and never fill the memory
// or the disk.
namespace HttpLimits {

// Giving up on a host that does not accept the connection (TCP and TLS).
inline constexpr std::chrono::milliseconds kConnectTimeout{15'000};
// Aborting a transfer whose rate stays below this many bytes per second for
// kLowSpeedTime: a server that accepts and then never answers, or trickles.
inline constexpr long kLowSpeedBytesPerSecond = 64;
inline constexpr std::chrono::seconds kLowSpeedTime{30};
// No transfer lasts longer than this, however it trickles.
inline constexpr std::chrono::milliseconds kTotalTimeout{180'000};
// Redirects followed per request (http and https only).
inline constexpr long kMaxRedirects = 5;

// Body caps, counted after decompression. A feed or search document.
inline constexpr std::uint64_t kMaxDocumentBytes = 16u << 20;
// A channel image copied into the sponsor folder.
inline constexpr std::uint64_t kMaxImageBytes = 2u << 20;
// A text read line by line (sponsor list, search pages).
inline constexpr std::uint64_t kMaxTextBytes = 4u << 20;

// The response headers of one request, redirects included.
inline constexpr std::size_t kMaxHeaderBytes = 256u << 10;

// How often a waiting transfer looks at its stop flag.
inline constexpr std::chrono::milliseconds kStopCheckInterval{100};

}  // namespace HttpLimits

// The agent names the program sends.
namespace HttpAgents {
inline constexpr std::string_view kApplication = "RssScroda";       // feeds, Last-Modified requests
inline constexpr std::string_view kDownload = "vududeriva1.1";      // channel images, sponsor list
inline constexpr std::string_view kKeyword = "RssScroda Keyword";   // keyword subscriptions
inline constexpr std::string_view kPortalSearch = "keywordsearch";  // the portal's search page
}  // namespace HttpAgents

// Per-client settings: the limits above by default; tests lower them.
struct HttpOptions {
    std::chrono::milliseconds connectTimeout = HttpLimits::kConnectTimeout;
    long lowSpeedBytesPerSecond = HttpLimits::kLowSpeedBytesPerSecond;
    std::chrono::seconds lowSpeedTime = HttpLimits::kLowSpeedTime;
    std::chrono::milliseconds totalTimeout = HttpLimits::kTotalTimeout;
    long maxRedirects = HttpLimits::kMaxRedirects;
    std::uint64_t maxDocumentBytes = HttpLimits::kMaxDocumentBytes;
    std::uint64_t maxImageBytes = HttpLimits::kMaxImageBytes;
    std::uint64_t maxTextBytes = HttpLimits::kMaxTextBytes;
    // When set, a transfer ends soon after the flag turns true (a worker's
    // stop request), also while the server hangs. Not owned.
    const std::atomic<bool>* stop = nullptr;
};
