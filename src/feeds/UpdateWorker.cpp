/*
 * Runs the update on the worker thread. Start takes over the pass parameters through StartWith,
 * and Run hands them, with the worker's stop flag, to one UpdatePass.
 */
#include "UpdateWorker.h"

#include "UpdatePass.h"

UpdateWorker::UpdateWorker(HttpOptions http, TransferPool::Limits limits)
    : http_(http), limits_(limits) {}

UpdateWorker::~UpdateWorker() {
    Stop();
}

bool UpdateWorker::Start(PostTarget* window, const Pass& pass, const std::function<void()>& prepare,
                         bool startSuspended) {
    return StartWith(
        window,
        [&] {
            if (prepare) prepare();
            // pass_ is copied only after the earlier thread has joined, so a pass that is still
            // reading never sees the next pass's parameters.
            pass_ = pass;
        },
        startSuspended);
}

bool UpdateWorker::NeedsFetch(const DateTime& stored, const DateTime& server) {
    // With a stored date of 10:00 and a server date of 09:00, both are valid and stored >= server,
    // so the result is false and the feed is not fetched.
    return !(stored.IsValid() && server.IsValid() && stored >= server);
}

void UpdateWorker::Run() {
    Post(MessageIds::kWorkerStart, pass_.withImages ? 1 : 2);
    // Without both lists, the pass does no work but still finishes.
    if (pass_.siteList && pass_.itemList) {
        HttpOptions http = http_;
        http.stop = StopFlag();  // a stop request also ends the transfers in flight
        UpdatePass(pass_, http, limits_).Run();
    }
    FinishPass();
}
