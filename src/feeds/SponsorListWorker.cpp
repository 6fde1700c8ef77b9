#include "SponsorListWorker.h"

#include <utility>

#include "HttpClient.h"
#include "ServiceHosts.h"
#include "SponsorList.h"

std::string SponsorListUrl() {
    return std::string("http://") + ServiceHosts::kMakerWeb +
           "/flinder/partano2005/findFile.cgi?target=flinder/partano2005/rdf";
}

SponsorListWorker::SponsorListWorker(HttpOptions http) : http_(http) {}

SponsorListWorker::~SponsorListWorker() {
    Stop();
}

bool SponsorListWorker::Start(PostTarget* window, const Pass& pass, bool startSuspended) {
    return StartWith(
        window,
        [&] {
            pass_ = pass;
            error_ = {};
        },
        startSuspended);
}

void SponsorListWorker::Run() {
    if (pass_.sites) {
        pass_.sites->Assign(SiteList());
        if (StopRequested()) return;
        HttpOptions http = http_;
        http.stop = StopFlag();  // a stop request also ends a hung transfer
        TransferError error;
        const auto document =
            HttpClient(http).ReadUrlLines(SponsorListUrl(), HttpAgents::kDownload, &error);
        if (!document) {
            // No done message: the list is not current, and the caller's
            // schedule must not move on to the next cycle. The reason is in
            // place before the state says the pass is over.
            error_ = std::move(error);
            RequestStop();
            return;
        }
        // Lines are only read for status 200; any other leaves the list empty.
        for (RssSite& site : ParseSponsorList(document->lines)) pass_.sites->Add(std::move(site));
    }
    FinishPass();
}
