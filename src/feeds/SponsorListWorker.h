#pragma once

#include <string>

#include "CurlEasy.h"
#include "HttpOptions.h"
#include "WorkerThread.h"
#include "storage/SiteList.h"

// The address of the maker's sponsor list document.
std::string SponsorListUrl();

// One fetch of the sponsor list: the pass empties the site list it was given
// and fills it with the document's entries (SponsorList.h) in document order,
// under SiteList::Add's rules. A status other than 200 leaves the list empty
// and still counts as done. A transfer that brings no complete response ends
// the pass as a stop request does, without the done message, and keeps the
// reason, so that the caller can log it and try again after a pause. The list
// and the reason belong to the pass from Start until it has ended.
class SponsorListWorker : public WorkerThread {
public:
    // What one pass works on; handed to Start as one value, so a pass never
    // sees the parameters of the next one.
    struct Pass {
        SiteList* sites = nullptr;  // emptied, then filled; nothing is fetched without one
    };

    explicit SponsorListWorker(HttpOptions http = {});
    ~SponsorListWorker() override;

    // Starts a pass over `pass` (see WorkerThread::Start).
    bool Start(PostTarget* window, const Pass& pass, bool startSuspended = false);

    // Why the fetch of the last pass failed; Kind::None after a pass that
    // fetched the document (whatever its status). Read it once the pass has
    // ended: after Stop(), or when the state shows the stop request the failed
    // pass made itself (the reason is written before it).
    const TransferError& LastError() const { return error_; }

protected:
    void Run() override;

private:
    HttpOptions http_;
    Pass pass_;
    TransferError error_;
};
