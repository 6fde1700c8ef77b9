/*
 * Queues requests by rank and drives them through one CurlMulti on the calling thread. Add files
 * each request under its rank, together with a host key. Run repeats a cycle: abort everything
 * once the stop flag is set, start what the limits allow, let the multi handle work, and hand each
 * ended transfer to TransferEnded. The waiting map, the active map (keyed by the CurlEasy address)
 * and the per-host counts are changed only here, so a handler's Add is picked up by the next
 * StartWaiting.
 */
#include "TransferPool.h"

#include <algorithm>
#include <vector>

#include "storage/AsciiText.h"
#include "storage/WebAddress.h"

// Each limit is raised to at least 1, so {0, -3} becomes {1, 1} and a queued request can always
// start.
TransferPool::TransferPool(Limits limits, const std::atomic<bool>* stop)
    : limits_{std::max(1, limits.maxTransfers), std::max(1, limits.maxPerHost)}, stop_(stop) {}

TransferPool::~TransferPool() {
    // A handle leaves the multi handle before it is cleaned up.
    for (auto& [request, active] : active_) multi_.Remove(*active.request);
}

void TransferPool::Add(Rank rank, Request request) {
    // The key is computed once, so the count raised in Start and the one lowered in TransferEnded
    // use the same string.
    std::string host = HostKey(request.url);
    waiting_.emplace(rank, Queued{std::move(host), std::move(request)});
}

void TransferPool::Run() {
    for (;;) {
        if (Stopping()) AbortAll();
        StartWaiting();
        if (active_.empty()) {
            if (waiting_.empty()) return;
            continue;  // everything that started ended at once; the next ones may start
        }
        bool ended = false;
        const int running = multi_.Perform([&](CurlEasy& request, int result) {
            ended = true;
            TransferEnded(request, result);
        });
        if (running < 0 || (!ended && !multi_.Poll(HttpLimits::kStopCheckInterval))) {
            // The multi handle failed: its transfers cannot end any other way.
            std::vector<CurlEasy*> stuck;
            for (auto& [request, active] : active_) stuck.push_back(active.request.get());
            for (CurlEasy* request : stuck) {
                multi_.Remove(*request);
                TransferEnded(*request, CurlMulti::kNotTaken);
            }
        }
    }
}

bool TransferPool::Stopping() const {
    return stop_ && stop_->load(std::memory_order_relaxed);
}

void TransferPool::StartWaiting() {
    // A handler may add requests, so the scan begins afresh after each start.
    for (bool started = true; started;) {
        started = false;
        const bool stopping = Stopping();
        // While stopping, both limits are ignored and every waiting request goes to Start, where
        // Begin refuses it.
        if (!stopping && static_cast<int>(active_.size()) >= limits_.maxTransfers) return;
        // The multimap yields the lowest rank first, and a host at its limit is skipped. With two
        // transfers to a:80 and maxPerHost 2, a waiting (0,1) for b:80 starts before (0,0) for
        // a:80.
        for (auto it = waiting_.begin(); it != waiting_.end(); ++it) {
            if (!stopping) {
                const auto host = perHost_.find(it->second.host);
                if (host != perHost_.end() && host->second >= limits_.maxPerHost) continue;
            }
            // The entry is erased before Start because a refused request runs its handlers inside
            // Start, and they may add to waiting_.
            Queued queued = std::move(it->second);
            waiting_.erase(it);
            Start(std::move(queued));
            started = true;
            break;
        }
    }
}

void TransferPool::Start(Queued queued) {
    Request& r = queued.request;
    // A stop flag of the request's own wins; otherwise the pool's flag is used.
    if (!r.options.stop) r.options.stop = stop_;
    auto request = std::make_unique<CurlEasy>(r.options, r.agent);
    // Once the stop flag is set, Begin refuses: the request ends without a transfer.
    if (const auto refused = request->Begin(r.url, r.method, r.maxBodyBytes, std::move(r.onHeaders),
                                            std::move(r.onBody))) {
        if (request->Error().kind != TransferError::Kind::Stopped && r.started) r.started();
        r.ended(*request, *refused);
        return;
    }
    if (r.started) r.started();
    // A request the multi handle does not take still gets its ended call, and it is never counted
    // against its host.
    if (!multi_.Add(*request)) {
        r.ended(*request, request->Finish(CurlMulti::kNotTaken));
        return;
    }
    ++perHost_[queued.host];
    // The map key stays valid because the unique_ptr moves into the map while the CurlEasy it owns
    // stays where it is.
    CurlEasy* key = request.get();
    active_.emplace(key, Active{std::move(request), std::move(r.ended), std::move(queued.host)});
}

void TransferPool::TransferEnded(CurlEasy& request, int result) {
    const auto found = active_.find(&request);
    // An address that is no longer active (already ended or removed) is ignored.
    if (found == active_.end()) return;
    // The entry is moved out and erased before the handler runs, so the counts are already lowered
    // when the handler adds new requests. `active` keeps the CurlEasy alive until this call
    // returns.
    Active active = std::move(found->second);
    active_.erase(found);
    // A host whose count falls to zero is erased, so the map holds only hosts with transfers in
    // flight.
    if (--perHost_[active.host] <= 0) perHost_.erase(active.host);
    const CurlEasy::Outcome outcome = active.request->Finish(result);
    active.ended(*active.request, outcome);
}

void TransferPool::AbortAll() {
    std::vector<CurlEasy*> aborted;
    for (auto& [request, active] : active_) aborted.push_back(active.request.get());
    for (CurlEasy* request : aborted) {
        multi_.Remove(*request);
        TransferEnded(*request, CurlMulti::kAborted);
    }
}

std::string TransferPool::HostKey(std::string_view url) {
    const auto schemeEnd = url.find("://");
    if (!IsWebAddress(url) || schemeEnd == std::string_view::npos) return std::string(url);
    std::string_view authority = url.substr(schemeEnd + 3);
    authority = authority.substr(0, authority.find_first_of("/?#"));
    if (const auto at = authority.rfind('@'); at != std::string_view::npos)
        authority = authority.substr(at + 1);
    std::string host = LowerAscii(authority);
    const auto bracket = host.rfind(']');  // an IPv6 address holds colons of its own
    const auto colon = host.rfind(':');
    const bool hasPort =
        colon != std::string::npos && (bracket == std::string::npos || colon > bracket);
    if (hasPort && colon + 1 < host.size()) return host;
    if (hasPort) host.pop_back();  // "host:" names no port
    host += StartsWithNoCase(url, "https:") ? ":443" : ":80";
    return host;
}
