#pragma once

#include <chrono>
#include <functional>

class CurlEasy;

// A libcurl multi handle: runs the transfers of several CurlEasy requests at
// once on the calling thread, sharing one connection cache. It adds nothing
// to the promises of CurlEasy (each request keeps its own time-outs, caps,
// protocols and agent); when to start and stop them is the caller's business.
class CurlMulti {
public:
    // Called for a request whose transfer ended, with libcurl's result (a
    // CURLcode); the request has left the multi handle by then.
    using Ended = std::function<void(CurlEasy& request, int result)>;
    // Results for CurlEasy::Finish of transfers that did not end inside
    // libcurl: one the caller ended (a stop), one the handle would not take.
    static const int kAborted;
    static const int kNotTaken;

    CurlMulti();
    ~CurlMulti();
    CurlMulti(const CurlMulti&) = delete;
    CurlMulti& operator=(const CurlMulti&) = delete;

    // Starts the transfer of a request whose CurlEasy::Begin succeeded.
    bool Add(CurlEasy& request);
    // Takes a request out, ended or not; nothing when it is not in.
    void Remove(CurlEasy& request);
    // Lets every transfer progress as far as it can without waiting, then
    // reports those that ended. The number still running, or -1 when the
    // multi handle failed.
    int Perform(const Ended& ended);
    // Waits until a transfer can progress or libcurl's next time-out, at most
    // `timeout`. False when the multi handle failed.
    bool Poll(std::chrono::milliseconds timeout);

private:
    void* multi_ = nullptr;  // CURLM*
};
