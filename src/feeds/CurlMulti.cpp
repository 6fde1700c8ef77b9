/*
 * Runs several CurlEasy transfers on one libcurl multi handle. Add and Remove put a request's easy
 * handle in and take it out. Perform advances every transfer, collects the finished ones, takes
 * each out of the handle and only then calls the caller's handler for it. Poll waits between calls
 * to Perform. Each method checks for a multi handle that failed to initialize.
 */
#include "CurlMulti.h"

#include <curl/curl.h>

#include <utility>
#include <vector>

#include "CurlEasy.h"

// Exposed as plain ints so that CurlEasy::Finish can read a caller's stop exactly like a libcurl
// result.
const int CurlMulti::kAborted = CURLE_ABORTED_BY_CALLBACK;
const int CurlMulti::kNotTaken = CURLE_FAILED_INIT;

// curl_multi_init can return null; every method then reports failure instead of calling libcurl.
CurlMulti::CurlMulti() : multi_(curl_multi_init()) {}

CurlMulti::~CurlMulti() {
    if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

bool CurlMulti::Add(CurlEasy& request) {
    return multi_ && request.easy_ &&
           curl_multi_add_handle(static_cast<CURLM*>(multi_), request.easy_) == CURLM_OK;
}

void CurlMulti::Remove(CurlEasy& request) {
    // libcurl answers OK for a handle that is not in.
    if (multi_ && request.easy_)
        curl_multi_remove_handle(static_cast<CURLM*>(multi_), request.easy_);
}

int CurlMulti::Perform(const Ended& ended) {
    if (!multi_) return -1;
    CURLM* multi = static_cast<CURLM*>(multi_);
    int running = 0;
    if (curl_multi_perform(multi, &running) != CURLM_OK) return -1;
    // Collected first: an ended handler may destroy its request.
    std::vector<std::pair<CurlEasy*, int>> done;
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
        // Other message kinds are skipped; only finished transfers are reported.
        if (message->msg != CURLMSG_DONE) continue;
        char* owner = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &owner);
        const int result = message->data.result;
        curl_multi_remove_handle(multi, message->easy_handle);  // `message` is gone now
        // A handle without a stored CurlEasy is still removed, but never reported.
        if (owner) done.emplace_back(reinterpret_cast<CurlEasy*>(owner), result);
    }
    for (const auto& [request, result] : done) ended(*request, result);
    // The count from curl_multi_perform, taken before any handler ran.
    return running;
}

bool CurlMulti::Poll(std::chrono::milliseconds timeout) {
    // No extra file descriptors are watched, only the transfers' own sockets.
    return multi_ && curl_multi_poll(static_cast<CURLM*>(multi_), nullptr, 0,
                                     static_cast<int>(timeout.count()), nullptr) == CURLM_OK;
}
