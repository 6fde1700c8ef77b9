#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "CurlEasy.h"
#include "CurlMulti.h"
#include "HttpOptions.h"

// Runs many requests at once on the calling thread through one CurlMulti, so
// that a slow or silent server holds up only its own requests:
//  - at most Limits::maxTransfers in flight, at most Limits::maxPerHost to one
//    host (the host and port of the requested address); the others wait, the
//    lowest rank first, equal ranks in the order they were added;
//  - each request is a CurlEasy with its own HttpOptions, so it keeps every
//    promise listed there (time-outs, caps, protocols, agent, proxy);
//  - the stop flag ends the transfers in flight within kStopCheckInterval,
//    and the waiting ones without a transfer.
// Handlers run on the thread that calls Run, one at a time; the pool and its
// handlers need no lock.
class TransferPool {
public:
    struct Limits {
        int maxTransfers = 8;
        int maxPerHost = 2;
    };
    // Lower ranks start first.
    using Rank = std::pair<int, int>;
    using Ended = std::function<void(const CurlEasy& request, CurlEasy::Outcome outcome)>;

    struct Request {
        HttpOptions options;
        std::string agent;
        std::string url;
        CurlEasy::Method method = CurlEasy::Method::Get;
        std::uint64_t maxBodyBytes = 0;
        CurlEasy::HeadersHandler onHeaders;
        CurlEasy::BodySink onBody;
        // Once the transfer began (not for a request the stop flag ended
        // before it could).
        std::function<void()> started;
        // Always called once, also for a request that could not start.
        Ended ended;
    };

    // `stop` (not owned) ends the transfers when it turns true.
    explicit TransferPool(Limits limits, const std::atomic<bool>* stop = nullptr);
    ~TransferPool();
    TransferPool(const TransferPool&) = delete;
    TransferPool& operator=(const TransferPool&) = delete;

    // Queues a request; nothing starts before Run.
    void Add(Rank rank, Request request);
    // Runs until no request waits or is in flight; the handlers may add more.
    void Run();

    // What the per-host limit counts by: the lower-case host and port of an
    // http(s) address ("example.jp:80"), the port from the scheme when it
    // names none; the address itself when it is not one.
    static std::string HostKey(std::string_view url);

private:
    struct Active {
        std::unique_ptr<CurlEasy> request;
        Ended ended;
        std::string host;
    };
    struct Queued {
        std::string host;
        Request request;
    };

    bool Stopping() const;
    // Starts the waiting requests the limits allow, or all of them (without a
    // transfer) once the stop flag is set.
    void StartWaiting();
    void Start(Queued queued);
    void TransferEnded(CurlEasy& request, int result);
    void AbortAll();

    const Limits limits_;
    const std::atomic<bool>* stop_;
    std::multimap<Rank, Queued> waiting_;  // equal ranks in the order added
    std::unordered_map<const CurlEasy*, Active> active_;
    std::unordered_map<std::string, int> perHost_;
    CurlMulti multi_;
};
